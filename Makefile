# Set-up and everyday commands.  Each command installs the Debian packages it
# needs when they are missing, so a fresh Debian 12 machine needs nothing else.
BUILD     ?= build
ASAN      ?= build-asan
JOBS      ?= $(shell nproc)
DEPS      := scripts/install-deps

# Configures one of the builds named in CMakePresets.json in the given
# directory and builds it, whole or only the given targets.  Every command
# that builds goes through it:
#   $(call cmake-build,PRESET,DIRECTORY[,TARGETS])
define cmake-build
cmake --preset $(1) -B $(2)
cmake --build $(2) -j$(JOBS) $(if $(strip $(3)),--target $(3))
endef

.PHONY: run build deps test unit e2e asan

run: build
	./$(BUILD)/src/poromea

build:
	$(DEPS) build
	$(call cmake-build,plain,$(BUILD))

# Everything that building and testing need, installed up front.
deps:
	$(DEPS) build test

# Every test: the in-process tests and the end-to-end tests on a plain build,
# then the in-process tests again under AddressSanitizer and UBSan.
test: build
	$(DEPS) test
	ctest --preset plain --test-dir $(BUILD)
	$(MAKE) asan

# Only the in-process tests, or only the end-to-end tests, of the plain build.
unit: build
	ctest --preset plain --test-dir $(BUILD) -L unit

e2e: build
	$(DEPS) test
	ctest --preset plain --test-dir $(BUILD) -L e2e

asan:
	$(DEPS) build test
	$(call cmake-build,asan,$(ASAN))
	ctest --preset asan --test-dir $(ASAN)

# Further commands (assets, contact sheet, fuzzing, benchmark, install) live
# in mk/, one file each.
-include mk/*.mk
