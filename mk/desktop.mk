# SPDX-License-Identifier: MIT
# The desktop files made from the artwork and the program, committed so that
# building and installing need none of the tools:
#
#   make desktop-icons        assets/desktop/: the icon's large drawing with its
#                             lettering outlined (scalable.svg) and rendered at
#                             48, 128 and 256 pixels (needs rsvg-convert and
#                             the drawing's fonts)
#
# The 32 x 32 icon is the program's own icon file, converted at build time.

DESKTOP_ICONS := assets/desktop

.PHONY: desktop-icons

desktop-icons:
	$(DEPS) assets
	python3 tools/desktop-icons.py assets/src/icon-large.svg $(DESKTOP_ICONS)
