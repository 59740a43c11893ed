# SPDX-License-Identifier: MIT

"""Tooltips as they appear on screen: when, for how long, and over what."""

import time
import unittest

from poromea_testing.common import (BEVEL, BUTTON, PANEL, PICTURE, TITLE_PICTURE, SessionTest, centre,
                                    picture_file, seed_for_fortune)
from poromea_testing.xsession import E2EError, wait_for, watch

# A tooltip shows once the pointer has rested 0.5 s on its control, and goes
# 2.5 s after it showed.  The checks leave room for a loaded machine: shown
# not before 0.3 s and by 1.0 s after the pointer came to rest, still shown
# at 2.0 s, gone by 3.5 s.
NOT_BEFORE, SHOWN_BY, STILL_AT, GONE_BY = 0.3, 1.0, 2.0, 3.5
# Where no tooltip may show, the test watches for three times the delay: one
# on its way would have come by then.
QUIET = 1.5


def first_poll(t0, probe, until, interval=0.02):
    """Polls probe until it is true, up to `until` seconds after the
    monotonic instant t0, the last time at that moment.  Returns (start, end)
    of the poll that found it true, in seconds after t0, or None.  What probe
    saw happened before that poll's end and, at the earliest, during the
    poll before it."""
    while True:
        start = time.monotonic() - t0
        if probe():
            return start, time.monotonic() - t0
        if start >= until:
            return None
        time.sleep(max(0.0, min(interval, until - (time.monotonic() - t0))))


class TooltipTest(SessionTest):
    def wait_no_tooltip(self):
        """Waits until no tooltip shows, for as long as one may take to go
        by itself."""
        try:
            wait_for(lambda: not self.x.popups(), GONE_BY, 0.05, "the tooltip to go")
        except E2EError:
            self.fail_with_shot(f"a tooltip stays: {self.x.popups()}", "tooltip-stays")


class TitleTooltip(TooltipTest):
    def test_shows_after_half_a_second_and_hides_after_two_and_a_half(self):
        program = self.start()
        self.wait_active(program)
        self.park_pointer()
        self.wait_for_picture(program, TITLE_PICTURE)
        early = watch(self.x.popups, QUIET)
        if early:
            self.fail_with_shot(f"a popup shows before any hovering: {early}")

        self.x.move_pointer(*self.at(program, centre(PICTURE)))
        t0 = time.monotonic()
        shown = first_poll(t0, self.x.popups, SHOWN_BY)
        if shown is None:
            self.fail_with_shot(f"no tooltip {SHOWN_BY} s after the pointer came to rest on "
                                "the title")
        if shown[1] < NOT_BEFORE:
            self.fail_with_shot(f"a tooltip shows {shown[1]:.2f} s after the pointer came to "
                                f"rest, before {NOT_BEFORE} s")
        self.shot_path("title-tooltip")

        gone = first_poll(t0, lambda: not self.x.popups(), GONE_BY)
        if gone is None:
            self.fail_with_shot(f"the tooltip is still there {GONE_BY} s after the hover: "
                                f"{self.x.popups()}")
        self.assertGreaterEqual(gone[1], STILL_AT, f"the tooltip left within {STILL_AT} s of the "
                                f"hover (it showed at {shown[0]:.2f} s)")


# Client points that carry no tooltip before the draw.
NO_TOOLTIP = {
    "button": centre(BUTTON),
    "empty text frame": centre(BEVEL),
    "panel border": (PANEL[0] + 2, PANEL[1] + 100),
    "window background": (2, 100),
}


class NoTooltip(TooltipTest):
    def test_no_tooltip_over_the_other_controls(self):
        program = self.start()
        self.wait_active(program)
        for name, point in NO_TOOLTIP.items():
            with self.subTest(name):
                self.park_pointer()
                self.wait_no_tooltip()
                self.x.move_pointer(*self.at(program, point))
                found = watch(self.x.popups, QUIET)
                if found:
                    self.fail_with_shot(f"a tooltip over the {name}: {found}", name)


class FortuneTooltips(TooltipTest):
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
                if has_tooltip:
                    if first_poll(time.monotonic(), self.x.popups, SHOWN_BY) is None:
                        self.fail_with_shot(f"no tooltip over fortune {fortune}'s picture "
                                            f"within {SHOWN_BY} s", name)
                else:
                    found = watch(self.x.popups, QUIET)
                    if found:
                        self.fail_with_shot(f"a tooltip over fortune {fortune}'s picture: "
                                            f"{found}", name)

                self.park_pointer()
                self.wait_no_tooltip()
                self.x.move_pointer(*self.at(program, (BEVEL[0] + 30, BEVEL[1] + 15)))
                found = watch(self.x.popups, QUIET)
                if found:
                    self.fail_with_shot(f"a tooltip over the text: {found}", name + "-text")

                self.click(program, centre(BUTTON))
                self.wait_exit_code(program)


if __name__ == "__main__":
    unittest.main(verbosity=2)
