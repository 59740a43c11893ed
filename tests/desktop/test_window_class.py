"""The desktop entry finds the running window: on X a dock or task bar
matches a window to its entry by the window's WM_CLASS, which must be the
entry's StartupWMClass."""

import configparser
import os
import re
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

from poromea_testing.xsession import XSession

BINARY = os.environ.get("POROMEA_BINARY")
SOURCE_DIR = os.environ.get("POROMEA_SOURCE_DIR", os.path.dirname(os.path.dirname(HERE)))
APP_ID = os.environ.get("POROMEA_APP_ID")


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
            # might: the class must not follow the file name.
            link = os.path.join(x.dir, "some-other-name")
            os.symlink(BINARY, link)
            for argv0 in (BINARY, link):
                with self.subTest(argv0=os.path.basename(argv0)):
                    program = x.launch([argv0])
                    out = x.run(["xprop", "-id", str(program.window()), "WM_CLASS"])
                    m = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', out)
                    self.assertIsNotNone(m, out)
                    self.assertEqual(m.group(2), wm_class, out)
                    program.kill()


if __name__ == "__main__":
    unittest.main(verbosity=2)
