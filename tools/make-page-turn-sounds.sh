#!/usr/bin/env bash
# Rebuilds the five page-turn sounds (resources/sounds/listing1.caf .. listing5.caf):
# short swishes of filtered noise, each a little different so quick turns do not sound alike.
# 16-bit PCM CAF at 22050 Hz mono. sox runs in repeatable mode, so the files come out the same each time.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v sox >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -q --no-install-recommends sox
fi

out=resources/sounds
mkdir -p "$out"

# number  length(s)  band(Hz)    attack(s)  release(s)  gain(dB)
variants=(
  "1 0.32 700-5200  0.03 0.22 -4"
  "2 0.38 500-4200  0.05 0.26 -3"
  "3 0.28 900-6500  0.02 0.20 -5"
  "4 0.42 400-3600  0.06 0.30 -3"
  "5 0.35 800-5800  0.04 0.24 -4"
)

for v in "${variants[@]}"; do
  read -r n len band attack release gain <<<"$v"
  # Pink noise through a band-pass, with a soft rise and a longer fall, like a sheet sliding over paper.
  sox -R -n -r 22050 -c 1 -b 16 -e signed-integer "$out/listing$n.caf" \
    synth "$len" pinknoise \
    sinc "$band" \
    fade q "$attack" "$len" "$release" \
    norm "$gain"
done
ls -l "$out"/listing*.caf
