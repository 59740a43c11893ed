"""Tooltips as they appear on screen: when, for how long, and over what."""

import time
import unittest

from poromea_testing.common import (BEVEL, BUTTON, PANEL, PICTURE, TITLE_PICTURE, SessionTest, centre,
                                    picture_file, seed_for_fortune, sleep_until)


class TitleTooltip(SessionTest):
    def test_shows_after_half_a_second_and_hides_after_two_and_a_half(self):
        program = self.start()
        self.wait_active(program)
        self.park_pointer()
        self.wait_for_picture(program, TITLE_PICTURE)
        time.sleep(1.0)
        self.assertEqual(self.x.popups(), [], "a popup shows before any hovering")

        self.x.move_pointer(*self.at(program, centre(PICTURE)))
        t0 = time.monotonic()
        sleep_until(t0, 0.3)
        early = self.x.popups()
        if early:
            self.fail_with_shot(f"a tooltip shows 0.3 s after the pointer came to rest: {early}")

        shown_at = None
        while time.monotonic() - t0 < 1.0:
            if self.x.popups():
                shown_at = time.monotonic() - t0
                break
            time.sleep(0.02)
        if shown_at is None:
            self.fail_with_shot("no tooltip 1.0 s after the pointer came to rest on the title")
        self.shot_path("title-tooltip")

        sleep_until(t0, 2.0)
        self.assertNotEqual(self.x.popups(), [], "the tooltip left within 2 s of the hover "
                            f"(it showed at {shown_at:.2f} s)")
        sleep_until(t0, 3.5)
        late = self.x.popups()
        if late:
            self.fail_with_shot(f"the tooltip is still there 3.5 s after the hover: {late}")


# Client points that carry no tooltip before the draw.
NO_TOOLTIP = {
    "button": centre(BUTTON),
    "empty text frame": centre(BEVEL),
    "panel border": (PANEL[0] + 2, PANEL[1] + 100),
    "window background": (2, 100),
}


class NoTooltip(SessionTest):
    def test_no_tooltip_over_the_other_controls(self):
        program = self.start()
        self.wait_active(program)
        for name, point in NO_TOOLTIP.items():
            with self.subTest(name):
                self.park_pointer()
                time.sleep(0.3)
                self.x.move_pointer(*self.at(program, point))
                time.sleep(1.5)
                found = self.x.popups()
                if found:
                    self.fail_with_shot(f"a tooltip over the {name}: {found}", name)


class FortuneTooltips(SessionTest):
    # Fortune number and whether its picture has a tooltip: the bad-luck
    # picture (8 and 12) has none; the others name their cats.
    CASES = {"JPEG picture (4)": (4, True), "bad luck (8)": (8, False),
             "bad luck (12)": (12, False)}

    def test_tooltips_over_the_drawn_picture_and_the_text(self):
        for name, (fortune, has_tooltip) in self.CASES.items():
            with self.subTest(name):
                program = self.start(faketime=seed_for_fortune(fortune))
                self.wait_active(program)
                self.click(program, centre(BUTTON))
                self.wait_for_picture(program, picture_file(fortune))

                self.x.move_pointer(*self.at(program, centre(PICTURE)))
                time.sleep(1.2)
                found = self.x.popups()
                if has_tooltip and not found:
                    self.fail_with_shot(f"no tooltip over fortune {fortune}'s picture", name)
                if not has_tooltip and found:
                    self.fail_with_shot(f"a tooltip over fortune {fortune}'s picture: {found}",
                                        name)

                self.park_pointer()
                time.sleep(3.0)  # any tooltip has gone by now
                self.x.move_pointer(*self.at(program, (BEVEL[0] + 30, BEVEL[1] + 15)))
                time.sleep(1.2)
                found = self.x.popups()
                if found:
                    self.fail_with_shot(f"a tooltip over the text: {found}", name + "-text")

                self.click(program, centre(BUTTON))
                self.wait_exit_code(program)


if __name__ == "__main__":
    unittest.main(verbosity=2)
