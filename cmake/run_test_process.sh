#!/bin/sh
# Runs one process of a test program for the test command, which runs many
# tests one after the other in it, and says which of them failed.
#
#   run_test_process.sh LOG BOUND PROGRAM [ARGUMENT...]
#
# The whole output goes to LOG. When the process ends well, the output is
# passed on as it is. Otherwise only what tells the failure is passed on: the
# output of each failed test, from its "[ RUN ]" line on, and everything
# written outside the tests (a sanitizer report at the process's end, the
# program's summary), then one line that names the test the process ended in,
# when it ended in one (a crash, a sanitizer report, an abort). BOUND (in
# seconds) only guards against a hang: the process is ended then and the test
# it hung in is named.
#
# The process gets a temporary folder of its own (TMPDIR), removed when it
# ends: the data roots and files its tests make there are its own, also when
# another test run (of another checkout, say) runs beside it, and a test that
# ended in a crash leaves nothing behind.
log=$1
bound=$2
shift 2
mkdir -p "$(dirname "$log")" || exit 1
tmp=$(mktemp -d) || exit 1
TMPDIR=$tmp timeout -k 30 "$bound" "$@" > "$log" 2>&1
rc=$?
rm -rf "$tmp"
if [ $rc -eq 0 ]; then
  cat "$log"
  exit 0
fi
awk -v rc="$rc" -v bound="$bound" -v logfile="$log" '
  function startsWith(line, prefix) { return substr(line, 1, length(prefix)) == prefix }
  function endsTest(line, tag) {
    return startsWith(line, tag running " (") || line == tag running
  }
  startsWith($0, "[ RUN      ] ") {
    running = substr($0, 14)
    held = $0 "\n"
    next
  }
  running != "" {
    held = held $0 "\n"
    if (endsTest($0, "[       OK ] ") || endsTest($0, "[  SKIPPED ] ")) {
      running = ""
      held = ""
    } else if (endsTest($0, "[  FAILED  ] ")) {
      printf "%s", held
      failed = failed " " running
      running = ""
      held = ""
    }
    next
  }
  /^\[----------\]/ || /^$/ { next }
  { print }
  END {
    printf "%s", held
    if (running != "" && rc == 124) {
      printf "vyx: the process did not end within %s s; it was ended in test %s\n", bound, running
    } else if (running != "") {
      printf "vyx: the process ended (status %d) in test %s\n", rc, running
    } else if (failed != "") {
      printf "vyx: failed tests:%s\n", failed
    } else {
      printf "vyx: the process failed (status %d) outside its tests; see the report above\n", rc
    }
    printf "vyx: the whole output is in %s\n", logfile
  }' "$log"
exit $rc
