# SPDX-License-Identifier: MIT

"""The window on high-density X screens (Xft.dpi 192 and 144) under openbox:
its size, where it is placed, the icon it offers, and each picture filling
its place from the picture's form at twice the size."""

import os
import unittest

from poromea_testing.common import (AQUA, ASSETS, YELLOW, SessionTest, client_geometry, decode_picture,
                                    frame_extents, seed_for_fortune, wait_for)
from poromea_testing.xsession import SCREEN_H, SCREEN_W, property_cardinals

DOUBLE = os.path.join(ASSETS, "2x")


def scaled(rect, factor):
    return tuple(v * factor for v in rect)


def mean_difference(a, b):
    """Mean difference per colour channel of two images of one size."""
    return sum(abs(x - y) for x, y in zip(a.data, b.data)) / len(a.data)


def resized(path, width, height):
    """A picture file smoothly resized by ImageMagick, apart from the program."""
    import subprocess
    from poromea_testing.xsession import _convert, parse_ppm
    out = subprocess.run([_convert(), path + "[0]", "-resize", f"{width}x{height}!", "-depth", "8",
                          "ppm:-"], capture_output=True, check=True, timeout=60).stdout
    return parse_ppm(out)


class HighDensity(SessionTest):
    def start_at(self, dpi, fortune=6):
        self.x.set_dpi(dpi)
        program = self.start(faketime=seed_for_fortune(fortune))
        self.park_pointer()
        return program

    def assert_centred(self, program):
        """Frame included, the window is centred on the screen (to the pixel
        Qt can place a window at when each of its pixels is two)."""
        wid = program.window()
        x, y, w, h = client_geometry(self.x, wid)
        left, right, top, bottom = frame_extents(self.x, wid) or (0, 0, 0, 0)
        outer_x, outer_y = x - left, y - top
        want_x = (SCREEN_W - (w + left + right)) // 2
        want_y = (SCREEN_H - (h + top + bottom)) // 2
        self.assertLessEqual(abs(outer_x - want_x), 1, f"outer left {outer_x}, centred {want_x}")
        self.assertLessEqual(abs(outer_y - want_y), 1, f"outer top {outer_y}, centred {want_y}")

    def place_shows(self, program, place, expected, max_mean):
        """Waits until the picture's place (client rect) shows the expected
        image, within a mean difference per channel; returns the screenshot."""
        x, y, w, h = place
        origin = self.origin(program)
        last = [None]

        def shows():
            shot = self.x.screenshot()
            last[0] = mean_difference(shot.crop(origin[0] + x, origin[1] + y, w, h), expected)
            return shot if last[0] <= max_mean else None

        try:
            return wait_for(shows, 10, 0.1, "the picture")
        except Exception:
            self.fail_with_shot(f"the picture's place {place} differs from the expected "
                                f"picture by {last[0]:.2f} per channel on average")

    def assert_border(self, shot, origin, place, colour):
        """The panel's colour shows just around the picture's place."""
        x, y, w, h = place
        for point in ((x - 1, y + h // 2), (x + w, y + h // 2), (x + w // 2, y - 1),
                      (x + w // 2, y + h)):
            self.assertEqual(shot.pixel(origin[0] + point[0], origin[1] + point[1]), colour,
                             f"client {point}, next to the picture's place {place}")

    def test_192_dpi(self):
        program = self.start_at(192)
        wid = program.window()
        client = client_geometry(self.x, wid)
        self.assertEqual(client[2:], (600, 662), f"client at 192 dpi: {client}")
        self.assert_centred(program)

        icons = property_cardinals(self.x, wid, "_NET_WM_ICON")
        sizes, i = [], 0
        while i + 1 < len(icons):
            sizes.append((icons[i], icons[i + 1]))
            i += 2 + icons[i] * icons[i + 1]
        self.assertEqual(sorted(sizes), [(16, 16), (24, 24), (32, 32), (48, 48), (64, 64)],
                         "icon sizes offered on a 200 % screen")

        # Every designed pixel is two: the picture's 560 x 400 place at
        # (20, 20) is the form at twice the size, pixel for pixel.
        place = (20, 20, 560, 400)
        origin = self.origin(program)
        shot = self.place_shows(program, place, decode_picture(f"{DOUBLE}/title.png"), 0)
        self.assert_border(shot, origin, place, AQUA)

        # The draw: fortune 6's form at twice the size in a yellow border,
        # its text inside the frame and nowhere else.
        frame_inside = (14, 444, 572, 152)
        before = shot
        self.click(program, (208 + 95, 608 + 25))
        shot = self.place_shows(program, place, decode_picture(f"{DOUBLE}/Image6.png"), 0)
        self.assert_border(shot, origin, place, YELLOW)

        def text_drawn():
            now = self.x.screenshot()
            return now if len(self.ink(now, origin, frame_inside)) >= 400 else None
        shot = wait_for(text_drawn, 5, 0.05, "the fortune's text")
        fx, fy, fw, fh = frame_inside
        spilled = [(x, y) for y in range(440, 608) for x in range(600)
                   if not (fx <= x < fx + fw and fy <= y < fy + fh)
                   and shot.pixel(origin[0] + x, origin[1] + y)
                   != before.pixel(origin[0] + x, origin[1] + y)]
        if spilled:
            self.fail_with_shot(f"{len(spilled)} pixels of the draw outside the text frame, "
                                f"first {spilled[:5]}")
        self.click(program, (208 + 95, 608 + 25))
        self.wait_exit_code(program)

    def test_144_dpi(self):
        program = self.start_at(144)
        client = client_geometry(self.x, program.window())
        self.assertIn(client[2:], ((450, 496), (450, 497)), f"client at 144 dpi: {client}")
        self.assert_centred(program)

        # The picture fills its 420 x 300 place, smoothly scaled from the
        # form at twice the size: close to that form resized apart from the
        # program, and closer to it than to the designed form blown up.
        place = (16, 16, 420, 300)
        origin = self.origin(program)
        from_double = resized(f"{DOUBLE}/title.png", 420, 300)
        from_designed = resized(f"{ASSETS}/title.bmp", 420, 300)
        shot = self.place_shows(program, place, from_double, 3)
        shown = shot.crop(origin[0] + 16, origin[1] + 16, 420, 300)
        self.assertLess(mean_difference(shown, from_double), mean_difference(shown, from_designed))
        self.assert_border(shot, origin, place, AQUA)


if __name__ == "__main__":
    unittest.main(verbosity=2)
