#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them all; then builds the tests of the
# threaded layers (platform, core, system) once more with ThreadSanitizer and
# runs them; finally
# builds the fuzz targets with clang, so that they keep building.
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vyx-ccache}"

echo "== build (ASan + UBSan)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_BUILD_BENCH=ON >/dev/null
cmake --build build/asan -j "$jobs"
echo "== tests (ASan + UBSan)"
status=0
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 300 || status=1

echo "== build (TSan: platform, core and system tests)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYX_TSAN=ON \
      -DVYX_TEST_SUBSYSTEMS="platform;core;system" >/dev/null
cmake --build build/tsan -j "$jobs" --target platform_tests core_tests system_tests
echo "== tests (TSan: platform, core and system)"
ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 300 || status=1

echo "== build (fuzz targets, clang, ASan + UBSan + libFuzzer)"
# Built only, not run: long fuzzing runs are done by hand. The clang of the
# distribution's default is too old for std::source_location; 16 has it.
CC=clang-16 CXX=clang++-16 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVYX_BUILD_FUZZ=ON -DVYX_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" || status=1

if ((status)); then echo "TESTS FAILED"; else echo "ALL TESTS PASSED"; fi
exit $status
