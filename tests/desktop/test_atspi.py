# SPDX-License-Identifier: MIT

"""The window as a screen reader reads it: the real program under Xvfb and
openbox, read over the AT-SPI bus with pyatspi (the library Orca uses), after
a real click at a second whose fortune is known; and the label's text asked
for piece by piece, as review asks for it, after which Enter still closes the
window.

Runs inside a private session bus (dbus-run-session), which starts the
accessibility bus and its registry on demand; the program is told to expose
itself with QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as a desktop with a screen
reader running would tell it.  Needs Debian's python3 with python3-pyatspi.
"""

import os
import unittest

import pyatspi

from poromea_testing.common import BUTTON, centre, seed_for_fortune
from poromea_testing.xsession import XSession, client_geometry, wait_for

BINARY = os.environ.get("POROMEA_BINARY")

WINDOW_CAPTION = " ポロメア\u3000２００２"
IDEOGRAPHIC = "\u3000"

# Two fortune texts, with every blank of their credit lines.
T6 = (IDEOGRAPHIC + "エサを欲しがるのは、元気な証拠。\n"
      "疲れた大人達や、寂しそうな子供達に元気を分けてあ\n"
      "げる為に、猫達には沢山のエサが必要です。\n"
      "\n"
      + " " * 5 + IDEOGRAPHIC + " " * 2 + IDEOGRAPHIC * 24 + "（Quor）")
T11 = (IDEOGRAPHIC + "今日の猫、キョロキョロそわそわ。\n"
       "何だか落ち着かない様子。ご機嫌斜め？\n"
       "まぁ、こんな日もあるわね。\n"
       "\n"
       + IDEOGRAPHIC * 2 + " " * 5 + IDEOGRAPHIC + " " + IDEOGRAPHIC * 2 + " "
       + IDEOGRAPHIC * 9 + "（提供\u3000ハルモカさん）")


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def find_all(accessible, role):
    found = [accessible] if accessible.getRole() == role else []
    for child in children(accessible):
        found += find_all(child, role)
    return found


def screen_reader_view(accessible, depth=0):
    """The showing objects under accessible, one per line, as a screen reader
    walks them: role, name, description; a multi-line name on lines below."""
    if not showing(accessible):
        return []
    name = accessible.name or ""
    head = f"{'  ' * depth}{accessible.getRoleName()}"
    first, *rest = name.split("\n")
    line = f'{head} "{first}"' if not rest else f"{head}:"
    if accessible.description:
        line += f' — "{accessible.description}"'
    lines = [line]
    if rest:
        lines += [f"{'  ' * (depth + 2)}| {text}" for text in name.split("\n")]
    for child in children(accessible):
        lines += screen_reader_view(child, depth + 1)
    return lines


class ScreenReader(unittest.TestCase):

    def setUp(self):
        if not BINARY or not os.access(BINARY, os.X_OK):
            self.fail(f"POROMEA_BINARY does not name an executable: {BINARY!r}")
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            self.fail("no session bus: run this under dbus-run-session")
        self.x = XSession(name=self.id().rsplit(".", 1)[-1])
        self.x.__enter__()
        self.addCleanup(self.x.__exit__, None, None, None)

    def start(self, fortune=None):
        """Starts the program with the clock frozen at a second that draws
        fortune; returns the program and its accessible application."""
        program = self.x.launch(
            [BINARY], faketime=seed_for_fortune(fortune) if fortune else None,
            env={"DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        program.window()

        def registered():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if app is not None and app.get_process_id() == program.pid:
                    return app
            return None

        app = wait_for(registered, 30, 0.2, "the program on the accessibility bus")
        return program, app

    def window(self, app):
        def found():
            app.clearCache()
            frames = [w for w in children(app) if w.name == WINDOW_CAPTION and showing(w)]
            return frames[0] if frames else None
        return wait_for(found, 15, 0.2, "the window on the accessibility bus")

    def button(self, window):
        buttons = find_all(window, pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual(len(buttons), 1, [b.name for b in buttons])
        return buttons[0]

    def shown_images(self, window):
        return [i for i in find_all(window, pyatspi.ROLE_IMAGE) if showing(i)]

    def click_button(self, program):
        x, y, _, _ = client_geometry(self.x, program.window())
        bx, by = centre(BUTTON)
        self.x.click_at(x + bx, y + by)

    def read_after_click(self, app, caption):
        """Waits until the button reads caption; returns the window."""
        def relabelled():
            app.clearCache()
            window = self.window(app)
            return window if self.button(window).name == caption else None
        return wait_for(relabelled, 15, 0.2, f"the button to read {caption!r}")

    # -- tests ----------------------------------------------------------------

    def test_before_the_draw_the_title_picture_reads_as_the_program(self):
        _, app = self.start()
        window = self.window(app)
        self.assertEqual(window.getRole(), pyatspi.ROLE_FRAME)
        images = self.shown_images(window)
        self.assertEqual([(i.name, i.description) for i in images],
                         [("ポロメア２００２", "楽しい、楽しい、猫のおみくじだよ～")])
        self.assertEqual(self.button(window).name, "おみくじを引く")
        print("\n".join(["", "before the draw:"] + screen_reader_view(window)))

    def test_drawn_fortune_reads_as_cat_rank_and_text(self):
        cases = {
            "6: a cat lettered 大吉, named by rank and cat": (6, "大吉、モルダー", "大吉", T6),
            "12: the bad-luck picture, named for its rank": (12, "凶", "凶", T11),
        }
        for label, (fortune, name, rank, text) in cases.items():
            with self.subTest(label):
                program, app = self.start(fortune)
                self.window(app)
                self.click_button(program)
                window = self.read_after_click(app, "閉じる")
                print("\n".join(["", f"fortune {fortune}:"] + screen_reader_view(window)))

                images = self.shown_images(window)
                self.assertEqual([(i.name, i.description) for i in images], [(name, rank)])

                labels = [lab for lab in find_all(window, pyatspi.ROLE_LABEL) if showing(lab)
                          and lab.parent.getRole() != pyatspi.ROLE_NOTIFICATION]
                self.assertEqual([lab.name for lab in labels], [text])

                # The notification that announced the draw: its one label
                # holds the rank, then the text.
                def announced():
                    app.clearCache()
                    return [n for n in find_all(self.window(app), pyatspi.ROLE_NOTIFICATION)
                            if showing(n)]
                notices = wait_for(announced, 15, 0.2, "the notification of the draw")
                self.assertEqual([[lab.name for lab in find_all(n, pyatspi.ROLE_LABEL)]
                                  for n in notices], [[f"{rank}\n{text}"]])
                program.kill()

    def test_label_answers_text_review_and_the_window_still_closes(self):
        # A screen reader reviewing the label asks for the piece of its text
        # at an offset: words first, as the word at 0 is what froze it.  Each
        # answer is the text's own slice and holds the offset; no word runs
        # past a line feed; and afterwards Enter still closes the window.
        boundaries = {
            "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
            "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
            "character": pyatspi.TEXT_BOUNDARY_CHAR,
            "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
            "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
        }
        for fortune in (1, 3, 7):
            with self.subTest(fortune=fortune):
                program, app = self.start(fortune)
                self.window(app)
                self.click_button(program)
                window = self.read_after_click(app, "閉じる")
                labels = [lab for lab in find_all(window, pyatspi.ROLE_LABEL) if showing(lab)
                          and lab.parent.getRole() != pyatspi.ROLE_NOTIFICATION]
                self.assertEqual(len(labels), 1)
                text = labels[0].queryText()
                whole = text.getText(0, -1)
                self.assertEqual(whole, labels[0].name)
                count = text.characterCount
                for name, boundary in boundaries.items():
                    for offset in range(count + 1):
                        piece, start, end = text.getTextAtOffset(offset, boundary)
                        asked = f"the {name} at {offset} gave {start}..{end} {piece!r}"
                        self.assertEqual(piece, whole[start:end], asked)
                        if offset < count:
                            self.assertTrue(start <= offset < end, asked)
                        if boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END):
                            self.assertTrue(piece == "\n" or "\n" not in piece, asked)
                self.x.key("Return")
                code = program.wait_exit(15)
                self.assertEqual(code, 0, f"exit status {code}; stderr: {program.stderr()!r}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
