# SPDX-License-Identifier: MIT

"""A headless weston for the tests of the program as a Wayland client: its
own socket in a runtime directory the test gives, the pixman renderer (no
GPU), and its output read back with weston-screenshooter."""

import glob
import os
import shutil
import subprocess
import tempfile

from poromea_testing.common import BINARY
from poromea_testing.xsession import E2EError, decode_picture, stop_process_group, wait_for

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
