#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs each decoder's fuzz target for a while and fails on the first crash,
# leak, sanitizer report or slow input.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]   (targets: bitmap jpeg icon)
# Each target starts from a fresh working corpus seeded with the built-in
# pictures of its kind; findings land in BUILD_DIR/artifacts, logs in
# BUILD_DIR/logs.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bitmap jpeg icon)

declare -A seeds=([bitmap]="assets/*.bmp" [jpeg]="assets/*.jpg" [icon]="assets/*.ico")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
mkdir -p "$build/logs" "$build/artifacts"
for t in "${targets[@]}"; do
    [ -n "${seeds[$t]+x}" ] || { echo "fuzz: unknown target '$t'" >&2; exit 2; }
    corpus="$build/corpus/$t"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    # shellcheck disable=SC2086
    cp ${seeds[$t]} "$corpus/"
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    log="$build/logs/$t.log"
    echo "fuzz: $t for ${seconds}s (log: $log)"
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "${dict[@]}" \
        "$corpus" >"$log" 2>&1
    rc=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ $rc -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
        echo "fuzz: $t FAILED (exit $rc); see $log" >&2
        grep -E 'ERROR:|runtime error:|SUMMARY:|Test unit written' "$log" | head -20 >&2
        status=1
    else
        echo "fuzz: $t passed, ${executed:-?} inputs run"
    fi
done
exit $status
