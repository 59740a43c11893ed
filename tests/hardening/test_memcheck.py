# SPDX-License-Identifier: MIT

"""A whole session (start, draw by a click, close by a second click) under
valgrind's memcheck: no invalid access, no undefined value used, no block
definitely lost, apart from reports inside the toolkit or the X libraries
that valgrind.supp names and explains."""

import os
import subprocess
import tempfile
import unittest

from poromea_testing.hsession import BINARY, HardeningTest
from poromea_testing.memcheck import memcheck_command, read_report

MEMFAULT = os.environ.get("POROMEA_MEMFAULT")


class MemcheckCatches(unittest.TestCase):
    """The run and its reading catch each kind of fault in a small program,
    and the suppressions let it through."""

    CASES = {
        "read past a heap block": ("invalid-read", "InvalidRead"),
        "write past a heap block": ("invalid-write", "InvalidWrite"),
        "block definitely lost": ("leak", "Leak_DefinitelyLost"),
        "no fault": ("clean", None),
    }

    def test_each_fault_is_reported_with_its_place(self):
        if not MEMFAULT or not os.access(MEMFAULT, os.X_OK):
            self.fail(f"POROMEA_MEMFAULT does not name an executable: {MEMFAULT!r}")
        for name, (fault, kind) in self.CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                xml = os.path.join(tmp, "memcheck.xml")
                res = subprocess.run(memcheck_command([MEMFAULT, fault], xml),
                                     capture_output=True, timeout=120)
                self.assertEqual(res.returncode, 0, res.stderr.decode(errors="replace"))
                report = read_report(xml)
                self.assertTrue(report.finished)
                if kind is None:
                    self.assertEqual([str(e) for e in report.errors], [])
                    continue
                self.assertEqual([e.kind for e in report.errors], [kind],
                                 "\n".join(str(e) for e in report.errors))
                self.assertTrue(any("memfault.c:" in f for f in report.errors[0].frames),
                                f"the report does not point into the program: {report.errors[0]}")


class WholeSessionMemcheck(HardeningTest):
    CASES = {
        "session bus": False,
        # A screen reader's accessibility bus: Qt then exposes every control
        # and sends it the window's changes through the program's own
        # accessible names.
        "accessibility bus": True,
    }

    def test_session_has_no_memory_errors(self):
        for name, accessible in self.CASES.items():
            with self.subTest(name):
                bus = self.session_bus()
                env = self.desktop_env(DBUS_SESSION_BUS_ADDRESS=bus.address)
                if accessible:
                    self.accessibility_bus(bus)
                    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
                xml = os.path.join(self.x.dir, f"memcheck-{name.replace(' ', '-')}.xml")
                program = self.x.launch(memcheck_command([BINARY], xml), env=env)
                # Everything runs some twenty times slower under memcheck.
                self.whole_session(program, timeout=60)

                report = read_report(xml)
                self.assertTrue(report.finished, "memcheck did not finish its report")
                if report.errors:
                    self.fail(f"{len(report.errors)} memcheck errors "
                              f"(suppressed: {report.suppressed}):\n"
                              + "\n\n".join(str(e) for e in report.errors[:10]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
