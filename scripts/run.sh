#!/usr/bin/env bash
# Installs what is missing, builds the emulator and starts it with its default
# data root ("AppData" beside the executable). Ctrl+C ends it. When the
# machine restarts itself (the emulator ends in order with status 75, as it
# does around a software update), it is started again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache.sh
# The compiler of the test builds: its warnings (errors here) do not depend on
# the optimisation, so what the tests build cleanly builds cleanly here too.
if [[ -f build/release/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16$' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_BUILD_TESTS=OFF \
      -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DVYX_LINKER=lld >/dev/null
cmake --build build/release --target vyx
bash scripts/install_factory.sh factory build/release/bin/AppData
exec bash scripts/run_restarting.sh build/release/bin/vyx "$@"
