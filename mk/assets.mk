# The stored forms of the pictures and the icon, made from the artwork.
#
#   make assets          renders assets/src/*.svg with rsvg-convert and writes
#                        the 13 stored forms into assets/ with our assetgen
#   make contact-sheet   decodes the committed stored forms into
#                        out/contact-sheet.png for a look at all of them
#
# ASSET_SRC and ASSET_OUT point elsewhere for trying out other artwork:
#   make assets ASSET_SRC=/tmp/art ASSET_OUT=/tmp/forms
# The stored forms are committed, so building the program needs none of this.

ASSET_SRC     ?= assets/src
ASSET_OUT     ?= assets
ASSET_BUILD   ?= build-assets
ASSET_RENDER  := $(ASSET_BUILD)/rendered
ASSETGEN      := $(ASSET_BUILD)/tools/assetgen/assetgen

ASSET_BMP24   := title Image1 Image2
ASSET_BMP8    := Image3 Image5 Image6 Image7 Image9 Image10 Image11
ASSET_PICTURES := $(ASSET_BMP24) $(ASSET_BMP8) Image8 Image4
ASSET_SOURCES := $(ASSET_PICTURES) icon

# Image8 is a flat field with lettering: both colours stay exact.
ASSET_IMAGE8_EXACT := --exact 254,0,0 --exact 255,255,0

.PHONY: assets contact-sheet

assets:
	$(DEPS) assets build
	@missing=""; \
	for n in $(ASSET_SOURCES); do \
	    [ -f "$(ASSET_SRC)/$$n.svg" ] || missing="$$missing $(ASSET_SRC)/$$n.svg"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "assets: missing source artwork:$$missing" >&2; exit 1; \
	fi
	$(call cmake-build,assets,$(ASSET_BUILD),assetgen)
	rm -rf $(ASSET_RENDER)
	mkdir -p $(ASSET_RENDER) $(ASSET_OUT)
	set -e; for n in $(ASSET_PICTURES); do \
	    rsvg-convert --width=280 --height=200 --format=png \
	        --output=$(ASSET_RENDER)/$$n.png $(ASSET_SRC)/$$n.svg; \
	done
	rsvg-convert --width=32 --height=32 --format=png \
	    --output=$(ASSET_RENDER)/icon.png $(ASSET_SRC)/icon.svg
	set -e; for n in $(ASSET_BMP24); do \
	    $(ASSETGEN) bmp24 $(ASSET_RENDER)/$$n.png $(ASSET_OUT)/$$n.bmp; \
	done
	set -e; for n in $(ASSET_BMP8); do \
	    $(ASSETGEN) bmp8 $(ASSET_RENDER)/$$n.png $(ASSET_OUT)/$$n.bmp; \
	done
	$(ASSETGEN) bmp8 $(ASSET_IMAGE8_EXACT) $(ASSET_RENDER)/Image8.png $(ASSET_OUT)/Image8.bmp
	$(ASSETGEN) jpeg $(ASSET_RENDER)/Image4.png $(ASSET_OUT)/Image4.jpg
	$(ASSETGEN) ico $(ASSET_RENDER)/icon.png $(ASSET_OUT)/icon.ico

# The sheet decodes the committed files, not the artwork: twelve pictures at
# natural size with their file names, and the icon six times enlarged
# (nearest neighbour, so it still fits a picture's tile) over a checkerboard,
# so its transparent corners show.
CONTACT_SHEET_FILES := $(addprefix $(ASSET_OUT)/,title.bmp $(addsuffix .bmp,Image1 Image2 Image3) \
    Image4.jpg $(addsuffix .bmp,Image5 Image6 Image7 Image8 Image9 Image10 Image11))

contact-sheet:
	$(DEPS) assets
	mkdir -p out
	convert -size 192x192 pattern:checkerboard \
	    \( $(ASSET_OUT)/icon.ico -filter point -resize 600% \) \
	    -composite out/icon-x6.png
	montage -font DejaVu-Sans -pointsize 14 -label '%f' $(CONTACT_SHEET_FILES) \
	    -label 'icon.ico (x6)' out/icon-x6.png \
	    -tile 4x -geometry +6+6 -background '#d8d8d8' -depth 8 out/contact-sheet.png
	rm -f out/icon-x6.png
	@echo "contact-sheet: out/contact-sheet.png"
