#!/usr/bin/env bash
# Installs the factory data (FOLDER, a mirror of the data root) into the data
# root ROOT, keeping what the machine stored there:
# - a file the data root lacks is copied;
# - the versioned catalog import ("<version>_1.xml" at the top) is copied when
#   it is new or changed since its last install: the emulator consumes it at
#   start, so its absence alone means nothing. ".factory-installed" in the
#   data root records the checksum of each import installed;
# - any other file that differs from the factory's is replaced, the old one
#   kept beside it as "<name>.bak".
# Usage: install_factory.sh FOLDER ROOT
set -euo pipefail
src=${1:?factory folder}
root=${2:?data root}
record="$root/.factory-installed"
mkdir -p "$root"
touch "$record"
(cd "$src" && find . -type f -print | sort) | while IFS= read -r rel; do
  rel=${rel#./}
  from="$src/$rel"
  to="$root/$rel"
  mkdir -p "$(dirname "$to")"
  if [[ $rel != */* && $rel == *_1.xml ]]; then
    sum=$(sha256sum < "$from" | cut -d' ' -f1)
    if ! grep -qxF "$rel $sum" "$record"; then
      cp "$from" "$to"
      grep -vF "$rel " "$record" > "$record.tmp" || true
      printf '%s %s\n' "$rel" "$sum" >> "$record.tmp"
      mv "$record.tmp" "$record"
    fi
  elif [[ ! -e $to ]]; then
    cp "$from" "$to"
  elif ! cmp -s "$from" "$to"; then
    mv "$to" "$to.bak"
    cp "$from" "$to"
  fi
done
