#!/usr/bin/env python3
# SPDX-License-Identifier: MIT

"""Makes the desktop icons from the icon's large drawing.

    tools/desktop-icons.py SOURCE.svg OUTDIR

writes into OUTDIR:
  scalable.svg         the drawing with its lettering turned into outlines, so
                       that it looks the same on a desktop without the font
  48x48.png, 128x128.png, 256x256.png
                       that outlined drawing rendered at each size
  source.sha256        the hash of SOURCE.svg they were made from, so a test
                       can tell when they are out of date

Needs rsvg-convert and the drawing's fonts (the "assets" group of
scripts/install-deps); building and installing the program need neither.
"""

import copy
import hashlib
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

SIZES = (48, 128, 256)
# Attributes that only place or shape text; the outline carries the rest
# (fill, opacity, filter...).
TEXT_ONLY = {"x", "y", "dx", "dy", "rotate", "textLength", "lengthAdjust",
             "font-family", "font-weight", "font-size", "font-style",
             "font-stretch", "font-variant", "text-anchor", "letter-spacing",
             "word-spacing", "writing-mode", "dominant-baseline"}


def tag(name):
    return f"{{{SVG}}}{name}"


def outline_of(text, inherited, root):
    """The outline of one <text> element as path data, from rsvg-convert's
    SVG output of that text alone in the same canvas."""
    alone = ET.Element(tag("svg"), {k: v for k, v in root.attrib.items()
                                    if k in ("width", "height", "viewBox")})
    group = ET.SubElement(alone, tag("g"), inherited)
    bare = copy.deepcopy(text)
    for key in ("fill", "opacity", "filter", "stroke", "style"):
        bare.attrib.pop(key, None)
    group.append(bare)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "text.svg")
        ET.ElementTree(alone).write(src, encoding="utf-8", xml_declaration=True)
        out = subprocess.run(["rsvg-convert", "--format=svg", src], check=True,
                             capture_output=True).stdout
    drawn = ET.fromstring(out)
    data = [p.get("d") for p in drawn.iter(tag("path"))
            if p.get("d") and not _in_defs(drawn, p)]
    if not data:
        raise SystemExit(f"no outline for text {text.text!r}: is its font installed?")
    return " ".join(data)


def _in_defs(root, node):
    for defs in root.iter(tag("defs")):
        if any(child is node for child in defs.iter()):
            return True
    return False


def outline_svg(source):
    tree = ET.parse(source, parser=ET.XMLParser(target=ET.TreeBuilder(insert_comments=True)))
    root = tree.getroot()
    parents = {child: parent for parent in root.iter() for child in parent}

    for text in list(root.iter(tag("text"))):
        inherited = {}
        node = parents.get(text)
        while node is not None:
            for key, value in node.attrib.items():
                if key in TEXT_ONLY and key not in inherited:
                    inherited[key] = value
            node = parents.get(node)
        path = ET.Element(tag("path"), {"d": outline_of(text, inherited, root)})
        for key, value in text.attrib.items():
            if key not in TEXT_ONLY:
                path.set(key, value)
        path.tail = text.tail
        parent = parents[text]
        parent.insert(list(parent).index(text), path)
        parent.remove(text)

    # The font attributes on groups are now unused.
    for node in root.iter():
        for key in list(node.attrib):
            if key in TEXT_ONLY and node.tag == tag("g"):
                del node.attrib[key]
    return tree


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source, outdir = argv[1], argv[2]
    os.makedirs(outdir, exist_ok=True)

    scalable = os.path.join(outdir, "scalable.svg")
    tree = outline_svg(source)
    ET.indent(tree)
    tree.write(scalable, encoding="utf-8", xml_declaration=True)
    with open(scalable, "a", encoding="utf-8") as f:
        f.write("\n")

    for size in SIZES:
        subprocess.run(["rsvg-convert", f"--width={size}", f"--height={size}",
                        "--format=png", f"--output={os.path.join(outdir, f'{size}x{size}.png')}",
                        scalable], check=True)

    with open(source, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(os.path.join(outdir, "source.sha256"), "w", encoding="ascii") as f:
        f.write(f"{digest}  {os.path.basename(source)}\n")


if __name__ == "__main__":
    main(sys.argv)
