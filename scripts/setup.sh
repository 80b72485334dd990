#!/usr/bin/env bash
# Installs what the build needs and is missing (Debian, run as root).
set -euo pipefail
# clang-16 builds the tests with the sanitizers, GCC (build-essential, with
# its ThreadSanitizer runtime libtsan2) the ThreadSanitizer stage, llvm-16 has
# the symbolizer that gives their reports file and line, lld links them; the
# ZIP tests read archives that zip makes against what unzip gives. The GUI kit writes and reads PNG
# pictures through libpng, reads GIF pictures through giflib and shows its
# screen in an SDL2 window; its font generator renders DejaVu Sans with
# FreeType, and the Japanese font pages from GNU Unifont's Japanese face
# (fonts-unifont), which the factory font test renders again. The UI's
# pictures are rendered from their vector sources by rsvg-convert
# (librsvg2-bin), which the factory data test runs again. Python chooses the
# test files compiled as one (cmake/vyx_unity_groups.py). The front panel's
# test opens the desktop window on a virtual X display (xvfb).
pkgs=(build-essential libtsan2 cmake ninja-build ccache python3 zlib1g-dev libgtest-dev libgmock-dev
      libbenchmark-dev clang-16 libclang-rt-16-dev llvm-16 lld zip unzip
      libpng-dev libgif-dev libsdl2-dev libfreetype-dev fonts-dejavu-core fonts-unifont librsvg2-bin xvfb)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
