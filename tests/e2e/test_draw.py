# SPDX-License-Identifier: MIT

"""Drawing a fortune with real input, at a second whose fortune is known."""

import time
import unittest

from poromea_testing.common import (AQUA, BEVEL_INSIDE, BUTTON, CLIENT_SIZE, PANEL, TITLE_PICTURE, YELLOW,
                                    E2EError, SessionTest, centre, picture_file, picture_mismatch,
                                    seed_for_fortune, wait_for)
from poromea_testing.xsession import watch

# A key the program acts on closes the window within milliseconds: where a
# key must not, the program is watched for half a second.
QUIET = 0.5
# Held keys repeat from 0.25 s on, 30 times a second (set_key_repeat(250,
# 30)): a key held this long has sent some fifteen repeats.
HELD_PAST_REPEAT = 0.8


def band_outside_text_frame():
    """Client points between the panel and the button, outside the inside of
    the text frame: its outlines and everything around them.  Nothing the
    draw shows may land there."""
    top = PANEL[1] + PANEL[3]
    bottom = BUTTON[1]
    x0, y0, w, h = BEVEL_INSIDE
    return [(x, y) for y in range(top, bottom) for x in range(CLIENT_SIZE[0])
            if not (x0 <= x < x0 + w and y0 <= y < y0 + h)]


class ClickDraws(SessionTest):
    # Fortune numbers covering each stored form of picture.
    CASES = {
        "24-bit bitmap (2)": 2,
        "8-bit bitmap (5)": 5,
        "JPEG (4)": 4,
        "bad luck (12)": 12,
    }

    def test_click_draws_then_second_click_closes(self):
        outside = band_outside_text_frame()
        for name, fortune in self.CASES.items():
            with self.subTest(name):
                program = self.start(faketime=seed_for_fortune(fortune))
                origin = self.origin(program)
                button = self.at(program, centre(BUTTON))
                self.x.move_pointer(*button)
                before = self.wait_for_picture(program, TITLE_PICTURE)
                self.assert_ring(before, origin, AQUA)

                self.x.xdotool("click", 1)
                shot = self.wait_for_picture(program, picture_file(fortune))
                # The label and the button repaint with the picture; the
                # checks below say what is missing if they never do.
                was = self.button_text_columns(before, origin)
                last = [shot]

                def text_and_button_repainted():
                    last[0] = self.x.screenshot()
                    now = self.button_text_columns(last[0], origin)
                    return (was and now and now[-1] - now[0] < 0.7 * (was[-1] - was[0])
                            and len(self.ink(last[0], origin, BEVEL_INSIDE)) >= 100)
                try:
                    wait_for(text_and_button_repainted, 5, 0.05, "the text and the button")
                except E2EError:
                    pass
                shot = last[0]
                self.assertEqual(picture_mismatch(shot, origin, picture_file(fortune))[0], 0)
                self.assert_ring(shot, origin, YELLOW)

                ink = self.ink(shot, origin, BEVEL_INSIDE)
                if len(ink) < 100:
                    self.fail_with_shot(f"only {len(ink)} text pixels inside the frame", name)
                # The text stays inside its frame (checked last, so that the
                # rest of the draw is still checked when it does not).
                spilled = [p for p in outside if shot.pixel(origin[0] + p[0], origin[1] + p[1])
                           != before.pixel(origin[0] + p[0], origin[1] + p[1])]
                if spilled:
                    spill_shot = self.shot_path(f"{name}-spilled")

                # "おみくじを引く" (7 characters) became "閉じる" (3).
                now = self.button_text_columns(shot, origin)
                self.assertTrue(was and now, f"button text columns {was} / {now}")
                if not now[-1] - now[0] < 0.7 * (was[-1] - was[0]):
                    self.fail_with_shot(f"the button's text spans {now[0]}..{now[-1]}, "
                                        f"was {was[0]}..{was[-1]}", name)
                self.assertTrue(program.alive(), "the first click closed the window")

                self.x.xdotool("click", 1)
                self.wait_exit_code(program)

                if spilled:
                    xs = sorted({x for x, _ in spilled})
                    ys = sorted({y for _, y in spilled})
                    self.fail(f"{len(spilled)} pixels of the draw landed outside the text "
                              f"frame (inside is x {BEVEL_INSIDE[0]}..{sum(BEVEL_INSIDE[::2]) - 1})"
                              f", at client x {xs[0]}..{xs[-1]}, y {ys[0]}..{ys[-1]}; "
                              f"screen: {spill_shot}")


class Keyboard(SessionTest):
    def start_ready(self, fortune):
        program = self.start(faketime=seed_for_fortune(fortune))
        self.wait_active(program)
        self.park_pointer()
        self.wait_for_picture(program, TITLE_PICTURE)
        return program

    def assert_stays_open(self, program, message):
        if watch(lambda: not program.alive(), QUIET):
            self.fail(f"{message} (exit status {program.proc.returncode})")

    def test_holding_enter_draws_and_closes_on_the_first_repeat(self):
        self.x.set_key_repeat(250, 30)
        for key in ("Return", "KP_Enter"):
            with self.subTest(key):
                program = self.start_ready(7)
                self.x.xdotool("keydown", key)
                try:
                    code = program.wait_exit(5)
                finally:
                    self.x.xdotool("keyup", key)
                self.assertEqual(code, 0, f"stderr: {program.stderr()!r}")

    def test_enter_draws_on_the_press_before_any_repeat(self):
        # A long delay leaves time to see the draw before the repeat closes.
        self.x.set_key_repeat(2500, 30)
        program = self.start_ready(3)
        self.x.xdotool("keydown", "Return")
        try:
            t0 = time.monotonic()
            self.wait_for_picture(program, picture_file(3), timeout=1.5)
            self.assertLess(time.monotonic() - t0, 2.4, "too slow to tell press from repeat")
            self.assertTrue(program.alive(), "closed before the key repeated")
            code = program.wait_exit(10)
        finally:
            self.x.xdotool("keyup", "Return")
        self.assertEqual(code, 0, f"stderr: {program.stderr()!r}")

    def test_space_draws_on_release_not_on_press(self):
        self.x.set_key_repeat(250, 30)
        program = self.start_ready(10)
        origin = self.origin(program)
        self.x.xdotool("keydown", "space")
        try:
            if watch(lambda: not program.alive(), HELD_PAST_REPEAT):
                self.fail(f"the program ended ({program.proc.returncode}) while Space was "
                          "held down: the key's repeats pressed the button")
            shot = self.x.screenshot()
            count, first = picture_mismatch(shot, origin, TITLE_PICTURE)
            if count:
                self.fail_with_shot(f"holding Space changed the picture: {first}")
            self.assert_ring(shot, origin, AQUA)
        finally:
            self.x.xdotool("keyup", "space")
        shot = self.wait_for_picture(program, picture_file(10))
        self.assert_ring(shot, origin, YELLOW)
        self.assert_stays_open(program, "one Space press and release closed the window")
        self.x.key("space")
        self.wait_exit_code(program)

    def test_escape_does_nothing(self):
        program = self.start_ready(9)
        self.x.key("Escape")
        self.assert_stays_open(program, "Escape closed the window")
        self.wait_for_picture(program, TITLE_PICTURE, timeout=2)
        self.x.key("Return")
        self.wait_for_picture(program, picture_file(9))
        self.x.key("Escape")
        self.assert_stays_open(program, "Escape closed the window after the draw")
        self.wait_for_picture(program, picture_file(9), timeout=2)
        self.x.key("Return")
        self.wait_exit_code(program)


if __name__ == "__main__":
    unittest.main(verbosity=2)
