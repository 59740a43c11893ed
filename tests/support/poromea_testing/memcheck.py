# SPDX-License-Identifier: MIT

"""Running a program under valgrind's memcheck and reading its XML report.

Every error memcheck reports and no suppression in valgrind.supp covers is a
failure: invalid reads and writes, use of undefined values, bad frees, and
blocks definitely lost at exit (leak kinds other than "definite" are not
errors here: the toolkit keeps caches alive to the end on purpose).
"""

import os
import shutil
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
# The suppressions live with the memcheck test.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "hardening", "valgrind.supp")


def memcheck_command(argv, xml_file):
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        raise RuntimeError("valgrind is not installed (scripts/install-deps test)")
    return [valgrind, "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
            "--errors-for-leak-kinds=definite", "--track-origins=yes", "--num-callers=40",
            "--child-silent-after-fork=yes", f"--suppressions={SUPPRESSIONS}",
            "--xml=yes", f"--xml-file={xml_file}", *argv]


@dataclass
class MemError:
    kind: str
    what: str
    frames: list = field(default_factory=list)  # "function (file:line)" or "function [object]"

    def __str__(self):
        return f"{self.kind}: {self.what}\n" + "\n".join("    " + f for f in self.frames[:15])


@dataclass
class Report:
    finished: bool
    errors: list
    suppressed: dict  # suppression name -> count


def _frame_text(frame):
    fn = frame.findtext("fn") or "???"
    if frame.findtext("file"):
        return f"{fn} ({frame.findtext('file')}:{frame.findtext('line')})"
    return f"{fn} [{frame.findtext('obj') or '?'}]"


def read_report(xml_file):
    root = ET.parse(xml_file).getroot()
    states = [s.findtext("state") for s in root.iter("status")]
    errors = []
    for err in root.findall("error"):
        what = err.findtext("what") or err.findtext("xwhat/text") or ""
        stack = err.find("stack")
        frames = [_frame_text(f) for f in stack.findall("frame")] if stack is not None else []
        errors.append(MemError(err.findtext("kind") or "?", what, frames))
    suppressed = {}
    counts = root.find("suppcounts")
    if counts is not None:
        for pair in counts.findall("pair"):
            suppressed[pair.findtext("name")] = int(pair.findtext("count"))
    return Report("FINISHED" in states, errors, suppressed)
