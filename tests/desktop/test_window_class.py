# SPDX-License-Identifier: MIT

"""The desktop entry finds the running window: on X a dock or task bar
matches a window to its entry by the window's WM_CLASS, which must be the
entry's StartupWMClass."""

import configparser
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

from poromea_testing.common import WINDOW_CAPTION
from poromea_testing.xsession import XSession, property_text

BINARY = os.environ.get("POROMEA_BINARY")
SOURCE_DIR = os.environ.get("POROMEA_SOURCE_DIR", os.path.dirname(os.path.dirname(HERE)))
APP_ID = os.environ.get("POROMEA_APP_ID")

# Runs the program named by its first argument with an empty argument list,
# as a launcher calling execve(path, {NULL}, env) does; Python's os.execve
# refuses an empty list.  Linux hands such a program one empty argv[0] (older
# kernels none at all).
EXEC_WITHOUT_ARGV = """
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
env = [b"%s=%s" % item for item in os.environb.items()]
envp = (ctypes.c_char_p * (len(env) + 1))(*env, None)
argv = (ctypes.c_char_p * 1)(None)
libc.execve(os.fsencode(sys.argv[1]), argv, envp)
sys.exit("execve: " + os.strerror(ctypes.get_errno()))
"""


class WindowClass(unittest.TestCase):

    def test_window_class_is_the_entrys_startup_wm_class(self):
        if not BINARY or not APP_ID:
            self.fail("POROMEA_BINARY and POROMEA_APP_ID must be set")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(SOURCE_DIR, "data", f"{APP_ID}.desktop.in"), encoding="utf-8")
        wm_class = entry["Desktop Entry"]["StartupWMClass"]

        with XSession(name="window-class") as x:
            # Started by another name, as a packager's wrapper or a symlink
            # might: the class must not follow the file name, while the
            # instance, the first string, does.  Started with no argv[0] at
            # all, both are the program's own name.
            link = os.path.join(x.dir, "some-other-name")
            os.symlink(BINARY, link)
            # name: (command line, the instance name expected)
            starts = {
                "by its path": ([BINARY], os.path.basename(BINARY)),
                "by another name": ([link], "some-other-name"),
                "with no argv[0]": ([sys.executable, "-I", "-c", EXEC_WITHOUT_ARGV, BINARY],
                                    wm_class),
            }
            for name, (argv, instance) in starts.items():
                with self.subTest(name):
                    program = x.launch(argv)
                    wid = program.window()
                    out = x.run(["xprop", "-id", str(wid), "WM_CLASS"])
                    m = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', out)
                    self.assertIsNotNone(m, out)
                    self.assertEqual(m.group(2), wm_class, out)
                    self.assertEqual(m.group(1), instance, out)
                    self.assertEqual(property_text(x, wid, "_NET_WM_NAME"), WINDOW_CAPTION)
                    # Closed as the window manager closes it, it ends well.
                    x.run(["wmctrl", "-i", "-c", hex(wid)])
                    code = program.wait_exit()
                    self.assertEqual(code, 0, f"exit status {code}; stderr: {program.stderr()!r}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
