# The emulator's process tests (POSIX sh) of its start and its end: the exit
# statuses, the stop signals at each point of a run, the mode a start chooses.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_start_and_end.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The runtime cannot start: the executable exits with 1 and prints nothing.
ExitsWithOneWhenTheRuntimeCannotStart() {
  d=$(mktemp -d) || exit 1
  VYX_SETTINGS_FILE="$d/settings.reg" VYX_FAIL_RUNTIME_INIT=1 "$1" > "$d/out"
  rc=$?
  out=$(cat "$d/out"); rm -rf "$d"
  test $rc -eq 1 && test -z "$out"
}

# A stop signal once the emulator reports that it runs: it ends through the
# orderly termination with 0, leaving its settings, its log and its storage
# folders behind. A closed terminal (SIGHUP) is a stop request like Ctrl+C.
EndsWithZeroOnSignal() {
  . "$2"; vyx_prepare "$1"; vyx_start
  vyx_await "$vyx_running" || exit 11
  kill -$3 $pid
  vyx_finish
  root="$d/bin/AppData"
  test $rc -eq 0 || { echo "exit status $rc"; exit 12; }
  test -s "$root/logData.log" || exit 13
  test -d "$root/PC_CARD/Backup" && test -d "$root/EBY_PC_CARD" || exit 14
  grep -q '"DisplayItems"=dword(4):00000000' "$d/settings.reg" || exit 15
}

# A stop signal as soon as the emulator watches for it, long before it runs:
# the request is kept until the system can end in order; the emulator never
# reports that it runs and ends with 0.
StopOnSignalAtTheStartEndsInOrderWithZero() {
  . "$2"; vyx_prepare "$1"; vyx_start
  vyx_watched || exit 11
  kill -$3 $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; exit 12; }
  ! vyx_saw "$vyx_running" || exit 13
}

# A stop signal during the start's initialisation (the user interface's
# embroidery thread is made then, after the simulated machine has announced
# its items, messages held until the system is initialised): what was sent and
# never delivered goes with the run, which ends in order with 0, the
# sanitizers' leak check included.
StopOnINTDuringTheInitialisationEndsInOrderWithZero() {
  . "$2"; vyx_prepare "$1"; vyx_start
  vyx_watched || exit 11
  until grep -qx UICEby /proc/$pid/task/*/comm 2>/dev/null; do
    test -e "/proc/$pid" || exit 12
  done
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; grep -A12 "leak of" "$d/err" | head -40; exit 13; }
}

# A second emulator on the data root of a running one says who has it, exits
# with 1 and leaves the root alone (its probe file among all).
SecondEmulatorOnTheSameDataRootExitsWithOne() {
  . "$2"; vyx_prepare "$1"; vyx_start
  vyx_await "$vyx_running" || exit 11
  probe="$d/bin/AppData/checkreadwrite.txt"
  before=$(stat -c %y "$probe")
  VYX_SETTINGS_FILE="$d/settings.reg" VYX_HOST_PORT=0 timeout -k 10 "$VYX_PROCESS_GUARD" "$d/bin/vyx" \
    > "$d/out2" 2> "$d/err2"
  second=$?
  after=$(stat -c %y "$probe")
  kill -TERM $pid
  vyx_finish
  test $second -eq 1 || { echo "second: exit status $second"; exit 12; }
  grep -qF "vyx: the data root \"$d/bin/AppData\" is in use by process $pid" \
    "$d/err2" || { cat "$d/err2"; exit 13; }
  test ! -s "$d/out2" || exit 14
  test "$before" = "$after" || exit 15
  test $rc -eq 0 || { echo "first: exit status $rc"; exit 16; }
}

# The screen picture a headless run writes, after Ctrl+C: the machine's end
# takes its windows off the screen, and the file keeps the sewing screen the
# machine showed last while it ran.
AfterCtrlCTheScreenPictureKeepsTheLastScreenShown() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  ink() { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 0 0 480 272; }
  # The sewing screen's pattern keys, then the screen at rest: the
  # same picture twice, a second apart.
  vyx_until 'python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 253 2 165 214 | grep -q "#"' || exit 12
  shown=$(ink) || exit 13
  vyx_until 'sleep 1; now=$(ink) && test "$now" = "$shown" || { shown=$now; false; }' || exit 14
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; exit 15; }
  kept=$(ink) || exit 16
  test "$kept" = "$shown" || { echo "$kept" | grep -c '#'; exit 17; }
}

# Ctrl+C while the context help shows a page, as a new user meets it: panel
# key 508 opens the help over the sewing screen, a touch shows the page of the
# element under it (the page binds both knobs), and the end takes the help
# down in order: exit 0, and the log kept whole, up to the last line printed.
CtrlCWhileTheContextHelpShowsAPageEndsInOrderWithTheWholeLog() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  ink() { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 0 0 480 272; }
  vyx_until 'python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 253 2 165 214 | grep -q "#"' || exit 12
  sewing=$(ink) || exit 13
  test "$(tool key 508 click)" = done || exit 14
  vyx_touch 240 136 || exit 15
  # The page card: the help's column down the right edge.
  vyx_until 'now=$(ink) && test "$now" != "$sewing" && python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 428 212 50 60 | grep -q "#"' || exit 16
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; tail -40 "$d/err"; exit 17; }
  last=$(grep -aE '^[^ >]+/[A-Za-z]+/[^ >]*> ' "$d/seen" | tail -n 1 | sed 's/^[^>]*> //')
  test -n "$last" || { cat "$d/seen"; exit 18; }
  grep -aqF "$last" "$d/bin/AppData/logData.log" || { echo "not in the log: $last"; exit 19; }
}

# Ctrl+C while a stitch-out turns the main motor (the speed slider at 0: one
# slow move the drive is in when the signal comes): the machine controller
# stops the motor with the needle up (its log line, shown while the host tool
# raises its level) and then the run ends in order with 0; no refused
# termination on the way.
CtrlCWhileTheMotorRunsStopsItAndEndsInOrderWithZero() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"; ex="$src/tools/examples"
  tool put "$ex/square.exp" EBY_PC_CARD/square.exp > /dev/null &&
    tool put "$ex/square.inf" EBY_PC_CARD/square.inf > /dev/null || exit 12
  tool inject '<Message TYPE="CMsgEBYHoopStatus"> <HoopType> 10 </HoopType> <MovingStatus> 1 </MovingStatus> <PosInHoopX> 0 </PosInHoopX> <PosInHoopY> 0 </PosInHoopY> <XSensorIsOk> 1 </XSensorIsOk> <YSensorIsOk> 1 </YSensorIsOk> </Message>' > /dev/null || exit 12
  tool script "$ex/embroider_square.xml" | grep -qF onCmdExecuterSuccessful || exit 13
  grep -v -e '"stop"' -e CCmdCompareVariable "$ex/embroidery_start_key.xml" |
    sed -e 's/SIZE="10"/SIZE="7"/' -e 's#<value>255</value>#<value>0</value>#' > "$d/start.xml"
  tool script "$d/start.xml" | grep -qF onCmdExecuterSuccessful || exit 14
  vyx_until 'test "$(tool param get 158 | cut -d" " -f3)" -gt 0 2>/dev/null' || exit 15
  python3 -u "$src/tools/vyxhost.py" --port "$port" --timeout 600 --trace MAC=Info \
    param get 158 > "$d/raised" 2>&1 & raiser=$!
  vyx_until 'test -s "$d/raised" || ! kill -0 $raiser 2>/dev/null' || exit 16
  test -s "$d/raised" || { echo "the host tool ended before it printed"; exit 16; }
  kill -INT $pid
  vyx_finish
  wait $raiser
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen"; exit 17; }
  ! grep -aF -e "Can't terminate" -e "Can't stop" "$d/seen" || exit 18
  grep -aqF "The main motor is running: stopped before the end" "$d/bin/AppData/logData.log" \
    || { cat "$d/seen"; exit 19; }
}

# SIGTERM at a point of the embroidery road chosen by a seed (VYX_ROAD_SEED,
# else the test's own): the design put on the stick, the hoop reported, the
# tile touched and the stitch-out asked for, the start key to the end, Escape,
# the module moved. The stop comes after one of these steps, or while one is
# under way: while the start key's stitch-out turns the drive, while a large
# file is being put, as the tile's design is touched (the stop as the touch
# is sent), as the stitch-out ends and its finished page shows, while Escape
# is taken, while the module moves. Each of these waits for what the machine
# shows (the drive's speed, the file begun in the data root, the mode's
# answer), or for the step's end where the step was quicker. Whatever the
# point, the machine ends in order with 0 and its log is written whole.
ASigtermAtAPointOfTheEmbroideryRoadEndsInOrder() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"; ex="$src/tools/examples"
  seed=${VYX_ROAD_SEED:-$4}
  point=$(awk -v s="$seed" 'BEGIN { srand(s); print int(rand() * 14) }')
  echo "seed $seed: the stop at point $point"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdUEPControlEvent"><Event>"Escape"</Event></Element></Commands></CCmdComposite></OBJECT>' > "$d/escape.xml"
  ok() { grep -qF onCmdExecuterSuccessful; }
  step() {
    case $1 in
      1) tool put "$ex/square.exp" EBY_PC_CARD/square.exp > /dev/null && tool put "$ex/square.inf" EBY_PC_CARD/square.inf > /dev/null ;;
      2) tool inject '<Message TYPE="CMsgEBYHoopStatus"> <HoopType> 10 </HoopType> <MovingStatus> 1 </MovingStatus> <PosInHoopX> 0 </PosInHoopX> <PosInHoopY> 0 </PosInHoopY> <XSensorIsOk> 1 </XSensorIsOk> <YSensorIsOk> 1 </YSensorIsOk> </Message>' > /dev/null ;;
      3) tool script "$ex/embroider_square.xml" | ok ;;
      4) tool script "$ex/embroidery_start_key.xml" | ok ;;
      5) tool script "$d/escape.xml" | ok ;;
      6) tool script "$ex/embroidery_move.xml" | ok ;;
    esac
  }
  # A step under way: its host request on a connection of its own, beside
  # the session's (the machine serves both).
  begin() {
    python3 "$src/tools/vyxhost.py" --port "$port" --timeout 600 "$@" > /dev/null 2>&1 & busy=$!
  }
  under_way() { kill -0 $busy 2>/dev/null; }
  # Points 0 to 6: after that many steps; the others during the step after
  # the steps before it.
  case $point in
    7 | 8) last=3 ;; 9) last=0 ;; 10) last=2 ;; 11) last=3 ;; 12) last=4 ;; 13) last=5 ;; *) last=$point ;;
  esac
  i=1
  while test $i -le $last; do step $i || vyx_fail 12 "step $i of the road"; i=$((i + 1)); done
  busy=
  case $point in
    7 | 8)
      begin script "$ex/embroidery_start_key.xml"
      vyx_until 'test "$(vyx_drive_speed)" -gt 0 2>/dev/null' || vyx_fail 13 "the drive turning in the stitch-out" ;;
    9)
      # Big enough to be taken in many parts: the machine writes it as they come.
      head -c 1048576 /dev/zero | tr '\0' 'x' > "$d/road.txt" || exit 1
      begin put "$d/road.txt" PC_CARD/road.txt
      vyx_until 'find "$d/bin/AppData/PC_CARD" -maxdepth 1 -type f 2>/dev/null | grep -q . || ! under_way' ||
        vyx_fail 13 "the put begun" ;;
    10)
      # The tile's script up to the touch of the design, which the machine
      # then loads: the stop comes as the script has sent it.
      sed -e 's/SIZE="11"/SIZE="6"/' \
          -e 's#<Element TYPE="CCmdWait"><TimeoutMs>1000</TimeoutMs></Element><Element TYPE="CCmdPDCClick"><Button>1</Button><PositionX>452</PositionX>.*</Commands>#</Commands>#' \
          "$ex/embroider_square.xml" > "$d/tile.xml" || exit 1
      tool script "$d/tile.xml" | ok || vyx_fail 13 "the design's touch" ;;
    11)
      # The start key without the wait for the stitch-out's end: the stop
      # comes once the finished page no longer lets the stitch-out run.
      grep -v CCmdCompareVariable "$ex/embroidery_start_key.xml" | sed -e 's/SIZE="10"/SIZE="9"/' > "$d/start.xml"
      tool script "$d/start.xml" | ok || vyx_fail 13 "the start key"
      vyx_until 'tool mode | grep -qx "embroidery may not run"' || vyx_fail 13 "the finished page" ;;
    12 | 13)
      test $point -eq 12 && begin script "$d/escape.xml" || begin script "$ex/embroidery_move.xml"
      # The machine answers beside the step, which it has taken by then or
      # takes meanwhile.
      tool mode > /dev/null || vyx_fail 13 "the mode beside the step" ;;
  esac
  if test -n "$busy"; then
    under_way && echo "the step was under way at the stop" || echo "the step had ended before the stop"
  fi
  kill -TERM $pid
  if ! vyx_until '! kill -0 $pid 2>/dev/null'; then
    # The threads' stacks name the wait that missed the end.
    ! command -v gdb > /dev/null || gdb -p $pid -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)'
    vyx_fail 14 "the end after SIGTERM at point $point"
  fi
  vyx_finish
  # A step's host tool left waits for the machine that has ended.
  test -z "$busy" || { kill $busy; wait $busy; } 2>/dev/null
  # With a sanitizer's report, if any.
  test $rc -eq 0 || { echo "exit status $rc"; grep -A40 -m1 -E 'Sanitizer|runtime error' "$d/err"; exit 15; }
  # The log holds the last line the machine printed.
  last=$(grep -aE '^[^ >]+/[A-Za-z]+/[^ >]*> ' "$d/seen" | tail -n 1 | sed 's/^[^>]*> //')
  test -n "$last" || { cat "$d/seen"; exit 16; }
  grep -aqF "$last" "$d/bin/AppData/logData.log" || { echo "not in the log: $last"; exit 16; }
}

# The first run mode as a user chooses it: with the Ctrl key held
# (VYX_CTRL_HELD=1 on a run without a keyboard) the machine starts in Service,
# without it in Sewing after the welcome screen; the host tool's `mode` names
# it. The embroidery module is taken off the machine first (with it the start
# chooses Embroidery).
TheCtrlKeyHeldAtTheStartChoosesServiceAndWithoutItSewing() {
  . "$2"; vyx_prepare "$1"; src=$3
  vyx_detach_module
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_CTRL_HELD=1
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  held=$(tool mode); held_rc=$?
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; exit 12; }
  rm -f "$d/out" "$d/pid"
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 13; }
  plain=$(tool mode); plain_rc=$?
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; exit 14; }
  test "$(echo "$held" | head -n 1)" = "Service" && test $held_rc -eq 0 ||
    { echo "mode with Ctrl held ($held_rc): $held"; exit 15; }
  test "$(echo "$plain" | head -n 1)" = "Sewing" && test $plain_rc -eq 0 ||
    { echo "mode without ($plain_rc): $plain"; exit 16; }
}

# A fatal exception raised during start-up: the system manager announces its
# fatal error (start-up never completes, so the process never reports that it
# runs) and waits; the stop request then ends the run in order with 0. Every
# wait is for the process itself; `timeout` bounds the whole run generously (a
# loaded machine, the sanitizers) and its 124 fails the test.
FatalStartUpFaultEndsInOrderOnStopRequest() {
  d=$(mktemp -d) && mkfifo "$d/out" && mkdir "$d/bin" && cp "$1" "$d/bin/vyx" || exit 1
  bash "$VYX_SOURCE_DIR/scripts/install_factory.sh" "$VYX_SOURCE_DIR/factory" \
    "$d/bin/AppData" || exit 1
  VYX_SETTINGS_FILE="$d/settings.reg" VYX_HOST_PORT=0 VYX_INJECT_STARTUP_FAULT=1 \
    timeout -k 10 "$VYX_PROCESS_GUARD" sh -c 'echo $$ > "$1/pid" && exec "$1/bin/vyx"' \
    sh "$d" > "$d/out" & runner=$!
  exec 3< "$d/out"
  exception= fatal= running=
  while read -r line <&3; do
    case "$line" in
      *"Exception: VYX_Info Info: injected start-up fault") exception=1 ;;
      *"******* Fatal Error ******** in Sewing") fatal=1; break ;;
      "vyx: running (Ctrl+C ends it)") running=1; break ;;
    esac
  done
  cat <&3 > "$d/rest" & drain=$!
  # The stop request goes to the emulator itself: a
  # signal to `timeout` would arm its kill after 10 s,
  # shorter than an orderly end on a loaded machine.
  kill -TERM $(cat "$d/pid")
  wait $runner; rc=$?
  wait $drain
  grep -q "vyx: running" "$d/rest" && running=1
  rm -rf "$d"
  test "$exception" = 1 || exit 11
  test "$fatal" = 1 || exit 12
  test -z "$running" || exit 13
  test $rc -eq 0 || { echo "exit status $rc"; exit 14; }
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
