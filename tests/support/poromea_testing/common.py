# SPDX-License-Identifier: MIT

"""Shared pieces of the end-to-end tests: where the binary and the pictures
are, the window's layout, the second that draws each fortune, and assertions
on what the screen shows."""

import json
import os
import re
import unittest

from poromea_testing.xsession import (AQUA, YELLOW, E2EError, XSession, client_geometry,  # noqa: F401
                                      decode_picture, frame_extents, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("POROMEA_SOURCE_DIR",
                            os.path.dirname(os.path.dirname(os.path.dirname(HERE))))
ASSETS = os.path.join(SOURCE_DIR, "assets")

def _path_from_env(name):
    # Programs run in a directory of their own, so relative paths would miss.
    value = os.environ.get(name)
    return os.path.abspath(value) if value else None


BINARY = _path_from_env("POROMEA_BINARY")
CORRUPT_TITLE_BINARY = _path_from_env("POROMEA_CORRUPT_TITLE_BINARY")

WINDOW_CAPTION = " ポロメア\u3000２００２"
APPLICATION_TITLE = "ポロメア２００２"


def _designed_layout():
    """The window's designed layout as the in-process tests have it, in
    tests/support/designedlayout.h: {name: numbers}, "designedPanel" read
    as "Panel"."""
    path = os.path.join(os.path.dirname(HERE), "designedlayout.h")
    form = re.compile(r"inline constexpr (QRect|QSize|QPoint) designed(\w+)\{(-?\d+(?:, -?\d+)*)\};")
    count = {"QRect": 4, "QSize": 2, "QPoint": 2}
    places = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            # Places worked out from the others are written with "=".
            if not line.startswith("inline constexpr") or " = " in line:
                continue
            m = form.fullmatch(line)
            if not m or len(m.group(3).split(", ")) != count[m.group(1)]:
                raise RuntimeError(f"{path}: not a place this reader knows: {line!r}")
            places[m.group(2)] = tuple(int(n) for n in m.group(3).split(", "))
    return places


# The window's layout in client pixels at 96 dots per inch: (x, y, w, h).
_LAYOUT = _designed_layout()
CLIENT_SIZE = _LAYOUT["ClientSize"]
PANEL = _LAYOUT["Panel"]
# The pictures lie in the panel.
PICTURE = (PANEL[0] + _LAYOUT["Picture"][0], PANEL[1] + _LAYOUT["Picture"][1],
           *_LAYOUT["Picture"][2:])
BEVEL = _LAYOUT["Bevel"]
BUTTON = _LAYOUT["Button"]
# Inside the bevel's two one-pixel outlines.
BEVEL_INSIDE = (BEVEL[0] + 2, BEVEL[1] + 2, BEVEL[2] - 4, BEVEL[3] - 4)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# --------------------------------------------------------------------------
# The draw is seeded with the second of the click.  The first second from
# 2002-01-01 00:00:00 UTC on that draws each fortune number, worked out from
# the generator's definition apart from the program; the draw tests find the
# matching picture in the window.

SECOND_FOR_FORTUNE = {
    1: 1009843220, 2: 1009843201, 3: 1009843211, 4: 1009843209,
    5: 1009843204, 6: 1009843203, 7: 1009843210, 8: 1009843206,
    9: 1009843221, 10: 1009843200, 11: 1009843212, 12: 1009843205,
}


def seed_for_fortune(number):
    """A second whose draw is fortune number (1 to 12)."""
    return SECOND_FOR_FORTUNE[number]


def _asset_list():
    """The built-in pictures as the build lists them (generated from
    cmake/Pictures.cmake): {name: stored file}.  POROMEA_ASSET_LIST names the
    list; without it, the one in the build of POROMEA_BINARY."""
    path = os.environ.get("POROMEA_ASSET_LIST")
    if not path and BINARY:
        path = os.path.join(os.path.dirname(os.path.dirname(BINARY)), "generated", "assetlist.json")
    if not path or not os.path.exists(path):
        raise RuntimeError(f"no list of the built-in pictures at {path!r}: set POROMEA_ASSET_LIST")
    with open(path, encoding="utf-8") as f:
        return {p["name"]: p["file"] for p in json.load(f)["pictures"]}


PICTURE_FILES = _asset_list()


def picture_file(fortune):
    """The asset shown for a fortune number (8 and 12 share the bad-luck one)."""
    n = 8 if fortune == 12 else fortune
    return os.path.join(ASSETS, PICTURE_FILES[f"Image{n}"])


TITLE_PICTURE = os.path.join(ASSETS, PICTURE_FILES["title"])

_decoded = {}


def expected_picture(path):
    if path not in _decoded:
        _decoded[path] = decode_picture(path)
    return _decoded[path]


def brightness(rgb):
    return sum(rgb) / 3


# The fortune's text shows inside the frame once this many pixels there are
# not of the window's colour; its five lines have thousands.
TEXT_INK = 100


def ink(shot, origin, rect):
    """Client points inside rect whose colour is not the window's, which
    shows in the 5-pixel margin left of the panel."""
    bg = shot.pixel(origin[0] + 2, origin[1] + 100)
    x0, y0, w, h = rect
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if shot.pixel(origin[0] + x, origin[1] + y) != bg]


def wait_for_text(session, origin, timeout=10):
    """Waits until the fortune's text shows inside the frame; returns that
    screenshot.  The label repaints after the picture, so a screenshot that
    shows the picture may not show the text yet."""
    def written():
        shot = session.screenshot()
        return shot if len(ink(shot, origin, BEVEL_INSIDE)) >= TEXT_INK else None
    return wait_for(written, timeout, 0.1, "the fortune's text")


def dark_pixels(shot, rect):
    """How many pixels of a screen rectangle are dark enough to be text."""
    x0, y0, w, h = rect
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if brightness(shot.pixel(x, y)) < 96)


def picture_mismatch(shot, origin, path, at=PICTURE[:2]):
    """(count, first few) of the pixels where the screen differs from the
    picture file drawn unscaled at client point `at`."""
    want = expected_picture(path)
    got = shot.crop(origin[0] + at[0], origin[1] + at[1], want.width, want.height)
    return got.differences(want)


# --------------------------------------------------------------------------


class SessionTest(unittest.TestCase):
    """Each test gets its own display with openbox on it, or opens its own
    displays one after another with open_session() when sessions_per_case."""

    maxDiff = None
    sessions_per_case = False

    def setUp(self):
        if not BINARY or not os.access(BINARY, os.X_OK):
            self.fail(f"POROMEA_BINARY does not name an executable: {BINARY!r}")
        self._shots = 0
        self.x = None
        if not self.sessions_per_case:
            self.open_session()

    def open_session(self, label="", **options):
        """Starts a display (XSession options: wm, size, monitors) and makes
        it the test's; it stops when the test ends or the next one opens."""
        if self.x is not None:
            self.x.__exit__(None, None, None)
        name = self.id().rsplit(".", 2)[-2] + "." + self.id().rsplit(".", 1)[-1]
        self.x = XSession(name=name + (f"-{label}" if label else ""), **options)
        self.x.__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        return self.x

    # -- running the program ------------------------------------------------

    def start(self, binary=None, env=None, faketime=None, args=()):
        """Starts the program with args and waits for its window."""
        program = self.x.launch([binary or BINARY, *args], env=env, faketime=faketime)
        program.window()
        return program

    def origin(self, program):
        x, y, _, _ = client_geometry(self.x, program.window())
        return x, y

    def at(self, program, point):
        """A client point in root coordinates."""
        ox, oy = self.origin(program)
        return ox + point[0], oy + point[1]

    def click(self, program, point):
        self.x.click_at(*self.at(program, point))

    def park_pointer(self):
        """Puts the pointer where it hovers over nothing of the window."""
        self.x.move_pointer(2, 2)

    # -- failing with a picture ---------------------------------------------

    def shot_path(self, label):
        self._shots += 1
        return self.x.save_screenshot(f"{self._shots:02d}-{label}")

    def fail_with_shot(self, message, label="failure"):
        try:
            path = self.shot_path(label)
        except Exception as exc:  # the message matters more than the picture
            path = f"(screenshot failed: {exc})"
        self.fail(f"{message}\nscreen: {path}")

    # -- what the screen shows ------------------------------------------------

    def wait_for_picture(self, program, path, timeout=10, at=PICTURE[:2]):
        """Waits until the screen shows the picture, pixel for pixel, at client
        point `at`; returns that screenshot."""
        origin = self.origin(program)
        last = [None]

        def shows():
            shot = self.x.screenshot()
            last[0] = picture_mismatch(shot, origin, path, at)
            return shot if last[0][0] == 0 else None

        try:
            return wait_for(shows, timeout, 0.1, os.path.basename(path))
        except E2EError:
            count, first = last[0]
            self.fail_with_shot(
                f"{os.path.basename(path)} is not on screen at client {at}: "
                f"{count} pixels differ; first (x, y, screen, file): {first}")

    def wait_active(self, program, timeout=10):
        """Waits until the window manager has given the window the focus."""
        wid = program.window()
        wait_for(lambda: active_window(self.x) == wid, timeout, 0.1,
                 "the window to become active")

    def ring(self, shot, origin):
        """Pixels of the panel between its edge and the picture, as
        {(x, y): rgb} in client coordinates."""
        px, py, pw, ph = PANEL
        qx, qy, qw, qh = PICTURE
        ox, oy = origin
        pixels = {}
        for y in range(py + 1, py + ph - 1):
            for x in range(px + 1, px + pw - 1):
                if qx <= x < qx + qw and qy <= y < qy + qh:
                    continue
                pixels[(x, y)] = shot.pixel(ox + x, oy + y)
        return pixels

    def assert_ring(self, shot, origin, colour):
        wrong = {p: c for p, c in self.ring(shot, origin).items() if c != colour}
        if wrong:
            sample = sorted(wrong.items())[:5]
            self.fail_with_shot(f"{len(wrong)} pixels of the border around the picture are "
                                f"not {colour}; first (client point: colour): {sample}")

    def background(self, shot, origin):
        # The window's own colour shows in the 5-pixel margin left of the panel.
        return shot.pixel(origin[0] + 2, origin[1] + 100)

    def ink(self, shot, origin, rect):
        """Client points inside rect whose colour is not the window's."""
        return ink(shot, origin, rect)

    def wait_for_text(self, program, timeout=10):
        """Waits until the fortune's text shows inside the frame; returns
        that screenshot, or fails with one."""
        try:
            return wait_for_text(self.x, self.origin(program), timeout)
        except E2EError:
            shot = self.x.screenshot()
            count = len(ink(shot, self.origin(program), BEVEL_INSIDE))
            self.fail_with_shot(f"only {count} text pixels inside the frame", "no-text")

    def button_text_columns(self, shot, origin):
        """Client x of the columns inside the button that hold dark (text) pixels."""
        x0, y0, w, h = BUTTON
        cols = []
        for x in range(x0 + 3, x0 + w - 3):
            if any(brightness(shot.pixel(origin[0] + x, origin[1] + y)) < 96
                   for y in range(y0 + 3, y0 + h - 3)):
                cols.append(x)
        return cols

    def wait_exit_code(self, program, timeout=15):
        code = program.wait_exit(timeout)
        self.assertEqual(code, 0, f"exit status {code}; stderr: {program.stderr()!r}")


def active_window(session):
    out = session.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False)
    m = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(m.group(1), 16) if m else None


def frame_and_client(session, wid):
    """((outer x, y, w, h), (client x, y, w, h), extents)."""
    cx, cy, cw, ch = client_geometry(session, wid)
    extents = frame_extents(session, wid)
    if extents is None:
        raise E2EError(f"window {wid:#x} has no frame: the manager no longer manages it")
    left, right, top, bottom = extents
    return (cx - left, cy - top, cw + left + right, ch + top + bottom), (cx, cy, cw, ch), \
        (left, right, top, bottom)
