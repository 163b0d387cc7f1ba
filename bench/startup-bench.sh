#!/usr/bin/env bash
# Start-up time until the main menu's first painted frame: the first start (both built-in sets
# unpacked and the catalogue built) and a later start of the same version, against a bare Qt window
# of the same size (build/bench/startup-reference, its first painted frame) and `unzip -o` of the
# same two archives. Goal: the later start within twice the bare window's, goal_ratio =
# (later / reference) / 2.0, met when <= 1.
#   bench/startup-bench.sh [executable [reference]]   RUNS=N (default 10) runs of each; medians in ms.
set -euo pipefail
cd "$(dirname "$0")/.."
EXE=${1:-build/src/app/alphabet-cards}
REF=${2:-build/bench/startup-reference}
RUNS=${RUNS:-10}
BUNDLE=${ALPHABET_CARDS_BUNDLE:-resources}
[ -x "$EXE" ] || { echo "no executable at $EXE (./dev build first)" >&2; exit 2; }
[ -x "$REF" ] || { echo "no reference program at $REF (./dev build first)" >&2; exit 2; }
command -v unzip >/dev/null || { echo "unzip is missing" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null ALPHABET_CARDS_NETWORK=offline
export ALPHABET_CARDS_QUIT_AFTER_START=1 ALPHABET_CARDS_BUNDLE="$BUNDLE"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# Microseconds from the exec to the "root screen shown" line of one start of a program.
shown_us() {
  local begin shown=""
  begin=$(now_ns)
  while IFS= read -r line; do
    [[ -z $shown && $line == *"root screen shown"* ]] && shown=$(now_ns)
  done < <("$@" --device tablet 2>&1 >/dev/null)
  [ -n "$shown" ] || { echo "$1 did not show its first frame" >&2; exit 1; }
  echo $(( (shown - begin) / 1000 ))
}

start_ms() { ALPHABET_CARDS_HOME="$1" shown_us "$EXE"; }

unzip_ms() {
  local target=$1 begin
  mkdir -p "$target"
  begin=$(now_ns)
  unzip -o -q "$BUNDLE/animals.zip" -d "$target/set0"
  unzip -o -q "$BUNDLE/english.zip" -d "$target/set1"
  echo $(( ($(now_ns) - begin) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }

first=() later=() plain=() bare=()
for ((i = 0; i < RUNS; i++)); do
  home="$work/home$i"
  mkdir -p "$home"
  first+=("$(start_ms "$home")") || exit 1
  bare+=("$(shown_us "$REF")") || exit 1
  later+=("$(start_ms "$home")") || exit 1
  plain+=("$(unzip_ms "$work/unzip$i")") || exit 1
done

f=$(printf '%s\n' "${first[@]}" | median)
l=$(printf '%s\n' "${later[@]}" | median)
u=$(printf '%s\n' "${plain[@]}" | median)
r=$(printf '%s\n' "${bare[@]}" | median)
echo "runs: $RUNS (medians, until the first painted frame)"
echo "first start (unpacks both sets): $f ms"
echo "later start:                     $l ms"
echo "bare Qt window (reference):      $r ms"
echo "unzip -o of both archives:       $u ms"
awk -v f="$f" -v l="$l" -v u="$u" -v r="$r" 'BEGIN { printf "first start / unzip: %.2f\nlater start / unzip: %.2f\nfirst start - later start: %.1f ms (the unpacking and the new catalogue)\nlater start / reference: %.2f\ngoal_ratio=%.3f (later start / reference / 2.0)\n", f / u, l / u, f - l, l / r, l / r / 2.0 }'
