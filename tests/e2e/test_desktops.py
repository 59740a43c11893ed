# SPDX-License-Identifier: MIT

"""The window under each window manager people use, and on more than one
monitor."""

import os
import sys
import unittest

from poromea_testing.common import BINARY, BUTTON, centre, picture_file, seed_for_fortune
from test_window import WindowChecks
from poromea_testing.xsession import WINDOW_MANAGERS, E2EError, wait_for


# Monitors side by side on one screen, the primary first, and where the
# pointer is at the start: (screen size, [(x, y, w, h)], pointer, index of
# the monitor the window belongs on).
MONITORS = {
    "two alike, pointer on the left one":
        ((2560, 1024), [(0, 0, 1280, 1024), (1280, 0, 1280, 1024)], (100, 100), 0),
    "two alike, pointer on the right one":
        ((2560, 1024), [(0, 0, 1280, 1024), (1280, 0, 1280, 1024)], (2000, 500), 1),
    "a smaller one on the right, pointer on it":
        ((2304, 1024), [(0, 0, 1280, 1024), (1280, 0, 1024, 768)], (2000, 300), 1),
    "pointer on no monitor: the primary, on the right":
        ((2304, 1024), [(1280, 0, 1024, 768), (0, 0, 1280, 1024)], (2000, 900), 0),
    "a monitor lower than the window: the frame at its top":
        ((1920, 1024), [(0, 0, 1280, 1024), (1280, 0, 640, 300)], (1500, 100), 1),
}


class Monitors(WindowChecks):
    """With more than one monitor the window comes up centred on the one the
    user is at, not across the seam between them.  Under a manager that
    tells the frame's size before mapping (openbox) and one that does not
    (KWin)."""

    sessions_per_case = True

    def test_centred_on_the_monitor_under_the_pointer(self):
        for wm in ("openbox", "kwin_x11"):
            for i, (name, (size, monitors, pointer, index)) in enumerate(MONITORS.items()):
                with self.subTest(wm=wm, case=name):
                    self.centred_on(f"{wm}-{i}", wm, size, monitors, pointer, monitors[index])

    def centred_on(self, label, wm, size, monitors, pointer, monitor):
        # A window manager that fails to start or to manage the window at
        # all (KWin did so with its compositor on, see xsession.py) says
        # nothing about the program: that failure (an E2EError) is printed
        # and the case tried again in a new session, up to three times.  A
        # window that comes up misplaced, or a program that ends, fails the
        # test the first time.
        attempts = 3
        for attempt in range(1, attempts + 1):
            program = None
            try:
                self.open_session(f"{label}-{attempt}", wm=wm, size=size, monitors=monitors)
                self.x.move_pointer(*pointer)
                program = self.x.launch([BINARY])
                self.assert_centred(program.window(), monitor)
                return
            except E2EError as failure:
                if attempt == attempts or (program is not None and not program.alive()):
                    raise
                print(f"\n{label}: the window manager failed, trying again: {failure}",
                      file=sys.stderr)


# The window managers to try the window under: all by default, or those
# named, comma-separated, in POROMEA_WINDOW_MANAGERS.
def window_managers_under_test():
    named = os.environ.get("POROMEA_WINDOW_MANAGERS")
    return named.split(",") if named else list(WINDOW_MANAGERS)


def corner(outer, client, extents):
    """Where a drag grabs the frame's bottom-right corner: on the frame's
    border where it has one, else just outside it, where managers with no
    side borders keep an invisible one to resize by."""
    inset = -2 if extents[1] else 3
    return outer[0] + outer[2] + inset, outer[1] + outer[3] + inset


class EveryWindowManager(WindowChecks):
    """The window as designed under each window manager people use: size,
    centring, no drag resizing, maximise and restore, closing by the
    manager, and a whole draw by the button."""

    sessions_per_case = True

    def test_the_window_as_designed(self):
        for wm in window_managers_under_test():
            with self.subTest(wm):
                self.open_session(wm, wm=wm)
                program = self.start()
                wid = program.window()
                offset = self.assert_centred(wid)
                control = self.start_control_window()
                self.assert_drag_does_not_resize(wid, control, "bottom-right corner", corner,
                                                 (60, 50))
                # The control would cover the maximised window's controls.
                self.control.kill()
                wait_for(lambda: not self.x.run(["xdotool", "search", "--onlyvisible",
                                                 "--name", "^Event Tester$"], check=False),
                         10, 0.05, "the control window to go")
                maximised = self.assert_maximise_and_restore(program)
                self.x.run(["wmctrl", "-i", "-c", hex(wid)])
                self.wait_exit_code(program)

                program = self.start(faketime=seed_for_fortune(5))
                self.click(program, centre(BUTTON))
                self.wait_for_picture(program, picture_file(5))
                self.x.xdotool("click", 1)
                self.wait_exit_code(program)
                print(f"\n{wm}: frame {offset} off centre, maximised client "
                      f"{maximised[0]} x {maximised[1]}", flush=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
