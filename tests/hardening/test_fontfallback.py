# SPDX-License-Identifier: MIT

"""Without its Japanese face the program still starts and shows every text in
another face that has the characters.  The face is taken away through a
fontconfig configuration of the test's own, which reads the system's
configuration and then rejects the IPA Gothic faces (the package the program
asks for) and anything that calls itself "ＭＳ Ｐゴシック"."""

import os
import re
import subprocess
import tempfile
import unittest

from poromea_testing.hsession import BEVEL_INSIDE, BINARY, BUTTON, HardeningTest, centre
from poromea_testing.common import picture_file, seed_for_fortune, TITLE_PICTURE
from poromea_testing.tracecheck import trace_command, trace_lines
from poromea_testing.xsession import faketime_env

FORTUNE_TEXTS = os.environ.get("POROMEA_FORTUNE_TEXTS")
REJECTED = ("IPAPGothic", "IPAGothic", "ＭＳ Ｐゴシック")
# The button's two captions; the fortune texts come from the program's own
# table through POROMEA_FORTUNE_TEXTS.
CAPTIONS = ("おみくじを引く", "閉じる")

CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
{patterns}
    </rejectfont>
  </selectfont>
</fontconfig>
"""


def write_config(directory):
    patterns = "\n".join(
        f'      <pattern><patelt name="family"><string>{family}</string></patelt></pattern>'
        for family in REJECTED)
    path = os.path.join(directory, "fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(CONFIG.format(patterns=patterns))
    return path


def fc(tool, *args, config=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tempfile.gettempdir()}
    if config:
        env["FONTCONFIG_FILE"] = config
    return subprocess.run([tool, *args], env=env, capture_output=True, check=True,
                          timeout=60).stdout.decode()


def families(config=None):
    out = fc("fc-list", "--format", "%{family}\n", config=config)
    return {name for line in out.splitlines() for name in line.split(",")}


def face_files(family, config=None):
    return set(fc("fc-list", "--format", "%{file}\n", family, config=config).split())


def charset(text):
    """The code points of an fc-match %{charset}: hex ranges like "20-7e a0"."""
    points = set()
    for part in text.split():
        lo, _, hi = part.partition("-")
        points.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return points


def window_texts():
    if not FORTUNE_TEXTS or not os.access(FORTUNE_TEXTS, os.X_OK):
        raise AssertionError(f"POROMEA_FORTUNE_TEXTS does not name an executable: "
                             f"{FORTUNE_TEXTS!r}")
    out = subprocess.run([FORTUNE_TEXTS], capture_output=True, check=True, timeout=30).stdout
    texts = [t.decode("utf-8") for t in out.split(b"\0") if t]
    if len(texts) != 11:
        raise AssertionError(f"{len(texts)} fortune texts, expected 11")
    return list(CAPTIONS) + texts


class FallbackFace(unittest.TestCase):

    def test_config_rejects_the_face_and_another_face_covers_every_text(self):
        with tempfile.TemporaryDirectory() as tmp:
            config = write_config(tmp)
            self.assertIn("IPAPGothic", families(),
                          "the system has no IPAPGothic: nothing to take away")
            left = families(config) & set(REJECTED)
            self.assertEqual(left, set(), "the configuration did not reject these faces")

            out = fc("fc-match", "--format", "%{family[0]}\n%{lang}\n%{charset}\n",
                     "IPAPGothic:lang=ja", config=config)
            family, langs, points = out.split("\n")[:3]
            self.assertNotIn(family, REJECTED)
            self.assertIn("ja", langs.split("|"), f"{family} is not a Japanese face")
            covered = charset(points)
            needed = {ord(c) for text in window_texts() for c in text if c != "\n"}
            missing = sorted(needed - covered)
            self.assertEqual([f"U+{c:04X} {chr(c)}" for c in missing], [],
                             f"{family} lacks characters the window shows")


class FallbackWindow(HardeningTest):
    FORTUNE = 6

    def run_session(self, env, trace):
        """Start, draw the fortune, close, under strace writing to trace;
        returns (button before, button after, label) as crops of the screen."""
        env = dict(env, **faketime_env(seed_for_fortune(self.FORTUNE)))
        program = self.launch_traced(trace_command([BINARY], trace), self.desktop_env(**env))
        program.window()
        origin = self.origin(program)
        shot = self.wait_for_picture(program, TITLE_PICTURE)
        before = shot.crop(origin[0] + BUTTON[0], origin[1] + BUTTON[1], BUTTON[2], BUTTON[3])
        self.assertTrue(self.button_text_columns(shot, origin), "no caption on the button")

        self.park_pointer()  # a synchronous move to where the pointer is hangs
        self.click(program, centre(BUTTON))
        self.wait_for_picture(program, picture_file(self.FORTUNE))
        # The label and the button repaint after the picture, in one flush.
        shot = self.wait_for_text(program)
        self.assertTrue(self.button_text_columns(shot, origin), "no caption on the button")
        after = shot.crop(origin[0] + BUTTON[0], origin[1] + BUTTON[1], BUTTON[2], BUTTON[3])
        label = shot.crop(origin[0] + BEVEL_INSIDE[0], origin[1] + BEVEL_INSIDE[1],
                          BEVEL_INSIDE[2], BEVEL_INSIDE[3])
        self.shot_path("drawn")

        self.x.xdotool("click", 1)
        self.wait_exit_code(program)
        return before, after, label

    def fonts_opened(self, trace):
        opened = set()
        for _, line in trace_lines(trace):
            m = re.match(r'open(?:at)?\(.*?"([^"]+)".* = \d+', line)
            if m:
                opened.add(os.path.realpath(m.group(1)))
        return opened

    def test_window_shows_every_text_in_another_face(self):
        config = write_config(self.x.dir)
        normal = self.run_session({}, os.path.join(self.x.dir, "trace-normal"))
        trace = os.path.join(self.x.dir, "trace-fallback")
        fallback = self.run_session({"FONTCONFIG_FILE": config}, trace)

        # The program read its Japanese glyphs from a face the configuration
        # leaves in place of the rejected ones, and never opened a rejected face.
        opened = self.fonts_opened(trace)
        rejected = {os.path.realpath(f) for family in REJECTED for f in face_files(family)}
        self.assertEqual(sorted(opened & rejected), [], "a rejected face was opened")
        japanese = {os.path.realpath(f) for f in
                    fc("fc-list", "--format", "%{file}\n", ":lang=ja", config=config).split("\n")
                    if f}
        self.assertTrue(opened & japanese,
                        "the program opened no Japanese face that the configuration leaves")
        # Each text must look different from the design face's: otherwise
        # the program never saw the configuration and this proves nothing.
        for name, a, b in zip(("button before the draw", "button after the draw", "label"),
                              normal, fallback):
            with self.subTest(name):
                count, _ = a.differences(b)
                self.assertGreater(count, 0, f"the {name} looks the same in both faces")


if __name__ == "__main__":
    unittest.main(verbosity=2)
