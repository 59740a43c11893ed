"""The Debian package on a real machine.

  Lintian  lintian finds no error in the package, and no warning but the
           ones listed below with the reason each is accepted
  Fields   the control fields: name, version, architecture, section, the
           computed library dependencies and the Japanese face
  Machine  apt-get installs the package; dpkg lists every file in its
           place; `man poromea` shows the manual page; the program named by
           the installed desktop entry opens its window under Xvfb and ends
           with exit code 0; apt-get purges it and nothing of it remains;
           the machine's package set is then as it was before

The package is built first, the way `make deb` builds it, into
POROMEA_PACKAGE_BUILD.  Machine needs root or password-less sudo, and a
machine without poromea installed; where either is missing the test says so
and exits with 77 (skipped).
"""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("POROMEA_SOURCE_DIR", os.path.dirname(os.path.dirname(HERE)))
PACKAGE_BUILD = os.environ.get("POROMEA_PACKAGE_BUILD")
APP_ID = os.environ.get("POROMEA_APP_ID")

from poromea_testing.xsession import XSession, property_text, wait_for

SKIPPED = 77

# Lintian warnings the package is allowed, each with the reason.
ACCEPTED_WARNINGS = {
}

APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive", LC_ALL="C.UTF-8")
# Another apt run on the machine holds the lock for a while; wait for it.
APT_OPTIONS = ["-y", "-q", "--no-install-recommends", "-o", "DPkg::Lock::Timeout=600"]

package = None


def setUpModule():
    global package
    if not PACKAGE_BUILD or not APP_ID:
        raise AssertionError("POROMEA_PACKAGE_BUILD and POROMEA_APP_ID must be set")
    env = dict(os.environ, JOBS=os.environ.get("JOBS", "2"))
    res = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "build-deb"), PACKAGE_BUILD,
                          os.path.join(PACKAGE_BUILD, "out")],
                         env=env, capture_output=True, text=True, timeout=3000)
    if res.returncode != 0:
        raise AssertionError(f"scripts/build-deb failed:\n{res.stdout[-4000:]}\n{res.stderr[-4000:]}")
    package = res.stdout.strip().splitlines()[-1]


def run(argv, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 900)
    return subprocess.run(argv, **kwargs)


def project_version():
    with open(os.path.join(PACKAGE_BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        return next(line.split("=", 1)[1].strip() for line in f
                    if line.startswith("CMAKE_PROJECT_VERSION:"))


class Lintian(unittest.TestCase):

    def test_no_errors_and_only_accepted_warnings(self):
        res = run(["lintian", "--no-tag-display-limit", package])
        tags = {}
        for line in res.stdout.splitlines():
            m = re.match(r"([EW]): poromea(?: \S+)?: (\S+)", line)
            if m:
                tags.setdefault(m.group(2), []).append(line)
        unexpected = {t: lines for t, lines in tags.items() if t not in ACCEPTED_WARNINGS
                      or any(line.startswith("E:") for line in lines)}
        self.assertEqual(unexpected, {}, res.stdout + res.stderr)
        self.assertIn(res.returncode, (0, 1, 2), res.stderr)


class Fields(unittest.TestCase):

    def field(self, name):
        return run(["dpkg-deb", "--field", package, name], check=True).stdout.strip()

    def test_name_version_architecture_and_file_name(self):
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        self.assertEqual(self.field("Package"), "poromea")
        self.assertEqual(self.field("Version"), project_version())
        self.assertEqual(self.field("Architecture"), arch)
        self.assertEqual(os.path.basename(package), f"poromea_{project_version()}_{arch}.deb")

    def test_section_maintainer_and_description(self):
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Priority"), "optional")
        self.assertRegex(self.field("Maintainer"), r"^The Poromea developers <[^<>@\s]+@[^<>@\s]+>$")
        description = self.field("Description").splitlines()
        self.assertTrue(description[0].startswith("cat fortune"), description[0])
        self.assertIn("ポロメア２００２", "\n".join(description[1:]))

    def test_depends_on_the_linked_libraries_and_the_japanese_face(self):
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        self.assertIn("fonts-ipafont-gothic", depends)
        # Computed from what the program links, each with a version.
        for library in ("libc6", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo"):
            with self.subTest(library):
                self.assertIn(library, depends)
        self.assertRegex(self.field("Depends"), r"libc6 \(>= [0-9.]+\)")


def package_states():
    """Every package dpkg knows, with its version and state."""
    out = run(["dpkg-query", "-W", "-f", "${binary:Package}\t${Version}\t${db:Status-Abbrev}\n"],
              check=True).stdout
    return {line.split("\t")[0]: tuple(line.split("\t")[1:]) for line in out.splitlines()
            if line.split("\t")[2].strip() not in ("un", "pn")}


def manual_marks():
    return set(run(["apt-mark", "showmanual"], check=True).stdout.split())


class Machine(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sudo = []
        if os.geteuid() != 0:
            if run(["sudo", "-n", "true"]).returncode != 0:
                raise unittest.SkipTest("needs root or password-less sudo to install the package")
            cls.sudo = ["sudo", "-n"]
        if "poromea" in package_states():
            raise AssertionError("poromea is installed on this machine")

    def apt(self, *args):
        return run(self.sudo + ["apt-get"] + list(APT_OPTIONS) + list(args), env=APT_ENV)

    def test_install_run_and_purge_without_a_trace(self):
        before = package_states()
        manual_before = manual_marks()
        # apt reads the package as its own user: a directory anyone can read.
        with tempfile.TemporaryDirectory(prefix="poromea-deb-") as tmp:
            os.chmod(tmp, 0o755)
            local = shutil.copy(package, tmp)
            os.chmod(local, 0o644)
            try:
                res = self.apt("install", local)
                self.assertEqual(res.returncode, 0, res.stdout + res.stderr)
                self.check_installed()
            finally:
                self.purge_and_restore(before, manual_before)

    def check_installed(self):
        listed = run(["dpkg", "-L", "poromea"], check=True).stdout.split()
        files = {p for p in listed if os.path.isfile(p)}
        self.installed_files = files
        want = {
            "/usr/games/poromea",
            f"/usr/share/applications/{APP_ID}.desktop",
            f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
            f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "/usr/share/man/man6/poromea.6.gz",
            "/usr/share/doc/poromea/copyright",
            "/usr/share/doc/poromea/changelog.gz",
        }
        want |= {f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (32, 48, 128, 256)}
        self.assertEqual(sorted(want - files), [], "listed by dpkg -L and on disk")
        self.assertEqual(sorted(files - want), [], "installed but not expected")
        self.assertTrue(os.access("/usr/games/poromea", os.X_OK))

        page = run(["man", "poromea"], env=dict(os.environ, MANPAGER="cat", LC_ALL="C.UTF-8",
                                                 MANWIDTH="80"))
        self.assertEqual(page.returncode, 0, page.stderr)
        self.assertIn("poromea - draw a cat fortune", page.stdout)

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(f"/usr/share/applications/{APP_ID}.desktop", encoding="utf-8")
        command = entry["Desktop Entry"]["Exec"]
        self.assertEqual(command, "/usr/games/poromea")
        with XSession(name="package") as x:
            program = x.launch([command])
            wid = program.window()
            self.assertEqual(property_text(x, wid, "_NET_WM_NAME"), " ポロメア\u3000２００２")
            x.run(["wmctrl", "-i", "-c", hex(wid)])
            self.assertEqual(program.wait_exit(), 0, program.stderr())

    def purge_and_restore(self, before, manual_before):
        res = self.apt("purge", "poromea")
        self.assertEqual(res.returncode, 0, res.stdout + res.stderr)
        # Whatever the install brought in with it goes too.
        added = sorted(set(package_states()) - set(before))
        if added:
            res = self.apt("purge", *added)
            self.assertEqual(res.returncode, 0, res.stdout + res.stderr)
        self.assertNotIn("poromea", package_states())
        gone = getattr(self, "installed_files", set()) | {"/usr/games/poromea",
                                                          "/usr/share/doc/poromea"}
        leftovers = sorted(p for p in gone if os.path.lexists(p))
        leftovers += [p for p in os.listdir("/var/lib/dpkg/info") if p.startswith("poromea.")]
        self.assertEqual(leftovers, [], "left behind by the purge")
        self.assertEqual(package_states(), before, "the machine's package set changed")
        self.assertEqual(manual_marks(), manual_before)


def main():
    if os.geteuid() != 0 and run(["sudo", "-n", "true"]).returncode != 0:
        print("skipped: needs root or password-less sudo to install the package")
        return SKIPPED
    if "poromea" in package_states():
        print("skipped: poromea is installed on this machine, and the test would remove it")
        return SKIPPED
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
