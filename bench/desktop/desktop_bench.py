#!/usr/bin/env python3
"""Desktop host benchmarks on a virtual X display (not timed tests; run by hand).

  desktop_bench.py startup GAME [--runs N] [--size WxH] [--wm openbox] [--no-game]
      From exec to the first picture of the setup screen, the host's start-up steps (where the
      time goes), and the peak resident memory after a short whole game (setup, board, answers,
      help, Final, game-over menu, quit), over N runs: min / median / max. With --wm the
      display runs that window manager, as a desktop does; --no-game closes the game on the setup
      screen instead of playing it (no memory figure).
  desktop_bench.py idle GAME [--audio none|disk|alsa] [--seconds S]
      Wake-ups a second and share of a core while the game waits for a key on the board with
      nothing sounding, with an audio device (SDL's disk driver, or its ALSA driver playing to a
      PulseAudio server of the benchmark's own) or without one.
  desktop_bench.py shots GAME OUT_PREFIX [--size WxH]
      Screenshots of the setup screen and of the board, whole and as a crop of their letters
      at the screen's own pixels (OUT_PREFIX-setup.png, -setup-crop.png, -board.png, ...), and
      for each how many PC pixels have no solid core (no screen pixel of their own colour
      alone) and the share of blended screen pixels in the picture.
  desktop_bench.py pads PAD_IDLE_PROGRAM [--seconds S] [--presses N]
      What a plugged-in pad costs the game waiting for a key in its window (pad_idle, built
      beside this script): wake-ups a second and share of a core with no pad and with SDL's
      virtual joystick plugged in, and the time from a press (key or pad button) to the game's
      key, median and largest of N.
  desktop_bench.py drift DRIFT_PROGRAM [--delay-ms D]
      Plays a known tune through the desktop host into SDL's disk driver (whose clock runs fast
      when SDL_DISKAUDIODELAY is below the buffer's length) and counts the tone segments heard.

The start-up steps come from the host's QUIBBLEX_STARTUP_TRACE file; keys are typed through the
X server's XTEST extension, so the game sees real key events.
"""
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

STEPS = ["main", "host", "video", "window", "renderer", "surface", "idle", "drawn", "picture",
         "saver", "audio", "pads", "fullscreen"]

# A short whole game: three teams, no clock, no sound; a board; three answers buzzed in;
# the help menu's Final; the game-over menu's quit. (key, pause after it in seconds)
GAME_KEYS = ([(k, 0.15) for k in "3 a a l p h a Return space b b e t a Return space "
              "c g a m m a Return space n n".split()] +
             [("Return", 1.0)] +
             [(k, 0.4) for k in "Return x a space Right Return x b space Right Return x c space"
              .split()] +
             [("F1", 0.5), ("f", 1.5), ("x", 1.0), ("space", 1.0), ("q", 0.5)])


class VirtualDisplay:
    def __init__(self, size):
        # The tests' virtual display helper: Xvfb on a free display number, ready when it returns.
        helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                              "support", "virtual_display.sh")
        started = subprocess.run([helper, size], stdout=subprocess.PIPE, text=True)
        if started.returncode != 0:
            sys.exit("the virtual display did not start")
        self.display, pid = started.stdout.split()
        self.pid = int(pid)
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.connection = self.x11.XOpenDisplay(self.display.encode())
        if not self.connection:
            sys.exit("cannot open the virtual display")

    def start_window_manager(self, name):
        """Starts the window manager `name` and waits until it has taken the display (it names
        its check window on the root window, as every desktop's manager does)."""
        self.wm = subprocess.Popen([name], env=dict(os.environ, DISPLAY=self.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        check = self.x11.XInternAtom(self.connection, b"_NET_SUPPORTING_WM_CHECK", 0)
        root = self.x11.XDefaultRootWindow(self.connection)
        for _ in range(1000):
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            self.x11.XGetWindowProperty(self.connection, root, check, 0, 1, 0, 0,
                                        ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                        ctypes.byref(after), ctypes.byref(data))
            if data.value:
                self.x11.XFree(data)
            if count.value > 0:
                time.sleep(0.3)  # its start-up work done
                return
            if self.wm.poll() is not None:
                sys.exit(f"the window manager {name} ended at start")
            time.sleep(0.01)
        sys.exit(f"the window manager {name} did not take the display")

    def key(self, name):
        code = self.x11.XKeysymToKeycode(self.connection, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.connection, code, 1, 0)
        self.x11.XFlush(self.connection)
        time.sleep(0.02)
        self.xtst.XTestFakeKeyEvent(self.connection, code, 0, 0)
        self.x11.XFlush(self.connection)

    def close(self):
        if getattr(self, "wm", None) is not None:
            self.wm.terminate()
            self.wm.wait()
        self.x11.XCloseDisplay(self.connection)
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def game_environment(display, extra=None):
    env = dict(os.environ)
    env["DISPLAY"] = display
    for name in ("SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"):
        env.pop(name, None)
    env.update(extra or {})
    return env


def read_trace(path):
    steps = {}
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and parts[0] not in steps:
                    steps[parts[0]] = int(parts[1])
    except FileNotFoundError:
        pass
    return steps


def wait_for_step(path, step, process, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        steps = read_trace(path)
        if step in steps:
            return steps
        if process.poll() is not None:
            sys.exit(f"the game ended before its {step} step (status {process.returncode})")
        time.sleep(0.002)
    sys.exit(f"no {step} step within {timeout} s")


def start_until_picture(args, display, tmp, extra, settle_seconds, stderr):
    """Starts the game and returns once its first picture is up (plus `settle_seconds`)."""
    trace = os.path.join(tmp, "trace")
    env = game_environment(display.display, dict(extra, QUIBBLEX_STARTUP_TRACE=trace))
    process = subprocess.Popen([args.game], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
    if args.no_trace:  # a build without the start-up steps
        time.sleep(3.0)
    else:
        wait_for_step(trace, "picture", process)
        time.sleep(settle_seconds)
    return process


def wait_with_usage(process, timeout):
    """Waits for the game to end; its own resource usage (peak RSS), or None after a kill."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            process.returncode = status
            return usage
        time.sleep(0.02)
    process.kill()
    os.wait4(process.pid, 0)
    process.returncode = -9
    return None


def summary(values, unit, scale=1.0):
    v = sorted(x * scale for x in values)
    return (f"min {v[0]:.1f} {unit}, median {statistics.median(v):.1f} {unit}, "
            f"max {v[-1]:.1f} {unit}")


def load_text():
    return "load average " + ", ".join(f"{v:.2f}" for v in os.getloadavg())


def startup(args):
    load_before = load_text()
    display = VirtualDisplay(args.size)
    if args.wm:
        display.start_window_manager(args.wm)
    firsts, rss, step_times = [], [], {s: [] for s in STEPS}
    try:
        for run in range(args.runs):
            with tempfile.TemporaryDirectory() as tmp:
                trace = os.path.join(tmp, "trace")
                env = game_environment(display.display, {"QUIBBLEX_STARTUP_TRACE": trace})
                t0 = time.monotonic_ns()
                process = subprocess.Popen([args.game], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                steps = wait_for_step(trace, "picture", process)
                time.sleep(0.3)
                steps = read_trace(trace)
                firsts.append((steps["picture"] - t0) / 1e6)
                previous = t0
                print("  " + " ".join(f"{s} {(steps[s] - t0) / 1e6:.1f}" for s in STEPS if s in steps))
                for s in STEPS:
                    if s in steps:
                        step_times[s].append((steps[s] - previous) / 1e6)
                        previous = steps[s]
                if args.no_game:
                    process.terminate()  # SDL makes it a quit: the window closes
                else:
                    for key, pause in GAME_KEYS:
                        display.key(key)
                        time.sleep(pause)
                usage = wait_with_usage(process, 10.0)
                if usage is None:
                    print(f"run {run + 1}: the game did not end after its keys", file=sys.stderr)
                    continue
                if not args.no_game:
                    rss.append(usage.ru_maxrss / 1024.0)
                print(f"run {run + 1}: first picture {firsts[-1]:.1f} ms" +
                      ("" if args.no_game else f", peak RSS {rss[-1]:.1f} MB"), flush=True)
    finally:
        display.close()
    print(f"display {args.size}, window manager {args.wm or 'none'}, {args.runs} runs; "
          f"{load_before} before, {load_text()} after")
    print("first picture: " + summary(firsts, "ms"))
    if rss:
        print("peak RSS after a whole game: " + summary(rss, "MB"))
    print("start-up steps (median ms since the step before; main = exec to main, with the "
          "libraries loaded):")
    for s in STEPS:
        if step_times[s]:
            print(f"  {s:9s} {statistics.median(step_times[s]):7.1f}")


def task_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def cpu_seconds(pid):
    """CPU time of every thread of the process so far, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def idle(args):
    display = VirtualDisplay(args.size)
    extra = {}
    raw = None
    if args.audio == "disk":
        raw = tempfile.NamedTemporaryFile(suffix=".raw", delete=False)
        extra = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw.name}
    server = None
    if args.audio == "alsa":  # SDL's ALSA driver, to a PulseAudio server of the benchmark's own
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                        "tests", "hosts", "desktop"))
        from pulse_server import PulseServer
        server = PulseServer(tempfile.mkdtemp(prefix="qx-idle-pulse-"))
        if not server.start():
            sys.exit("PulseAudio does not start:\n" + server.log_tail())
        server.route_alsa()
        extra = dict(server.variables(), SDL_AUDIODRIVER="alsa")
    try:
        with tempfile.TemporaryDirectory() as tmp:
            process = start_until_picture(args, display, tmp, extra, 0.3, subprocess.PIPE)
            # Setup with sound on, then the first board: its start sound and theme play, then
            # the board waits for a key with nothing sounding.
            for key in ("3 a a l p h a Return space b b e t a Return space "
                        "c g a m m a Return space n y Return").split():
                display.key(key)
                time.sleep(0.15)
            time.sleep(args.settle)
            switches0, cpu0, t0 = task_switches(process.pid), cpu_seconds(process.pid), time.monotonic()
            time.sleep(args.seconds)
            switches1, cpu1, t1 = task_switches(process.pid), cpu_seconds(process.pid), time.monotonic()
            threads = len(os.listdir(f"/proc/{process.pid}/task"))
            display.key("F4")
            try:
                _, err = process.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                _, err = process.communicate()
    finally:
        display.close()
        if raw is not None:
            os.unlink(raw.name)
        if server is not None:
            server.kill()
            shutil.rmtree(server.folder, ignore_errors=True)
    seconds = t1 - t0
    print(f"audio {args.audio}: {(switches1 - switches0) / seconds:.2f} wake-ups/s, "
          f"{100.0 * (cpu1 - cpu0) / seconds:.3f} % of a core over {seconds:.1f} s, "
          f"{threads} threads while idle")
    lines = [l for l in err.decode(errors="replace").splitlines() if l.strip()]
    print(f"terminal: {len(lines)} line(s)" + "".join(f"\n  | {l}" for l in lines[:10]))


def picture_rect(width, height, frame_width, frame_height):
    """The window's picture rectangle, as the host's scaling rule places it."""
    import math
    largest_width = min(width, height * 4 // 3)
    largest_height = min(height, round(largest_width * 0.75))
    wide, tall = 4 * frame_height, 3 * frame_width
    divisor = math.gcd(wide, tall)
    unit_width, unit_height = frame_width * (wide // divisor), frame_height * (tall // divisor)
    n = min(width // unit_width, height // unit_height)
    if n >= 1 and unit_height * n * 8 >= largest_height * 7:
        w, h = unit_width * n, unit_height * n
    else:
        w, h = largest_width, largest_height
    return (width - w) // 2, (height - h) // 2, w, h


# The sixteen colours of the PC's display: a screen pixel of one of them shows one PC pixel alone.
PC_COLOURS = {(r, g, b) for r in (0, 0x55, 0xAA, 0xFF) for g in (0, 0x55, 0xAA, 0xFF)
              for b in (0, 0x55, 0xAA, 0xFF)}


def solid_cores(path, frame_width, frame_height):
    """(PC pixels without a solid core, share of blended screen pixels) in a screenshot."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True).stdout
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    x0, y0, w, h = picture_rect(width, height, frame_width, frame_height)

    def pure(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3]) in PC_COLOURS

    columns = [[] for _ in range(frame_width)]
    for j in range(w):  # the screen pixels whose centres lie in each PC pixel's span
        columns[min(frame_width - 1, int((j + 0.5) * frame_width / w))].append(x0 + j)
    rows = [[] for _ in range(frame_height)]
    for k in range(h):
        rows[min(frame_height - 1, int((k + 0.5) * frame_height / h))].append(y0 + k)
    pure_rows = [[pure(x, y) for x in range(x0, x0 + w)] for y in range(y0, y0 + h)]
    missing = sum(1 for q in range(frame_height) for p in range(frame_width)
                  if not any(pure_rows[y - y0][x - x0] for y in rows[q] for x in columns[p]))
    blended = sum(row.count(False) for row in pure_rows)
    return missing, blended / (w * h)


def shots(args):
    display = VirtualDisplay(args.size)
    width, height = (int(v) for v in args.size.split("x"))
    try:
        with tempfile.TemporaryDirectory() as tmp:
            process = start_until_picture(args, display, tmp, {}, 1.0, subprocess.DEVNULL)

            def shot(name, crop):
                whole = f"{args.out_prefix}-{name}.png"
                subprocess.run(["import", "-display", display.display, "-window", "root", whole],
                               check=True)
                cw, ch, cx, cy = crop
                subprocess.run(["convert", whole, "-crop", f"{cw}x{ch}+{cx}+{cy}", "+repage",
                                f"{args.out_prefix}-{name}-crop.png"], check=True)
                frame = (640, 400) if name == "setup" else (320, 200)  # text, graphics
                missing, blended = solid_cores(whole, *frame)
                print(f"{whole} and its crop {cw}x{ch}+{cx}+{cy}: {missing} PC pixels of "
                      f"{frame[0]}x{frame[1]} without a solid core, {100 * blended:.1f} % of the "
                      f"picture's screen pixels blended")

            # The setup screen's first lines, and the board's top-left category and values.
            shot("setup", (width // 3, height // 6, (width - width * 3 // 4) // 2 + 8, height // 16))
            for key in ("3 a a l p h a Return space b b e t a Return space "
                        "c g a m m a Return space n n Return").split():
                display.key(key)
                time.sleep(0.4 if args.no_trace else 0.15)
            time.sleep(4.0 if args.no_trace else 2.0)
            shot("board", (width // 3, height // 4, (width - width * 3 // 4) // 2, height // 8))
            display.key("F4")
            process.wait(timeout=10)
    finally:
        display.close()


def count_segments(path, rate, gap_samples):
    """Tone segments in a mono float32 recording: runs of sound between silences of at least
    gap_samples samples. Returns their lengths in samples."""
    with open(path, "rb") as f:
        data = f.read()
    count = len(data) // 4
    samples = struct.unpack(f"<{count}f", data[:count * 4])
    segments, start, silent = [], None, 0
    for i, value in enumerate(samples):
        if abs(value) > 1e-6:
            if start is None:
                start = i
            silent = 0
        elif start is not None:
            silent += 1
            if silent >= gap_samples:
                segments.append(i - silent + 1 - start)
                start, silent = None, 0
    if start is not None:
        segments.append(count - silent - start)
    return segments


def drift(args):
    import threading
    with tempfile.TemporaryDirectory() as tmp:
        # A pipe in place of the file: each time the host opens the device again (after a quiet
        # while) the disk driver opens it afresh, and every session's samples are kept in order.
        pipe = os.path.join(tmp, "out.raw")
        os.mkfifo(pipe)
        sessions = []
        done = threading.Event()

        def read_sessions():
            while not done.is_set():
                fd = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
                chunks, opened = [], False
                while True:
                    try:
                        data = os.read(fd, 1 << 16)
                    except BlockingIOError:
                        opened = True
                        time.sleep(0.001)
                        continue
                    if data:
                        opened = True
                        chunks.append(data)
                    elif opened or done.is_set():
                        break
                    else:
                        time.sleep(0.001)  # no writer yet
                os.close(fd)
                if chunks:
                    sessions.append(b"".join(chunks))

        reader = threading.Thread(target=read_sessions, daemon=True)
        reader.start()
        env = dict(os.environ)
        env.update({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": pipe,
                    "SDL_VIDEODRIVER": "dummy"})
        if args.delay_ms is not None:
            env["SDL_DISKAUDIODELAY"] = str(args.delay_ms)
        result = subprocess.run([args.program], env=env, capture_output=True, text=True)
        done.set()
        reader.join(timeout=2)
        print(result.stderr, end="", file=sys.stderr)
        if result.returncode != 0:
            sys.exit(f"{args.program} failed with status {result.returncode}")
        expected = {}
        for line in result.stdout.splitlines():
            key, _, value = line.partition("=")
            expected[key.strip()] = value.strip()
        rate = int(expected.get("rate", "48000"))
        raw = os.path.join(tmp, "all.raw")
        with open(raw, "wb") as f:
            f.write(b"".join(sessions))
        segments = count_segments(raw, rate, max(8, rate // 2000))
        lengths = [int(x) for x in expected.get("lengths", "").split(",") if x]
        print(f"device opened {len(sessions)} times; segments heard: {len(segments)} of "
              f"{len(lengths)} notes (SDL_DISKAUDIODELAY={args.delay_ms})")
        if len(segments) == len(lengths):
            worst = max(abs(a - b) for a, b in zip(segments, lengths))
            print(f"largest difference of a segment's length from its note: {worst} samples")
        return 0 if len(segments) == len(lengths) else 1


def pads(args):
    load_before = load_text()
    display = VirtualDisplay(args.size)
    try:
        env = game_environment(display.display, {"SDL_AUDIODRIVER": "dummy"})
        result = subprocess.run([args.program, str(args.seconds), str(args.presses)], env=env,
                                capture_output=True, text=True, timeout=args.seconds * 4 + 120)
    finally:
        display.close()
    print(result.stdout, end="")
    print(f"{load_before} before, {load_text()} after")
    if result.returncode != 0:
        print(result.stderr, end="", file=sys.stderr)
        sys.exit(f"{args.program} failed with status {result.returncode}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("startup")
    p.add_argument("game")
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--size", default="1280x1024")
    p.add_argument("--wm", metavar="PROGRAM",
                   help="run this window manager on the display (e.g. openbox)")
    p.add_argument("--no-game", action="store_true",
                   help="close the game on the setup screen: start-up figures only")
    p.set_defaults(run=startup)
    p = sub.add_parser("idle")
    p.add_argument("game")
    p.add_argument("--audio", choices=["none", "disk", "alsa"], default="none")
    p.add_argument("--seconds", type=float, default=20.0)
    p.add_argument("--settle", type=float, default=20.0)
    p.add_argument("--size", default="1280x1024")
    p.add_argument("--no-trace", action="store_true",
                   help="the game writes no start-up steps: wait 3 s for its first picture")
    p.set_defaults(run=idle)
    p = sub.add_parser("shots")
    p.add_argument("game")
    p.add_argument("out_prefix")
    p.add_argument("--size", default="1280x1024")
    p.add_argument("--no-trace", action="store_true",
                   help="the game writes no start-up steps: wait 3 s for its first picture")
    p.set_defaults(run=shots)
    p = sub.add_parser("pads")
    p.add_argument("program")
    p.add_argument("--seconds", type=float, default=10.0)
    p.add_argument("--presses", type=int, default=20)
    p.add_argument("--size", default="1280x1024")
    p.set_defaults(run=pads)
    p = sub.add_parser("drift")
    p.add_argument("program")
    p.add_argument("--delay-ms", type=int, default=10)  # below the device's 10.7 ms buffer
    p.set_defaults(run=drift)
    args = parser.parse_args()
    sys.exit(args.run(args) or 0)


if __name__ == "__main__":
    main()
