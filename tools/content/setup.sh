#!/usr/bin/env bash
# Installs what build.py needs (Debian 12) and fetches the OpenMoji pictures into .cache/.
# The generated files are committed, so only regenerating the content needs this.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(espeak-ng sox librsvg2-bin pngquant fonts-paratype python3 python3-fonttools)
OPENMOJI_VERSION=17.0.0
# sha512 of openmoji-17.0.0.tgz as the registry lists it
OPENMOJI_SHA512=1019d8acd19d71dc3e3925e610d78d135c81351bbab4eada4e6a0ec946c99139af4fff97113a7c4592d2245cc3de5acf73937d0b3b323e7453934569e14688f7

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with a Node.js that was not installed from Debian packages.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

target=".cache/openmoji-$OPENMOJI_VERSION"
if [ ! -f "$target/package/data/openmoji.json" ]; then
  rm -rf "$target"
  mkdir -p "$target"
  npm pack "openmoji@$OPENMOJI_VERSION" --pack-destination "$target" --silent >/dev/null
  archive="$target/openmoji-$OPENMOJI_VERSION.tgz"
  echo "$OPENMOJI_SHA512  $archive" | sha512sum -c --quiet
  tar -xzf "$archive" -C "$target" package/color/svg package/data/openmoji.json package/LICENSE.txt
  rm "$archive"
fi
echo "ready: run tools/content/build.py"
