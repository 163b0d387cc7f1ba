"""The screens' sounds, synthesised by SoX: the memory games' card turns, misses and fanfare, and
the main menu's tune from the note table tune.tsv. 22,050 Hz mono 16-bit PCM CAF.

Every sound is a mix of soft tones (a triangle wave, whose overtones are faint, or a sine) that
rise in a few milliseconds and die away, so nothing clicks or buzzes at a child's ear.
"""

import csv
import os
import tempfile

from common import TOOL_DIR, caf_without_padding, run

RATE = "22050"
TEMPO = 96  # beats a minute: the tune's 48 beats last 30 s
RING = 0.35  # seconds a tune note rings on into the next


def sox(*args):
    # Repeatable mode: the same command gives the same bytes.
    run(["sox", "-R", "-V1", *args])


def tone(path, note, length, shape="triangle", decay=3.0, start=0.0):
    """One note of `length` seconds, `start` seconds into its file: a quick rise, then a fall that
    would reach silence after `decay` seconds (about 20 dB every fifth of them), cut off softly."""
    tail = max(length, decay)
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", path,
        "synth", f"{tail:.3f}", shape, note,
        "fade", "l", "0.008", f"{tail:.3f}", f"{tail - 0.008:.3f}",
        "trim", "0", f"{length:.3f}", "fade", "q", "0", f"{length:.3f}", f"{min(0.04, length / 3):.3f}",
        "pad", f"{start:.3f}")


def mix(events, out_caf, peak, work, effects=()):
    """Mixes two or more (start, note, length, volume, shape, decay) events into a CAF file peaking at
    `peak` dBFS."""
    os.makedirs(os.path.dirname(out_caf), exist_ok=True)
    with tempfile.TemporaryDirectory(dir=work) as tmp:
        inputs = []
        for i, (start, note, length, volume, shape, decay) in enumerate(events):
            path = os.path.join(tmp, f"{i}.wav")
            tone(path, note, length, shape, decay, start)
            inputs += ["-v", f"{volume:g}", path]
        sox("-D", "-m", *inputs,
            "-t", "caf", "-e", "signed-integer", "-b", "16", out_caf,
            *effects, "norm", str(peak), "pad", "0.02", "0.06")
    caf_without_padding(out_caf)


# A card turns over: a short rising blip, four pitches so that quick turns do not sound alike.
OPEN_CARD = ["D5", "E5", "G5", "A5"]
# Not a match: two soft falling notes, a third apart.
FAIL = [("E5", "C5"), ("D5", "B4"), ("G4", "E4"), ("A4", "F4")]
# The win: a rising arpeggio that rings on as one chord.
FANFARE = ["C5", "E5", "G5", "C6"]


def open_card(note):
    return [(0.0, note, 0.16, 1.0, "sine", 0.5), (0.0, f"{note}:{_fifth(note)}", 0.1, 0.5, "sine", 0.3)]


def _fifth(note):
    """The note a fifth above, in SoX's scientific notation (for the blip's upward sweep)."""
    names = ["C", "D", "E", "F", "G", "A", "B"]
    letter, octave = note[0], int(note[1:])
    i = names.index(letter) + 4
    return f"{names[i % 7]}{octave + i // 7}"


def fail(first, second):
    return [(0.0, first, 0.2, 1.0, "triangle", 1.2), (0.18, second, 0.3, 1.0, "triangle", 1.4)]


def fanfare():
    step = 0.11
    return [(i * step, note, 1.45 - i * step, 1.0, "triangle", 2.4 + i * 0.3) for i, note in enumerate(FANFARE)]


def read_tune(path=os.path.join(TOOL_DIR, "tune.tsv")):
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    voices = {}
    for row in csv.DictReader(lines, delimiter="\t"):
        voices.setdefault(row["voice"], []).append((row["note"], float(row["beats"])))
    lengths = {voice: sum(b for _, b in notes) for voice, notes in voices.items()}
    if len(set(lengths.values())) != 1:
        raise SystemExit(f"tune.tsv: the voices differ in length: {lengths}")
    return voices


def tune_events(voices):
    beat = 60 / TEMPO
    events = []
    for voice, notes in voices.items():
        at = 0.0
        melody = voice == "melody"
        for note, beats in notes:
            length = beats * beat + (RING if melody else 0.1)
            events.append((at, note, length, 1.0 if melody else 0.45,
                           "triangle" if melody else "sine", 4.0 if melody else 5.0))
            at += beats * beat
    return events


def jobs(stage, work):
    folder = os.path.join(stage, "sounds")
    out = [(mix, (open_card(note), os.path.join(folder, f"opencard{n}.caf"), -4, work))
           for n, note in enumerate(OPEN_CARD, start=1)]
    out += [(mix, (fail(a, b), os.path.join(folder, f"fail{n}.caf"), -9, work))
            for n, (a, b) in enumerate(FAIL, start=1)]
    out.append((mix, (fanfare(), os.path.join(folder, "victory.caf"), -3, work)))
    # The tune's last note dies away into the silence it loops on.
    out.append((mix, (tune_events(read_tune()), os.path.join(folder, "theme.caf"), -6, work,
                      ["pad", "0", "0.8", "reverb", "20", "50", "40", "0", "0", "-4", "channels", "1",
                       "fade", "q", "0", "0", "0.6"])))
    return out
