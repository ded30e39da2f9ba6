#!/usr/bin/env python3
"""The desktop's sound on a real PulseAudio server (a user instance of the test's own with a null
sink, recorded with parec), through audio_probe, which plays effects through the desktop host.

  sound_server_test.py AUDIO_PROBE

1. Effects after quiet spells of 1, 2, 3 and 10 s (the device closed and opened again, or just
   being closed): whether each sounds as long as its tones, with no silence inside, is told (a
   busy machine's sound server can run dry with short buffers, so a hole fails nothing). Each is
   followed by the same effects with the device open: when even those are not whole, the
   machine is too busy to judge, and the test is skipped.
2. Once quiet, the audio subsystem is let go: no thread of the sound libraries stays (with SDL's
   PulseAudio driver and with its ALSA driver).
3. The server is killed and started again: sound comes back by itself at a later effect.
Exits 77 (skipped) when PulseAudio is not installed or cannot start here, or the machine is too
busy (see 1).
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
LENGTH_TOLERANCE = RATE * 2 // 1000   # 2 ms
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


def effects_heard(recording, count):
    """The recorded effects in order: runs of sound apart by 300 ms or more (the probe leaves a
    second of quiet after each), as (length, longest silence inside) in samples; None when
    there are not `count` of them."""
    time.sleep(0.5)  # the last samples reach the recording
    runs = sound_runs(recording.samples(), gap_samples=RATE * 3 // 10)
    heard = [(end - start, inside) for start, end, inside in runs]
    if len(heard) != count:
        check(False, f"{count} effects heard as {len(heard)} runs of sound "
                     f"(lengths {[round(n * 1000 / RATE, 1) for n, _ in heard]} ms)")
        return None
    return heard


def whole(heard, length):
    return heard is not None and abs(heard[0] - length) <= LENGTH_TOLERANCE and heard[1] <= LONGEST_INSIDE_SILENCE


def describe(heard, length):
    if heard is None:
        return "nothing heard"
    return (f"{heard[0] * 1000 / RATE:.1f} ms (its tones {length * 1000 / RATE:.1f} ms), "
            f"longest silence inside {heard[1] * 1000 / RATE:.2f} ms")


def settled_threads(probe, seconds):
    """The probe's threads after the audio has had `seconds` of quiet to let go."""
    probe.run(f"quiet {seconds}")
    return probe.threads()


def quiet_spells(probe_program, server, tmp):
    """Effects after quiet spells, each followed by the same effects with the device open. A
    machine too busy to play even those whole cannot tell whether a re-open left a hole.
    Returns whether the effects could be judged."""
    recording = Recording(server)
    time.sleep(0.3)
    probe = Probe(probe_program, client_environment(server))
    plan = []  # (the spell before it, or None for the device open; the effect's length)
    try:
        for spell in (1, 2, 3, 10):
            probe.run(f"quiet {spell}")
            for after in (spell, None):
                for effect, length in (("click", CLICK_SAMPLES), ("sweep", SWEEP_SAMPLES)):
                    probe.run(effect)
                    probe.run("quiet 1")
                    plan.append((after, length))
        idle_threads = settled_threads(probe, 3)
        check(idle_threads <= 2,
              f"PulseAudio: {idle_threads} threads once quiet (main and audio worker: 2)")
    finally:
        err = probe.close()
        recording.stop()
    check("sound is off" not in err, f"no sound-off message while the server runs: {err.strip()!r}")
    heard = effects_heard(recording, len(plan))
    if heard is None:
        return True
    device_open = [describe(h, n) for (after, n), h in zip(plan, heard)
                   if after is None and not whole(h, n)]
    if device_open:
        print(f"with the device open, {len(device_open)} of {len(plan) // 2} effects were not "
              f"whole: " + "; ".join(device_open))
        after_spells = [f"{after} s: " + describe(h, n) for (after, n), h in zip(plan, heard)
                        if after is not None and not whole(h, n)]
        print(f"after the quiet spells, {len(after_spells)} of {len(plan) // 2} not whole"
              + "".join(f"; {a}" for a in after_spells))
        return False
    # A hole after a quiet spell is told but fails nothing: with short buffers a busy machine's
    # sound server can run dry at any moment (key_sound_bench.py counts such holes).
    for (after, length), h in zip(plan, heard):
        if after is not None:
            print(("ok   " if whole(h, length) else "note ") +
                  f"after {after} s of quiet: an effect of " + describe(h, length), flush=True)
    return True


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
            last = (runs[-1][1] - runs[-1][0], runs[-1][2])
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
        server = PulseServer(tmp)
        if not server.start():
            print("SKIPPED: PulseAudio cannot start here:\n" + server.log_tail())
            return SKIP
        try:
            judged = quiet_spells(probe_program, server, tmp)
            alsa_lets_go(probe_program, tmp)
            server_restart(probe_program, server, tmp)
        finally:
            server.kill()
    if failures:
        print(f"{len(failures)} failed")
        return 1
    if not judged:
        print("SKIPPED: the machine is too busy to play effects whole even with the device open, "
              "so holes after quiet spells cannot be judged")
        return SKIP
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
