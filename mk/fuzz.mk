# SPDX-License-Identifier: MIT
# Fuzzing the picture decoders with libFuzzer (clang, ASan + UBSan).
#
#   make fuzz                    builds the targets (the fuzz preset) and runs
#                                each for 60 s, failing on any finding
#   make fuzz FUZZ_SECONDS=600   runs each for ten minutes instead
#   make fuzz FUZZ_TARGETS=jpeg  runs only some of bitmap, jpeg, icon
#
# Each run starts from the built-in pictures; crashing inputs are written to
# artifacts/ in the fuzz preset's build and belong, once fixed, in tests/unit/tst_pictures.cpp.

FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= bitmap jpeg icon

.PHONY: fuzz fuzz-build

fuzz-build:
	$(DEPS) build fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	fuzz/run.sh $(call preset-dir,fuzz) $(FUZZ_SECONDS) $(FUZZ_TARGETS)
