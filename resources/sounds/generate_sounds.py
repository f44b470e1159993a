#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the four correction sounds (Pop, Tink, Glass, Ping) as short mono WAV files.

They are synthesised rather than recorded so that the program ships only sounds of its
own. Run it from anywhere; the files land beside this script.
"""
import math
import os
import struct
import wave

RATE = 22050


def write(name, seconds, sample):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".wav")
    frames = int(RATE * seconds)
    data = bytearray()
    for i in range(frames):
        t = i / RATE
        # A few milliseconds of fade-in and fade-out keep the edges from clicking.
        edge = min(1.0, t / 0.002, (seconds - t) / 0.004)
        value = max(-1.0, min(1.0, sample(t) * edge))
        data += struct.pack("<h", int(value * 32767 * 0.6))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def pop(t):
    # A quick downward sweep: a soft bubble.
    phase = 2 * math.pi * (520 * t - 2600 * t * t)
    return math.sin(phase) * math.exp(-t * 45)


def tink(t):
    return (math.sin(2 * math.pi * 2637 * t) + 0.3 * math.sin(2 * math.pi * 5274 * t)) * math.exp(-t * 30) / 1.3


def glass(t):
    partials = ((1568, 1.0), (2349, 0.6), (3951, 0.25))
    tone = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials) / 1.85
    return tone * math.exp(-t * 9)


def ping(t):
    return (math.sin(2 * math.pi * 1319 * t) + 0.2 * math.sin(2 * math.pi * 2638 * t)) * math.exp(-t * 11) / 1.2


if __name__ == "__main__":
    write("Pop", 0.09, pop)
    write("Tink", 0.16, tink)
    write("Glass", 0.45, glass)
    write("Ping", 0.35, ping)
