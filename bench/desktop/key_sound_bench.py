#!/usr/bin/env python3
"""Key to sound on the desktop (a benchmark, run by hand): from the X key event to the onset of
the cursor's click in a recording of a PulseAudio null sink.

  key_sound_bench.py GAME [--keys N] [--quiet-seconds S] [--load N] [--size WxH]

The game runs on a virtual X display (Xvfb) and a PulseAudio server of its own (user instance,
null sink), recorded with parec; keys are typed through the X server's XTEST extension. After
the setup (three teams, sound on) and the board's opening sounds, the cursor moves N times with
the audio device open (0.5 s apart), then N times after a quiet spell of S seconds each (the
device and the audio subsystem let go). Prints min / median / 90th percentile / max per
series, the clicks that came out longer than their tones (a hole: the device ran dry or opened
mid-effect), the machine's load, the device buffers the game used and how often the device or
the sound server ran dry (from the game's audio trace and the server's log).
--load N keeps N processes spinning meanwhile.
"""
import argparse
import math
import multiprocessing
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "hosts", "desktop"))
from desktop_bench import VirtualDisplay, wait_for_step  # noqa: E402
from pulse_server import RATE, PulseServer, Recording, missing_tools, sound_runs  # noqa: E402

SETUP_KEYS = ("3 a a l p h a Return space b b e t a Return space "
              "c g a m m a Return space n y Return").split()
CLICK_SAMPLES = round(4 * 0.1 * 65536 / 1193182 * RATE)
ONSET_LEVEL = 1e-3


def spin():
    while True:
        pass


def wait_for_quiet(recording, seconds, timeout=90.0):
    """Until the recording has been silent for `seconds`."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        time.sleep(0.25)
        samples = recording.samples()
        tail = samples[-int(seconds * RATE):]
        if len(samples) > seconds * RATE and max(abs(v) for v in tail) <= ONSET_LEVEL:
            return
    sys.exit("the game's sound did not stop")


def press(display, name):
    """Types a key; returns the moment its press was sent."""
    x11, xtst, conn = display.x11, display.xtst, display.connection
    code = x11.XKeysymToKeycode(conn, x11.XStringToKeysym(name.encode()))
    sent = time.monotonic()
    xtst.XTestFakeKeyEvent(conn, code, 1, 0)
    x11.XFlush(conn)
    time.sleep(0.02)
    xtst.XTestFakeKeyEvent(conn, code, 0, 0)
    x11.XFlush(conn)
    return sent


def series(display, recording, keys, pause):
    sent = []
    for number in range(keys):
        sent.append(press(display, "Right" if number % 2 == 0 else "Left"))
        time.sleep(pause)
    return sent


def latencies(recording, sent):
    samples = recording.samples()
    found, holes = [], 0
    for when in sent:
        first = max(0, recording.index_at(when - 0.005))
        last = min(len(samples), recording.index_at(when + 0.5))
        onset = next((i for i in range(first, last) if abs(samples[i]) > ONSET_LEVEL), None)
        if onset is None:
            print(f"no click within 0.5 s of the key sent at {when:.3f} (monotonic)")
            continue
        found.append((recording.arrival_of(onset) - when) * 1000.0)
        runs = sound_runs(samples[onset:min(len(samples), onset + RATE // 5)])
        if runs and (runs[0][1] - runs[0][0] > CLICK_SAMPLES + RATE // 500 or runs[0][2] > RATE // 2000):
            holes += 1
    return found, holes


def percentile(sorted_values, share):
    """The value below which `share` of them lie (nearest rank)."""
    return sorted_values[max(1, math.ceil(len(sorted_values) * share)) - 1]


def report(name, values, holes, keys):
    if not values:
        print(f"{name}: no click heard")
        return
    v = sorted(values)
    print(f"{name}: key to sound min {v[0]:.1f} ms, median {statistics.median(v):.1f} ms, "
          f"p90 {percentile(v, 0.9):.1f} ms, max {v[-1]:.1f} ms; {len(v)} of {keys} clicks "
          f"heard, {holes} with a hole", flush=True)


def trace_summary(path, server):
    """The device buffers the game opened, and how often its device or the server ran dry."""
    buffers, behind = [], 0
    try:
        with open(path) as f:
            for line in f:
                words = line.split()
                if len(words) > 2 and words[1] == "opened":
                    buffers.append(words[2].split("=")[1])
                elif len(words) > 1 and words[1] == "behind":
                    behind += 1
    except FileNotFoundError:
        pass
    return (f"{len(buffers)} devices opened, buffers {' '.join(buffers)} samples; the device "
            f"fell behind {behind} times; the server ran dry {len(server.underrun_times())} times")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--quiet-seconds", type=float, default=3.0)
    parser.add_argument("--load", type=int, default=0)
    parser.add_argument("--size", default="1280x1024")
    parser.add_argument("--trace-out", help="keep the game's audio trace in this file")
    args = parser.parse_args()
    if missing_tools():
        sys.exit(f"needs {', '.join(missing_tools())} (Debian: pulseaudio pulseaudio-utils)")

    spinners = [multiprocessing.Process(target=spin, daemon=True) for _ in range(args.load)]
    with tempfile.TemporaryDirectory(prefix="qx-keysound-") as tmp:
        server = PulseServer(tmp, debug_log=True)
        if not server.start():
            sys.exit("PulseAudio does not start:\n" + server.log_tail())
        display = VirtualDisplay(args.size)
        recording = Recording(server, latency_ms=5)
        process = None
        try:
            env = server.environment()
            audio_trace = os.path.join(tmp, "audio-trace")
            env.update({"DISPLAY": display.display, "SDL_AUDIODRIVER": "pulseaudio",
                        "QUIBBLEX_STARTUP_TRACE": os.path.join(tmp, "trace"),
                        "QUIBBLEX_AUDIO_TRACE": audio_trace})
            process = subprocess.Popen([args.game, "--window"], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            wait_for_step(os.path.join(tmp, "trace"), "picture", process)
            time.sleep(0.5)
            for key in SETUP_KEYS:
                display.key(key)
                time.sleep(0.15)
            time.sleep(2.0)
            wait_for_quiet(recording, 1.0)
            for spinner in spinners:
                spinner.start()
            load_before = os.getloadavg()
            # The device opens; the game may still be finishing its opening (keys typed then
            # are not taken), so until a click is heard.
            for _ in range(10):
                heard_from = len(recording.samples())
                press(display, "Right")
                time.sleep(0.5)
                if any(abs(v) > ONSET_LEVEL for v in recording.samples()[heard_from:]):
                    break
            open_sent = series(display, recording, args.keys, 0.5)
            time.sleep(args.quiet_seconds)
            quiet_sent = series(display, recording, args.keys, args.quiet_seconds)
            time.sleep(0.5)
            for spinner in spinners:
                spinner.terminate()
            load_after = os.getloadavg()
            print(f"{args.keys} keys each; {args.load} spinning processes; load "
                  f"{load_before[0]:.1f} before, {load_after[0]:.1f} after "
                  f"({os.cpu_count()} processors)")
            report("device open", *latencies(recording, open_sent), args.keys)
            report(f"after {args.quiet_seconds:g} s of quiet", *latencies(recording, quiet_sent),
                   args.keys)
            print(trace_summary(audio_trace, server))
            if args.trace_out and os.path.exists(audio_trace):
                shutil.copyfile(audio_trace, args.trace_out)
            display.key("F4")
            try:
                _, err = process.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                _, err = process.communicate()
            lines = [l for l in err.decode(errors="replace").splitlines() if l.strip()]
            if lines:
                print("terminal:\n  | " + "\n  | ".join(lines[:10]))
        finally:
            for spinner in spinners:
                if spinner.is_alive():
                    spinner.terminate()
            if process is not None and process.poll() is None:
                process.kill()
            recording.stop()
            display.close()
            server.kill()


if __name__ == "__main__":
    main()
