# SPDX-License-Identifier: MIT

"""A private X display for end-to-end tests.

XSession starts its own Xvfb (the server picks a free display number and
reports it through -displayfd), optionally split into monitors, with a window
manager on it (openbox unless told), and stops both when it is left, whatever
happened inside.  Program runs the binary on that display with
a clean environment and finds its window.  Everything is read back with the
ordinary X tools (xprop, xwininfo, xdotool, import), the way a person at the
machine would see it.

Python standard library only; the X tools come from the project's "test"
group of packages.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 1024


def stop_process_group(proc, grace=10):
    """Ends a process started with start_new_session=True, and everything it
    started in its group: SIGTERM, then SIGKILL if it is still there after
    grace seconds (at once when grace is 0); waits for it."""
    if proc.poll() is not None:
        return
    first = signal.SIGTERM if grace else signal.SIGKILL
    try:
        os.killpg(proc.pid, first)
    except ProcessLookupError:
        pass
    try:
        proc.wait(grace or 10)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait(10)


class WindowManager:
    """How to start one window manager and how it names itself on the root
    window once it is up."""

    def __init__(self, argv, name, env=None):
        self.argv, self.name, self.env = argv, name, env or {}


# The window managers the window is tested under, by the name of their
# Debian binary.  Each runs on the bare display with its default settings,
# but for the compositors of xfwm4 and KWin: on Xvfb's software OpenGL,
# KWin's compositor starting up now and then left a new window unmanaged
# for good, or dropped one it had framed.
WINDOW_MANAGERS = {
    "openbox": WindowManager(["openbox", "--sm-disable"], "Openbox"),
    "mutter": WindowManager(["mutter", "--x11", "--sm-disable"], "Mutter"),
    "kwin_x11": WindowManager(["kwin_x11", "--replace"], "KWin",
                              {"QT_QPA_PLATFORM": "xcb", "KDE_FULL_SESSION": None,
                               "KWIN_COMPOSE": "N"}),
    "xfwm4": WindowManager(["xfwm4", "--compositor=off", "--sm-client-disable"], "Xfwm4"),
    "metacity": WindowManager(["metacity", "--sm-disable"], "Metacity"),
    "marco": WindowManager(["marco", "--sm-disable"], "Marco"),
    "icewm": WindowManager(["icewm"], "IceWM"),
    "fluxbox": WindowManager(["fluxbox"], "Fluxbox"),
}

AQUA = (0, 255, 255)
YELLOW = (255, 255, 0)


class E2EError(AssertionError):
    """Something the session itself could not do; fails the test."""


def _tool(name):
    path = shutil.which(name)
    if path is None:
        raise E2EError(f"{name} is not installed (scripts/install-deps test)")
    return path


def _convert():
    # The packaged ImageMagick, not a wrapper that may stand in front of it.
    for candidate in ("/usr/bin/convert", "/usr/bin/convert-im6.q16"):
        if os.access(candidate, os.X_OK):
            return candidate
    return _tool("convert")


def wait_for(predicate, timeout, interval=0.05, what="condition"):
    """Polls predicate until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def watch(probe, seconds, interval=0.05):
    """Polls probe through a quiet period of `seconds`, the check that
    something does not happen: returns the first true value probe gives (what
    happened after all), or None when it gave none."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)


# --------------------------------------------------------------------------
# Pictures


class Image:
    """An RGB raster: width, height and 3 bytes per pixel, rows top first."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise ValueError(f"{len(data)} bytes for {width} x {height} RGB")
        self.width, self.height, self.data = width, height, bytes(data)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        if x < 0 or y < 0 or x + w > self.width or y + h > self.height:
            raise E2EError(f"crop {w}x{h}+{x}+{y} outside {self.width}x{self.height}")
        rows = []
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            rows.append(self.data[start:start + w * 3])
        return Image(w, h, b"".join(rows))

    def contains(self, rgb):
        """Whether any pixel has this colour."""
        needle = bytes(rgb)
        at = self.data.find(needle)
        while at != -1:
            if at % 3 == 0:
                return True
            at = self.data.find(needle, at + 1)
        return False

    def differences(self, other, limit=5):
        """Count of differing pixels and the first few as (x, y, mine, theirs)."""
        if (self.width, self.height) != (other.width, other.height):
            raise E2EError(f"sizes differ: {self.width}x{self.height} "
                           f"against {other.width}x{other.height}")
        count, first = 0, []
        a, b = self.data, other.data
        if a == b:
            return 0, []
        for i in range(0, len(a), 3):
            if a[i:i + 3] != b[i:i + 3]:
                count += 1
                if len(first) < limit:
                    p = i // 3
                    first.append((p % self.width, p // self.width,
                                  tuple(a[i:i + 3]), tuple(b[i:i + 3])))
        return count, first

    def save_png(self, path):
        subprocess.run([_convert(), "-size", f"{self.width}x{self.height}",
                        "-depth", "8", "rgb:-", path],
                       input=self.data, check=True, timeout=60)


def decode_picture(path):
    """Decodes a picture file with tools independent of the program:
    libjpeg-turbo's djpeg for JPEG, ImageMagick for everything else."""
    if path.lower().endswith((".jpg", ".jpeg")):
        out = subprocess.run([_tool("djpeg"), "-ppm", path], capture_output=True,
                             check=True, timeout=60).stdout
        return parse_ppm(out)
    out = subprocess.run([_convert(), path + "[0]", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True, timeout=60).stdout
    return parse_ppm(out)


def decode_rgba(path):
    """Decodes a picture with its alpha channel (for the icon): (w, h, RGBA bytes)."""
    out = subprocess.run([_convert(), path + "[0]", "-depth", "8", "-format", "%w %h\n",
                          "-write", "info:-", "rgba:-"],
                         capture_output=True, check=True, timeout=60).stdout
    header, data = out.split(b"\n", 1)
    w, h = (int(v) for v in header.split())
    return w, h, data


def parse_ppm(blob):
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", blob)
    if not m or m.group(3) != b"255":
        raise E2EError("not an 8-bit binary PPM")
    w, h = int(m.group(1)), int(m.group(2))
    return Image(w, h, blob[m.end():m.end() + w * h * 3])


def find_picture(shot, picture):
    """Top-left (x, y) where picture shows unscaled in shot, or None."""
    first_row = picture.crop(0, 0, picture.width, 1).data
    row_bytes = shot.width * 3
    for y in range(shot.height - picture.height + 1):
        row = shot.data[y * row_bytes:(y + 1) * row_bytes]
        at = row.find(first_row)
        while at != -1:
            if at % 3 == 0:
                x = at // 3
                if shot.crop(x, y, picture.width, picture.height).data == picture.data:
                    return x, y
            at = row.find(first_row, at + 1)
    return None


# --------------------------------------------------------------------------
# The display


class StartedSession:
    """A context manager over start() and stop(): stop() also runs after a
    start() that failed half-way, so nothing it started outlives the test."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


class XSession(StartedSession):
    """Xvfb plus a window manager on a display of their own.  Use as a context
    manager."""

    def __init__(self, artifacts=None, name="session", wm="openbox",
                 size=(SCREEN_W, SCREEN_H), monitors=()):
        if wm not in WINDOW_MANAGERS:
            raise E2EError(f"no such window manager here: {wm}")
        self.wm = wm
        self.width, self.height = size
        # [(x, y, width, height)]: monitors that split the screen; none, one.
        self.monitors = list(monitors)
        self.dir = tempfile.mkdtemp(prefix="poromea-e2e-")
        # Screenshots saved for a person to look at outlive the session.
        self.artifacts = (artifacts or os.environ.get("POROMEA_E2E_ARTIFACTS")
                          or os.path.join(tempfile.gettempdir(), "poromea-e2e-artifacts"))
        self.name = name
        self.display = None
        self._xvfb = None
        self._wm = None
        self._programs = []
        self.home = os.path.join(self.dir, "home")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)

    # -- life cycle ---------------------------------------------------------

    def start(self):
        read_fd, write_fd = os.pipe()
        try:
            with open(os.path.join(self.dir, "xvfb.log"), "wb") as log:
                self._xvfb = subprocess.Popen(
                    [_tool("Xvfb"), "-displayfd", str(write_fd), "-screen", "0",
                     f"{self.width}x{self.height}x24", "-noreset", "-nolisten", "tcp"],
                    pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log,
                    stderr=subprocess.STDOUT, env=self._base_env(), start_new_session=True)
        finally:
            os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self._xvfb.poll() is not None:
                    raise E2EError("Xvfb did not report its display: "
                                   + self._log("xvfb.log"))
                chunk = pipe.read(1)
                if not chunk:
                    raise E2EError("Xvfb closed -displayfd: " + self._log("xvfb.log"))
                number += chunk
        self.display = ":" + number.decode().strip()
        for i, (x, y, w, h) in enumerate(self.monitors):
            # RandR 1.5 monitors over Xvfb's one output, 96 dots per inch.
            # The first takes the output, which then has no monitor of its
            # own spanning the screen, and is the primary ("*").
            name, output = (f"*M{i}", "screen") if i == 0 else (f"M{i}", "none")
            self.run(["xrandr", "--setmonitor", name,
                      f"{w}/{w * 254 // 960}x{h}/{h * 254 // 960}+{x}+{y}", output])

        wm = WINDOW_MANAGERS[self.wm]
        # A session bus of the manager's own, which ends with it: without one
        # the desktop managers start one through X that outlives the display.
        with open(os.path.join(self.dir, "wm.log"), "wb") as log:
            self._wm = subprocess.Popen(
                [_tool("dbus-run-session"), "--", _tool(wm.argv[0]), *wm.argv[1:]],
                stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, env=self.env(**wm.env), cwd=self.home,
                start_new_session=True)
        wait_for(self._wm_ready, 60, 0.1, f"{self.wm} to manage the display")
        wait_for(self._manages_a_window, 60, 0, f"{self.wm} to frame a probe window")

    def _wm_ready(self):
        if self._wm.poll() is not None:
            raise E2EError(f"{self.wm} exited: " + self._log("wm.log"))
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        if not m:
            return False
        # The check window names the manager once it is fully up.
        name = self.run(["xprop", "-id", m.group(1), "_NET_WM_NAME"], check=False)
        return WINDOW_MANAGERS[self.wm].name in name

    def _manages_a_window(self):
        """Maps a probe window and waits for the manager to frame it: managers
        name themselves on the root before they are ready, and a window mapped
        too early may never be managed."""
        probe = subprocess.Popen(["xev", "-geometry", "10x10+0+0"], env=self.env(),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                wins = self.run(["xdotool", "search", "--onlyvisible", "--name",
                                 "^Event Tester$"], check=False).split()
                if wins and frame_extents(self, wins[0]):
                    return True
                time.sleep(0.05)
            return False
        finally:
            probe.kill()
            probe.wait(10)
            # Its window must be gone before a test looks at the screen.
            wait_for(lambda: not self.run(["xdotool", "search", "--name", "^Event Tester$"],
                                          check=False).split(), 10, 0.05, "the probe to go")

    def stop(self):
        for program in self._programs:
            program.kill()
        for proc in (self._wm, self._xvfb):
            if proc is not None:
                stop_process_group(proc)
        self._wm = self._xvfb = None
        shutil.rmtree(self.dir, ignore_errors=True)

    def _log(self, name):
        try:
            with open(os.path.join(self.dir, name), "rb") as f:
                return f.read().decode(errors="replace")[-2000:]
        except OSError:
            return "(no log)"

    # -- environment and tools ---------------------------------------------

    def _base_env(self):
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "TZ": "UTC",
        }

    def env(self, **extra):
        """A clean environment for a client of this display; a variable
        given as None is left out."""
        env = self._base_env()
        env["DISPLAY"] = self.display
        for name, value in extra.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def run(self, argv, check=True, input=None, timeout=30):
        """Runs an X tool on this display and returns its standard output."""
        res = subprocess.run(argv, env=self.env(), input=input, capture_output=True,
                             timeout=timeout)
        if check and res.returncode != 0:
            raise E2EError(f"{' '.join(argv)} failed ({res.returncode}): "
                           + res.stderr.decode(errors="replace"))
        return res.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run(["xdotool", *[str(a) for a in args]])

    def set_dpi(self, dpi):
        self.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode())

    def set_key_repeat(self, delay_ms, rate_hz):
        self.run(["xset", "r", "on"])
        self.run(["xset", "r", "rate", str(delay_ms), str(rate_hz)])

    # -- input ----------------------------------------------------------------

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        return int(re.search(r"X=(-?\d+)", out).group(1)), int(re.search(r"Y=(-?\d+)", out).group(1))

    def move_pointer(self, x, y):
        """Moves the pointer and returns once the server has it there.
        xdotool's own --sync waits for the pointer to leave where it was, so it
        stalls for seconds when it is already at the target; the move itself
        is done when xdotool returns, and the read-back proves it."""
        x, y = int(x), int(y)
        self.xdotool("mousemove", x, y)
        where = self.pointer()
        if where != (x, y):
            raise E2EError(f"the pointer went to {where}, not to {(x, y)}")

    def click_at(self, x, y, button=1):
        self.move_pointer(x, y)
        self.xdotool("click", button)

    def key(self, *keys):
        self.xdotool("key", *keys)

    # -- what is on screen --------------------------------------------------

    def screenshot(self):
        out = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env(), capture_output=True, check=True,
                             timeout=60).stdout
        return Image(self.width, self.height, out)

    def grab(self, x, y, w, h):
        """A rectangle of the screen, clipped to it."""
        x0, y0 = max(0, x), max(0, y)
        w, h = min(x + w, self.width) - x0, min(y + h, self.height) - y0
        out = subprocess.run(["import", "-silent", "-window", "root", "-crop",
                              f"{w}x{h}+{x0}+{y0}", "-depth", "8", "rgb:-"],
                             env=self.env(), capture_output=True, check=True,
                             timeout=60).stdout
        return Image(w, h, out)

    def save_screenshot(self, label):
        """Saves the screen as a PNG for a person to look at; returns its path."""
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, f"{self.name}-{label}.png")
        self.screenshot().save_png(path)
        return path

    def window_info(self, wid):
        return self.run(["xwininfo", "-id", str(wid)])

    def popups(self):
        """Viewable override-redirect top-level windows and tooltip-typed
        windows: where tooltips show.  Returns [(id, geometry, type)]."""
        tree = self.run(["xwininfo", "-root", "-children"])
        found = []
        for wid in re.findall(r"^\s+(0x[0-9a-f]+)\s", tree, re.M):
            info = self.run(["xwininfo", "-id", wid], check=False)
            if "Map State: IsViewable" not in info or not self._on_screen(info):
                continue  # openbox keeps its check window mapped off screen
            wtype = self.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"], check=False)
            override = "Override Redirect State: yes" in info
            if override or "_NET_WM_WINDOW_TYPE_TOOLTIP" in wtype:
                found.append((wid, _geometry_text(info), wtype.strip()))
        return found

    def _on_screen(self, info):
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)
        w = re.search(r"Width:\s+(\d+)", info)
        h = re.search(r"Height:\s+(\d+)", info)
        if not (x and y and w and h):
            return False
        x, y, w, h = (int(m.group(1)) for m in (x, y, w, h))
        return x + w > 0 and y + h > 0 and x < self.width and y < self.height

    # -- the program ----------------------------------------------------------

    def launch(self, argv, env=None, faketime=None):
        """Starts the program on this display; see Program."""
        program = Program(self, argv, env or {}, faketime)
        self._programs.append(program)
        return program


def _geometry_text(info):
    m = re.search(r"-geometry (\S+)", info)
    return m.group(1) if m else "?"


def libfaketime():
    for path in sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
                       + glob.glob("/usr/lib/faketime/libfaketime.so.1")):
        return path
    raise E2EError("libfaketime.so.1 not found (package faketime)")


def faketime_env(epoch_seconds):
    """Environment that freezes the realtime clock at one second (UTC) while
    the monotonic clock, which the toolkit's timers use, runs on."""
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch_seconds))
    return {
        "LD_PRELOAD": libfaketime(),
        "FAKETIME": stamp,  # no "@": an absolute time, frozen
        "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        # File times stay real, or the font cache would look stale and be
        # rewritten for every program on the machine.
        "NO_FAKE_STAT": "1",
        "TZ": "UTC",
    }


class Program:
    """One run of the binary under test on an XSession."""

    def __init__(self, session, argv, env, faketime):
        self.session = session
        extra = dict(env)
        if faketime is not None:
            extra.update(faketime_env(faketime))
        self.stdout_path = os.path.join(session.dir, f"program-{len(session._programs)}.out")
        self.stderr_path = os.path.join(session.dir, f"program-{len(session._programs)}.err")
        self.cwd = tempfile.mkdtemp(prefix="cwd-", dir=session.dir)
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen(
                argv, env=session.env(**extra), cwd=self.cwd, stdin=subprocess.DEVNULL,
                stdout=out, stderr=err, start_new_session=True)
        self.pid = self.proc.pid
        self.faked = faketime is not None
        self._window = None

    # -- process ---------------------------------------------------------------

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=15):
        """Waits for the program to end; returns its exit status (negative for
        a signal).  Kills it and fails if it does not end in time."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise E2EError(f"the program did not exit within {timeout} s; "
                           f"stderr: {self.stderr()!r}")

    def kill(self):
        stop_process_group(self.proc, grace=0)
        if self.faked:
            # libfaketime leaves these behind when its process is killed.
            for name in (f"faketime_shm_{self.pid}", f"sem.faketime_sem_{self.pid}"):
                try:
                    os.unlink(os.path.join("/dev/shm", name))
                except OSError:
                    pass

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    # -- windows ---------------------------------------------------------------

    def windows(self, visible=True):
        """Ids of the program's windows (by _NET_WM_PID)."""
        args = ["xdotool", "search"]
        if visible:
            args.append("--onlyvisible")
        args += ["--pid", str(self.pid)]
        out = self.session.run(args, check=False)
        return [int(w) for w in out.split()]

    def managed_windows(self):
        """The program's visible windows that the window manager frames."""
        result = []
        for wid in self.windows():
            info = self.session.run(["xwininfo", "-id", str(wid)], check=False)
            if "Override Redirect State: no" in info:
                result.append(wid)
        return result

    def window(self, timeout=30):
        """The main window, once it is mapped and framed by the manager."""
        if self._window is None:
            def found():
                if not self.alive():
                    raise E2EError(f"the program exited ({self.proc.returncode}) "
                                   f"before showing a window; stderr: {self.stderr()!r}")
                wins = [w for w in self.managed_windows() if self._framed(w)]
                return wins[0] if wins else None
            self._window = wait_for(found, timeout, 0.05, "the program's window")
            # Pixels are read only once the first paint has landed: the
            # panel's aqua shows somewhere in the client area.
            wait_for(self._painted, timeout, 0.05, "the window's first paint")
        return self._window

    def _painted(self):
        x, y, w, h = client_geometry(self.session, self._window)
        return self.session.grab(x, y, w, h).contains(AQUA)

    def _framed(self, wid):
        return bool(frame_extents(self.session, wid))

    def geometry(self):
        return client_geometry(self.session, self.window())


def frame_extents(session, wid):
    """(left, right, top, bottom) from _NET_FRAME_EXTENTS, or None."""
    out = session.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], check=False)
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    return tuple(int(v) for v in m.groups()) if m else None


def client_geometry(session, wid):
    """Client area (x, y, width, height) in root coordinates."""
    info = session.window_info(wid)

    def field(name):
        m = re.search(rf"{name}:\s+(-?\d+)", info)
        if not m:
            raise E2EError(f"xwininfo gave no {name}:\n{info}")
        return int(m.group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


def property_bytes(session, wid, name):
    """(type, raw bytes) of an 8-bit property, or (None, None) if unset."""
    out = session.run(["xprop", "-id", str(wid), "-f", name, "8x", name], check=False)
    m = re.match(rf"{re.escape(name)}\((\w+)\) = (.*)", out.strip(), re.S)
    if not m:
        return None, None
    values = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", m.group(2))]
    return m.group(1), bytes(values)


def property_text(session, wid, name):
    """A text property decoded from its bytes, or None if unset."""
    kind, raw = property_bytes(session, wid, name)
    if raw is None:
        return None
    if kind == "UTF8_STRING":
        return raw.decode("utf-8")
    if kind == "STRING":
        return raw.decode("latin-1")
    if kind == "COMPOUND_TEXT":
        # xprop converts compound text to the session's UTF-8 locale.
        out = session.run(["xprop", "-id", str(wid), "-f", name, "8t", name], check=False)
        m = re.match(rf'{re.escape(name)}\(COMPOUND_TEXT\) = "(.*)"$', out.strip(), re.S)
        if m:
            return _unescape(m.group(1))
    return f"<{kind}> {raw!r}"


def _unescape(text):
    """Undoes xprop's escaping of a quoted string."""
    def one(m):
        s = m.group(1)
        if s[0] in "01234567":
            return chr(int(s, 8))
        return {"n": "\n", "t": "\t"}.get(s, s)
    return re.sub(r"\\([0-7]{1,3}|.)", one, text)


def property_cardinals(session, wid, name):
    """A 32-bit CARDINAL array property as a list of ints ([] if unset)."""
    out = session.run(["xprop", "-id", str(wid), "-f", name, "32c", " = $0+", name],
                      check=False)
    m = re.match(rf"{re.escape(name)}\(\w+\) = (.*)", out.strip(), re.S)
    if not m:
        return []
    return [int(v) for v in re.findall(r"\d+", m.group(1))]
