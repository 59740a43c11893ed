# SPDX-License-Identifier: MIT

"""What a process did to files, sockets and processes, read from an strace.

trace_command() runs a command under `strace -f -ff -yy`, one output file per
thread (so no call is split across lines), and findings() reads those files
back as a list of Finding: each call that created, wrote, renamed or deleted
a file, connected to anything but the allowed sockets, opened a network
socket, or started another program.  Reads, and failed attempts to change
files, are not findings: a failed mkdir of an existing directory creates
nothing.  A failed connect is a finding: the program tried to reach out.
"""

import glob
import os
import re
import shutil
import subprocess
from dataclasses import dataclass

SYSCALLS = [
    # Files opened for writing, and writes through descriptors.
    "open", "openat", "openat2", "creat",
    "write", "writev", "pwrite64", "pwritev", "pwritev2",
    "sendfile", "copy_file_range", "truncate", "ftruncate", "fallocate", "mmap",
    # The directory tree.
    "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir",
    "mkdir", "mkdirat", "link", "linkat", "symlink", "symlinkat", "mknod", "mknodat",
    "chmod", "fchmodat", "utimensat", "utimes", "utime",
    # Sockets.
    "socket", "connect", "bind", "listen",
    # Other programs and processes.
    "execve", "execveat", "fork", "vfork", "clone", "clone3",
]

# Writes through these never reach a file of anyone's.
HARMLESS_PATHS = {"/dev/null"}

_CALL = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<ret>-?\d+|0x[0-9a-f]+|\?)"
                   r"(?P<rest>.*)$")
_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
_FD = re.compile(r"^(-?\d+|AT_FDCWD)<(?P<what>[^>]*)>")
_WRITE_FLAGS = {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE"}


@dataclass
class Finding:
    kind: str   # "file", "socket", "process"
    call: str   # the strace line

    def __str__(self):
        return f"[{self.kind}] {self.call}"


def _unquote(text):
    return re.sub(r"\\(.)", r"\1", text)


def _fd_target(args):
    """The path or object strace -yy shows for the call's first descriptor."""
    m = _FD.match(args)
    return m.group("what") if m else None


def _is_file_path(target):
    return bool(target) and target.startswith("/") and not target.startswith("/memfd:") \
        and target not in HARMLESS_PATHS


def _ok(ret):
    return ret != "?" and not ret.startswith("-")


def classify(line, program, allowed_sockets, allowed_writes=()):
    """The Finding for one strace line, or None.  program is the executable
    the trace starts with; allowed_sockets the socket paths (with "@" for
    abstract ones) it may connect to; allowed_writes paths it may write to
    through inherited descriptors (its own standard output and error)."""
    m = _CALL.match(line.strip())
    if not m:
        return None
    name, args, ret = m.group("name"), m.group("args"), m.group("ret")
    succeeded = _ok(ret)

    if name in ("open", "openat", "openat2", "creat"):
        strings = _STRING.findall(args)
        path = _unquote(strings[0]) if strings else "?"
        flags = set(re.findall(r"\bO_[A-Z]+\b", args))
        writes = name == "creat" or bool(flags & _WRITE_FLAGS)
        if writes and succeeded and path not in HARMLESS_PATHS:
            return Finding("file", line)
        return None

    if name in ("write", "writev", "pwrite64", "pwritev", "pwritev2", "sendfile",
                "copy_file_range", "ftruncate", "fallocate"):
        target = _fd_target(args)
        if name == "copy_file_range":
            # The destination is the third argument.
            fds = re.findall(r"(?:^|, )-?\d+<([^>]*)>", args)
            target = fds[1] if len(fds) > 1 else None
        if succeeded and _is_file_path(target) and target not in allowed_writes:
            return Finding("file", line)
        return None

    if name == "mmap":
        shared_writable = "MAP_SHARED" in args and "PROT_WRITE" in args
        fds = re.findall(r", (\d+)<([^>]*)>(?:\(deleted\))?, ", args)
        if succeeded and shared_writable and fds and _is_file_path(fds[-1][1]):
            return Finding("file", line)
        return None

    if name in ("truncate", "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir",
                "mkdir", "mkdirat", "link", "linkat", "symlink", "symlinkat", "mknod",
                "mknodat", "chmod", "fchmodat", "utimensat", "utimes", "utime"):
        return Finding("file", line) if succeeded else None

    if name == "connect":
        m_path = re.search(r'sun_path=(@?)"((?:[^"\\]|\\.)*)"', args)
        if m_path and m_path.group(1) + _unquote(m_path.group(2)) in allowed_sockets:
            return None
        return Finding("socket", line)

    if name == "socket":
        return None if args.startswith("AF_UNIX") else Finding("socket", line)

    if name in ("bind", "listen"):
        return Finding("socket", line)

    if name in ("execve", "execveat"):
        strings = _STRING.findall(args)
        path = _unquote(strings[0]) if strings else "?"
        return None if path == program else Finding("process", line)

    if name in ("fork", "vfork"):
        return Finding("process", line)
    if name in ("clone", "clone3"):
        return None if "CLONE_THREAD" in args else Finding("process", line)
    return None


def trace_command(argv, out_dir):
    """The strace command line that runs argv, writing one trace per thread
    under out_dir."""
    strace = shutil.which("strace")
    if strace is None:
        raise RuntimeError("strace is not installed (scripts/install-deps test)")
    os.makedirs(out_dir, exist_ok=True)
    return [strace, "-f", "-ff", "-qq", "-yy", "-s", "256", "-e", "signal=none",
            "-e", "trace=" + ",".join(SYSCALLS), "-o", os.path.join(out_dir, "trace"),
            *argv]


def trace_lines(out_dir):
    """Every traced call, as (thread id, line)."""
    lines = []
    for path in sorted(glob.glob(os.path.join(out_dir, "trace.*"))):
        tid = path.rsplit(".", 1)[1]
        with open(path, encoding="utf-8", errors="replace") as f:
            lines.extend((tid, line.rstrip("\n")) for line in f)
    return lines


def findings(out_dir, program, allowed_sockets, allowed_writes=()):
    found = []
    for tid, line in trace_lines(out_dir):
        finding = classify(line, program, allowed_sockets, allowed_writes)
        if finding is not None:
            finding.call = f"{tid}: {finding.call}"
            found.append(finding)
    return found


def run_traced(argv, out_dir, env=None, timeout=60):
    """Runs argv under strace to its end; returns its exit status."""
    res = subprocess.run(trace_command(argv, out_dir), env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
    return res.returncode
