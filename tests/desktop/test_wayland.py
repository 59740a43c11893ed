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

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from poromea_testing.common import TITLE_PICTURE, frame_and_client
from poromea_testing.xsession import (SCREEN_H, SCREEN_W, E2EError, XSession, decode_picture,
                                      stop_process_group, wait_for)

BINARY = os.environ.get("POROMEA_BINARY")
WESTON_W, WESTON_H = 1024, 768


class Weston:
    """A headless weston on a socket of its own, in a runtime directory."""

    def __init__(self, runtime, scale=1, size=(WESTON_W, WESTON_H)):
        self.runtime = runtime
        self.socket = "wayland-poromea"
        self.dir = tempfile.mkdtemp(prefix="poromea-weston-")
        self.log = os.path.join(self.dir, "weston.log")
        # The screenshooter is allowed only with --debug; the pixman renderer
        # needs no GPU.
        with open(self.log, "wb") as log:
            self.proc = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                 f"--width={size[0]}", f"--height={size[1]}", f"--scale={scale}",
                 f"--socket={self.socket}",
                 "--idle-time=0", "--no-config"],
                env=self.env(), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        wait_for(self._ready, 30, 0.1, "weston's socket")

    def _ready(self):
        if self.proc.poll() is not None:
            raise E2EError(f"weston exited: {self._tail()}")
        return os.path.exists(os.path.join(self.runtime, self.socket))

    def _tail(self):
        with open(self.log, "rb") as f:
            return f.read().decode(errors="replace")[-2000:]

    def env(self, **extra):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_RUNTIME_DIR": self.runtime, "LANG": "C.UTF-8", "TZ": "UTC"}
        env.update(extra)
        return env

    def client_env(self, **extra):
        return self.env(WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland", **extra)

    def screenshot(self):
        """The compositor's whole output as an Image."""
        shots = tempfile.mkdtemp(dir=self.dir)
        subprocess.run(["weston-screenshooter"], cwd=shots, env=self.client_env(),
                       check=True, capture_output=True, timeout=30)
        files = glob.glob(os.path.join(shots, "*.png"))
        if len(files) != 1:
            raise E2EError(f"weston-screenshooter wrote {files}")
        return decode_picture(files[0])

    def start_program(self, testcase, **extra):
        """Starts the program as a client of this compositor, its stderr in
        program.err here; the test case ends it when it is done."""
        stderr = os.path.join(self.dir, "program.err")
        with open(stderr, "wb") as err:
            proc = subprocess.Popen([BINARY], env=self.client_env(**extra),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, start_new_session=True)

        testcase.addCleanup(stop_process_group, proc, 0)
        return proc, stderr

    def stop(self):
        stop_process_group(self.proc)
        shutil.rmtree(self.dir, ignore_errors=True)


def find_picture(shot, picture):
    """Top-left (x, y) where picture shows unscaled in shot, or None."""
    first_row = picture.crop(0, 0, picture.width, 1).data
    row_bytes = shot.width * 3
    for y in range(shot.height - picture.height + 1):
        row = shot.data[y * row_bytes:(y + 1) * row_bytes]
        at = row.find(first_row)
        while at != -1:
            if at % 3 == 0:
                x = at // 3
                if shot.crop(x, y, picture.width, picture.height).data == picture.data:
                    return x, y
            at = row.find(first_row, at + 1)
    return None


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
        time.sleep(1)
        self.assertIsNone(proc.poll(), "the program ended by itself")


if __name__ == "__main__":
    unittest.main(verbosity=2)
