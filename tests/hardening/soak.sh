#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak run: many whole sessions in a row (start, draw with a click, close with
# a second click) on one Xvfb with openbox, counting failed steps and exit
# codes; every cycle should end with exit code 0.  Not part of the test suite:
# 200 cycles take several minutes.
# Usage: tests/hardening/soak.sh [BINARY] [CYCLES]   (defaults: build/src/poromea, 200)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary=${1:-$root/build/src/poromea}
cycles=${2:-200}

"$root/scripts/install-deps" test
if [ ! -x "$binary" ]; then
    echo "soak: no program at $binary (make build first)" >&2
    exit 2
fi
# The picture list is the one generated in the binary's build.
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
export POROMEA_SOURCE_DIR="$root" POROMEA_BINARY="$binary" PYTHONPATH="$root/tests/support" \
    PYTHONDONTWRITEBYTECODE=1
exec python3 "$here/soak.py" --cycles "$cycles" "$binary"
