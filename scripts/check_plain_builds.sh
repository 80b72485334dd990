#!/usr/bin/env bash
# Builds the project as somebody who picks it up builds it: a plain configure
# (RelWithDebInfo, none of the test command's switches: no compile groups,
# no precompiled headers, no sanitizers) with clang and with GCC, each with
# the tests and without them. GCC's optimiser finds what its -O0 build never
# sees (a value perhaps used before it is set, a copy it takes for one past
# an array's end), in the tests' own files too, which the test command builds
# with GCC at -O0 only; and a build without the tests must not need them.
# Nothing is run: the test command runs the tests. Its folders are
# build/plain-<compiler>-<tests|no-tests>; with arguments (clang, gcc, tests,
# no-tests) it builds those only, and VYX_CHECK_JOBS compiles that many at a
# time (all cores without it). From nothing the four builds cost far more
# than the test command's budget; a compiler cache shares the two builds of
# each compiler's libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${VYX_CHECK_JOBS:-$(nproc)}

compilers=() kinds=()
for arg in "$@"; do
  case $arg in
    clang | gcc) compilers+=("$arg") ;;
    tests | no-tests) kinds+=("$arg") ;;
    *) echo "check_plain_builds.sh: unknown build \"$arg\" (clang, gcc, tests, no-tests)" >&2; exit 2 ;;
  esac
done
((${#compilers[@]})) || compilers=(clang gcc)
((${#kinds[@]})) || kinds=(tests no-tests)

failed=() built=()
for compiler in "${compilers[@]}"; do
  case $compiler in
    clang) with=(-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16) ;;
    gcc) with=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
  esac
  for kind in "${kinds[@]}"; do
    case $kind in
      tests) tests=ON ;;
      no-tests) tests=OFF ;;
    esac
    dir=build/plain-$compiler-$kind
    echo "== $dir"
    if cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${with[@]}" \
         -DVYX_BUILD_TESTS=$tests >/dev/null &&
       cmake --build "$dir" -j "$jobs"; then
      built+=("$dir")
    else
      failed+=("$dir")
    fi
  done
done
if ((${#failed[@]})); then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "built: ${built[*]}"
