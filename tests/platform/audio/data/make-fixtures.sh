#!/usr/bin/env bash
# Rebuilds the audio test fixtures in this folder (sox and python3).
set -euo pipefail
cd "$(dirname "$0")"

# Short PCM sounds in the two containers the application meets.
sox -R -n -r 16000 -c 1 -b 16 -e signed-integer tone-300ms.caf synth 0.3 sine 440
sox -R -n -r 44100 -c 2 -b 16 -e signed-integer tone-200ms-stereo.wav synth 0.2 sine 660

# A FLAC whose second half is damaged: it opens, decodes its start, then loses sync.
sox -R -n -r 16000 -c 1 -b 16 corrupt-middle.flac synth 1.0 sine 440
python3 - <<'PY'
data = bytearray(open("corrupt-middle.flac", "rb").read())
mid = len(data) // 2
for i in range(mid, min(len(data), mid + 2000)):
    data[i] = (data[i] * 7 + 13) & 0xFF
open("corrupt-middle.flac", "wb").write(data)
PY
ls -l
