#!/usr/bin/env bash
# Installs what is missing, builds the emulator and starts it with its default
# data root ("AppData" beside the executable). Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target vyx
mkdir -p build/release/bin/AppData
exec build/release/bin/vyx "$@"
