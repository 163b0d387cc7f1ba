#!/usr/bin/python3
"""Builds the built-in content: the cards from cards.tsv, and every resource the screens read.

Writes into resources/: the two set archives (animals.zip, english.zip), the catalogue sets.plist,
the letter pictures and letter sounds, the cards' bundle pictures and game pictures and sounds, and
the placeholder covers of the two sets; then, through screens.py, every row of INVENTORY.md.
Pictures come from OpenMoji (fetched by setup.sh), words and letters are spoken by espeak-ng, the
other sounds are synthesised by SoX. Every run gives the same files for the same tools and inputs,
whatever the number of jobs.

Run tools/content/setup.sh once, then tools/content/build.py.
"""

import argparse
import csv
import os
import re
import shutil
import sys
import tempfile
import zipfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

import screens
from common import (BORDERS, KIND_COLOURS, OPENMOJI, OPENMOJI_VERSION, PASTELS, RESOURCES, TOOL_DIR,
                    caf_without_padding, document, emoji_svg, esc, fit_size, nfc, openmoji_authors,
                    render, run, text_el, write_plist)

MANIFEST = os.path.join(TOOL_DIR, "generated.txt")

# Pixel sizes. Tablet pictures match the card viewer's 720x540 point frame on a 1024x768 tablet,
# phone pictures its 360x270 point frame on a 480x320 phone; the large folders hold the share copies.
CARD_TABLET = (720, 540)        # <image>~ipad.png
CARD_PHONE = (360, 270)         # <image>.png
CARD_LARGE_TABLET = (1024, 768)  # png8-images/<image>_g.png
CARD_LARGE_PHONE = (480, 360)   # iphone-images/<image>_g.png
GAME_PICTURE = (228, 224)       # game<image>.png: the games' picture card (114x112 points) at 2x
LETTER_PICTURE = (280, 200)     # letters-images/<letter>.png: the games' letter card (140x100) at 2x
ANIMAL_PICTURE = 128            # <image>.png in the bundle, and twice that for <image>@2x.png
COVER_TABLET, COVER_PHONE = 452, 200  # carousel tile; the phone also gets a 2x cover

SETS = {
    "0": dict(archive="animals.zip", name="Азбука", language="ru", voice="ru",
              description="Животные и предметы от А до Я", placeholder="animals/shopImage"),
    "1": dict(archive="english.zip", name="English ABC", language="en", voice="en-gb",
              description="Animals and things from A to Z", placeholder="animals/shopImageny"),
}
OTHER_VOICE = {"ru": "en-gb", "en-gb": "ru"}

# The alphabet tables' owl button says its name.
EXTRA_WORDS = [("sounds/филин.caf", "ru", "филин"), ("sounds/owl.caf", "en-gb", "owl")]

SPEED_WORD = 130
SPEED_LETTER = 130
SPEED_SHORT = 160


@dataclass
class Card:
    set_id: str
    card_id: str
    letter: str
    kind: str
    letter_name: str
    letter_sound: str
    short_cut: str
    word: str
    say: str
    translation: str
    translation_say: str
    image: str
    emoji: str
    index: int

    @property
    def lower(self):
        return self.letter.lower()


def read_table(path):
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f if line.strip() and not line.startswith("#")]
    rows = list(csv.DictReader(lines, delimiter="\t", quoting=csv.QUOTE_NONE))
    renamed = {"set": "set_id", "id": "card_id"}
    cards = []
    counters = {}
    for row in rows:
        row = {renamed.get(k, k): nfc(v.strip()) for k, v in row.items()}
        n = counters.get(row["set_id"], 0)
        counters[row["set_id"]] = n + 1
        cards.append(Card(**row, index=n))
    check_table(cards)
    return cards


def check_table(cards):
    problems = []
    for set_id in SETS:
        ids = [c.card_id for c in cards if c.set_id == set_id]
        if len(ids) != len(set(ids)):
            problems.append(f"set {set_id}: repeated card ids")
        images = [c.image for c in cards if c.set_id == set_id]
        if len(images) != len(set(images)):
            problems.append(f"set {set_id}: repeated image names")
    for c in cards:
        if c.set_id not in SETS:
            problems.append(f"unknown set {c.set_id}")
        if c.kind not in KIND_COLOURS:
            problems.append(f"{c.letter}: unknown kind {c.kind}")
        if c.lower not in c.word.lower():
            problems.append(f"{c.letter}: the word {c.word} lacks its letter")
        if c.short_cut and not re.fullmatch(r"0\.\d+", c.short_cut):
            problems.append(f"{c.letter}: bad short_cut {c.short_cut}")
        if re.search(r"[/\\]|^\.", c.image):
            problems.append(f"{c.letter}: bad image name {c.image}")
    if problems:
        sys.exit("cards.tsv: " + "; ".join(problems))


# ---------------------------------------------------------------- pictures

def letter_pair(c):
    return c.letter + c.lower


def word_with_letter(c):
    """The word with the first place of the card's letter in the letter's colour."""
    at = c.word.lower().find(c.lower)
    w = c.word
    return (esc(w[:at]) + f'<tspan fill="{KIND_COLOURS[c.kind]}">{esc(w[at])}</tspan>'
            + esc(w[at + 1:]))


def card_svg(c):
    w, h = CARD_TABLET
    pastel, border = PASTELS[c.index % len(PASTELS)], BORDERS[c.index % len(BORDERS)]
    size = fit_size(c.word, 84.0, 620)
    body = (f'<rect width="{w}" height="{h}" fill="{pastel}"/>'
            f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="34" fill="#FFFFFF" '
            f'stroke="{border}" stroke-width="6"/>'
            + text_el(58, 178, 150, esc(letter_pair(c)), KIND_COLOURS[c.kind], "start")
            + emoji_svg(c.emoji, 282, 26, 400, "e")
            + text_el(w / 2, 494, size, word_with_letter(c)))
    return document(w, h, body)


def game_svg(c):
    w, h = GAME_PICTURE
    border = BORDERS[c.index % len(BORDERS)]
    body = (f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="22" fill="#FFFFFF" '
            f'stroke="{border}" stroke-width="8"/>'
            + emoji_svg(c.emoji, (w - 196) / 2, (h - 196) / 2, 196, "e"))
    return document(w, h, body)


def letter_svg(c):
    w, h = LETTER_PICTURE
    colour = KIND_COLOURS[c.kind]
    size = fit_size(letter_pair(c), 130.0, w - 40)
    body = (f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="24" fill="#FFFFFF" '
            f'stroke="{colour}" stroke-width="8"/>'
            + text_el(w / 2, h / 2 + size * 0.35, size, esc(letter_pair(c)), colour))
    return document(w, h, body)


def animal_svg(c):
    s = ANIMAL_PICTURE
    return document(s, s, emoji_svg(c.emoji, 0, 0, s, "e"))


def cover_svg(set_id, cards):
    s = COVER_TABLET
    first = [c for c in cards if c.set_id == set_id][:3]
    pastel, border = (PASTELS[0], BORDERS[0]) if set_id == "0" else (PASTELS[1], BORDERS[1])
    body = (f'<rect width="{s}" height="{s}" rx="44" fill="{pastel}"/>'
            f'<rect x="14" y="14" width="{s - 28}" height="{s - 28}" rx="34" fill="#FFFFFF" '
            f'stroke="{border}" stroke-width="6"/>')
    for i, c in enumerate(first):
        x = 86 + i * 140
        body += text_el(x, 190, 150, esc(c.letter), KIND_COLOURS[c.kind])
        body += emoji_svg(c.emoji, x - 68, 248, 136, f"e{i}")
    return document(s, s, body)


# ---------------------------------------------------------------- sounds

def speak(text, voice, speed, out_caf, workdir, cut=None):
    """Speaks the text into a CAF file; with `cut`, keeps only its first `cut` seconds."""
    os.makedirs(os.path.dirname(out_caf), exist_ok=True)
    fd, wav = tempfile.mkstemp(suffix=".wav", dir=workdir)
    os.close(fd)
    run(["espeak-ng", "-b", "1", "-v", voice, "-s", str(speed), "-w", wav, text])
    # Trim the silence around the speech, soften the cut edges, peak-normalise, leave a short lead-in.
    effects = ["silence", "1", "0.01", "0.2%", "fade", "q", "0.005",
               "reverse", "silence", "1", "0.01", "0.2%", "fade", "q", "0.02", "reverse"]
    if cut:
        effects += ["trim", "0", cut, "fade", "q", "0", cut, "0.04"]
    run(["sox", "-V1", wav, "-D", "-t", "caf", "-e", "signed-integer", "-b", "16", out_caf,
         *effects, "norm", "-1", "pad", "0.03", "0.08"])
    os.remove(wav)
    caf_without_padding(out_caf)


# ---------------------------------------------------------------- catalogue and archives

def copyright_record(c, authors):
    author = authors.get(c.emoji)
    if not author:
        sys.exit(f"{c.emoji}: no such OpenMoji picture")
    return {
        "sourceURL": f"https://openmoji.org/library/emoji-{c.emoji}/",
        "attribution": True,
        "shareAlike": True,
        "authorName": f"{author} (OpenMoji)",
        "authorURL": "https://openmoji.org/",
    }


def write_credits(cards, authors, path):
    lines = ["# Credits of the built-in content", "",
             f"Pictures: OpenMoji {OPENMOJI_VERSION} (https://openmoji.org/), licensed under CC BY-SA 4.0",
             "(https://creativecommons.org/licenses/by-sa/4.0/). The card, game, cover and screen pictures",
             "that build.py makes from them (lettering, frames, layout) are shared under the same licence.", "",
             "## Pictures of the cards", "",
             "| set | letter | word | picture | author | source |", "|---|---|---|---|---|---|"]
    for c in cards:
        record = copyright_record(c, authors)
        lines.append(f"| {c.set_id} | {c.letter} | {c.word} | {c.emoji} | {authors[c.emoji]} "
                     f"| {record['sourceURL']} |")
    lines += screens.credits()
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def word_sound_entity(c):
    return f"sounds/{c.image}.caf"


def catalogue(cards, authors):
    entries = []
    for set_id, meta in SETS.items():
        entries.append({
            "id": set_id,
            "name": meta["name"],
            "description": meta["description"],
            "downloaded": True,
            "language": meta["language"],
            "supportsLandscape": True,
            "supportsPortrait": False,
            "isFullscreen": False,
            "cards": [{
                "id": c.card_id,
                "letter": c.letter,
                "name": c.word,
                "image": c.image,
                "soundEntity": word_sound_entity(c),
                "noEntity": 0,
                "cantShare": 0,
                "copyright": copyright_record(c, authors),
            } for c in cards if c.set_id == set_id],
        })
    return entries


def write_zip(folder, out_zip):
    names = []
    for root, _, files in os.walk(folder):
        for name in files:
            names.append(os.path.relpath(os.path.join(root, name), folder))
    with zipfile.ZipFile(out_zip, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(names):
            info = zipfile.ZipInfo(nfc(name.replace(os.sep, "/")), date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


# ---------------------------------------------------------------- the build

def jobs_for(cards, stage, work):
    """Every file to make, as (function, arguments)."""
    jobs = []
    for c in cards:
        meta = SETS[c.set_id]
        folder = os.path.join(stage, "set" + c.set_id)
        card = card_svg(c)
        jobs += [
            (render, (card, os.path.join(folder, f"{c.image}~ipad.png"), *CARD_TABLET, work)),
            (render, (card, os.path.join(folder, f"{c.image}.png"), *CARD_PHONE, work)),
            (render, (card, os.path.join(folder, "png8-images", f"{c.image}_g.png"),
                      *CARD_LARGE_TABLET, work)),
            (render, (card, os.path.join(folder, "iphone-images", f"{c.image}_g.png"),
                      *CARD_LARGE_PHONE, work)),
            (speak, (c.say or c.word, meta["voice"], SPEED_WORD,
                     os.path.join(folder, word_sound_entity(c)), work)),
        ]
        bundle = os.path.join(stage, "bundle")
        game = game_svg(c)
        animal = animal_svg(c)
        jobs += [
            (render, (game, os.path.join(bundle, f"game{c.image}.png"), *GAME_PICTURE, work)),
            (render, (game, os.path.join(bundle, f"game{c.image}-en.png"), *GAME_PICTURE, work)),
            (render, (animal, os.path.join(bundle, f"{c.image}.png"),
                      ANIMAL_PICTURE, ANIMAL_PICTURE, work)),
            (render, (animal, os.path.join(bundle, f"{c.image}@2x.png"),
                      2 * ANIMAL_PICTURE, 2 * ANIMAL_PICTURE, work)),
            (render, (letter_svg(c), os.path.join(bundle, "letters-images", f"{c.lower}.png"),
                      *LETTER_PICTURE, work)),
            (speak, (c.letter_name, meta["voice"], SPEED_LETTER,
                     os.path.join(bundle, "sounds", f"{c.lower}.caf"), work)),
            (speak, (c.letter_sound, meta["voice"], SPEED_SHORT,
                     os.path.join(bundle, "sounds", f"{c.lower}_short.caf"), work, c.short_cut)),
        ]
        # The games say a card in the game language: no suffix Russian, "-en" English.
        own = (c.say or c.word, meta["voice"])
        other = (c.translation_say or c.translation, OTHER_VOICE[meta["voice"]])
        russian, english = (own, other) if meta["voice"] == "ru" else (other, own)
        jobs += [
            (speak, (*russian, SPEED_WORD, os.path.join(bundle, f"{c.image}.caf"), work)),
            (speak, (*english, SPEED_WORD, os.path.join(bundle, f"{c.image}-en.caf"), work)),
        ]
    for set_id, meta in SETS.items():
        cover = cover_svg(set_id, cards)
        folder = os.path.join(stage, "set" + set_id)
        bundle = os.path.join(stage, "bundle")
        for base in (os.path.join(folder, "shopImage"), os.path.join(bundle, meta["placeholder"])):
            jobs += [
                (render, (cover, base + "~ipad.png", COVER_TABLET, COVER_TABLET, work)),
                (render, (cover, base + "~iphone.png", COVER_PHONE, COVER_PHONE, work)),
                (render, (cover, base + "@2x~iphone.png", 2 * COVER_PHONE, 2 * COVER_PHONE, work)),
            ]
    for path, voice, text in EXTRA_WORDS:
        jobs.append((speak, (text, voice, SPEED_WORD, os.path.join(stage, "bundle", path), work)))
    return jobs


def files_under(folder):
    out = []
    for root, _, files in os.walk(folder):
        out += [os.path.relpath(os.path.join(root, f), folder) for f in files]
    return sorted(out)


def install(stage):
    """Replaces what the last run made in resources/ by the new files."""
    if os.path.exists(MANIFEST):
        with open(MANIFEST, encoding="utf-8") as f:
            old = [line.rstrip("\n") for line in f if line.strip()]
        for rel in old:
            path = os.path.join(RESOURCES, rel)
            if os.path.isfile(path):
                os.remove(path)
        for rel in sorted({os.path.dirname(r) for r in old if os.path.dirname(r)}, reverse=True):
            path = os.path.join(RESOURCES, rel)
            if os.path.isdir(path) and not os.listdir(path):
                os.rmdir(path)
    made = files_under(stage)
    for rel in made:
        target = os.path.join(RESOURCES, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(stage, rel), target)
    with open(MANIFEST, "w", encoding="utf-8") as f:
        f.write("".join(rel + "\n" for rel in made))
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    if not os.path.isdir(OPENMOJI):
        sys.exit(f"OpenMoji {OPENMOJI_VERSION} is missing: run tools/content/setup.sh first")

    cards = read_table(os.path.join(TOOL_DIR, "cards.tsv"))
    authors = openmoji_authors()
    entries = catalogue(cards, authors)

    with tempfile.TemporaryDirectory(prefix="content-") as tmp:
        work = os.path.join(tmp, "work")
        stage = os.path.join(tmp, "stage")
        os.makedirs(work)
        jobs = jobs_for(cards, stage, work)
        kinds = {c.letter: c.kind for c in cards}
        jobs += screens.jobs(os.path.join(stage, "bundle"), work, kinds, [c.emoji for c in cards])
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for future in [pool.submit(fn, *a) for fn, a in jobs]:
                future.result()

        out = os.path.join(tmp, "out")
        shutil.copytree(os.path.join(stage, "bundle"), out)
        for set_id, meta in SETS.items():
            write_zip(os.path.join(stage, "set" + set_id), os.path.join(out, meta["archive"]))
        write_plist(os.path.join(out, "sets.plist"), entries)
        made = install(out)
    write_credits(cards, authors, os.path.join(TOOL_DIR, "CREDITS.md"))
    size = sum(os.path.getsize(os.path.join(RESOURCES, r)) for r in made)
    print(f"{len(made)} files, {size / 1e6:.1f} MB in resources/")


if __name__ == "__main__":
    main()
