# SPDX-License-Identifier: MIT

"""What a blind user hears: the real program under Xvfb and openbox with
Debian's screen reader Orca, at its default settings, reading what Orca
speaks from its debug log.

Each fortune is drawn in a session of its own (display, session bus, AT-SPI
bus, Orca), with the clock frozen at a second that draws it, by Enter (one
by Space) on the focused button, as a keyboard user draws.  Right after that
press, with no other key, Orca must speak the luck rank and then the first
line of the advice.  Say All then reads the focused object, still the
button, with the rank; flat review, line by line up from the button, reaches
the picture, whose name carries the rank; from there, word by word, it reads
into the label's text: its first line, then the next word, line and
characters; and the next Enter closes the program with status 0.
"""

import re
import time
import unittest

from poromea_testing.common import SessionTest, seed_for_fortune
from poromea_testing.orcasession import OrcaSession

# Every luck rank lettered on a picture, longest first, so that a search finds
# 大吉 as itself and not as the 吉 inside it.
RANKS = ("ラブ大吉", "爆吉", "大吉", "中吉", "寿吉", "超吉", "吉", "凶")
_RANK = re.compile("|".join(RANKS))

# fortune: (the key that draws it, rank, the advice's first line without its
# indent, its second line, the picture's name as flat review reads it)
FORTUNES = {
    "1: 爆吉, a cat": (
        1, "Return", "爆吉", "買ったばかりのポーチにネコキックされても怒ら", "ない。",
        "爆吉、まこちゃん♀(アメリカンショートヘアー)"),
    "5: 吉, the 父ちゃん that is not 大吉": (
        5, "Return", "吉", "どっかり、だら～、な猫を見ると、", "平和をつくづく感じます。",
        "吉、父ちゃん"),
    "8: 凶, the picture without a cat's name": (
        8, "Return", "凶", "今日の猫、キョロキョロそわそわ。", "何だか落ち着かない様子。ご機嫌斜め？",
        "凶"),
    "12: 凶 again, by another number, drawn by Space": (
        12, "space", "凶", "今日の猫、キョロキョロそわそわ。", "何だか落ち着かない様子。ご機嫌斜め？",
        "凶"),
}


class OrcaHearsTheDraw(SessionTest):

    sessions_per_case = True

    def test_draw_is_spoken_then_found_again(self):
        for label, (fortune, key, rank, advice, second, picture) in FORTUNES.items():
            with self.subTest(label):
                self.open_session(f"fortune{fortune}")
                with OrcaSession(self.x) as orca:
                    try:
                        self.hear_the_draw(orca, fortune, key, rank, advice, second, picture)
                    except BaseException:
                        print(f"Orca's log: {orca.save_log('failure')}", flush=True)
                        raise

    def hear_the_draw(self, orca, fortune, key, rank, advice, second, picture):
        started = time.monotonic()
        program = self.start(env=orca.program_env(), faketime=seed_for_fortune(fortune))
        # Orca presents the window, then the focused button.
        orca.wait_for_speech(lambda t: t.startswith("おみくじを引く push button"), timeout=30,
                             what="Orca to present the focused button")
        at_start = [t for _, t in orca.speech()]

        since = orca.mark()
        self.x.key(key)
        orca.wait_for_speech(lambda t: advice in t, since=since,
                             what=f"the advice's first line {advice!r} after {key}")
        drawn = orca.speech(since)
        spoken = "\n".join(t for _, t in drawn)
        before_advice = spoken[:spoken.index(advice)]
        ranks = _RANK.findall(before_advice)
        self.assertTrue(ranks, f"no rank spoken before the advice; Orca said {spoken!r}")
        self.assertEqual(ranks[0], rank, f"Orca said {spoken!r}")
        print(f"\nfortune {fortune}: at start {at_start!r}; after {key} "
              f"{[t for _, t in drawn]!r}", flush=True)

        # Say All reads the focused object: still the button, now 閉じる, with
        # the fortune.  (Where Am I, on the keypad's Enter, reads the same,
        # but a key the screen reader has not claimed within Qt's 100 ms
        # reaches the program: on a busy machine that Enter would close it.)
        since = orca.mark()
        self.x.key("KP_Add")
        orca.wait_for_speech(lambda t: advice in t, since=since, what="Say All on the button")
        said = "\n".join(t for _, t in orca.speech(since))
        self.assertIn("閉じる push button", said)
        self.assertEqual(_RANK.findall(said.split("閉じる push button", 1)[1])[:1], [rank],
                         f"Say All said {said!r}")

        # Flat review from the button's line up to the picture's.
        since = orca.mark()
        self.x.key("KP_Up")
        orca.wait_for_speech(lambda t: t == "閉じる", since=since,
                             what="flat review on the button's line")
        for _ in range(10):
            since = orca.mark()
            self.x.key("KP_Home")
            line = orca.wait_for_speech(lambda t: True, since=since,
                                        what="flat review's previous line")
            if line == picture:
                break
        self.assertEqual(line, picture, "flat review did not reach the picture")

        # Down to the next line, then word by word into the label's text.
        # Orca splits a line into words at white space, and Japanese puts
        # none between its words, so each of these lines reads as one word.
        since = orca.mark()
        self.x.key("KP_Page_Up")
        orca.wait_for_speech(lambda t: True, since=since, what="flat review's next line")
        for _ in range(5):
            word = self.review(orca, "KP_Right", "flat review's next word")
            if word == advice:
                break
        self.assertEqual(word, advice, "flat review's next word did not reach the text")
        self.assertEqual(self.review(orca, "KP_Begin", "flat review's current word"), advice)
        self.assertEqual(self.review(orca, "KP_Right", "flat review's next word"), second.split()[0])
        # The line and the characters of the word reviewed.
        self.assertEqual(self.review(orca, "KP_Up", "flat review's current line"), second)
        self.assertEqual(self.review(orca, "KP_Down", "flat review's current character"), second[0])
        self.assertEqual(self.review(orca, "KP_Page_Down", "flat review's next character"), second[1])

        # The button still has the focus: Enter closes.
        self.x.key("Return")
        self.wait_exit_code(program)
        print(f"fortune {fortune}: {time.monotonic() - started:.1f} s", flush=True)

    def review(self, orca, key, what):
        """Presses a flat review key; returns what Orca says for it, without
        the blanks and line feed around it."""
        since = orca.mark()
        self.x.key(key)
        return orca.wait_for_speech(lambda t: True, since=since, what=what).strip()


if __name__ == "__main__":
    unittest.main(verbosity=2)
