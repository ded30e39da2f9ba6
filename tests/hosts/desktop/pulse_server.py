"""A PulseAudio sound server of the test's own (a user instance in a temporary folder, with one
null sink) and recordings of that sink, for the desktop sound tests and benchmarks.

  server = PulseServer(folder)   # start() it; kill() and start() again as the test needs
  server = PulseServer(folder, debug_log=True)  # its log tells when a stream ran dry
  recording = Recording(server, path)   # parec on the sink's monitor, mono float32 at 48 kHz
  client_environment(server)     # what a program needs to play on it through SDL
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import threading
import time

RATE = 48000
SINK = "qxsink"


def missing_tools():
    return [tool for tool in ("pulseaudio", "pactl", "parec") if shutil.which(tool) is None]


class PulseServer:
    def __init__(self, folder, debug_log=False):
        self.folder = folder
        self.debug_log = debug_log
        self.socket = os.path.join(folder, "native")
        self.process = None
        self.log = os.path.join(folder, "pulseaudio.log")
        os.makedirs(os.path.join(folder, "runtime"), exist_ok=True)
        with open(os.path.join(folder, "server.pa"), "w") as f:
            f.write(f"load-module module-native-protocol-unix socket={self.socket} "
                    "auth-anonymous=1\n"
                    f"load-module module-null-sink sink_name={SINK} format=float32le "
                    f"rate={RATE} channels=1\n"
                    f"set-default-sink {SINK}\n")
        with open(os.path.join(folder, "client.conf"), "w") as f:
            f.write(f"autospawn = no\ndefault-server = unix:{self.socket}\n")

    def variables(self):
        """The environment variables that put a program (the server too) on this server."""
        return {"HOME": self.folder, "XDG_RUNTIME_DIR": os.path.join(self.folder, "runtime"),
                "XDG_CONFIG_HOME": self.folder,
                "PULSE_RUNTIME_PATH": os.path.join(self.folder, "runtime"),
                "PULSE_STATE_PATH": os.path.join(self.folder, "runtime"),
                "PULSE_CLIENTCONFIG": os.path.join(self.folder, "client.conf"),
                "PULSE_SERVER": f"unix:{self.socket}"}

    def environment(self):
        env = dict(os.environ)
        env.update(self.variables())
        return env

    def route_alsa(self):
        """ALSA's default device for programs with this server's HOME: this server, through
        ALSA's PulseAudio plugin."""
        with open(os.path.join(self.folder, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n")

    def start(self, timeout=10.0):
        """Starts the server; False when it does not answer within `timeout` seconds."""
        if os.path.exists(self.socket):
            os.unlink(self.socket)
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(
                ["pulseaudio", "-n", "-F", os.path.join(self.folder, "server.pa"),
                 "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                 "--system=no", "--realtime=yes", "--high-priority=yes", "--disable-shm=yes",
                 "--log-target=stderr"]
                + (["--log-level=debug", "--log-time=yes"] if self.debug_log else []),
                env=self.environment(), stdout=log, stderr=log)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.process.poll() is not None:
                return False
            if os.path.exists(self.socket) and subprocess.run(
                    ["pactl", "info"], env=self.environment(), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL).returncode == 0:
                return True
            time.sleep(0.05)
        self.kill()
        return False

    def kill(self):
        """Kills the server at once, as a crash would."""
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.process = None

    def log_times(self, pattern):
        """With debug_log: the server's times (seconds from the start of its log) of the log
        lines that match the regular expression `pattern`."""
        times = []
        try:
            with open(self.log, errors="replace") as f:
                for line in f:
                    m = re.match(r"\(\s*([\d.]+)\|", line)
                    if m and re.search(pattern, line):
                        times.append(float(m.group(1)))
        except FileNotFoundError:
            pass
        return times

    def underrun_times(self):
        """With debug_log: when a playing stream ran dry (the server had no samples for it)."""
        return self.log_times(r"Implicit underrun|Underrun on")

    def stream_times(self):
        """With debug_log: when a playing stream was made (each opening of a device)."""
        return self.log_times(r"Created input \d+")

    def log_tail(self, lines=15):
        try:
            with open(self.log, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except FileNotFoundError:
            return ""


class Recording:
    """Records the null sink from now on, `latency_ms` at a time. Each read is timed, so a sample's index maps to the
    monotonic clock: sample i sounded at `origin + i / RATE`, where origin is the earliest time
    the samples read so far could have been made."""

    def __init__(self, server, latency_ms=5):
        self.process = subprocess.Popen(
            ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=float32le", f"--rate={RATE}",
             "--channels=1", f"--latency-msec={latency_ms}"],
            env=server.environment(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.origin = None
        self.reads = []  # (samples read so far, monotonic time of the read)
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            chunk = os.read(fd, 4096)
            now = time.monotonic()
            if not chunk:
                return
            with self.lock:
                self.data += chunk
                self.reads.append((len(self.data) // 4, now))
                origin = now - (len(self.data) // 4) / RATE
                if self.origin is None or origin < self.origin:
                    self.origin = origin

    def samples(self):
        with self.lock:
            count = len(self.data) // 4
            return struct.unpack(f"<{count}f", bytes(self.data[:count * 4]))

    def time_of(self, index):
        with self.lock:
            return self.origin + index / RATE

    def arrival_of(self, index):
        """When sample `index` reached the recorder: the time of the read that brought it, less
        the samples after it in that read."""
        with self.lock:
            for count, when in self.reads:
                if count > index:
                    return when - (count - index) / RATE
        return None

    def index_arriving(self, when):
        """The first sample that reached the recorder at `when` or later."""
        with self.lock:
            before = 0
            for count, at in self.reads:
                if at >= when:
                    return max(before, count - int((at - when) * RATE))
                before = count
            return before

    def index_at(self, when):
        with self.lock:
            return int((when - self.origin) * RATE)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait()
        self.reader.join(timeout=2)


def client_environment(server, extra=None):
    """For a program that plays on `server` through SDL's PulseAudio driver."""
    env = server.environment()
    env["SDL_AUDIODRIVER"] = "pulseaudio"
    env.update(extra or {})
    return env


def sound_runs(samples, threshold=1e-4, gap_samples=RATE * 30 // 1000):
    """The runs of sound in `samples` apart by at least `gap_samples` of silence: (start, end,
    longest silence inside) each, in samples."""
    runs = []
    start = None
    last_sound = None
    longest = 0
    for i, value in enumerate(samples):
        if abs(value) <= threshold:
            continue
        if start is not None and i - last_sound - 1 >= gap_samples:
            runs.append((start, last_sound + 1, longest))
            start = None
        if start is None:
            start, longest = i, 0
        else:
            longest = max(longest, i - last_sound - 1)
        last_sound = i
    if start is not None:
        runs.append((start, last_sound + 1, longest))
    return runs
