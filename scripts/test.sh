#!/usr/bin/env bash
# Installs what is missing, then runs every check, each stage even when an
# earlier one failed, and reports the failed stages at the end:
#   1. one clang build with AddressSanitizer and UndefinedBehaviorSanitizer of
#      every test, the benchmarks and the fuzz targets (whose libraries are
#      the tests' libraries), then every test, the fuzz targets on their seeds
#      among them;
#   2. the tests of the threaded layers (the runtime, the core, the system
#      services, the parameters, whose messages and sets cross threads, the
#      scripts, whose sessions run on working threads, the I/O layer, whose
#      steppers report on threads of their own to runners and script commands
#      on working threads, the main drive's window messages, and the storage
#      devices, whose requests are carried out on the device manager's thread,
#      the host link, whose socket calls run on helper threads beside the
#      protocol's thread, the sewing controller's life cycle, whose mode changes cross from
#      the system manager's calls to the controller's thread, the machine's operating
#      counters, whose stitches are counted on the main drive's thread, the
#      pointing-state message, whose moves merge on the sending thread into a message
#      that receivers read on theirs, and the embroidery control, whose design
#      requests cross from script sessions to its own thread and back)
#      built once more, with only the libraries they need (which are nearly
#      all of src/, optimised), with ThreadSanitizer and with GCC, Debian's
#      default compiler: its warnings are errors as clang's are, so this stage
#      also keeps the code building with it, at -O0 and -O2, without a build
#      of its own (the emulator program as well, whose own files in src/app/
#      none of its test programs holds). The test
#      files of these programs that have no race to find (two fifths of them,
#      tests/one_thread_tests.cmake: those whose tests start no thread, and
#      those whose code under test runs on its bed's one working thread,
#      which the test drives through the bed's waiting calls) the stage
#      leaves out of its programs and only compiles, without generating code
#      (the target syntax_checks), so that GCC still checks every one; in the
#      first stage their tests run with a counter of the threads started
#      preloaded, and one that starts a thread its list does not allow fails.
#   3. every file that the first stage's build compiles in a group with
#      others (and the files of the programs whose own precompiled headers
#      hold project headers), compiled once more on its own, as far as clang's
#      checks go (cmake/vyx_syntax_alone.py --grouped): a file that takes a
#      declaration or a header from a file beside it in its group, instead of
#      including what it uses, or that leaves a constant of its own unused
#      which a neighbour uses, fails here. Each starts from the precompiled
#      standard and GoogleTest headers, which only the check of its own
#      (scripts/check_each_file.sh) does without.
# Any sanitizer report, leak or data race fails its test. A test program's
# tests share a few processes (cmake/VyxTestProcesses.cmake); a failed process
# names the tests that failed in it, or the test it ended in. At the end, the
# five test processes that took longest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/ccache.sh
# Objects that use the precompiled headers may come from the cache: those
# headers are made seconds before their users (ccache distrusts such new
# includes otherwise), and the only __DATE__ and __TIME__ in the code, the
# version's build stamp, does not matter to a test.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc)
# Compiles and links run in the machine's build slots (scripts/build_slot.sh),
# shared by every test run on it: one per core, as far as the memory holds
# them (a sanitized compile or link takes up to about 1 GiB).
mem_gib=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)
VYX_BUILD_SLOT_COUNT=$((mem_gib < jobs ? mem_gib : jobs))
((VYX_BUILD_SLOT_COUNT >= 1)) || VYX_BUILD_SLOT_COUNT=1
export VYX_BUILD_SLOT_COUNT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# Line tables only: file and line in every frame of a report, less to compile
# and link than full debug information. A few files at a time are compiled as
# one, the tests' and the libraries' (VYX_UNITY, VYX_UNITY_LIBS: the headers
# and inline functions they share are compiled once for the few), up to
# sixteen test files and eight library files (given here as well, so that a
# build folder configured with other sizes is brought back to them). A group
# holds its files' text, so that it warns of what each file would warn of
# alone (cmake/vyx_unity_source.py), and each grouped file is compiled alone
# as well, without code, in the last stage.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYX_LINE_TABLES_ONLY=ON -DVYX_LINKER=lld
        -DVYX_BUILD_SLOTS=ON -DVYX_UNITY=ON -DVYX_UNITY_LIBS=ON -DVYX_UNITY_SIZE=16 -DVYX_UNITY_LIBS_SIZE=8)
# Both builds start each file from precompiled standard (and GoogleTest)
# headers, clang's with their inline code generated once, in an object of
# their own (VYX_PCH_CODE, on by default). What each stage costs, and what
# was measured and left (GCC's debug and optimising options, the project
# headers precompiled for GCC):
# docs/test-costs.md.
# The largest test programs of the clang build start from precompiled headers
# of their own, which also hold the project headers most of their files
# include (VYX_PCH_PROJECT: their objects then hold this checkout's paths, so
# only the test command's build uses them; with GCC they did not pay).
clang=(clang++-16 -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DVYX_PCH=ON -DVYX_PCH_PROJECT=ON)
gcc=(g++ -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVYX_PCH=ON)

failed=()
asan_built=
started=$SECONDS
# Each stage line tells the wall time and the CPU time (user + system) of
# everything run so far.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
# Each test stage's ctest output, kept in its build folder for the list of the
# slowest test processes at the end.
test_outputs=(build/asan/Testing/ctest-output.log build/tsan/Testing/ctest-output.log)
rm -f "${test_outputs[@]}"
# count_cpu: sets cpu to the user and system time of everything run so far:
# this shell's own (the first line of times) and that of every process it
# waited for, with theirs (the second line: the compilers below ninja, the
# tests below ctest).
count_cpu() {
  times > "$times_file"  # in this shell: a subshell would not see the children
  cpu=$(awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); t += u[1] * 60 + u[2] + s[1] * 60 + s[2] }
             END { printf "%.0f", t }' "$times_file")
}
stage() {
  count_cpu
  echo "== $1 (so far: $((SECONDS - started)) s, $cpu CPU-s)"
}
# configure <folder> <compiler> <options>...: the compiler is a list above
# (its C++ compiler's name first); a folder configured for another compiler
# (an older build) is made anew.
configure() {
  local dir=$1 compiler=$2; shift 2
  local -n with=$compiler
  if [[ -f $dir/CMakeCache.txt ]] &&
     ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?${with[0]}\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" "${common[@]}" "${with[@]:1}" "$@" >/dev/null
}

# run_tests <build folder>: the folder's tests, their output kept.
run_tests() {
  mkdir -p "$1/Testing"
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 300 | tee "$1/Testing/ctest-output.log"
  return "${PIPESTATUS[0]}"
}

stage "build (ASan + UBSan: tests, benchmarks, fuzz targets)"
# The fuzz targets run over their seeds only: the libraries need not carry
# the fuzzer's coverage hooks, which only a search for new inputs follows.
if configure build/asan clang -DVYX_BUILD_FUZZ=ON -DVYX_FUZZ_COVERAGE=OFF -DVYX_BUILD_BENCH=ON -DVYX_LIBS_OPTIMIZE= &&
   cmake --build build/asan -j "$jobs"; then
  asan_built=1
  stage "tests (ASan + UBSan)"
  run_tests build/asan || failed+=("tests (ASan + UBSan)")
else
  failed+=("build (ASan + UBSan)")
fi

tsan_layers=(platform core system parameters scripts io maindrive storage emulator hostlink sewing_lifecycle
             machine_counters machine_pointing ui)
stage "build (TSan, GCC: ${tsan_layers[*]})"
# Its libraries are optimised (-O2), the test files not: GCC reports a value
# perhaps used before it is set only where it optimises, and the instrumented
# libraries at -O2 cost about what they cost at -O0 to compile, and less to run.
# The emulator program (vyx) is built too, at -O2 as well: its own files in
# src/app/ are in none of these test programs, and the libraries are built
# already, so it adds three compiles and a link.
if configure build/tsan gcc -DVYX_TSAN=ON -DVYX_LIBS_OPTIMIZE=-O2 \
     -DVYX_TEST_SUBSYSTEMS="$(IFS=';'; echo "${tsan_layers[*]}")" &&
   cmake --build build/tsan -j "$jobs" --target "${tsan_layers[@]/%/_tests}" syntax_checks vyx; then
  stage "tests (TSan: ${tsan_layers[*]})"
  run_tests build/tsan || failed+=("tests (TSan)")
else
  failed+=("build (TSan)")
fi

# The first stage's compile commands and precompiled headers, its groups as
# it compiled them: without its build there is nothing to compare.
if [[ $asan_built ]]; then
  stage "each grouped file alone (clang, syntax only)"
  python3 cmake/vyx_syntax_alone.py --grouped --launcher "bash $PWD/scripts/build_slot.sh" build/asan "$jobs" ||
    failed+=("each grouped file alone")
fi

stage "done"
# A test program's tests run a few processes at a time: these are the
# processes (or whole tests) that took longest. (awk, not head, takes the
# first five: it reads to the end, so sort is never cut off by a closed pipe,
# which under pipefail would end this script.)
echo "== the five slowest test processes:"
for out in "${test_outputs[@]}"; do
  [[ -f $out ]] || continue
  where=$(basename "$(dirname "$(dirname "$out")")")
  sed -nE "s/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec\$/\2 $where \1/p" "$out"
done | sort -rn | awk 'NR <= 5' | while read -r secs where name; do
  printf '  %8.2f s  %-5s %s\n' "$secs" "$where" "$name"
done
count_cpu
echo "== the test command took $((SECONDS - started)) s and $cpu CPU-seconds (user + system)"
if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  echo "TESTS FAILED"
  exit 1
fi
echo "ALL TESTS PASSED"
