# SPDX-License-Identifier: MIT

"""The Debian package on a real machine.

  Lintian   lintian finds no error in the package, and no warning but the
            ones listed below with the reason each is accepted
  Fields    the control fields: name, version, architecture, section, the
            computed library dependencies and the Japanese face
  Machine   apt-get installs the package; dpkg lists every file in its
            place; `man poromea` shows the manual page; the program named by
            the installed desktop entry opens its window under Xvfb and ends
            with exit code 0; apt-get purges it with whatever its install
            brought in, and nothing of it remains
  Meanwhile while the test's own install is on the machine, another process
            installs or upgrades packages: the purge takes away what the
            test's install brought in and leaves what the other did, even
            where that needs one of the test's packages (small packages built
            here stand in for the program and its dependencies)

The test touches no package that it did not install itself.  What it
installed it reads from the output of its own apt-get run, not from a
comparison of the machine's packages before and after, since other programs
may install and remove packages meanwhile: those changes it names and
leaves alone.

The package is built first, the way `make deb` builds it, into
POROMEA_PACKAGE_BUILD.  Machine and Meanwhile need root or password-less
sudo, and Machine a machine without poromea installed; where either is
missing the test says so and exits with 77 (skipped).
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

from poromea_testing.build import project_version
from poromea_testing.xsession import XSession, property_text

SKIPPED = 77

# Lintian warnings the package is allowed, each with the reason.
ACCEPTED_WARNINGS = {
}

APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive", LC_ALL="C.UTF-8")
# Another apt run on the machine holds the lock for a while; wait for it.
APT_OPTIONS = ["-y", "-q", "--no-install-recommends", "-o", "DPkg::Lock::Timeout=600"]

_package = None


def built_package():
    """The package, built the way `make deb` builds it (once)."""
    global _package
    if _package is None:
        if not PACKAGE_BUILD or not APP_ID:
            raise AssertionError("POROMEA_PACKAGE_BUILD and POROMEA_APP_ID must be set")
        env = dict(os.environ, JOBS=os.environ.get("JOBS", "2"))
        res = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "build-deb"), PACKAGE_BUILD,
                              os.path.join(PACKAGE_BUILD, "out")],
                             env=env, capture_output=True, text=True, timeout=3000)
        if res.returncode != 0:
            raise AssertionError(f"scripts/build-deb failed:\n{res.stdout[-4000:]}\n"
                                 f"{res.stderr[-4000:]}")
        _package = res.stdout.strip().splitlines()[-1]
    return _package


def run(argv, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 900)
    return subprocess.run(argv, **kwargs)


class Lintian(unittest.TestCase):

    def test_no_errors_and_only_accepted_warnings(self):
        res = run(["lintian", "--no-tag-display-limit", built_package()])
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
        return run(["dpkg-deb", "--field", built_package(), name], check=True).stdout.strip()

    def test_name_version_architecture_and_file_name(self):
        arch = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
        version = project_version(PACKAGE_BUILD)
        self.assertEqual(self.field("Package"), "poromea")
        self.assertEqual(self.field("Version"), version)
        self.assertEqual(self.field("Architecture"), arch)
        self.assertEqual(os.path.basename(built_package()), f"poromea_{version}_{arch}.deb")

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


# --------------------------------------------------------------------------
# Installing and purging, touching nothing else


def package_states():
    """Every package dpkg knows of, installed or with its configuration
    files left: {name: (version, state)}, state as dpkg abbreviates it
    ("ii", "rc"...)."""
    out = run(["dpkg-query", "-W", "-f", "${binary:Package}\t${Version}\t${db:Status-Abbrev}\n"],
              check=True).stdout
    states = {}
    for line in out.splitlines():
        name, version, state = line.split("\t")
        if state.strip() not in ("un", "pn"):
            states[name] = (version, state.strip())
    return states


def manual_marks():
    return set(run(["apt-mark", "showmanual"], check=True).stdout.split())


def sudo_prefix():
    """[] as root, the sudo prefix where sudo needs no password; None where
    neither is so."""
    if os.geteuid() == 0:
        return []
    return ["sudo", "-n"] if run(["sudo", "-n", "true"]).returncode == 0 else None


def apt_get(sudo, *args):
    return run(sudo + ["apt-get"] + APT_OPTIONS + list(args), env=APT_ENV)


# What apt-get's plan (-s) and dpkg, under apt-get, print for each package.
_PLANNED = re.compile(r"^(Inst|Remv|Purg) (\S+)(?: \[(\S+)\])?", re.M)
_UNPACKED = re.compile(r"^Unpacking (\S+) \((\S+)\)(?: over \((\S+)\))? \.\.\.$", re.M)
_REMOVED = re.compile(r"^Removing (\S+) \((\S+)\) \.\.\.$", re.M)
_REMARKED = re.compile(r"^(\S+) set to manually installed\.$", re.M)


class OwnInstall:
    """One apt-get install of this test and its undoing.

    install() records what that apt-get run brought onto the machine, from
    its own output: each package it unpacked where none was installed.
    purge() takes those away again, and nothing else.  A package of them
    that someone else has since come to rely on stays, named in `left` with
    the reason: one that another process upgraded or marked as installed by
    hand, or that a package the test did not install needs."""

    def __init__(self, sudo):
        self.sudo = sudo
        self.brought = {}       # package: the version the install put there
        self.kept_config = set()  # of those, the ones whose configuration files were here before
        self.changed = []       # installed packages the install upgraded or re-marked
        self.left = {}          # package: why the purge left it
        self.requested = set()  # the packages named, as files, to install
        self.output = ""

    def install(self, *debs):
        """Installs the package files debs with what they need; returns
        apt-get's result.  Installs nothing where apt-get's plan would also
        upgrade or remove a package: that could not be undone."""
        plan = apt_get(self.sudo, "-s", "install", *debs)
        if plan.returncode != 0:
            return plan
        touched = [f"{name} {old}" for action, name, old in _PLANNED.findall(plan.stdout)
                   if action != "Inst" or old]
        if touched:
            raise unittest.SkipTest("installing the package here would also upgrade or remove "
                                    f"packages it did not install: {', '.join(touched)}")
        states = package_states()
        res = apt_get(self.sudo, "install", *debs)
        self.output = res.stdout + res.stderr
        # Read even after a failure: what was unpacked is purged all the same.
        for name, version, old in _UNPACKED.findall(res.stdout):
            if old:
                self.changed.append(f"{name} upgraded from {old} to {version}")
            else:
                self.brought[name] = version
                if states.get(name, ("", ""))[1] == "rc":
                    self.kept_config.add(name)
        self.changed += [f"{name} marked as installed by hand"
                         for name in _REMARKED.findall(res.stdout)]
        self.requested = {run(["dpkg-deb", "--field", deb, "Package"], check=True).stdout.strip()
                          for deb in debs}
        return res

    def purge(self):
        """Purges what install() brought in, but what someone else now relies
        on (see `left`); a package whose configuration files were here
        before the install is removed and keeps them.  Fails if apt-get
        removes anything else."""
        states = package_states()
        # Only what apt brought in as a dependency can be marked by someone else.
        manual = manual_marks() if set(self.brought) - self.requested else set()
        ours = set()
        for name, version in self.brought.items():
            now = states.get(name)
            if now is None or now[1][1] in "nc":
                continue  # removed meanwhile, by whoever
            if now[0] != version:
                self.left[name] = f"now at {now[0]}: another program upgraded it"
            elif name not in self.requested and name in manual:
                self.left[name] = "another program marked it as installed by hand"
            else:
                ours.add(name)
        ours -= self._needed_by_others(ours)
        removed = set()
        # Removed first: a package that needs one of them goes with it, and
        # the purge then takes what is left of that one, if anything.
        for command, names in (("remove", ours & self.kept_config), ("purge", ours - self.kept_config)):
            names &= set(package_states())
            if names:
                res = apt_get(self.sudo, command, *sorted(names))
                self.output += res.stdout + res.stderr
                if res.returncode != 0:
                    raise AssertionError(f"apt-get {command} failed:\n{res.stdout}{res.stderr}")
                removed |= {name for name, _ in _REMOVED.findall(res.stdout)}
        if removed - ours:
            raise AssertionError(f"apt-get removed packages this test did not install: "
                                 f"{sorted(removed - ours)}\n{self.output}")

    def _needed_by_others(self, ours):
        """Those of ours whose removal would take a package that is not ours
        with it, as apt-get plans it; each is named in `left`."""
        def takes_along(names):
            plan = apt_get(self.sudo, "-s", "purge", *sorted(names)).stdout
            return {name for action, name, _ in _PLANNED.findall(plan)} - ours
        if not ours or not takes_along(ours):
            return set()
        needed = set()
        for name in ours:
            others = takes_along([name])
            if others:
                needed.add(name)
                self.left[name] = f"needed by {', '.join(sorted(others))}"
        return needed


def describe_changes(before, after, skip):
    """What changed between two package_states() but the packages in skip,
    one line each."""
    lines = []
    for name in sorted((set(before) | set(after)) - set(skip)):
        if before.get(name) != after.get(name):
            was = " ".join(before[name]) if name in before else "not installed"
            now = " ".join(after[name]) if name in after else "not installed"
            lines.append(f"  {name}: {was} -> {now}")
    return lines


class Machine(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sudo = sudo_prefix()
        if cls.sudo is None:
            raise unittest.SkipTest("needs root or password-less sudo to install the package")
        if "poromea" in package_states():
            raise AssertionError("poromea is installed on this machine")

    def test_install_run_and_purge_without_a_trace(self):
        before = package_states()
        manual_before = manual_marks()
        install = OwnInstall(self.sudo)
        # apt reads the package as its own user: a directory anyone can read.
        with tempfile.TemporaryDirectory(prefix="poromea-deb-") as tmp:
            os.chmod(tmp, 0o755)
            local = shutil.copy(built_package(), tmp)
            os.chmod(local, 0o644)
            try:
                res = install.install(local)
                self.assertEqual(res.returncode, 0, res.stdout + res.stderr)
                self.assertIn("poromea", install.brought, install.output)
                self.check_installed()
            finally:
                install.purge()
                self.check_purged(install, before, manual_before)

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

    def check_purged(self, install, before, manual_before):
        after = package_states()
        self.assertNotIn("poromea", after)
        gone = getattr(self, "installed_files", set()) | {"/usr/games/poromea",
                                                          "/usr/share/doc/poromea"}
        leftovers = sorted(p for p in gone if os.path.lexists(p))
        leftovers += [p for p in os.listdir("/var/lib/dpkg/info") if p.startswith("poromea.")]
        self.assertEqual(leftovers, [], "left behind by the purge")

        # What the install brought in is gone again, or back to its
        # configuration files, but for what another program now relies on.
        restored = {name: after.get(name, ("", ""))[1] for name in install.brought
                    if name not in install.left}
        self.assertEqual(restored, {name: before.get(name, ("", ""))[1] for name in restored},
                         install.output)
        self.assertEqual(install.changed, [], "packages the install changed but did not bring in")

        # Anything else that changed, another program changed: said, not undone.
        others = describe_changes(before, after, install.brought)
        marks = sorted((manual_marks() ^ manual_before) - set(install.brought))
        if install.left or others or marks:
            print("\nThe machine's packages changed otherwise while the test ran; left as they "
                  "are:", *others, sep="\n", file=sys.stderr)
            for name, why in sorted(install.left.items()):
                print(f"  {name}: installed by the test but kept, {why}", file=sys.stderr)
            if marks:
                print(f"  marked as installed by hand, or no longer: {' '.join(marks)}",
                      file=sys.stderr)


# --------------------------------------------------------------------------
# The same with small packages built here, while another process installs


FIXTURE = "poromea-test-"


def fixture_deb(directory, name, version, depends=(), conffile=None):
    """Builds the package FIXTURE + name, which depends on FIXTURE + each of
    depends and holds nothing but the configuration file conffile, if
    given, in directory; returns its file."""
    root = os.path.join(directory, f"{name}-{version}")
    os.makedirs(os.path.join(root, "DEBIAN"))
    if conffile:
        os.makedirs(root + os.path.dirname(conffile))
        with open(root + conffile, "w", encoding="utf-8") as f:
            f.write(f"# {name} {version}\n")
        with open(os.path.join(root, "DEBIAN", "conffiles"), "w", encoding="utf-8") as f:
            f.write(conffile + "\n")
    control = [f"Package: {FIXTURE}{name}", f"Version: {version}", "Architecture: all",
               "Maintainer: The Poromea developers <poromea@example.org>",
               "Description: a package the Poromea package test installs and removes"]
    if depends:
        control.append("Depends: " + ", ".join(FIXTURE + d for d in depends))
    with open(os.path.join(root, "DEBIAN", "control"), "w", encoding="utf-8") as f:
        f.write("\n".join(control) + "\n")
    deb = root + ".deb"
    run(["dpkg-deb", "--root-owner-group", "--build", root, deb], check=True)
    os.chmod(deb, 0o644)
    return deb


# While the test's own install ("drawn", which needs "lib" and "art") is on
# the machine, another process installs packages: [(name, version, what it
# needs)]; and which of the test's packages the purge must leave for that.
MEANWHILE = {
    "installs packages of its own, one needing the test's":
        ([("solo", "1.0", ()), ("user", "1.0", ("lib",))], {"lib"}),
    "upgrades one of the test's": ([("lib", "2.0", ())], {"lib"}),
}


class Meanwhile(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sudo = sudo_prefix()
        if cls.sudo is None:
            raise unittest.SkipTest("needs root or password-less sudo to install packages")

    def setUp(self):
        present = sorted(p for p in package_states() if p.startswith(FIXTURE))
        if present:
            raise AssertionError(f"packages of the test are on the machine: {present}")
        self.dir = tempfile.mkdtemp(prefix="poromea-fixture-debs-")
        os.chmod(self.dir, 0o755)
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        # Every fixture package is the test's own, whoever installed it.
        self.addCleanup(self.purge_fixtures)

    def purge_fixtures(self):
        present = sorted(p for p in package_states() if p.startswith(FIXTURE))
        if present:
            res = apt_get(self.sudo, "purge", *present)
            self.assertEqual(res.returncode, 0, res.stdout + res.stderr)

    def test_the_purge_leaves_what_another_process_installed(self):
        for case, (others, left) in MEANWHILE.items():
            with self.subTest(case):
                try:
                    self.install_and_purge_meanwhile(others, {FIXTURE + p for p in left})
                finally:
                    self.purge_fixtures()

    def install_and_purge_meanwhile(self, others, left):
        debs = tempfile.mkdtemp(dir=self.dir)
        os.chmod(debs, 0o755)
        install = OwnInstall(self.sudo)
        res = install.install(fixture_deb(debs, "lib", "1.0"), fixture_deb(debs, "art", "1.0"),
                              fixture_deb(debs, "drawn", "1.0", ("lib", "art")))
        self.assertEqual(res.returncode, 0, install.output)
        ours = {FIXTURE + p: "1.0" for p in ("drawn", "lib", "art")}
        self.assertEqual(install.brought, ours)

        # Another apt-get run, not the test's install.
        other = apt_get(self.sudo, "install", *(fixture_deb(debs, *package) for package in others))
        self.assertEqual(other.returncode, 0, other.stdout + other.stderr)

        install.purge()
        states = package_states()
        self.assertEqual({FIXTURE + name: states.get(FIXTURE + name) for name, _, _ in others},
                         {FIXTURE + name: (version, "ii") for name, version, _ in others},
                         f"what the other process installed\n{install.output}")
        self.assertEqual(sorted(install.left), sorted(left), install.output)
        self.assertEqual(sorted(p for p in ours if p in states), sorted(left), install.output)

    def test_configuration_files_from_before_stay(self):
        # "art" was installed once and removed, not purged: its
        # configuration file stays on the machine.  The test's install puts
        # it back; the purge removes it again, and keeps that file.
        conffile = f"/etc/{FIXTURE}art.conf"
        art = fixture_deb(self.dir, "art", "1.0", conffile=conffile)
        for command, argument in (("install", art), ("remove", FIXTURE + "art")):
            res = apt_get(self.sudo, command, argument)
            self.assertEqual(res.returncode, 0, res.stdout + res.stderr)
        self.assertEqual(package_states().get(FIXTURE + "art"), ("1.0", "rc"))

        install = OwnInstall(self.sudo)
        res = install.install(art, fixture_deb(self.dir, "drawn", "1.0", ("art",)))
        self.assertEqual(res.returncode, 0, install.output)
        self.assertEqual(sorted(install.brought), [FIXTURE + "art", FIXTURE + "drawn"])
        install.purge()
        states = package_states()
        self.assertEqual(states.get(FIXTURE + "art"), ("1.0", "rc"), install.output)
        self.assertNotIn(FIXTURE + "drawn", states, install.output)
        self.assertTrue(os.path.exists(conffile), install.output)


def main():
    if sudo_prefix() is None:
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
