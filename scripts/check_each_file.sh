#!/usr/bin/env bash
# Compiles every file of the code, the tests, the benchmarks and the fuzz
# targets on its own, as a plain build does (clang, RelWithDebInfo, no compile
# groups, no precompiled headers), as far as the compiler's checks and
# warnings go (cmake/vyx_syntax_alone.py): a file that takes what it uses from
# a file beside it in a group, or from a precompiled header, or leaves
# something of its own unused, fails here, though the test command's grouped
# builds pass. The test command's last stage makes the same check of its
# grouped files, but from the precompiled standard and GoogleTest headers;
# only this one finds a file that needs one of those headers without
# including it. It costs about 4,000 CPU-seconds from nothing (the test files
# 2,600 of them), more than the test command's budget holds; its folder is
# build/alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/alone -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DVYX_UNITY=OFF -DVYX_UNITY_LIBS=OFF -DVYX_PCH=OFF \
  -DVYX_BUILD_BENCH=ON -DVYX_BUILD_FUZZ=ON -DVYX_FUZZ_COVERAGE=OFF >/dev/null
python3 cmake/vyx_syntax_alone.py build/alone "$(nproc)"
