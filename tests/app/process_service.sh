# The emulator's process tests (POSIX sh) of Service: its scripts' touches,
# the standard service tests, the motor pages.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_service.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The log page's export to the stick: a script enters Service, waits for the
# main menu (it switches the upper-thread monitor on) and touches its "1", its
# menu's "j" and the log page's memory-stick button; the stick (the data
# root's "PC_CARD") then holds "log.txt": the parameter block and the listed
# trace lines, each line ended by CR LF. The script alone makes the touches: a
# log it did not bring about fails.
AServiceScriptTouchWritesTheLogToTheStick() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  log="$d/bin/AppData/PC_CARD/log.txt"
  test ! -e "$log" || exit 12
  touched=$(tool script "$src/tools/examples/service_log_to_stick.xml"); touched_rc=$?
  vyx_until 'test -s "$log"'
  vyx_stop 13
  echo "$touched" | grep -qF onCmdExecuterSuccessful || { echo "$touched"; exit 14; }
  test $touched_rc -eq 0 || { echo "touched: exit status $touched_rc"; exit 15; }
  test -s "$log" || exit 16
  cr=$(printf '\r')
  test "$(head -n 1 "$log")" = "*** Params Begin ***$cr" || { head -n 1 "$log"; exit 17; }
  grep -qx "VYX_WELCOME_TEXT: .*$cr" "$log" || exit 18
  grep -qx "\*\*\* Params End \*\*\*$cr" "$log" || exit 19
  grep -qx "Info:     SYM/SYM>.* Starting Application .*$cr" "$log" || { cat "$log"; exit 20; }
  test "$(grep -c "$cr\$" "$log")" = "$(wc -l < "$log")" || exit 21
}

# The service window's thread-tension reset: the embroidery tension offset
# (16, a thread-tension parameter) is changed, a script enters Service and the
# reset page and touches OK twice (the offer, then the question); the machine
# then publishes the offset's factory value, which is waited for a bounded
# time. Only the script's own touches are sent: it waits for the page to show
# before the first.
AServiceScriptTouchResetsTheThreadTensionsToTheirFactoryValues() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  tool change 16 0.3 > /dev/null || exit 12
  before=$(tool param get 16)
  touched=$(tool script "$src/tools/examples/service_reset_tension.xml"); touched_rc=$?
  vyx_until 'after=$(tool param get 16) && test "$after" = "4 16 0.000000"'
  vyx_stop 13
  test "$before" = "4 16 0.300000" || { echo "before: $before"; exit 14; }
  echo "$touched" | grep -qF onCmdExecuterSuccessful || { echo "$touched"; exit 15; }
  test $touched_rc -eq 0 || { echo "touched: exit status $touched_rc"; exit 16; }
  test "$after" = "4 16 0.000000" || { echo "after: $after"; exit 17; }
}

# The service tests as a new user tries them, with the factory's standard
# scripts: the example script enters Service/Idle and then TestMainMotor,
# starts the test and waits for the responses running and passed; a second
# script starts the duration run, which still runs when it is looked at again,
# stops it and waits for the response failed; a third starts it once more, and
# the machine ends in order while it runs.
AHostScriptRunsAndStopsTheStandardServiceTests() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  passed=$(tool script "$src/tools/examples/service_test_main_motor.xml")
  stopped=$(tool script "$4/service_duration_stop.xml")
  running=$(tool script "$4/service_duration_start.xml")
  vyx_stop 12
  echo "$passed" | grep -qF onCmdExecuterSuccessful || { echo "$passed"; exit 13; }
  echo "$stopped" | grep -qF onCmdExecuterSuccessful || { echo "$stopped"; exit 14; }
  echo "$running" | grep -qF onCmdExecuterSuccessful || { echo "$running"; exit 15; }
}

# A motor page as a new user tries it: the example script enters Service/Idle,
# touches "5" and then "a", waits for the stitch-width motor's sub mode,
# touches the page's button and waits for the test's responses running and
# passed (its standard script is the factory's).
TheStitchWidthMotorPagesButtonRunsItsTestToTheEnd() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  passed=$(tool script "$src/tools/examples/service_motor_stitch_width.xml")
  vyx_stop 12
  echo "$passed" | grep -qF onCmdExecuterSuccessful || { echo "$passed"; exit 13; }
}

# The return to Service/Idle after a confirmed step: the example script enters
# AdjustmentBalance, sends the operator's confirmation and waits up to 2 s for
# Service/Idle, which nobody but the service component asks for; the tool then
# reads the run mode Service.
AConfirmedServiceStepReturnsToServiceIdle() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  returned=$(tool script "$src/tools/examples/service_confirm_returns_idle.xml"); returned_rc=$?
  mode=$(tool mode)
  vyx_stop 12
  echo "$returned" | grep -qF onCmdExecuterSuccessful || { echo "$returned"; exit 13; }
  test $returned_rc -eq 0 || { echo "returned: exit status $returned_rc"; exit 14; }
  test "$(echo "$mode" | head -n 1)" = "Service" || { echo "mode: $mode"; exit 15; }
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
