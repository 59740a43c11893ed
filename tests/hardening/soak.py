# SPDX-License-Identifier: MIT

"""Soak run: many whole sessions in a row on one Xvfb with openbox.

Each cycle starts the program, waits for the title picture, draws a fortune
with a click on the button, closes the window with a second click and
collects the exit code.  Counts what went wrong, by step, and prints the
figures.  Not a test: it takes minutes.  Run it through soak.sh.
"""

import argparse
import collections
import os
import statistics
import sys
import tempfile
import time

from poromea_testing.hsession import SessionBus
from poromea_testing.common import (BUTTON, PANEL, PICTURE, TITLE_PICTURE, YELLOW,
                                    centre, picture_mismatch, wait_for_text)
from poromea_testing.xsession import E2EError, XSession, client_geometry, wait_for


def ring_is(shot, origin, colour):
    """Whether every pixel between the panel's edge and the picture is colour."""
    px, py, pw, ph = PANEL
    qx, qy, qw, qh = PICTURE
    for y in range(py + 1, py + ph - 1):
        for x in range(px + 1, px + pw - 1):
            if qx <= x < qx + qw and qy <= y < qy + qh:
                continue
            if shot.pixel(origin[0] + x, origin[1] + y) != colour:
                return False
    return True


class Step(Exception):
    """A cycle failed at a named step."""


def cycle(x, binary, env):
    """One session; returns (exit status, stderr text).  Raises Step."""
    program = x.launch([binary], env=env)
    try:
        try:
            wid = program.window(timeout=30)
        except E2EError as exc:
            raise Step("no window") from exc
        cx, cy, _, _ = client_geometry(x, wid)
        origin = (cx, cy)
        try:
            wait_for(lambda: picture_mismatch(x.screenshot(), origin, TITLE_PICTURE)[0] == 0,
                     15, 0.1, "the title picture")
        except E2EError as exc:
            raise Step("no title picture") from exc

        # xdotool's synchronous move waits in vain when the pointer is already
        # where it is sent: park it first, and click in place the second time.
        x.move_pointer(2, 2)
        bx, by = centre(BUTTON)
        x.click_at(cx + bx, cy + by)
        try:
            wait_for(lambda: ring_is(x.screenshot(), origin, YELLOW), 15, 0.1, "the draw")
        except E2EError as exc:
            raise Step("not drawn") from exc
        try:
            wait_for_text(x, origin, 15)
        except E2EError as exc:
            raise Step("no text after the draw") from exc

        x.xdotool("click", 1)
        try:
            status = program.wait_exit(15)
        except E2EError as exc:
            raise Step("did not exit") from exc
        return status, program.stderr()
    finally:
        program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--cycles", type=int, default=200)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)

    failures = collections.Counter()
    statuses = collections.Counter()
    warnings = 0
    times = []
    started = time.monotonic()
    with XSession(name="soak") as x:
        home = tempfile.mkdtemp(prefix="home-", dir=x.dir)
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=x.dir)
        os.chmod(runtime, 0o700)
        bus = SessionBus(x, runtime)
        env = {"HOME": home, "XDG_RUNTIME_DIR": runtime,
               "DBUS_SESSION_BUS_ADDRESS": bus.address}
        try:
            for n in range(1, args.cycles + 1):
                t0 = time.monotonic()
                try:
                    status, stderr = cycle(x, binary, env)
                    statuses[status] += 1
                    if status != 0:
                        failures[f"exit status {status}"] += 1
                    if stderr.strip():
                        warnings += 1
                except Step as step:
                    failures[str(step)] += 1
                    print(f"cycle {n}: {step} ({step.__cause__})", file=sys.stderr)
                times.append(time.monotonic() - t0)
                if n % 20 == 0:
                    print(f"{n} cycles, {sum(failures.values())} failed", flush=True)
        finally:
            bus.stop()

    total = time.monotonic() - started
    print(f"\ncycles:        {args.cycles}")
    print(f"failed cycles: {sum(failures.values())}")
    for what, count in sorted(failures.items()):
        print(f"  {what}: {count}")
    print("exit statuses: " + ", ".join(f"{s}: {c}" for s, c in sorted(statuses.items())))
    print(f"runs with output on stderr: {warnings}")
    print(f"cycle time:    median {statistics.median(times):.2f} s, max {max(times):.2f} s, "
          f"total {total:.0f} s")
    return 0 if not failures and set(statuses) == {0} else 1


if __name__ == "__main__":
    sys.exit(main())
