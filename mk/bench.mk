# SPDX-License-Identifier: MIT
# make bench: start-up, memory, draw latency and idle cost of the program,
# side by side with a floor program, in a private Xvfb with openbox.  Prints
# the table and writes it, with a start-up profile, to bench/results/; then
# the first paint and memory once more on a 200 % screen (Xft.dpi 192), with
# the floor at the same density, into bench/results/latest-192dpi.md.
BENCH_RUNS  ?= 10
BENCH_PAINT_RUNS ?= 20
BENCH_IDLE  ?= 10

.PHONY: bench

bench:
	$(DEPS) build bench
	$(call cmake-build,bench)
	bench/run-bench --build $(call preset-dir,bench) --runs $(BENCH_RUNS) --paint-runs $(BENCH_PAINT_RUNS) --idle $(BENCH_IDLE)
	bench/run-bench --build $(call preset-dir,bench) --paint-runs $(BENCH_PAINT_RUNS) --dpi 192
