"""The window as the window manager and the screen see it: titles, icon,
placement, the title picture in its border, fixed size and scaling."""

import time
import unittest

from common import (APPLICATION_TITLE, AQUA, ASSETS, BEVEL_INSIDE, CLIENT_SIZE, PANEL,
                    TITLE_PICTURE, WINDOW_CAPTION, SessionTest, brightness,
                    frame_and_client, picture_mismatch, wait_for)
from xsession import (SCREEN_H, SCREEN_W, E2EError, client_geometry, decode_rgba,
                      property_cardinals, property_text)


def icons_from_cardinals(values):
    """Splits _NET_WM_ICON into [(width, height, [argb...])]."""
    icons, i = [], 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        icons.append((w, h, values[i + 2:i + 2 + w * h]))
        i += 2 + w * h
    return icons


class TitlesAndIcon(SessionTest):
    def test_caption_icon_name_and_icon(self):
        program = self.start()
        wid = program.window()
        for prop, want in (("_NET_WM_NAME", WINDOW_CAPTION),
                           ("WM_NAME", WINDOW_CAPTION),
                           ("_NET_WM_ICON_NAME", APPLICATION_TITLE)):
            with self.subTest(prop):
                self.assertEqual(property_text(self.x, wid, prop), want)

        icons = icons_from_cardinals(property_cardinals(self.x, wid, "_NET_WM_ICON"))
        self.assertEqual([(w, h) for w, h, _ in icons], [(32, 32)],
                         "the window should carry exactly one 32 x 32 icon")
        argb = icons[0][2]
        self.assertEqual(len(argb), 32 * 32)

        w, h, rgba = decode_rgba(f"{ASSETS}/icon.ico")
        self.assertEqual((w, h), (32, 32), "assets/icon.ico")
        wrong = []
        for i, value in enumerate(argb):
            a, r, g, b = value >> 24, (value >> 16) & 255, (value >> 8) & 255, value & 255
            want_r, want_g, want_b, want_a = rgba[i * 4:i * 4 + 4]
            same = a == want_a and (a == 0 or (r, g, b) == (want_r, want_g, want_b))
            if not same:
                wrong.append((i % 32, i // 32, (r, g, b, a), (want_r, want_g, want_b, want_a)))
        self.assertEqual(wrong[:5], [], f"{len(wrong)} icon pixels differ from "
                         "assets/icon.ico; first (x, y, window RGBA, file RGBA)")

        corners = {(x, y) for x in (0, 31) for y in (0, 31)}
        alpha = {(i % 32, i // 32): v >> 24 for i, v in enumerate(argb)}
        self.assertEqual({p: alpha[p] for p in corners}, {p: 0 for p in corners},
                         "the icon's corners should be transparent")
        opaque = [p for p, a in alpha.items() if p not in corners and a != 255]
        self.assertEqual(opaque[:5], [], "every other icon pixel should be opaque")


class Placement(SessionTest):
    def test_client_size_and_frame_centred_on_screen(self):
        program = self.start()
        outer, client, extents = frame_and_client(self.x, program.window())
        self.assertEqual(client[2:], CLIENT_SIZE, f"client {client}, frame {extents}")
        want_x = max(0, (SCREEN_W - outer[2]) // 2)
        want_y = max(0, (SCREEN_H - outer[3]) // 2)
        self.assertLessEqual(abs(outer[0] - want_x), 1,
                             f"frame {outer} (extents {extents}) not centred across")
        self.assertLessEqual(abs(outer[1] - want_y), 1,
                             f"frame {outer} (extents {extents}) not centred down")


class TitlePicture(SessionTest):
    def test_title_picture_in_aqua_border_and_empty_text_frame(self):
        program = self.start()
        self.park_pointer()
        shot = self.wait_for_picture(program, TITLE_PICTURE)
        origin = self.origin(program)
        self.assert_ring(shot, origin, AQUA)

        # The panel's raised edge: light along the top and left, dark along
        # the bottom and right, and not the panel's colour.
        px, py, pw, ph = PANEL
        ox, oy = origin

        def edge(points):
            colours = [shot.pixel(ox + x, oy + y) for x, y in points]
            aqua = [p for p, c in zip(points, colours) if c == AQUA]
            if aqua:
                self.fail_with_shot(f"the panel's edge shows the panel colour at {len(aqua)} "
                                    f"points, first {aqua[:5]}")
            return sum(brightness(c) for c in colours) / len(colours)

        top_left = edge([(x, py) for x in range(px + 2, px + pw - 2)]
                        + [(px, y) for y in range(py + 2, py + ph - 2)])
        bottom_right = edge([(x, py + ph - 1) for x in range(px + 2, px + pw - 2)]
                            + [(px + pw - 1, y) for y in range(py + 2, py + ph - 2)])
        self.assertGreater(top_left, bottom_right, "the panel's edge should look raised")

        ink = self.ink(shot, origin, BEVEL_INSIDE)
        self.assertEqual(ink[:5], [], f"{len(ink)} pixels drawn inside the empty text frame")


def drag(session, start, delta, button=1, modifier=None):
    """A real drag: press, move in steps, release."""
    (x, y), (dx, dy) = start, delta
    args = ["mousemove", "--sync", x, y, "sleep", "0.2"]
    if modifier:
        args += ["keydown", modifier]
    args += ["mousedown", button, "sleep", "0.2"]
    for step in range(1, 6):
        args += ["mousemove", x + dx * step // 5, y + dy * step // 5, "sleep", "0.1"]
    args += ["mouseup", button]
    if modifier:
        args += ["keyup", modifier]
    session.xdotool(*args)


# Where each drag starts, from the frame (outer rectangle) and the client.
DRAGS = {
    "bottom-right corner": (lambda o, c: (o[0] + o[2] - 2, o[1] + o[3] - 2), (60, 50), 1, None),
    "right edge": (lambda o, c: (o[0] + o[2] - 1, o[1] + o[3] // 2), (60, 0), 1, None),
    "bottom edge": (lambda o, c: (o[0] + o[2] // 2, o[1] + o[3] - 1), (0, 50), 1, None),
    "alt + right button inside": (lambda o, c: (c[0] + c[2] - 12, c[1] + c[3] - 12),
                                  (60, 50), 3, "alt"),
}


class FixedSize(SessionTest):
    def test_dragging_the_border_does_not_resize(self):
        program = self.start()
        wid = program.window()
        # A resizable window beside it proves that each drag is one the
        # window manager resizes by.
        self.x.launch(["xev", "-geometry", "200x150+10+10"])
        control = wait_for(lambda: self.x.run(["xdotool", "search", "--onlyvisible",
                                               "--name", "^Event Tester$"], check=False).split(),
                           20, 0.1, "the xev window")
        control = int(control[0])
        wait_for(lambda: frame_and_client_or_none(self.x, control), 10, 0.1, "xev's frame")

        for name, (where, delta, button, modifier) in DRAGS.items():
            with self.subTest(name):
                outer, client, _ = frame_and_client(self.x, control)
                drag(self.x, where(outer, client), delta, button, modifier)
                grown = wait_for(lambda: client_geometry(self.x, control)[2:] != client[2:],
                                 5, 0.1, f"the control window to resize by its {name}")
                self.assertTrue(grown)

                outer, client, extents = frame_and_client(self.x, wid)
                drag(self.x, where(outer, client), delta, button, modifier)
                time.sleep(0.5)
                after = client_geometry(self.x, wid)
                self.assertEqual(after[2:], CLIENT_SIZE,
                                 f"a drag on the {name} resized the window to {after}")

    def test_maximise_enlarges_and_leaves_the_controls_in_place(self):
        program = self.start()
        wid = program.window()
        actions = self.x.run(["xprop", "-id", str(wid), "_NET_WM_ALLOWED_ACTIONS"])
        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "MINIMIZE", "CLOSE"):
            self.assertIn(f"_NET_WM_ACTION_{action}", actions)

        self.park_pointer()
        self.wait_for_picture(program, TITLE_PICTURE)
        x0, y0 = self.origin(program)
        before = self.x.screenshot().crop(x0, y0, *CLIENT_SIZE)

        self.x.run(["wmctrl", "-i", "-r", hex(wid), "-b", "add,maximized_vert,maximized_horz"])
        try:
            wait_for(lambda: client_geometry(self.x, wid)[2] > 1000, 10, 0.1,
                     "the window to maximise")
        except E2EError:
            self.fail_with_shot(f"not maximised: client {client_geometry(self.x, wid)}")
        state = self.x.run(["xprop", "-id", str(wid), "_NET_WM_STATE"])
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)
        cx, cy, cw, ch = client_geometry(self.x, wid)
        self.assertGreater(ch, 900, "maximised height")

        self.x.move_pointer(cx + cw - 5, cy + ch - 5)
        time.sleep(0.5)
        shot = self.x.screenshot()
        count, first = shot.crop(cx, cy, *CLIENT_SIZE).differences(before)
        if count:
            self.fail_with_shot(f"after maximising, {count} pixels of the controls' area "
                                f"changed; first (x, y, now, before): {first}")
        # Past the controls there is only the window's colour.
        bg = self.background(shot, (cx, cy))
        stray = [(x, y) for x in range(0, cw - 10, 37) for y in range(0, ch - 10, 41)
                 if (x >= CLIENT_SIZE[0] or y >= CLIENT_SIZE[1])
                 and shot.pixel(cx + x, cy + y) != bg]
        self.assertEqual(stray[:5], [], "something is drawn outside the controls' area")


def frame_and_client_or_none(session, wid):
    try:
        return frame_and_client(session, wid)
    except (E2EError, TypeError):
        return None


class Scaling(SessionTest):
    def test_at_120_dpi_the_window_scales_and_the_picture_does_not(self):
        self.x.set_dpi(120)
        program = self.start()
        self.park_pointer()
        client = client_geometry(self.x, program.window())
        self.assertEqual(client[2:], (375, 414), f"client at 120 dpi: {client}")

        # Panel at (6, 6), picture control at (6, 6) inside it and 350 x 250:
        # the picture keeps its 280 x 200 pixels at the control's corner and
        # the panel's colour shows where it does not reach.
        shot = self.wait_for_picture(program, TITLE_PICTURE, at=(12, 12))
        origin = (client[0], client[1])
        self.assertEqual(picture_mismatch(shot, origin, TITLE_PICTURE, (12, 12))[0], 0)
        for point in ((12 + 280 + 20, 12 + 100), (12 + 140, 12 + 200 + 20),
                      (12 + 340, 12 + 240)):
            self.assertEqual(shot.pixel(origin[0] + point[0], origin[1] + point[1]), AQUA,
                             f"client {point} inside the picture control")


if __name__ == "__main__":
    unittest.main(verbosity=2)
