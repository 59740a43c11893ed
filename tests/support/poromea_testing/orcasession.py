# SPDX-License-Identifier: MIT

"""Debian's screen reader Orca, running on a private X display, for tests of
what a blind user hears.

OrcaSession starts, on an XSession (Xvfb and a window manager, with a HOME
and XDG_RUNTIME_DIR of their own), a D-Bus session bus of its own, which
starts the AT-SPI bus and its registry when Orca first asks for them; then
Orca itself with its default settings, as a new user gets them, speaking
through speech-dispatcher into ALSA's null device.  Orca logs every
utterance to its debug file ("SPEECH OUTPUT: '...'"), which is what the tests
read: speech() gives the utterances so far, wait_for_speech() waits for one.
Programs started with program_env() find the screen reader the way they
would on a desktop, through the session bus, with nothing forced on.

Needs orca, speech-dispatcher with its espeak-ng module and dbus-daemon
(scripts/install-deps test).
"""

import os
import re
import shutil
import signal
import subprocess

from poromea_testing.hsession import SessionBus
from poromea_testing.xsession import E2EError, StartedSession, stop_process_group, wait_for

ORCA = "/usr/bin/orca"

# speech-dispatcher plays through ALSA's null device: with no sound device
# and its default output it stops answering after a few utterances, and Orca
# with it.
SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""

# Orca writes its debug file through Python's block buffer, so a test would
# see speech only kilobytes late, or at exit.  The launcher runs Orca's own
# start-up with the file opened line-buffered.  It also lets this Orca start
# while another user session on the machine runs an Orca of the same user:
# Orca refuses to start beside any other process named orca of the user,
# whatever its display and bus, and this one shares neither with it.
LAUNCHER = r"""
import sys
path = sys.argv[1]
namespace = {"__name__": "orca_launcher", "__file__": path}
with open(path) as source:
    exec(compile(source.read(), path, "exec"), namespace)
import builtins
real_open = builtins.open
debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode and not args and not kwargs:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)
namespace["open"] = line_buffered_open
namespace["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[2:]
sys.exit(namespace["main"]())
"""

# One utterance in the debug file: "SPEECH OUTPUT: '<text>'" then the voice,
# a dictionary or a list of one.  A text of several lines continues on lines indented by the
# timestamp's width.
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\[?\{", re.S)
_CONTINUATION = re.compile(r"\n {18}")


class OrcaSession(StartedSession):
    """Orca on an XSession's display, with a session bus of its own.  Use as
    a context manager inside the XSession's."""

    def __init__(self, x):
        self.x = x
        self.log_path = os.path.join(x.dir, "orca-debug.out")
        self.bus_address = None
        self._bus = None
        self._orca = None

    # -- life cycle ---------------------------------------------------------

    def start(self):
        conf_dir = os.path.join(self.x.home, ".config", "speech-dispatcher")
        os.makedirs(conf_dir)
        with open(os.path.join(conf_dir, "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF)

        # The bus hands the display to what it starts (the AT-SPI bus
        # launcher among them), so it runs in the display's environment.
        self._bus = SessionBus(self.x, self.x.runtime)
        self.bus_address = self._bus.address

        with open(os.path.join(self.x.dir, "orca.log"), "wb") as log:
            self._orca = subprocess.Popen(
                [_python_of(ORCA), "-c", LAUNCHER, _tool(ORCA), "--debug-file", self.log_path],
                env=self.x.env(DBUS_SESSION_BUS_ADDRESS=self.bus_address), cwd=self.x.home,
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)
        # Orca greets the user once it listens to the desktop.
        wait_for(self._ready, 60, 0.1, "Orca to start")

    def _ready(self):
        if self._orca.poll() is not None:
            raise E2EError(f"Orca exited ({self._orca.returncode}): {self._tail(os.path.join(self.x.dir, 'orca.log'))}"
                           f"\n{self._tail(self.log_path)}")
        return "ORCA: Starting registry" in self.log() and self.speech()

    def stop(self):
        # Orca's own shutdown takes seconds and keeps nothing the test needs
        # (its settings die with the session's HOME), so it is killed; the
        # bus, and the AT-SPI bus it started, end on a plain request.
        # speech-dispatcher leaves the session when Orca lets it go; it is
        # ended here all the same, through the pid file in the runtime
        # directory, which is the session's own.
        if self._orca is not None:
            stop_process_group(self._orca, 0)
        if self._bus is not None:
            self._bus.stop()
        self._orca = self._bus = None
        self._stop_speech_dispatcher()

    def _stop_speech_dispatcher(self):
        pid_dir = os.path.join(self.x.runtime, "speech-dispatcher", "pid")
        try:
            names = os.listdir(pid_dir)
        except OSError:
            return
        for name in names:
            try:
                with open(os.path.join(pid_dir, name)) as f:
                    pid = int(f.read().split()[0])
                os.kill(pid, signal.SIGTERM)
            except (OSError, ValueError, IndexError):
                pass

    def _tail(self, path):
        try:
            with open(path, "rb") as f:
                return f.read().decode(errors="replace")[-3000:]
        except OSError:
            return "(no log)"

    # -- what Orca says -------------------------------------------------------

    def program_env(self):
        """What a program started on the display needs to reach Orca."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus_address}

    def save_log(self, label):
        """Copies Orca's debug log where a person can read it after the
        session; returns its path."""
        os.makedirs(self.x.artifacts, exist_ok=True)
        path = os.path.join(self.x.artifacts, f"{self.x.name}-{label}-orca.out")
        shutil.copyfile(self.log_path, path)
        return path

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def speech(self, since=0):
        """The utterances logged from character offset `since` of the log on,
        as [(offset, text)]."""
        return [(m.start(), _CONTINUATION.sub("\n", m.group(1)))
                for m in _SPEECH.finditer(self.log(), since)]

    def mark(self):
        """An offset into the log: speech after it is said from now on."""
        return len(self.log())

    def wait_for_speech(self, predicate, since=0, timeout=20, what="speech"):
        """Waits until an utterance logged after `since` satisfies predicate;
        returns it."""
        def found():
            for _, text in self.speech(since):
                if predicate(text):
                    return text
            return None
        try:
            return wait_for(found, timeout, 0.1, what)
        except E2EError as exc:
            said = "\n".join(f"  {t!r}" for _, t in self.speech(since))
            raise E2EError(f"{exc}; Orca said:\n{said}") from None


def _tool(path_or_name):
    path = path_or_name if os.path.isabs(path_or_name) else shutil.which(path_or_name)
    if not path or not os.access(path, os.X_OK):
        raise E2EError(f"{path_or_name} is not installed (scripts/install-deps test)")
    return path


def _python_of(script):
    """The interpreter a script names on its first line (Debian's python3,
    which has the modules Orca imports)."""
    with open(_tool(script), "rb") as f:
        first = f.readline().decode(errors="replace")
    if not first.startswith("#!"):
        raise E2EError(f"{script} does not name its interpreter")
    return first[2:].split()[0]
