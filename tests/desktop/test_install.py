# SPDX-License-Identifier: MIT

"""The install as a desktop sees it.

Each class stages `cmake --install` of the build into a temporary DESTDIR,
with a prefix other than the one the build was configured for, and looks at
what landed there:

  StagedInstall  every file in its place under the prefix and nothing else;
                 the entry starts the installed program; the entry, the icon
                 and the metadata find each other by the program's id; the
                 manual page, copyright file and change log
  Validators     desktop-file-validate and appstreamcli on the installed files
  Icons          the icons' sizes and pixels: 32 x 32 is the window's own icon,
                 the larger ones and the scalable one are the large drawing,
                 which looks the same on a desktop without its font

Usage: test_install.py [CLASS...]; the build, the sources and the id come
from POROMEA_BUILD_DIR, POROMEA_SOURCE_DIR and POROMEA_APP_ID.
"""

import configparser
import gzip
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("POROMEA_SOURCE_DIR", os.path.dirname(os.path.dirname(HERE)))
BUILD_DIR = os.environ.get("POROMEA_BUILD_DIR")
APP_ID = os.environ.get("POROMEA_APP_ID")

from poromea_testing.build import project_version
from poromea_testing.xsession import decode_rgba  # ImageMagick, independent of the program

# Not the configured prefix: every destination must follow the one given at
# install time.
PREFIX = "/opt/poromea-staged"
HICOLOR_SIZES = (32, 48, 128, 256)


def expected_files():
    files = {
        "bin/poromea",
        f"share/applications/{APP_ID}.desktop",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
        "share/doc/poromea/copyright",
        "share/doc/poromea/changelog.gz",
        "share/man/man6/poromea.6.gz",
    }
    files |= {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in HICOLOR_SIZES}
    return files


class Staged(unittest.TestCase):
    """Installs once for the class into DESTDIR/PREFIX."""

    @classmethod
    def setUpClass(cls):
        if not BUILD_DIR or not APP_ID:
            raise unittest.SkipTest("POROMEA_BUILD_DIR and POROMEA_APP_ID must be set")
        cls.destdir = tempfile.mkdtemp(prefix="poromea-stage-")
        env = dict(os.environ, DESTDIR=cls.destdir)
        res = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", PREFIX],
                             env=env, capture_output=True, text=True, timeout=120)
        if res.returncode != 0:
            shutil.rmtree(cls.destdir, ignore_errors=True)
            raise AssertionError(f"cmake --install failed:\n{res.stdout}\n{res.stderr}")
        cls.root = cls.destdir + PREFIX

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir, ignore_errors=True)

    def installed(self, relative):
        return os.path.join(self.root, relative)

    def entry(self):
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str  # keys are case-sensitive
        parser.read(self.installed(f"share/applications/{APP_ID}.desktop"), encoding="utf-8")
        return parser["Desktop Entry"]

    def metainfo(self):
        return ET.parse(self.installed(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()


class StagedInstall(Staged):

    def test_every_file_under_the_prefix_and_nothing_else(self):
        found = set()
        for top, _, names in os.walk(self.destdir):
            for name in names:
                found.add(os.path.relpath(os.path.join(top, name), self.destdir))
        want = {os.path.join(PREFIX.lstrip("/"), f) for f in expected_files()}
        self.assertEqual(sorted(found - want), [], "installed but not expected")
        self.assertEqual(sorted(want - found), [], "expected but not installed")

    def test_program_is_an_executable_that_needs_no_run_path(self):
        path = self.installed("bin/poromea")
        self.assertTrue(os.access(path, os.X_OK), f"{path} is not executable")
        with open(path, "rb") as f:
            self.assertEqual(f.read(4), b"\x7fELF")
        dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True,
                                 check=True).stdout
        self.assertNotIn("RUNPATH", dynamic)
        self.assertNotIn("RPATH", dynamic)

    def test_entry_starts_the_installed_program(self):
        entry = self.entry()
        for key in ("Exec", "TryExec"):
            with self.subTest(key):
                self.assertEqual(entry[key], f"{PREFIX}/bin/poromea")
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Terminal"], "false")

    def test_entry_names_the_program_in_japanese(self):
        entry = self.entry()
        self.assertEqual(entry["Name"], "ポロメア２００２")
        for key in ("GenericName[ja]", "Comment[ja]", "Keywords[ja]"):
            with self.subTest(key):
                self.assertTrue(any("\u3040" <= c <= "\u9fff" for c in entry[key]),
                                f"{key}={entry[key]!r} holds no Japanese")
        self.assertTrue({"Game", "Amusement"} <= set(entry["Categories"].split(";")))

    def test_entry_icon_is_installed_at_every_size(self):
        icon = self.entry()["Icon"]
        self.assertEqual(icon, APP_ID)
        for size in HICOLOR_SIZES:
            with self.subTest(size=size):
                self.assertTrue(os.path.isfile(self.installed(
                    f"share/icons/hicolor/{size}x{size}/apps/{icon}.png")))
        self.assertTrue(os.path.isfile(self.installed(
            f"share/icons/hicolor/scalable/apps/{icon}.svg")))

    def test_metainfo_points_at_the_installed_entry_and_program(self):
        root = self.metainfo()
        self.assertEqual(root.get("type"), "desktop-application")
        self.assertEqual(root.findtext("id"), APP_ID)
        launchable = root.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        self.assertTrue(os.path.isfile(self.installed(f"share/applications/{launchable.text}")),
                        f"launchable {launchable.text} is not installed")
        binary = root.findtext("provides/binary")
        self.assertTrue(os.access(self.installed(f"bin/{binary}"), os.X_OK))

    def test_metainfo_release_is_the_project_version(self):
        releases = [r.get("version") for r in self.metainfo().iter("release")]
        self.assertEqual(releases[0], project_version(BUILD_DIR))

    def test_metadata_names_no_web_address(self):
        # The project has no web site: an address in the metadata or the
        # entry would lead nowhere, and a screenshot must be a web address.
        for relative in (f"share/metainfo/{APP_ID}.metainfo.xml",
                         f"share/applications/{APP_ID}.desktop"):
            with self.subTest(relative), open(self.installed(relative), encoding="utf-8") as f:
                text = f.read()
                self.assertNotIn("http://", text)
                self.assertNotIn("https://", text)
        root = self.metainfo()
        self.assertIsNone(root.find("url"))
        self.assertIsNone(root.find("screenshots"))

    def test_copyright_file_carries_the_licence(self):
        # Debian's machine-readable format, with the licence's own text.
        self.assertEqual(self.metainfo().findtext("project_license"), "MIT")
        with open(self.installed("share/doc/poromea/copyright"), encoding="utf-8") as f:
            text = f.read()
        paragraphs = text.split("\n\n")
        self.assertTrue(paragraphs[0].startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Files: *\nCopyright: 2026 The Poromea developers\nLicense: Expat", text)
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        terms = licence[licence.index("Permission is hereby granted"):].strip()
        # Unfolded, the licence paragraph is the licence word for word.
        body = [line[1:] for line in paragraphs[-1].rstrip("\n").split("\n")[1:]]
        self.assertEqual("\n".join("" if line == "." else line for line in body), terms)

    def test_change_log_is_compressed_and_opens_with_this_version(self):
        with gzip.open(self.installed("share/doc/poromea/changelog.gz"), "rt", encoding="utf-8") as f:
            first = f.readline()
        self.assertEqual(first.split()[:2], ["poromea", f"({project_version(BUILD_DIR)})"])
        with open(self.installed("share/doc/poromea/changelog.gz"), "rb") as f:
            header = f.read(10)
        # gzip -n: no file name and no time stamp, so the bytes are reproducible.
        self.assertEqual(header[:2], b"\x1f\x8b")
        self.assertEqual(header[3] & 0x08, 0, "the file name is stored")
        self.assertEqual(header[4:8], b"\0\0\0\0", "a time stamp is stored")

    def test_manual_page_renders_without_warnings(self):
        page = self.installed("share/man/man6/poromea.6.gz")
        res = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                             capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertEqual((res.returncode, res.stderr), (0, ""))
        text = subprocess.run(["man", "-l", page], capture_output=True, text=True, timeout=60,
                              check=True, env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
                              ).stdout
        text = text.replace("\u2010\n", "").replace("-\n", "")
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS"):
            with self.subTest(heading):
                self.assertRegex(text, rf"(?m)^{heading}$")
        self.assertIn(f"poromea {project_version(BUILD_DIR)}", text)
        self.assertIn("ポロメア２００２", text)


class Validators(Staged):

    def run_tool(self, argv):
        res = subprocess.run(argv, capture_output=True, text=True, timeout=60)
        return res.returncode, (res.stdout + res.stderr).strip()

    def test_desktop_file_validate_finds_nothing(self):
        code, out = self.run_tool(["desktop-file-validate",
                                   self.installed(f"share/applications/{APP_ID}.desktop")])
        self.assertEqual((code, out), (0, ""))

    def test_appstreamcli_validates_the_metainfo(self):
        code, out = self.run_tool(["appstreamcli", "validate", "--no-net", "--strict",
                                   self.installed(f"share/metainfo/{APP_ID}.metainfo.xml")])
        self.assertEqual(code, 0, out)

    def test_appstreamcli_validates_the_installed_tree(self):
        # The tree check also finds the desktop entry the metadata launches.
        code, out = self.run_tool(["appstreamcli", "validate-tree", "--no-net", "--strict",
                                   self.root])
        self.assertEqual(code, 0, out)
        self.assertIn(f"{APP_ID}.metainfo.xml", out)


def png_header(path):
    """(width, height, colour type) from a PNG's IHDR."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    width, height, _depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, colour


def render_without_fonts(svg, size, out):
    """Renders an SVG with rsvg-convert on a system with no fonts at all."""
    conf = os.path.join(os.path.dirname(out), "no-fonts.conf")
    with open(conf, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
    env = dict(os.environ, FONTCONFIG_FILE=conf)
    subprocess.run(["rsvg-convert", f"--width={size}", f"--height={size}", "--format=png",
                    f"--output={out}", svg], env=env, check=True, timeout=60)
    return out


def largest_difference(a, b):
    """Largest channel difference between two RGBA rasters of equal size."""
    return max((abs(x - y) for x, y in zip(a, b)), default=0)


class Icons(Staged):

    def icon(self, size):
        return self.installed(f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")

    def test_each_png_has_its_directory_size_and_alpha(self):
        for size in HICOLOR_SIZES:
            with self.subTest(size=size):
                width, height, colour = png_header(self.icon(size))
                self.assertEqual((width, height), (size, size))
                self.assertIn(colour, (4, 6), "no alpha channel")

    def test_each_png_is_an_opaque_tile_with_clear_corners(self):
        # The tile's rounded corners leave at most a trace of coverage in the
        # corner pixel at small sizes; a flattened icon would be opaque there.
        for size in HICOLOR_SIZES:
            with self.subTest(size=size):
                w, h, rgba = decode_rgba(self.icon(size))
                for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                    self.assertLessEqual(rgba[(y * w + x) * 4 + 3], 32, f"corner {(x, y)}")
                self.assertEqual(rgba[(h // 2 * w + w // 2) * 4 + 3], 255, "centre")

    def test_32_is_the_windows_icon_pixel_for_pixel(self):
        w, h, want = decode_rgba(os.path.join(SOURCE_DIR, "assets", "icon.ico"))
        gw, gh, got = decode_rgba(self.icon(32))
        self.assertEqual((gw, gh), (w, h))
        wrong = []
        for i in range(0, len(want), 4):
            a, b = want[i:i + 4], got[i:i + 4]
            # Where the icon is transparent its colour does not matter.
            if a[3] != b[3] or (a[3] and a[:3] != b[:3]):
                wrong.append(((i // 4) % w, (i // 4) // w, tuple(a), tuple(b)))
        self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels differ from assets/icon.ico")

    def test_scalable_icon_looks_the_same_without_fonts(self):
        # The large drawing letters 猫 in a font the desktop may not have; the
        # installed SVG carries the outlines instead.
        with tempfile.TemporaryDirectory() as tmp:
            svg = self.installed(f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
            with open(svg, encoding="utf-8") as f:
                self.assertNotIn("<text", f.read())
            for size in HICOLOR_SIZES[1:]:
                with self.subTest(size=size):
                    out = render_without_fonts(svg, size, os.path.join(tmp, f"{size}.png"))
                    _, _, rendered = decode_rgba(out)
                    _, _, committed = decode_rgba(self.icon(size))
                    self.assertLessEqual(largest_difference(rendered, committed), 2)

    def test_large_icon_shows_the_yellow_kanji(self):
        w, h, rgba = decode_rgba(self.icon(256))
        yellow = sum(1 for i in range(0, len(rgba), 4)
                     if rgba[i] > 200 and rgba[i + 1] > 170 and rgba[i + 2] < 120 and rgba[i + 3])
        self.assertGreater(yellow, w * h // 10, "the 猫 is missing or faint")

    def test_icons_are_made_from_the_current_drawing(self):
        drawing = os.path.join(SOURCE_DIR, "assets", "src", "icon-large.svg")
        with open(drawing, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        with open(os.path.join(SOURCE_DIR, "assets", "desktop", "source.sha256"),
                  encoding="ascii") as f:
            recorded = f.read().split()[0]
        self.assertEqual(recorded, digest,
                         "assets/src/icon-large.svg changed: run make desktop-icons")


if __name__ == "__main__":
    unittest.main(verbosity=2)
