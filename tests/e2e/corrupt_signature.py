# SPDX-License-Identifier: MIT

"""Copies a bitmap with its "BM" signature replaced, so that the copy is the
same picture in every byte but the first two: a file the decoder must refuse.
Usage: corrupt_signature.py IN OUT"""

import sys

with open(sys.argv[1], "rb") as f:
    data = f.read()
if data[:2] != b"BM":
    sys.exit(f"{sys.argv[1]} does not start with BM")
with open(sys.argv[2], "wb") as f:
    f.write(b"MB" + data[2:])
