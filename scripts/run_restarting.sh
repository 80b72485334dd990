#!/usr/bin/env bash
# run_restarting.sh EMULATOR [ARGS...]: runs the emulator and starts it again
# each time it ends in order with status 75, as the machine restarts itself
# around a software update; ends with the status of its last run. Ctrl+C ends
# the emulator that runs, and with it the loop.
set -u
while :; do
  status=0
  "$@" || status=$?
  [[ $status -eq 75 ]] || exit "$status"
  echo "vyx: the machine restarts"
done
