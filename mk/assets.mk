# SPDX-License-Identifier: MIT
# The stored forms of the pictures and the icon, made from the artwork.
#
#   make assets          renders assets/src/*.svg with rsvg-convert and writes
#                        with our assetgen every stored form into assets/:
#                        the pictures as designed, at twice the size
#                        (assets/2x/), and the icon at each size it offers
#   make contact-sheet   decodes the committed stored forms into
#                        out/contact-sheet.png for a look at all of them
#
# Which pictures and icons there are, and their forms, is listed once, in
# cmake/Pictures.cmake; cmake/RenderAssets.cmake does the work.
#
# ASSET_SRC and ASSET_OUT point elsewhere for trying out other artwork:
#   make assets ASSET_SRC=/tmp/art ASSET_OUT=/tmp/forms
# The stored forms are committed, so building the program needs none of this.

ASSET_SRC     ?= assets/src
ASSET_OUT     ?= assets
ASSET_BUILD    = $(call preset-dir,assets)
ASSET_RENDER   = $(ASSET_BUILD)/rendered
ASSETGEN       = $(ASSET_BUILD)/tools/assetgen/assetgen

.PHONY: assets contact-sheet

assets:
	$(DEPS) assets build
	$(call cmake-build,assets)
	cmake -DASSET_SRC=$(ASSET_SRC) -DASSET_OUT=$(ASSET_OUT) -DASSET_RENDER=$(ASSET_RENDER) \
	    -DASSETGEN=$(ASSETGEN) -P cmake/RenderAssets.cmake

# The sheet decodes the committed files, not the artwork: the twelve pictures
# at natural size, then at twice the size, then the icon at every size.
contact-sheet:
	$(DEPS) assets
	mkdir -p out
	cmake -DASSET_OUT=$(ASSET_OUT) -DASSET_RENDER=$(ASSET_BUILD)/sheet \
	    -DCONTACT_SHEET=out/contact-sheet.png -P cmake/RenderAssets.cmake
	@echo "contact-sheet: out/contact-sheet.png"

# The photographs rendered with Blender: each picture's scene script renders
# its plate (tools/blender/plates/<name>.png, with its settings and measured
# time beside it in <name>.json), and the compositing step writes its artwork
# from the plate.  Slow (minutes per picture); `make assets` needs none of it.
#   make plates                  every rendered picture
#   make plates PLATES=Image6    only those named
PLATES        ?= Image6 Image4
BLENDER_ARGS  ?=

.PHONY: plates
plates:
	$(DEPS) assets
	for p in $(PLATES); do \
	    s=tools/blender/$$(echo $$p | tr A-Z a-z).py; \
	    nice -n 19 blender -b -noaudio --factory-startup -t 2 -P $$s -- \
	        --out tools/blender/plates/$$p.png $(BLENDER_ARGS) || exit 1; \
	    python3 tools/blender/composite.py $$p || exit 1; \
	done
