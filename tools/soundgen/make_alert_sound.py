#!/usr/bin/env python3
"""Writes the alert sound: two short rising tones, 16-bit mono PCM WAV.

Run from the repository's root: python3 tools/soundgen/make_alert_sound.py
(the output, install/SOUND/alert.wav, is kept in the repository).
"""
import math
import struct
import sys
import wave

RATE = 22050


def tone(frequency, seconds, volume=0.5):
    count = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = []
    for i in range(count):
        envelope = min(1.0, i / fade, (count - i) / fade)
        samples.append(int(32767 * volume * envelope * math.sin(2 * math.pi * frequency * i / RATE)))
    return samples


def main(path):
    samples = tone(880, 0.15) + [0] * int(RATE * 0.05) + tone(1320, 0.2)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "install/SOUND/alert.wav")
