# Set-up and everyday commands.  Each command installs the Debian packages it
# needs when they are missing, so a fresh Debian 12 machine needs nothing else.
BUILD     ?= build
ASAN      ?= build-asan
JOBS      ?= $(shell nproc)
DEPS      := scripts/install-deps

.PHONY: run test build deps unit e2e asan

run: build
	./$(BUILD)/src/poromea

build:
	$(DEPS) build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# Every test: the in-process tests and the end-to-end tests on a plain build,
# then the in-process tests again under AddressSanitizer and UBSan.
test:
	$(DEPS) build test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure
	$(MAKE) asan

asan:
	$(DEPS) build test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
	    -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
	    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(ASAN) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(ASAN) --output-on-failure -L unit

# Further commands (assets, contact sheet, fuzzing, benchmark, install) live
# in mk/, one file each.
-include mk/*.mk
