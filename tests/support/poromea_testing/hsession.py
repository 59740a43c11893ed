# SPDX-License-Identifier: MIT

"""Shared pieces of the hardening tests: a desktop-like environment for the
program (a private runtime directory, an empty home, a session bus or none),
a run of the program under a tracer, and one whole session driven with real
input: start, draw with a click, close with a second click.

Builds on the end-to-end harness beside it (xsession, common), which starts
the private Xvfb with openbox and finds the program's window.
"""

import os
import re
import shutil
import subprocess
import tempfile

from poromea_testing.common import (BINARY, BUTTON, BEVEL_INSIDE, TITLE_PICTURE, YELLOW,
                                    SessionTest, centre)
from poromea_testing.xsession import E2EError, Program, stop_process_group, wait_for

__all__ = ["AccessibilityBus", "BINARY", "BUTTON", "BEVEL_INSIDE", "TITLE_PICTURE",
           "E2EError", "HardeningTest", "SessionBus", "TracedProgram", "centre",
           "wait_for", "x_socket_paths"]


class SessionBus:
    """A private D-Bus session bus on the session's runtime directory, the way
    a desktop session offers one at $XDG_RUNTIME_DIR/bus."""

    def __init__(self, session, runtime):
        daemon = shutil.which("dbus-daemon")
        if daemon is None:
            raise E2EError("dbus-daemon is not installed (scripts/install-deps test)")
        # $XDG_RUNTIME_DIR/bus as on a desktop; a second bus in one test
        # takes the next free name.
        self.path = os.path.join(runtime, "bus")
        n = 1
        while os.path.exists(self.path):
            n += 1
            self.path = os.path.join(runtime, f"bus.{n}")
        self._proc = subprocess.Popen(
            [daemon, "--session", "--nofork", "--nopidfile", "--print-address=1",
             f"--address=unix:path={self.path}"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
            env=session.env(), start_new_session=True)
        line = self._proc.stdout.readline().decode().strip()
        if not line.startswith("unix:"):
            self.stop()
            raise E2EError(f"dbus-daemon gave no address: {line!r}")
        self.address = line

    def stop(self):
        stop_process_group(self._proc)
        self._proc.stdout.close()


class AccessibilityBus:
    """The accessibility bus a desktop with a screen reader runs: the AT-SPI
    bus launcher on the session bus, which starts the registry on demand."""

    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

    def __init__(self, env):
        if not os.access(self.LAUNCHER, os.X_OK):
            raise E2EError("at-spi-bus-launcher is not installed (scripts/install-deps test)")
        self._proc = subprocess.Popen([self.LAUNCHER, "--launch-immediately"], env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
        self._env = env
        try:
            wait_for(self._address, 30, 0.2, "the accessibility bus")
        except BaseException:
            self.stop()
            raise

    def _address(self):
        res = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                             env=self._env, capture_output=True, text=True, timeout=10)
        return "unix:" in res.stdout

    def stop(self):
        stop_process_group(self._proc)


class TracedProgram(Program):
    """The program started by a tool that stays its parent (strace): the
    window carries the program's pid, not the tool's."""

    def tracee_pid(self):
        try:
            with open(f"/proc/{self.pid}/task/{self.pid}/children") as f:
                children = f.read().split()
        except OSError:
            return None
        return int(children[0]) if children else None

    def windows(self, visible=True):
        pid = self.tracee_pid()
        if pid is None:
            return []
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--pid", str(pid)]
        return [int(w) for w in self.session.run(args, check=False).split()]


class HardeningTest(SessionTest):
    """A display of its own per test, and the environment of a desktop
    session: HOME an empty directory, XDG_RUNTIME_DIR existing and private
    (mode 0700)."""

    def setUp(self):
        super().setUp()
        # The window manager and the X tools keep their own files in the
        # session's home; the program gets a home and runtime directory of
        # its own, so anything in them is the program's doing.
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.x.dir)
        self.runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.x.dir)
        os.chmod(self.runtime, 0o700)

    def desktop_env(self, **extra):
        """The program's environment: its own HOME and XDG_RUNTIME_DIR."""
        env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime}
        env.update(extra)
        return env

    def session_bus(self):
        bus = SessionBus(self.x, self.runtime)
        self.addCleanup(bus.stop)
        return bus

    def accessibility_bus(self, bus):
        """Starts the accessibility bus on the session bus `bus`."""
        env = self.desktop_env(DBUS_SESSION_BUS_ADDRESS=bus.address)
        a11y = AccessibilityBus(self.x.env(**env))
        self.addCleanup(a11y.stop)
        return a11y

    def launch_traced(self, argv, env=None):
        program = TracedProgram(self.x, argv, env or {}, None)
        # The session kills whatever it launched when the test ends.
        self.x._programs.append(program)
        return program

    # -- one whole session ----------------------------------------------------

    def wait_drawn(self, program, timeout):
        """Waits until the window shows a drawn fortune: the yellow border
        around the picture; returns that screenshot."""
        origin = self.origin(program)

        def drawn():
            shot = self.x.screenshot()
            ring = self.ring(shot, origin)
            return shot if all(c == YELLOW for c in ring.values()) else None

        try:
            return wait_for(drawn, timeout, 0.2, "the drawn fortune")
        except E2EError:
            self.fail_with_shot("no fortune was drawn after the click", "not-drawn")

    def whole_session(self, program, timeout=15):
        """Start (title picture on screen), draw by a click on the button,
        close by a second click; asserts each step and the exit code 0.
        Returns the screenshot of the drawn fortune."""
        program.window(timeout=timeout * 4)
        self.wait_for_picture(program, TITLE_PICTURE, timeout=timeout)
        # The pointer comes onto the button from elsewhere, as a user's does,
        # and stays there for the second click.
        self.park_pointer()
        self.x.click_at(*self.at(program, centre(BUTTON)))
        self.wait_drawn(program, timeout)
        shot = self.wait_for_text(program, timeout)
        self.x.xdotool("click", 1)
        self.wait_exit_code(program, timeout * 4)
        return shot


def x_socket_paths(display):
    """The socket paths through which a client reaches this X display."""
    m = re.match(r"^:(\d+)(\.\d+)?$", display)
    if not m:
        raise E2EError(f"not a local display: {display!r}")
    path = f"/tmp/.X11-unix/X{m.group(1)}"
    return {path, "@" + path}
