#!/usr/bin/env python3
"""The desktop's sound on a real PulseAudio server (a user instance of the test's own with a null
sink, recorded with parec), through audio_probe, which plays effects through the desktop host.

  sound_server_test.py AUDIO_PROBE

1. Effects after quiet spells of 1, 2, 3 and 10 s (the device still open, just being let go, or
   set up again) and with the device open: each sounds as long as its tones, with no silence
   inside. A hole fails unless the sound server's log says it ran dry for the stream then, or
   the program's audio trace shows the machine holding its threads up (a busy machine): those
   are told (see quiet_spells).
2. Once quiet, the audio subsystem is let go: no thread of the sound libraries stays (with SDL's
   PulseAudio driver and with its ALSA driver).
3. The server is killed and started again: sound comes back by itself at a later effect.
Exits 77 (skipped) when PulseAudio is not installed or cannot start here.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pulse_server import (RATE, PulseServer, Recording, client_environment, missing_tools,  # noqa: E402
                          sound_runs)

SKIP = 77
TICK_SECONDS = 65536 / 1193182
CLICK_SAMPLES = round(4 * 0.1 * TICK_SECONDS * RATE)
SWEEP_SAMPLES = round(20 * 0.8 * TICK_SECONDS * RATE)
LENGTH_TOLERANCE = RATE // 1000  # 1 ms: the runs measure their tones to the sample
LONGEST_INSIDE_SILENCE = RATE // 2000  # 0.5 ms: a ramp between two tones is shorter

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


class Probe:
    def __init__(self, program, env):
        env = dict(env, SDL_VIDEODRIVER="dummy")
        self.process = subprocess.Popen([program], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def run(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline().strip()
        if line != f"done {command.split()[0]}":
            raise RuntimeError(f"audio_probe answered {line!r} to {command!r}: "
                               f"{self.process.stderr.read() if self.process.poll() is not None else ''}")

    def threads(self):
        return len(os.listdir(f"/proc/{self.process.pid}/task"))

    def close(self):
        try:
            self.run("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        try:
            _, err = self.process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, err = self.process.communicate()
        return err


def effects_heard(recording, count, busy):
    """The recorded effects in order: runs of sound apart by 300 ms or more (the probe leaves
    half a second of quiet or more after each), as (start, end, longest silence inside) in
    samples; None when there are not `count` of them (which fails, unless `busy` says why)."""
    time.sleep(0.5)  # the last samples reach the recording
    heard = sound_runs(recording.samples(), gap_samples=RATE * 3 // 10)
    if len(heard) != count:
        message = (f"{count} effects heard as {len(heard)} runs of sound "
                   f"(lengths {[round((e - s) * 1000 / RATE, 1) for s, e, _ in heard]} ms)")
        if busy:
            print(f"note {message}: {busy}")
        else:
            check(False, message)
        return None
    return heard


def whole(heard, length):
    start, end, inside = heard
    return abs(end - start - length) <= LENGTH_TOLERANCE and inside <= LONGEST_INSIDE_SILENCE


def describe(heard, length):
    if heard is None:
        return "nothing heard"
    start, end, inside = heard
    return (f"{(end - start) * 1000 / RATE:.1f} ms (its tones {length * 1000 / RATE:.1f} ms), "
            f"longest silence inside {inside * 1000 / RATE:.2f} ms")


def settled_threads(probe, seconds, wanted=2):
    """The probe's threads after the audio has had `seconds` of quiet to let go, and up to 5 s
    more while there are more than `wanted` (a busy machine closes a device slowly)."""
    probe.run(f"quiet {seconds}")
    for _ in range(20):
        if probe.threads() <= wanted:
            break
        probe.run("quiet 0.25")
    return probe.threads()


def read_trace(path):
    """The audio trace (QUIBBLEX_AUDIO_TRACE): (monotonic seconds, event, {key: value})."""
    events = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) < 2:
                    continue
                fields = dict(p.split("=", 1) for p in parts[2:] if "=" in p)
                events.append((int(parts[0]) / 1e9, parts[1], fields))
    except FileNotFoundError:
        pass
    return events


def server_clock(server, trace):
    """The offset from the server's log times to the monotonic clock, from the streams it made
    and the devices the trace says were opened (in the same order); None when they do not pair
    up."""
    made = server.stream_times()
    opened = [t for t, event, _ in trace if event == "opened"]
    if not made or len(made) != len(opened):
        return None
    offsets = sorted(o - m for o, m in zip(opened, made))
    return offsets[len(offsets) // 2]


def why_not_whole(span, underruns, trace):
    """Why an effect sounding over `span` (monotonic seconds) was not whole, as far as the
    server's log and the audio trace tell; None when neither shows a cause outside this
    program's own handling of the sound."""
    first, last = span
    near = [(t, event, f) for t, event, f in trace if first <= t <= last]
    dry = [t for t in underruns if first <= t <= last]
    if dry:
        return f"the server ran dry {len(dry)} times"
    behind = [f["samples"] for _, event, f in near if event == "behind"]
    if behind:
        return f"the device fell behind ({', '.join(behind)} samples)"
    stale = [f["entries"] for _, event, f in near if event == "stale"]
    if stale:
        return f"the device came so late that {', '.join(stale)} tones were not played"
    calls = [f["gap"] for _, event, f in near if event == "call"]
    if calls:
        return f"the device's thread was held up ({', '.join(calls)} ms between calls)"
    late = [f["ms"] for _, event, f in near if event == "late"]
    if late:
        return f"the game's thread handed tones over late ({', '.join(late)} ms)"
    return None


def quiet_spells(probe_program, server, tmp):
    """Effects after exact quiet spells (1 s: the device still open; 2 s: just being let go;
    3 and 10 s: set up again), each spell followed by the same effects with the device open.

    An effect with a hole or the wrong length fails when nothing outside the program explains
    it. The sound server's own log (debug level) says when it ran dry for the stream: with a
    buffer of about 10 ms a busy machine's server can do so at any moment, and the hole is then
    only told. So is a hole while the audio trace shows the machine holding up the program's
    threads: the device's thread called far later than its buffer lasts, the device fell behind
    machine time for good, or the game's thread handed a tone over 2 ms or more after it was
    due (the trace notes no less). A hole with the server fed in time and every thread on time is the program's own (a
    re-open racing the effect, a lead too short for a new device, tones not joined): it fails.
    When the server's log cannot be lined up with the trace, every hole is only told."""
    recording = Recording(server)
    time.sleep(0.3)
    trace_path = os.path.join(tmp, "audio-trace")
    probe = Probe(probe_program, client_environment(server, {"QUIBBLEX_AUDIO_TRACE": trace_path}))
    plan = []  # (the quiet spell before it, or None for the device open; the effect's length)
    try:
        for spell in (1, 2, 3, 10):
            for effect, length in (("click", CLICK_SAMPLES), ("sweep", SWEEP_SAMPLES)):
                probe.run(f"quiet {spell}")
                probe.run(effect)
                plan.append((spell, length))
            for effect, length in (("click", CLICK_SAMPLES), ("sweep", SWEEP_SAMPLES)):
                probe.run("quiet 0.5")
                probe.run(effect)
                plan.append((None, length))
        idle_threads = settled_threads(probe, 3)
        check(idle_threads <= 2,
              f"PulseAudio: {idle_threads} threads once quiet (main and audio worker: 2)")
    finally:
        err = probe.close()
        recording.stop()
    check("sound is off" not in err, f"no sound-off message while the server runs: {err.strip()!r}")
    trace = read_trace(trace_path)
    offset = server_clock(server, trace)
    # The server also runs dry for a stream as it ends (the device closing) and as the next one
    # starts (before its first samples; it then takes back a few milliseconds of the sink's
    # output): no busy machine does that, and a sound lost there was put too early into the new
    # stream. Only the dry runs away from an opening count.
    made = [t + offset for t in server.stream_times()] if offset is not None else []
    underruns = [t + offset for t in server.underrun_times()
                 if not any(-0.15 <= t + offset - m <= 0.1 for m in made)] \
        if offset is not None else []
    everything = (float("-inf"), float("inf"))
    busy = why_not_whole(everything, underruns, trace) if offset is not None else \
        "the server's log could not be lined up with the trace"
    heard = effects_heard(recording, len(plan), busy)
    if heard is None:
        return
    load = os.getloadavg()[0]
    told = 0
    for (after, length), h in zip(plan, heard):
        name = "with the device open" if after is None else f"after {after} s of quiet"
        if whole(h, length):
            print(f"ok   {name}: an effect of " + describe(h, length), flush=True)
            continue
        # When it sounded: the recording's clock gives the earliest time a sample can have
        # been made; it reached the sink up to the recording's lag later.
        span = (recording.time_of(h[0]) - 0.05, recording.time_of(h[1]) + 0.15)
        cause = why_not_whole(span, underruns, trace) if offset is not None else \
            "the server's log could not be lined up with the trace"
        if cause is None:
            check(False, f"{name}: an effect of {describe(h, length)}, with the server fed in "
                         f"time and the threads on time (load {load:.1f})")
        else:
            told += 1
            print(f"note {name}: an effect of {describe(h, length)}: {cause}", flush=True)
    statuses = [f for _, event, f in trace if event == "opened"]
    print(f"{len(statuses)} devices opened (buffers of "
          f"{sorted(set(f['buffer'] for f in statuses))} samples), "
          f"{sum(1 for _, e, _ in trace if e == 'behind')} fell behind, "
          f"{len(underruns)} server underruns, {told} effects not whole for those; load {load:.1f}")


def alsa_lets_go(probe_program, tmp):
    """SDL's ALSA driver keeps a thread of its own waking while its subsystem is up."""
    home = os.path.join(tmp, "alsa-home")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\n")
    env = dict(os.environ, HOME=home, SDL_AUDIODRIVER="alsa")
    probe = Probe(probe_program, env)
    try:
        probe.run("click")
        probe.run("quiet 0.2")
        playing = probe.threads()
        idle_threads = settled_threads(probe, 3)
    finally:
        err = probe.close()
    if "sound is off" in err:
        print("skip ALSA: no ALSA device opens here")
        return
    check(playing > 2, f"ALSA: {playing} threads while the device plays")
    check(idle_threads <= 2, f"ALSA: {idle_threads} threads once quiet (main and audio worker: 2)")


def server_restart(probe_program, server, tmp):
    probe = Probe(probe_program, client_environment(server))
    try:
        probe.run("quiet 0.5")
        probe.run("click")
        probe.run("quiet 0.3")
        server.kill()
        for _ in range(4):  # effects while there is no server: tries that fail, and a back-off
            probe.run("click")
            probe.run("quiet 0.5")
        if not server.start():
            check(False, "PulseAudio starts again: " + server.log_tail())
            return
        recording = Recording(server)
        time.sleep(0.3)
        heard_after = None
        started = time.monotonic()
        while time.monotonic() - started < 25:
            probe.run("click")
            probe.run("quiet 0.5")
            if sound_runs(recording.samples()):
                heard_after = time.monotonic() - started
                break
        probe.run("quiet 0.3")
        check(heard_after is not None,
              f"sound is back after the server started again ({heard_after and round(heard_after, 1)} s)")
        if heard_after is not None:
            probe.run("quiet 0.3")
            probe.run("sweep")
            time.sleep(0.2)
            runs = sound_runs(recording.samples(), gap_samples=RATE // 10)
            last = runs[-1]
            print(f"the server started again: a sweep of {describe(last, SWEEP_SAMPLES)}")
        recording.stop()
    finally:
        err = probe.close()
    check(err.count("sound is off") <= 1, f"the sound-off message once at most: {err.strip()!r}")


def main():
    probe_program = sys.argv[1]
    missing = missing_tools()
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (Debian: pulseaudio pulseaudio-utils)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="qx-pulse-") as tmp:
        server = PulseServer(tmp, debug_log=True)
        if not server.start():
            print("SKIPPED: PulseAudio cannot start here:\n" + server.log_tail())
            return SKIP
        try:
            quiet_spells(probe_program, server, tmp)
            alsa_lets_go(probe_program, tmp)
            server_restart(probe_program, server, tmp)
        finally:
            server.kill()
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
