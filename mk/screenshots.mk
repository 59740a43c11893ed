# SPDX-License-Identifier: MIT
# make screenshots: the window at start (out/start.png) and after the draw of
# each fortune number (out/outcome-01.png .. outcome-12.png), taken in a
# private Xvfb with openbox, the clock frozen at a second that draws each.
SHOTS ?= out

.PHONY: screenshots
screenshots:
	$(DEPS) build test
	$(call cmake-build,plain,program)
	POROMEA_BINARY=$(CURDIR)/$(call preset-dir,plain)/src/poromea PYTHONPATH=tests/support \
	    PYTHONDONTWRITEBYTECODE=1 python3 tests/e2e/screenshots.py $(call preset-dir,plain)/src/poromea $(SHOTS)
