# SPDX-License-Identifier: MIT

"""The program where a Wayland compositor (weston, headless) is named, with
and without an X display named beside it.

- With both named, the program takes the X display: its window shows there,
  centred as it is on any X desktop, and nothing of it reaches the
  compositor.  The X display here is a private Xvfb with openbox, not
  weston's own XWayland: weston places every X window itself and its
  XWayland takes no synthetic pointer input, so centring cannot be shown
  there, and is not claimed.
- With Wayland alone it still runs and shows its window, pixel for pixel,
  wherever the compositor puts it.

The compositor's screen is read back with weston-screenshooter.
"""

import os
import unittest

from poromea_testing.common import BINARY, TITLE_PICTURE, frame_and_client
from poromea_testing.weston import Weston
from poromea_testing.xsession import (SCREEN_H, SCREEN_W, E2EError, XSession, decode_picture,
                                      find_picture, wait_for, watch)

# A program that fails on Wayland after its first frame (a protocol error, a
# lost connection) ends at once; one that is still running this long after
# its window showed did not.
STILL_RUNNING = 1.0


class WaylandSession(unittest.TestCase):

    def setUp(self):
        if not BINARY or not os.access(BINARY, os.X_OK):
            self.fail(f"POROMEA_BINARY does not name an executable: {BINARY!r}")
        self.x = XSession(name=self.id().rsplit(".", 1)[-1])
        self.x.__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)
        # weston's socket goes where the programs on this display look.
        self.weston = Weston(self.x.runtime)
        self.addCleanup(self.weston.stop)

    def test_with_an_x_display_also_named_the_window_goes_to_x(self):
        program = self.x.launch([BINARY], env={"WAYLAND_DISPLAY": self.weston.socket,
                                               "XDG_SESSION_TYPE": "wayland"})
        outer, _, _ = frame_and_client(self.x, program.window())
        self.assertLessEqual(abs(outer[0] - max(0, (SCREEN_W - outer[2]) // 2)), 1, outer)
        self.assertLessEqual(abs(outer[1] - max(0, (SCREEN_H - outer[3]) // 2)), 1, outer)
        # Nothing of the program reached the compositor.
        title = decode_picture(TITLE_PICTURE)
        self.assertIsNone(find_picture(self.weston.screenshot(), title))

    def test_with_wayland_alone_it_runs_and_shows_its_window(self):
        proc, stderr = self.weston.start_program(self)

        title = decode_picture(TITLE_PICTURE)

        def shown():
            if proc.poll() is not None:
                with open(stderr, "rb") as f:
                    raise E2EError(f"the program exited ({proc.returncode}): "
                                   f"{f.read().decode(errors='replace')}")
            return find_picture(self.weston.screenshot(), title)

        where = wait_for(shown, 30, 0.5, "the title picture on the Wayland output")
        print(f"\nthe compositor placed the title picture at {where}")
        ended = watch(lambda: proc.poll() is not None, STILL_RUNNING)
        self.assertFalse(ended, f"the program ended by itself ({proc.returncode})")


if __name__ == "__main__":
    unittest.main(verbosity=2)
