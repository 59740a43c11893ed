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

from poromea_testing.hsession import BINARY, HardeningTest, x_socket_paths
from poromea_testing.tracecheck import classify, findings, run_traced, trace_command, trace_lines


def end_processes_with_home(home):
    """Kills the running processes whose environment has HOME=home (the
    program and anything it started, which inherits its environment) and
    returns their command lines."""
    wanted = b"HOME=" + os.fsencode(home)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
