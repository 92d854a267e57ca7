"""The nine sound effects, synthesised (the option voice is spoken by espeak-ng)."""

import io
import math
import os
import struct
import subprocess
import tempfile
import wave

from noise import Noise

RATE = 22050
TAU = 2 * math.pi


def wav_bytes(samples, rate=RATE):
    """16-bit mono PCM WAV from floats in [-1, 1]."""
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return out.getvalue()


def envelope(n, attack, decay_power=1.0):
    """Linear attack over `attack` seconds, then a decay to silence at the end."""
    a = max(1, int(attack * RATE))
    return [i / a if i < a else (1 - (i - a) / max(1, n - a)) ** decay_power for i in range(n)]


def tone(duration, freq_at, wave_shape="square", level=0.5, attack=0.002, decay_power=1.0):
    n = int(duration * RATE)
    env = envelope(n, attack, decay_power)
    out, phase = [], 0.0
    for i in range(n):
        phase += freq_at(i / n) / RATE
        frac = phase % 1.0
        if wave_shape == "square":
            v = 1.0 if frac < 0.5 else -1.0
        elif wave_shape == "saw":
            v = 2 * frac - 1
        elif wave_shape == "triangle":
            v = 4 * abs(frac - 0.5) - 1
        else:
            v = math.sin(TAU * frac)
        out.append(v * env[i] * level)
    return out


def noise_burst(duration, cutoff_at, level, seed, attack=0.002, decay_power=2.0):
    """White noise through a one-pole low-pass whose cutoff follows cutoff_at(t)."""
    n = int(duration * RATE)
    env = envelope(n, attack, decay_power)
    rng = Noise(seed)
    out, y = [], 0.0
    for i in range(n):
        k = 1 - math.exp(-TAU * cutoff_at(i / n) / RATE)
        y += k * ((rng.next() * 2 - 1) - y)
        out.append(y * env[i] * level)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def shot():
    # a short falling blip; it repeats every fourth tick, so it stays soft
    return normalise(tone(0.07, lambda t: 1400 - 700 * t, "square", decay_power=1.5), 0.22)


def laser():
    body = tone(0.35, lambda t: 2200 * (1 - t) ** 2 + 300 + 40 * math.sin(TAU * 30 * t), "saw",
                decay_power=1.2)
    return normalise(body, 0.5)


def small_explosion():
    crack = noise_burst(0.35, lambda t: 4000 * (1 - t) + 300, 1.0, 11)
    thump = tone(0.25, lambda t: 120 - 70 * t, "sine", decay_power=2)
    return normalise(mix(crack, [s * 0.8 for s in thump]), 0.6)


def large_explosion():
    roar = noise_burst(0.9, lambda t: 2500 * (1 - t) ** 2 + 150, 1.0, 23, decay_power=1.6)
    boom = tone(0.7, lambda t: 80 - 45 * t, "sine", decay_power=1.5)
    return normalise(mix(roar, boom), 0.8)


def boss_explosion():
    roar = noise_burst(2.2, lambda t: 1800 * (1 - t) ** 3 + 80, 1.0, 37, attack=0.01, decay_power=1.3)
    second = [0.0] * int(0.25 * RATE) + noise_burst(1.6, lambda t: 1200 * (1 - t) ** 2 + 100, 0.8, 41,
                                                     decay_power=1.5)
    boom = tone(1.5, lambda t: 60 - 30 * t, "sine", decay_power=1.2)
    return normalise(mix(roar, second, boom), 0.9)


def pickup():
    first = tone(0.06, lambda t: 1318.5, "triangle", decay_power=0.8)
    second = tone(0.12, lambda t: 1975.5, "triangle", decay_power=1.5)
    return normalise(first + second, 0.35)


def bomb():
    whoosh = noise_burst(1.3, lambda t: 200 + 5000 * math.sin(math.pi * t), 1.0, 53, attack=0.05,
                         decay_power=1.2)
    boom = tone(1.0, lambda t: 70 - 35 * t, "sine", decay_power=1.2)
    rise = tone(0.6, lambda t: 200 + 900 * t, "saw", level=0.25, attack=0.05)
    return normalise(mix(whoosh, boom, rise), 0.85)


def graze():
    tick = tone(0.03, lambda t: 3200, "square", decay_power=3)
    return normalise(tick, 0.22)


def option_voice():
    """"Option", spoken by espeak-ng in a low robot voice, with a short ring for
    colour."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "voice.wav")
        subprocess.run(["espeak-ng", "-v", "en-us", "-s", "150", "-p", "35", "-a", "180", "-w", path,
                        "option"], check=True)
        with wave.open(path, "rb") as w:
            rate, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
            raw = w.readframes(w.getnframes())
    if width != 2 or channels != 1:
        raise RuntimeError("espeak-ng gave an unexpected WAV layout")
    voice = [v / 32768.0 for (v,) in struct.iter_unpack("<h", raw)]
    start = next(i for i, v in enumerate(voice) if abs(v) > 0.02)
    end = len(voice) - next(i for i, v in enumerate(reversed(voice)) if abs(v) > 0.02)
    voice = voice[max(0, start - 200):end + 400]
    # espeak-ng speaks at 22050 Hz already; any other rate is brought to ours by
    # picking the nearest sample
    n = int(len(voice) * RATE / rate)
    voice = [voice[min(len(voice) - 1, int(i * rate / RATE))] for i in range(n)]
    ringed = [v * (0.75 + 0.25 * math.sin(TAU * 60 * i / RATE)) for i, v in enumerate(voice)]
    return normalise(ringed, 0.8)


EFFECTS = {
    "shot.wav": shot,
    "laser.wav": laser,
    "bom1.wav": small_explosion,
    "crash.wav": large_explosion,
    "boss_out.wav": boss_explosion,
    "cap.wav": pickup,
    "bomb.wav": bomb,
    "kasuri.wav": graze,
    "voice_option.wav": option_voice,
}
