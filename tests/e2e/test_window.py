# SPDX-License-Identifier: MIT

"""The window as the window manager and the screen see it: titles, icon,
placement, the title picture in its border, fixed size and scaling."""

import re
import time
import unittest

from poromea_testing.common import (APPLICATION_TITLE, AQUA, ASSETS, BEVEL_INSIDE, CLIENT_SIZE, PANEL,
                                    TITLE_PICTURE, WINDOW_CAPTION, SessionTest, brightness,
                                    frame_and_client, picture_mismatch, wait_for)
from poromea_testing.xsession import (SCREEN_H, SCREEN_W, E2EError, client_geometry, decode_rgba,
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
        self.assertEqual(sorted((w, h) for w, h, _ in icons),
                         [(16, 16), (24, 24), (32, 32), (48, 48), (64, 64)],
                         "the window should offer its icon at 16, 24, 32, 48 and 64 pixels")
        # The 32-pixel one is the designed icon file.
        argb = next(values for w, _, values in icons if w == 32)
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
    session.move_pointer(x, y)
    args = ["sleep", "0.2"]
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


class WindowChecks(SessionTest):
    """Checks of the window that every window manager must pass."""

    def assert_centred(self, wid, area=(0, 0, SCREEN_W, SCREEN_H)):
        """Client 300 x 331 and the whole frame centred on area (a monitor or
        the screen), never starting before it; returns the frame's offset."""
        outer, client, extents = frame_and_client(self.x, wid)
        self.assertEqual(client[2:], CLIENT_SIZE, f"client {client}, frame {extents}")
        ax, ay, aw, ah = area
        want = (ax + max(0, (aw - outer[2]) // 2), ay + max(0, (ah - outer[3]) // 2))
        offset = (outer[0] - want[0], outer[1] - want[1])
        if max(abs(offset[0]), abs(offset[1])) > 1:
            self.fail_with_shot(f"frame {outer} (extents {extents}) is {offset} off the "
                                f"centre of {area}: want its corner at {want}", "not-centred")
        return offset

    def start_control_window(self):
        """A resizable window beside the program's, which proves that each
        drag is one the window manager resizes by."""
        self.control = self.x.launch(["xev", "-geometry", "200x150+10+10"])
        control = wait_for(lambda: self.x.run(["xdotool", "search", "--onlyvisible",
                                               "--name", "^Event Tester$"], check=False).split(),
                           20, 0.05, "the xev window")
        control = int(control[0])
        wait_for(lambda: frame_and_client_or_none(self.x, control), 10, 0.05, "xev's frame")
        return control

    def assert_drag_does_not_resize(self, wid, control, name, where, delta, button=1,
                                    modifier=None):
        """Drags the window, then the control window the same way.  The
        manager handles the drags in turn, so once the control has resized
        the window's drag is over too."""
        outer, client, extents = frame_and_client(self.x, wid)
        drag(self.x, where(outer, client, extents), delta, button, modifier)

        outer, client, extents = frame_and_client(self.x, control)
        drag(self.x, where(outer, client, extents), delta, button, modifier)
        try:
            wait_for(lambda: client_geometry(self.x, control)[2:] != client[2:],
                     5, 0.05, f"the control window to resize by its {name}")
        except E2EError as error:
            self.fail_with_shot(str(error), f"control-{name}")
        after = client_geometry(self.x, wid)
        self.assertEqual(after[2:], CLIENT_SIZE,
                         f"a drag on the {name} resized the window to {after}")

    def assert_maximise_and_restore(self, program):
        """Maximising fills the work area with the controls where they were;
        restoring gives the window back its size and place.  Returns the
        maximised client size."""
        wid = program.window()
        actions = self.x.run(["xprop", "-id", str(wid), "_NET_WM_ALLOWED_ACTIONS"])
        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "MINIMIZE", "CLOSE"):
            self.assertIn(f"_NET_WM_ACTION_{action}", actions)

        self.park_pointer()
        self.wait_for_picture(program, TITLE_PICTURE)
        normal = client_geometry(self.x, wid)
        before = self.x.screenshot().crop(normal[0], normal[1], *CLIENT_SIZE)
        work = work_area(self.x)

        self.x.run(["wmctrl", "-i", "-r", hex(wid), "-b", "add,maximized_vert,maximized_horz"])

        def fills_work_area():
            # The frame covers the work area; some managers put its borders
            # past the edges.
            got = frame_and_client_or_none(self.x, wid)
            if not got:
                return False
            (ox, oy, ow, oh), _, _ = got
            wx, wy, ww, wh = work
            return ox <= wx + 1 and oy <= wy + 1 and ox + ow >= wx + ww - 1 \
                and oy + oh >= wy + wh - 1
        try:
            wait_for(fills_work_area, 10, 0.05, "the window to fill the work area")
        except E2EError:
            self.fail_with_shot(f"not maximised to the work area {work}: frame "
                                f"{frame_and_client_or_none(self.x, wid)}", "not-maximised")
        state = self.x.run(["xprop", "-id", str(wid), "_NET_WM_STATE"])
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)
        cx, cy, cw, ch = maximised = client_geometry(self.x, wid)

        # The pointer off the controls, in the empty part of the window.
        self.x.move_pointer(cx + cw - 5, cy + ch - 5)
        last = [None]

        def painted_as_before():
            # The controls where they were, and past them only the window's
            # colour; the window may repaint its new area in more than one go.
            shot = self.x.screenshot()
            changed = shot.crop(cx, cy, *CLIENT_SIZE).differences(before)
            bg = self.background(shot, (cx, cy))
            stray = [(x, y) for x in range(0, cw - 10, 37) for y in range(0, ch - 10, 41)
                     if (x >= CLIENT_SIZE[0] or y >= CLIENT_SIZE[1])
                     and shot.pixel(cx + x, cy + y) != bg]
            last[0] = changed, stray
            return changed[0] == 0 and not stray
        try:
            wait_for(painted_as_before, 5, 0.05, "the maximised window to show as before")
        except E2EError:
            (count, first), stray = last[0]
            if count:
                self.fail_with_shot(f"after maximising, {count} pixels of the controls' area "
                                    f"changed; first (x, y, now, before): {first}", "maximised")
            self.fail_with_shot(f"something is drawn outside the controls' area, at client "
                                f"points {stray[:5]}", "maximised")

        self.x.run(["wmctrl", "-i", "-r", hex(wid), "-b",
                    "remove,maximized_vert,maximized_horz"])
        try:
            wait_for(lambda: client_geometry(self.x, wid) == normal, 10, 0.05,
                     "the window to come back to its size and place")
        except E2EError:
            self.fail_with_shot(f"restored to {client_geometry(self.x, wid)}, "
                                f"was {normal}", "restored")
        state = self.x.run(["xprop", "-id", str(wid), "_NET_WM_STATE"])
        self.assertNotIn("MAXIMIZED", state)
        return maximised[2:]


class FixedSize(WindowChecks):
    def test_dragging_the_border_does_not_resize(self):
        program = self.start()
        wid = program.window()
        control = self.start_control_window()
        for name, (where, delta, button, modifier) in DRAGS.items():
            with self.subTest(name):
                self.assert_drag_does_not_resize(wid, control, name,
                                                 lambda o, c, e: where(o, c), delta, button,
                                                 modifier)

    def test_maximise_enlarges_and_leaves_the_controls_in_place(self):
        self.assert_maximise_and_restore(self.start())


class Placement(WindowChecks):
    def test_client_size_and_frame_centred_on_screen(self):
        self.assert_centred(self.start().window())


def work_area(session):
    """(x, y, width, height) of the first desktop's work area: the whole
    screen where the manager names none (KWin)."""
    out = session.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", " = $0+",
                       "_NET_WORKAREA"], check=False)
    if "=" not in out:
        return (0, 0, session.width, session.height)
    values = [int(v) for v in re.findall(r"\d+", out.split("=", 1)[1])]
    return tuple(values[:4])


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
