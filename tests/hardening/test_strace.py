# SPDX-License-Identifier: MIT

"""The program writes nothing and reaches nothing but its X display: a whole
session (start, draw by a click, close by a second click) traced with strace,
in the environment a desktop session gives."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from poromea_testing.hsession import BINARY, HardeningTest, SessionBus, x_socket_paths
from poromea_testing.tracecheck import classify, findings, run_traced, trace_command, trace_lines


def end_processes_with_home(home):
    """Kills the running processes whose environment has HOME=home (the
    program and anything it started, which inherits its environment) and
    returns their command lines."""
    return end_processes_with("HOME", home)


def end_processes_with(name, value):
    """Kills the running processes whose environment has name=value and
    returns their command lines."""
    wanted = os.fsencode(f"{name}={value}")
    commands = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{name}/cmdline", "rb") as f:
                commands.append(f.read().replace(b"\0", b" ").decode(errors="replace").strip())
            os.kill(int(name), signal.SIGKILL)
        except OSError:
            pass
    return commands


def listing(root):
    """Every path under root, relative to it."""
    found = []
    for base, dirs, files in os.walk(root):
        for name in dirs + files:
            found.append(os.path.relpath(os.path.join(base, name), root))
    return sorted(found)


class TraceCatches(unittest.TestCase):
    """The trace and its reading catch each kind of fault in a real process."""

    # name: (Python statements run with p a fresh path, q an existing file,
    #        kind expected, text the finding must hold; None for no finding)
    CASES = {
        "creates a file": ("open(p, 'w').close()", "file", "{p}"),
        "writes an existing file": ("f = open(q, 'r+'); f.write('x'); f.close()", "file", "{q}"),
        "appends to an existing file": ("open(q, 'a').write('x')", "file", "{q}"),
        "makes a directory": ("os.mkdir(p)", "file", "mkdir"),
        "renames a file": ("os.rename(q, p)", "file", "rename"),
        "deletes a file": ("os.unlink(q)", "file", "unlink"),
        "connects over TCP": (
            "s = socket.socket()\ntry: s.connect(('127.0.0.1', 9))\nexcept OSError: pass",
            "socket", "AF_INET"),
        "connects to another local socket": (
            "s = socket.socket(socket.AF_UNIX)\ntry: s.connect(p)\nexcept OSError: pass",
            "socket", "{p}"),
        "runs another program": ("subprocess.run(['/bin/true'])", "process", "/bin/true"),
        "only reads": ("open(q).read(); os.listdir(os.path.dirname(q))", None, None),
    }

    def test_each_fault_is_found(self):
        for name, (code, kind, text) in self.CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                p = os.path.join(tmp, "new")
                q = os.path.join(tmp, "old")
                with open(q, "w") as f:
                    f.write("old\n")
                script = f"import os, socket, subprocess\np = {p!r}\nq = {q!r}\n{code}\n"
                trace = os.path.join(tmp, "trace")
                status = run_traced([sys.executable, "-I", "-S", "-c", script], trace,
                                    env={"PATH": "/usr/bin:/bin"})
                self.assertEqual(status, 0)
                found = findings(trace, sys.executable, set())
                if kind is None:
                    self.assertEqual([str(f) for f in found], [])
                    continue
                wanted = text.format(p=p, q=q)
                hits = [f for f in found if f.kind == kind and wanted in f.call]
                self.assertTrue(hits, f"no {kind} finding with {wanted!r} in {found}")

    # Lines as strace writes them for a Qt program on X.
    LINES = {
        "X display, abstract socket": (
            'connect(3<UNIX-STREAM:[1]>, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X2"}, '
            '20) = 0', None),
        "X display, socket file": (
            'connect(3<UNIX-STREAM:[1]>, {sa_family=AF_UNIX, sun_path="/tmp/.X11-unix/X2"}, '
            '20) = 0', None),
        "another display": (
            'connect(3<UNIX-STREAM:[1]>, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X3"}, '
            '20) = 0', "socket"),
        "failed connect to a session bus": (
            'connect(7<UNIX-STREAM:[2]>, {sa_family=AF_UNIX, sun_path="/run/user/0/bus"}, '
            '110) = -1 ENOENT (No such file or directory)', "socket"),
        "mkdir of an existing directory": (
            'mkdir("/run/user/0", 0700) = -1 EEXIST (File exists)', None),
        "mkdir of a new directory": ('mkdir("/root/.cache/x", 0700) = 0', "file"),
        "write to an eventfd": ('write(5<anon_inode:[eventfd]>, "\\1\\0", 8) = 8', None),
        "write to the X socket": (
            'writev(3<UNIX-STREAM:[1->2]>, [{iov_base="\\1", iov_len=1}], 1) = 1', None),
        "write to its own standard error": ('write(2</tmp/s/program-0.err>, "x", 1) = 1', None),
        "write to a file": ('write(9</root/.cache/fontconfig/x.cache-8>, "x", 1) = 1', "file"),
        "failed write to a file": (
            'write(9</root/x>, "x", 1) = -1 ENOSPC (No space left on device)', None),
        "read-only open": (
            'openat(AT_FDCWD</>, "/etc/fonts/fonts.conf", O_RDONLY|O_CLOEXEC) = '
            '7</etc/fonts/fonts.conf>', None),
        "open for writing": (
            'openat(AT_FDCWD</>, "/root/.config/x.conf", O_WRONLY|O_CREAT|O_TRUNC, 0666) = '
            '7</root/.config/x.conf>', "file"),
        "open of /dev/null for writing": (
            'openat(AT_FDCWD</>, "/dev/null", O_RDWR) = 7</dev/null>', None),
        "shared mapping of the server's memory": (
            'mmap(NULL, 397200, PROT_READ|PROT_WRITE, MAP_SHARED, 7</memfd:xorg>(deleted), 0)'
            ' = 0x7f0000000000', None),
        "shared writable mapping of a file": (
            'mmap(NULL, 4096, PROT_READ|PROT_WRITE, MAP_SHARED, 7</root/x>, 0) = 0x7f0000000000',
            "file"),
        "a thread": ('clone3({flags=CLONE_VM|CLONE_FS|CLONE_FILES|CLONE_SIGHAND|CLONE_THREAD|'
                     'CLONE_SYSVSEM}, 88) = 4242', None),
        "a child process": ('clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|'
                            'CLONE_CHILD_SETTID|SIGCHLD) = 4243', "process"),
        "the program itself": ('execve("/bin/prog", ["/bin/prog"], 0x7ff /* 7 vars */) = 0',
                               None),
        "a UDP socket": ('socket(AF_INET, SOCK_DGRAM|SOCK_CLOEXEC, IPPROTO_IP) = 5', "socket"),
    }

    def test_lines(self):
        allowed = x_socket_paths(":2")
        for name, (line, kind) in self.LINES.items():
            with self.subTest(name):
                finding = classify(line, "/bin/prog", allowed, {"/tmp/s/program-0.err"})
                self.assertEqual(finding.kind if finding else None, kind, line)


class WholeSessionTraced(HardeningTest):
    """A whole session under strace writes no file and reaches nothing but
    the X display; given a session bus, it may also ask that bus whether a
    screen reader's accessibility bus is there (the toolkit's accessibility
    bridge does so, and screen readers need it), and nothing else.  Without
    any bus (a bare X session) it starts none: the D-Bus library would run
    dbus-launch, which leaves a bus daemon running and a file in HOME."""

    # Runs in this order: the first bus started takes $XDG_RUNTIME_DIR/bus.
    # "no runtime directory" leaves XDG_RUNTIME_DIR unset as well, where the
    # toolkit would make a directory of its own in TMPDIR.
    CASES = {
        "no bus variable": "none",
        "no bus variable, no runtime directory variable": "no runtime directory",
        "session bus disabled": "disabled",
        "bus in the runtime directory, no bus variable": "runtime bus",
        "private session bus": "bus",
    }

    def test_session_writes_nothing_and_connects_only_to_x(self):
        if shutil.which("dbus-launch") is None:
            self.fail("dbus-launch is not installed (scripts/install-deps test): without it "
                      "a run with no bus cannot show that it starts none")
        for name, bus_kind in self.CASES.items():
            with self.subTest(name):
                address = "disabled:"
                bus_path = None
                if bus_kind in ("bus", "runtime bus"):
                    bus = self.session_bus()
                    bus_path = bus.address.split("unix:path=", 1)[1].split(",", 1)[0]
                    address = bus.address
                    if bus_kind == "runtime bus":
                        self.assertEqual(bus_path, os.path.join(self.runtime, "bus"))
                        address = None
                elif bus_kind in ("none", "no runtime directory"):
                    address = None
                    self.assertFalse(os.path.exists(os.path.join(self.runtime, "bus")))
                # A home of each run's own, so that what one leaves behind
                # is not blamed on the next.
                self.home = tempfile.mkdtemp(prefix="home-", dir=self.x.dir)
                self.addCleanup(end_processes_with_home, self.home)
                env = self.desktop_env(DBUS_SESSION_BUS_ADDRESS=address)
                tmp = tempfile.mkdtemp(prefix="tmp-", dir=self.x.dir)
                env["TMPDIR"] = tmp
                if bus_kind == "no runtime directory":
                    env["XDG_RUNTIME_DIR"] = None
                runtime_before = listing(self.runtime)
                trace = os.path.join(self.x.dir, f"trace-{bus_kind}")
                program = self.launch_traced(trace_command([BINARY], trace), env)
                self.whole_session(program)

                x_paths = x_socket_paths(self.x.display)
                allowed = set(x_paths)
                if bus_path:
                    allowed.add(bus_path)
                lines = [line for _, line in trace_lines(trace)]
                self.assertTrue(any("connect(" in l and any(p + '"' in l for p in x_paths)
                                    for l in lines),
                                "the trace shows no connection to the display: "
                                "it did not trace the program")
                if bus_path:
                    self.assertTrue(any("connect(" in l and bus_path + '"' in l and "= 0" in l
                                        for l in lines),
                                    "the program did not reach the session bus, where a "
                                    "screen reader would be found")
                found = findings(trace, BINARY, allowed,
                                 {program.stdout_path, program.stderr_path})
                if found:
                    self.fail(f"{len(found)} calls write, connect or start something:\n"
                              + "\n".join(str(f) for f in found[:30]))

                # The same, seen from the file system.
                self.assertEqual(listing(self.home), [], "files appeared in HOME")
                self.assertEqual(listing(self.runtime), runtime_before,
                                 "files appeared in XDG_RUNTIME_DIR")
                self.assertEqual(listing(program.cwd), [],
                                 "files appeared in the working directory")
                self.assertEqual(listing(tmp), [], "files appeared in TMPDIR")
                # Nothing the program started outlives it.
                self.assertEqual(end_processes_with_home(self.home), [],
                                 "processes outlived the program")


NAME_SERVICE_CACHE = "/var/run/nscd/socket"


def snapshot(path, made_here):
    """What is under path, to compare before and after: every path below one
    the test made, the top level of one it did not (a directory of the
    system's); None when nothing is there."""
    if not os.path.lexists(path):
        return None
    if made_here:
        return listing(path)
    return sorted(os.listdir(path))


class RuntimeDirectoryTraced(HardeningTest):
    """The toolkit asks for the runtime directory as the program starts, and
    takes only a directory of the user's own with mode 0700.  Given none (the
    variable unset, or naming a missing path, another user's directory or one
    open to others) it warns and makes one: $TMPDIR/runtime-<user>, or the
    missing path itself.  In each such session the program writes nothing
    anywhere, says nothing on stderr, draws, and ends with code 0: where the
    home is a private directory as well as where it is not, or is missing."""

    # name: (what XDG_RUNTIME_DIR names: None for unset, "missing", "foreign"
    #        for another user's directory, "open" for mode 0755, "open, bus"
    #        for mode 0755 holding the session bus;
    #        HOME: the mode of a directory of its own, "missing", None for unset)
    CASES = {
        "unset, home 0755": (None, 0o755),
        "unset, home 0750": (None, 0o750),
        "unset, home missing": (None, "missing"),
        "unset, HOME unset": (None, None),
        "unset, home 0700": (None, 0o700),
        "another user's directory": ("foreign", 0o755),
        "a directory of mode 0755": ("open", 0o755),
        "a directory of mode 0755 holding the session bus": ("open, bus", 0o755),
        "a missing path": ("missing", 0o755),
    }

    def foreign_directory(self, parent):
        """A directory another user owns, mode 0700, as a shell opened with
        su inherits it from the user before."""
        if os.geteuid() != 0:
            return "/"  # root's: only root can make one owned by another
        path = os.path.join(parent, "runtime-of-another")
        os.mkdir(path, 0o700)
        os.chown(path, 65534, 65534)
        return path

    def test_no_usable_runtime_directory_writes_and_says_nothing(self):
        for name, (runtime_kind, home_kind) in self.CASES.items():
            with self.subTest(name):
                self.run_case(runtime_kind, home_kind)

    def run_case(self, runtime_kind, home_kind):
        case = tempfile.mkdtemp(prefix="case-", dir=self.x.dir)
        tmp = os.path.join(case, "tmp")
        os.mkdir(tmp)
        home = None
        if home_kind == "missing":
            home = os.path.join(case, "no-home")
        elif home_kind is not None:
            home = os.path.join(case, "home")
            os.mkdir(home)
            os.chmod(home, home_kind)
        runtime = None
        bus_path = None
        if runtime_kind == "missing":
            runtime = os.path.join(case, "no-runtime")
        elif runtime_kind == "foreign":
            runtime = self.foreign_directory(case)
        elif runtime_kind is not None:
            runtime = os.path.join(case, "runtime")
            os.mkdir(runtime)
            os.chmod(runtime, 0o755)
            if runtime_kind == "open, bus":
                bus = SessionBus(self.x, runtime)
                self.addCleanup(bus.stop)
                bus_path = bus.path
        # Marks the program and anything it starts, HOME being unset in a row.
        marker = os.path.basename(case)
        self.addCleanup(end_processes_with, "POROMEA_TRACED_CASE", marker)
        env = {"HOME": home, "XDG_RUNTIME_DIR": runtime, "TMPDIR": tmp,
               "DBUS_SESSION_BUS_ADDRESS": None, "POROMEA_TRACED_CASE": marker}
        watched = [p for p in (tmp, home, runtime) if p]
        before = {p: snapshot(p, p.startswith(case)) for p in watched}

        trace = os.path.join(self.x.dir, f"trace-{marker}")
        program = self.launch_traced(trace_command([BINARY], trace), env)
        self.whole_session(program)

        # Without a private directory the toolkit looks the user's name up
        # for the one it would make; the C library asks the name service
        # cache first, a lookup that writes nothing.
        allowed = set(x_socket_paths(self.x.display)) | {NAME_SERVICE_CACHE}
        if bus_path:
            allowed.add(bus_path)
            self.assertTrue(any("connect(" in l and bus_path + '"' in l and "= 0" in l
                                for _, l in trace_lines(trace)),
                            "the program did not reach the session bus in the runtime "
                            "directory, where a screen reader would be found")
        found = findings(trace, BINARY, allowed, {program.stdout_path, program.stderr_path})
        if found:
            self.fail(f"{len(found)} calls write, connect or start something:\n"
                      + "\n".join(str(f) for f in found[:30]))
        for path in watched:
            self.assertEqual(snapshot(path, path.startswith(case)), before[path],
                             f"{path} changed")
        self.assertEqual(program.stderr(), "", "the program wrote on stderr")
        self.assertEqual(end_processes_with("POROMEA_TRACED_CASE", marker), [],
                         "processes outlived the program")


if __name__ == "__main__":
    unittest.main(verbosity=2)
