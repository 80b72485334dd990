#!/bin/sh
# The runner of one test process (cmake/run_test_process.sh), on stand-ins of
# a test program that print what GoogleTest prints: what it passes on and how
# it ends for a process that passes, one whose test failed, one that ended in
# a test, and one that failed after its tests.
#   run_test_process_test.sh RUNNER
runner=$1
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
failures=0
# check NAME EXPECTED-STATUS PROGRAM-TEXT EXPECTED-LINE UNEXPECTED-TEXT
check() {
  sh "$runner" "$d/$1.log" 60 sh -c "$3" > "$d/$1.out" 2>&1
  rc=$?
  if [ "$rc" -ne "$2" ]; then
    echo "$1: status $rc, expected $2"; failures=$((failures + 1))
  fi
  if ! grep -qxF "$4" "$d/$1.out"; then
    echo "$1: no line '$4' in:"; cat "$d/$1.out"; failures=$((failures + 1))
  fi
  if [ -n "$5" ] && grep -qF "$5" "$d/$1.out"; then
    echo "$1: '$5' passed on in:"; cat "$d/$1.out"; failures=$((failures + 1))
  fi
}
ok='echo "[ RUN      ] A.Passes"; echo "said by A"; echo "[       OK ] A.Passes (1 ms)"'
check passes 0 "$ok; echo '[  PASSED  ] 1 test.'" "said by A" ""
check failed 1 "$ok; echo '[ RUN      ] B.Fails'; echo 'why B failed'
               echo '[  FAILED  ] B.Fails (2 ms)'; exit 1" \
      "vyx: failed tests: B.Fails" "said by A"
check failed-reason 1 "$ok; echo '[ RUN      ] B.Fails'; echo 'why B failed'
                      echo '[  FAILED  ] B.Fails (2 ms)'; exit 1" "why B failed" ""
check crashed 134 "$ok; echo '[ RUN      ] C.Crashes'; echo 'ERROR: AddressSanitizer'; kill -ABRT \$\$" \
      "vyx: the process ended (status 134) in test C.Crashes" "said by A"
check crashed-report 134 "$ok; echo '[ RUN      ] C.Crashes'; echo 'ERROR: AddressSanitizer'; kill -ABRT \$\$" \
      "ERROR: AddressSanitizer" ""
check after-tests 23 "$ok; echo 'ERROR: LeakSanitizer: detected memory leaks'; exit 23" \
      "vyx: the process failed (status 23) outside its tests; see the report above" "said by A"
test "$failures" -eq 0
