# SPDX-License-Identifier: MIT
# Set-up and everyday commands.  Each command installs the Debian packages it
# needs when they are missing, so a fresh Debian 12 machine needs nothing else.
#
# Every build is a preset of CMakePresets.json, which alone names each
# build's directory, settings and targets: a command configures its preset
# (cmake --preset NAME) and builds it (cmake --build --preset NAME).
JOBS      ?= $(shell nproc)
DEPS      := scripts/install-deps

# The directory of a configure preset, as CMakePresets.json names it (read
# with awk: this runs before the packages, Python among them, are installed).
preset-dir = $(shell awk -v want=$(1) '/"name":/ { gsub(/[",]/, "", $$2); name = $$2 } \
    /"binaryDir":/ && name == want { gsub(/[",]/, "", $$2); sub(/.*\}\//, "", $$2); print $$2; exit }' \
    CMakePresets.json)

# Configures a preset and builds its build preset of the same name, or the
# build preset given second:  $(call cmake-build,CONFIGURE[,BUILD])
define cmake-build
cmake --preset $(1)
cmake --build --preset $(or $(2),$(1)) -j$(JOBS)
endef

.PHONY: run build deps test unit e2e asan

# Builds the program alone, not the tests, and starts it.
run:
	$(DEPS) build
	$(call cmake-build,plain,program)
	./$(call preset-dir,plain)/src/poromea

build:
	$(DEPS) build
	$(call cmake-build,plain)

# Everything that building and testing need, installed up front.
deps:
	$(DEPS) build test

# Every test: the in-process tests and the end-to-end tests on a plain build,
# then the in-process tests again under AddressSanitizer and UBSan.
test: build
	$(DEPS) test
	ctest --preset plain
	$(MAKE) asan

# Only the in-process tests, or only the end-to-end tests, of the plain build.
unit: build
	ctest --preset plain -L unit

e2e: build
	$(DEPS) test
	ctest --preset plain -L e2e

asan:
	$(DEPS) build test
	$(call cmake-build,asan)
	ctest --preset asan

# Further commands (assets, contact sheet, fuzzing, benchmark, install) live
# in mk/, one file each.
-include mk/*.mk
