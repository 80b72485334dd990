#!/usr/bin/env bash
# Builds the libraries in the two ways the test command does not, every file
# compiled on its own (no compile groups) and in groups of sixteen files (the
# command's are of eight), and runs the application's tests on each build:
# the in-process runs and the emulator's process tests (label app), under the
# command's sanitizers. What the machine does must not change with the groups:
# a call that binds to a helper of the file beside it, statics made in
# another order, or two definitions of one name fail here though the test
# command passes. The two library builds and their test runs cost far more
# than the test command's budget holds, so this is a check of its own; its
# folders are build/libs-alone and build/libs-16. With an argument (alone or
# 16) it builds and runs that one only; the tests run are those ctest picks
# with the label, or with the regular expression of VYX_CHECK_TESTS; it
# compiles and tests VYX_CHECK_JOBS at a time (all cores without it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache.sh
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
jobs=${VYX_CHECK_JOBS:-$(nproc)}

if (($#)); then variants=("$@"); else variants=(alone 16); fi
failed=()
for variant in "${variants[@]}"; do
  case $variant in
    alone) groups=(-DVYX_UNITY_LIBS=OFF) ;;
    16) groups=(-DVYX_UNITY_LIBS=ON -DVYX_UNITY_LIBS_SIZE=16) ;;
    *) echo "check_lib_groups.sh: unknown build \"$variant\" (alone or 16)" >&2; exit 2 ;;
  esac
  dir=build/libs-$variant
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYX_LINE_TABLES_ONLY=ON -DVYX_LINKER=lld \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DVYX_PCH=ON \
    -DVYX_UNITY=ON -DVYX_UNITY_SIZE=16 "${groups[@]}" -DVYX_TEST_SUBSYSTEMS=app >/dev/null
  if ! cmake --build "$dir" -j "$jobs"; then
    failed+=("$dir: build")
    continue
  fi
  if [[ -n ${VYX_CHECK_TESTS:-} ]]; then
    selection=(-R "$VYX_CHECK_TESTS")
  else
    selection=(-L '^app$')
  fi
  ctest --test-dir "$dir" "${selection[@]}" -j "$jobs" --output-on-failure --timeout 600 ||
    failed+=("$dir: tests")
done
if ((${#failed[@]})); then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "the application's tests pass on ${variants[*]/#/build/libs-}"
