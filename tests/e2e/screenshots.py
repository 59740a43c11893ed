# SPDX-License-Identifier: MIT

"""Screenshots of the window as a person sees it: at start, and after the
draw of each fortune number 1 to 12 (the clock frozen at a second that draws
it).  Usage: screenshots.py BINARY OUTDIR"""

import os
import sys

sys.dont_write_bytecode = True

from poromea_testing.common import (BUTTON, TITLE_PICTURE, centre, frame_and_client, picture_file,
                                    picture_mismatch, seed_for_fortune, wait_for_text)
from poromea_testing.xsession import XSession, wait_for


def shoot(session, binary, path, fortune=None):
    seed = seed_for_fortune(fortune) if fortune else None
    program = session.launch([binary], faketime=seed)
    wid = program.window()
    outer, client, _ = frame_and_client(session, wid)
    origin = client[:2]
    session.move_pointer(2, 2)
    wait_for(lambda: picture_mismatch(session.screenshot(), origin, TITLE_PICTURE)[0] == 0,
             10, 0.1, "the title picture")
    if fortune:
        session.click_at(origin[0] + centre(BUTTON)[0], origin[1] + centre(BUTTON)[1])
        session.move_pointer(2, 2)
        wait_for(lambda: picture_mismatch(session.screenshot(), origin,
                                          picture_file(fortune))[0] == 0,
                 10, 0.1, f"fortune {fortune}'s picture")
        # The label repaints after the picture.
        wait_for_text(session, origin)
    session.screenshot().crop(*outer).save_png(path)
    program.kill()
    print(path)


def main():
    binary, outdir = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    with XSession(name="screenshots") as session:
        shoot(session, binary, os.path.join(outdir, "start.png"))
        for fortune in range(1, 13):
            shoot(session, binary, os.path.join(outdir, f"outcome-{fortune:02d}.png"), fortune)


if __name__ == "__main__":
    main()
