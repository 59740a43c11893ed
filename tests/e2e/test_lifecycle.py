# SPDX-License-Identifier: MIT

"""How the program ends: closed through the window manager, after a start-up
error shown in a message box, without any display to show on, and when the
display goes away while the window shows."""

import os
import re
import signal
import subprocess
import tempfile
import unittest

from poromea_testing.common import (APPLICATION_TITLE, BINARY, BUTTON, CORRUPT_TITLE_BINARY, TEXT_INK, TITLE_PICTURE,
                                    WINDOW_CAPTION, SessionTest, centre, dark_pixels, frame_and_client,
                                    picture_file, seed_for_fortune, wait_for)
from poromea_testing.xsession import client_geometry, property_text


def close_button(session, wid):
    """The centre of openbox's close button, the rightmost in the title bar."""
    outer, _, (left, right, top, bottom) = frame_and_client(session, wid)
    return outer[0] + outer[2] - 1 - top // 2, outer[1] + top // 2


# Options Qt's own programs take (another platform, caption, layout
# direction, geometry, help) and a file name: the program reads no command
# line and hands the toolkit none, so none of them may change anything.
QT_OPTIONS_AND_A_FILE = ["-platform", "offscreen", "-qwindowtitle", "別の題", "-reverse",
                         "-geometry", "120x90+0+0", "--help", "stray-file.txt"]


class CloseFromTitleBar(SessionTest):
    # name: (how the window is closed, command-line arguments)
    CASES = {
        "close button click": ("click", []),
        "alt+F4": ("keys", []),
        "wmctrl -c": ("wmctrl", []),
        "close button click, started with Qt's options and a file name":
            ("click", QT_OPTIONS_AND_A_FILE),
    }

    def close(self, program, how):
        wid = program.window()
        if how == "click":
            self.x.click_at(*close_button(self.x, wid))
        elif how == "keys":
            self.wait_active(program)
            self.x.key("alt+F4")
        else:
            self.x.run(["wmctrl", "-i", "-c", hex(wid)])

    def shown_window(self, program):
        """(caption, client geometry, client area's pixels) of the window at
        start, active, with the pointer away from it."""
        self.wait_for_picture(program, TITLE_PICTURE)
        self.park_pointer()
        self.wait_active(program)
        wid = program.window()
        geometry = client_geometry(self.x, wid)
        return (property_text(self.x, wid, "_NET_WM_NAME"), geometry,
                self.x.screenshot().crop(*geometry))

    def test_closing_ends_with_exit_code_0(self):
        plain = None
        for name, (how, args) in self.CASES.items():
            with self.subTest(name):
                program = self.start(args=args)
                shown = self.shown_window(program)
                if not args:
                    plain = shown
                else:
                    caption, geometry, pixels = shown
                    self.assertEqual(caption, WINDOW_CAPTION)
                    self.assertEqual(geometry, plain[1], "the window's place or size changed")
                    differ = pixels.differences(plain[2])
                    if differ[0]:
                        self.fail_with_shot(f"{differ[0]} pixels of the window differ from a "
                                            f"start without arguments; first: {differ[1]}")
                self.close(program, how)
                self.wait_exit_code(program)

    def test_closing_after_a_draw_ends_with_exit_code_0(self):
        program = self.start(faketime=seed_for_fortune(6))
        self.click(program, centre(BUTTON))
        self.wait_for_picture(program, picture_file(6))
        self.close(program, "click")
        self.wait_exit_code(program)


class StartupError(SessionTest):
    def test_corrupt_title_picture_is_reported_in_a_message_box(self):
        if not CORRUPT_TITLE_BINARY:
            self.fail("POROMEA_CORRUPT_TITLE_BINARY is not set")
        program = self.x.launch([CORRUPT_TITLE_BINARY])

        def message_box():
            if not program.alive():
                self.fail(f"exited ({program.proc.returncode}) without a message box; "
                          f"stderr: {program.stderr()!r}")
            found = self.x.run(["xdotool", "search", "--onlyvisible", "--name",
                                f"^{APPLICATION_TITLE}$"], check=False).split()
            return int(found[0]) if found else None

        box = wait_for(message_box, 30, 0.1, "a message box titled " + APPLICATION_TITLE)
        self.assertEqual(property_text(self.x, box, "_NET_WM_NAME"), APPLICATION_TITLE)
        self.assertEqual(program.managed_windows(), [box],
                         "the message box should be the program's only window")
        # For a person to read the message: taken once the box shows its text.
        wait_for(lambda: dark_pixels(self.x.screenshot(), client_geometry(self.x, box)) >= TEXT_INK,
                 10, 0.1, "the message box's text")
        self.shot_path("startup-error")

        self.x.run(["xdotool", "windowactivate", "--sync", str(box)])
        self.x.key("Return")
        self.wait_exit_code(program)


def child_pids(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(p) for p in f.read().split()]


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return None


class DisplayLost(SessionTest):
    def test_server_ending_under_the_window_one_line_and_exit_code_0(self):
        program = self.start()
        self.wait_active(program)
        # The server ends, as it does when the session ends or a remote
        # link drops; it is the one Xvfb this test started.
        servers = [pid for pid in child_pids(os.getpid()) if command_name(pid) == "Xvfb"]
        self.assertEqual(len(servers), 1, servers)
        os.kill(servers[0], signal.SIGTERM)
        code = program.wait_exit(30)
        err = program.stderr()
        self.assertEqual(code, 0, f"exit status; stderr: {err!r}")
        # The toolkit ends the process with code 1 after its own message; the
        # program catches that message by its text, so a toolkit that words
        # it otherwise shows up here.
        self.assertRegex(err, r"\Aporomea: the display went away: [^\n]+\n\Z")
        cores = [f for f in os.listdir(program.cwd) if re.match(r"core(\.\d+)?$", f)]
        self.assertEqual(cores, [])


def free_display_number():
    """A display number with no server behind it."""
    for n in range(999, 900, -1):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise AssertionError("no free display number")


class NoDisplay(unittest.TestCase):
    def test_without_a_display_one_line_on_stderr_and_exit_code_0(self):
        if not BINARY or not os.access(BINARY, os.X_OK):
            self.fail(f"POROMEA_BINARY does not name an executable: {BINARY!r}")
        # (DISPLAY, whether the session has a runtime directory): a shell
        # without a desktop session has no XDG_RUNTIME_DIR either.
        cases = {"DISPLAY unset": (None, True),
                 "DISPLAY unreachable": (f":{free_display_number()}", True),
                 "DISPLAY and XDG_RUNTIME_DIR unset": (None, False)}
        for name, (display, runtime_dir) in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp,
                       "LANG": "C.UTF-8"}
                if runtime_dir:
                    env["XDG_RUNTIME_DIR"] = os.path.join(tmp, "runtime")
                    os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
                if display:
                    env["DISPLAY"] = display
                res = subprocess.run([BINARY], env=env, cwd=tmp, capture_output=True,
                                     timeout=60, stdin=subprocess.DEVNULL)
                err = res.stderr.decode(errors="replace")
                self.assertEqual(res.returncode, 0, f"exit status; stderr: {err!r}")
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, f"stderr: {err!r}")
                self.assertTrue(lines[0].strip(), f"stderr: {err!r}")
                self.assertTrue(err.endswith("\n"), f"stderr: {err!r}")
                cores = [f for f in os.listdir(tmp) if re.match(r"core(\.\d+)?$", f)]
                self.assertEqual(cores, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
