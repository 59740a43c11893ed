"""The screenshot the AppStream metadata shows: the window after a real draw
of fortune number 6 (大吉), the clock frozen at a second that draws it, in a
private Xvfb with openbox.  Usage: screenshot.py BINARY OUT.png"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from screenshots import shoot  # noqa: E402
from xsession import XSession  # noqa: E402

FORTUNE = 6


def main():
    # The program runs in a directory of its own: its path must not be relative.
    binary, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with XSession(name="metainfo-screenshot") as session:
        shoot(session, binary, out, FORTUNE)


if __name__ == "__main__":
    main()
