# SPDX-License-Identifier: MIT

"""The program on a Wayland output of scale 2 (headless weston, --scale=2):
it hands the compositor buffers at scale 2, so nothing is enlarged after it,
and the title picture fills its 560 x 400 place with the picture's form at
twice the size, pixel for pixel on the compositor's output."""

import os
import shutil
import tempfile
import unittest

from poromea_testing.common import ASSETS, BINARY
from poromea_testing.weston import Weston
from poromea_testing.xsession import E2EError, decode_picture, find_picture, wait_for


class WaylandScale2(unittest.TestCase):

    def setUp(self):
        if not BINARY or not os.access(BINARY, os.X_OK):
            self.fail(f"POROMEA_BINARY does not name an executable: {BINARY!r}")
        self.runtime = tempfile.mkdtemp(prefix="poromea-wayland-")
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        os.chmod(self.runtime, 0o700)
        # 1024 x 768 of the output's own pixels, painted as 2048 x 1536.
        self.weston = Weston(self.runtime, scale=2, size=(2048, 1536))
        self.addCleanup(self.weston.stop)

    def test_buffers_at_scale_2_and_the_picture_fills_its_place(self):
        # The protocol log shows every request the program makes.
        proc, stderr = self.weston.start_program(self, WAYLAND_DEBUG="1")

        def log():
            with open(stderr, "rb") as f:
                return f.read().decode(errors="replace")

        title = decode_picture(os.path.join(ASSETS, "2x", "title.png"))

        def shown():
            if proc.poll() is not None:
                raise E2EError(f"the program exited ({proc.returncode}): {log()[-2000:]}")
            return find_picture(self.weston.screenshot(), title)

        where = wait_for(shown, 30, 0.5, "the title's form at twice the size on the output")
        print(f"\nthe compositor placed the title picture at {where}")
        scales = {line.rsplit("(", 1)[1].rstrip(")") for line in log().splitlines()
                  if ".set_buffer_scale(" in line and " -> " in line}
        self.assertEqual(scales, {"2"}, "buffer scales the program set")


if __name__ == "__main__":
    unittest.main(verbosity=2)
