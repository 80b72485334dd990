# Helpers of the process tests, sourced by each of them (POSIX sh). A test
# runs its own copy of the emulator, so that the data root "AppData" beside
# it is its own, with a settings store of its own, and reads its standard
# output line by line. Every wait is for the process (a line, its end, its
# signal mask); `timeout` only bounds a run that would never end, and its
# status 124 fails the test.

# vyx_end: what the end of a test leaves: the host tool's session ended, the
# virtual display stopped, the test folder removed.
vyx_end() {
  if test -n "${vyx_session_pid:-}"; then
    exec 4>&- 5<&-
    kill "$vyx_session_pid" 2>/dev/null
    wait "$vyx_session_pid" 2>/dev/null
  fi
  test -z "${xvfb:-}" || kill "$xvfb" 2>/dev/null
  rm -rf "$d"
}

# vyx_interpreter_first: "python3" on the PATH is the interpreter that the
# test environment names in VYX_PYTHON (the one `python3` starts, resolved
# once), where that is there: a version manager's launcher on the PATH
# costs every start about as much again as the interpreter's own.
vyx_interpreter_first() {
  test -n "${VYX_PYTHON:-}" && test -x "$VYX_PYTHON" || return 0
  mkdir "$d/python" && ln -s "$VYX_PYTHON" "$d/python/python3" || exit 1
  PATH="$d/python:$PATH"
  export PATH
}

# vyx_prepare BINARY: the test folder $d, with bin/vyx BINARY (a second
# name of the same file where the file system allows, else a copy: a
# sanitized build's emulator is about 190 MB) and its data root bin/AppData
# holding the factory data as the run command installs it (from the
# checkout $VYX_SOURCE_DIR); removed when the test ends.
vyx_prepare() {
  d=$(mktemp -d) || exit 1
  trap vyx_end EXIT
  mkdir "$d/bin" "$d/bin/AppData" || exit 1
  vyx_interpreter_first
  ln "$1" "$d/bin/vyx" 2>/dev/null || cp "$1" "$d/bin/vyx" || exit 1
  bash "$VYX_SOURCE_DIR/scripts/install_factory.sh" "$VYX_SOURCE_DIR/factory" "$d/bin/AppData" \
    || exit 1
}

# vyx_detach_module: the embroidery module, attached on the factory network,
# taken off the machine in the data root's network: the connection check then
# fails (traced) and the start chooses Sewing.
vyx_detach_module() {
  sed -i '/<Key>EmbroideryModule_In</,/InitialValue/ s#<Value>1.0</Value>#<Value>0.0</Value>#' \
    "$d/bin/AppData/PFE/Network1.xml" || exit 1
  grep -A2 '<Key>EmbroideryModule_In<' "$d/bin/AppData/PFE/Network1.xml" | grep -qF '<Value>0.0</Value>' || exit 1
}

# vyx_start [NAME=VALUE...]: starts $d/bin/vyx with the settings store in
# $d, a host link port of its own (one the system picks, unless the
# environment given names one in VYX_HOST_PORT) and the given environment; its standard output is read on descriptor 3,
# its standard error goes to $d/err. Sets $pid (the emulator) and $runner
# (what `wait` takes; its status is the emulator's). The output is written
# to a file ($d/out.log) that `tail` follows onto descriptor 3: a test that
# reads it only now and then never stops the machine, whereas a pipe left
# unread fills up (64 KiB: the three lines each host request traces) and
# then holds every thread of the machine that writes a line.
vyx_start() {
  : > "$d/out.log" || exit 1
  mkfifo "$d/out" || exit 1
  env VYX_SETTINGS_FILE="$d/settings.reg" VYX_HOST_PORT=0 "$@" \
    timeout -k 10 "${VYX_PROCESS_GUARD:-1200}" sh -c 'echo $$ > "$1/pid.tmp" && mv "$1/pid.tmp" "$1/pid" && exec "$1/bin/vyx"' \
    sh "$d" >> "$d/out.log" 2> "$d/err" 4>&- 5<&- &
  runner=$!
  # From the first line, until the run has ended and its last line is read.
  tail -n +1 -s 0.1 --pid=$runner -f "$d/out.log" > "$d/out" 4>&- 5<&- &
  exec 3< "$d/out"
  until test -f "$d/pid"; do :; done
  pid=$(cat "$d/pid")
}

# vyx_await TEXT: reads output lines (kept in $d/seen) until one is TEXT;
# fails when the output ends first.
vyx_await() {
  while IFS= read -r line <&3; do
    printf '%s\n' "$line" >> "$d/seen"
    test "$line" = "$1" && return 0
  done
  return 1
}

# vyx_watched: waits until the emulator blocks its stop signals (SIGHUP,
# SIGINT, SIGTERM): from then on a stop request is kept; fails when it ended.
# The process must be the emulator already: the shell before the exec blocks
# every signal for a moment whenever it starts a command.
vyx_watched() {
  until test "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$d/bin/vyx" &&
        grep -qE '^SigBlk:.*[4-7c-f][0-9a-f][0-9a-f][37bf]$' "/proc/$pid/status" 2>/dev/null; do
    test -e "/proc/$pid" || return 1
  done
}

# vyx_finish: reads the rest of the output into $d/seen and waits for the
# end; sets $rc to the exit status.
vyx_finish() {
  cat <&3 >> "$d/seen"
  wait $runner
  rc=$?
}

# vyx_stop CODE: the orderly end asked for (SIGTERM) and waited for; exits
# with CODE, the status shown, when the emulator ends with any status but 0.
vyx_stop() {
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; exit "$1"; }
}

# vyx_await_running: as vyx_await "$vyx_running", but a start that ends in
# the fatal state fails at its fatal line rather than at the guard.
vyx_await_running() {
  while IFS= read -r line <&3; do
    printf '%s\n' "$line" >> "$d/seen"
    test "$line" = "$vyx_running" && return 0
    case $line in */FatalError/*) return 1 ;; esac
  done
  return 1
}

# vyx_run CODE: one run from the start to an orderly end: starts the
# emulator, waits until it runs, stops it (SIGTERM) and waits for its end;
# exits with CODE, the output shown, when it never runs (it is stopped then)
# or ends with a status other than 0. $d/seen then holds this run's output.
vyx_run() {
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start
  vyx_await_running || { kill -TERM $pid; vyx_finish; cat "$d/seen"; exit "$1"; }
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen"; exit "$1"; }
}

# vyx_free_port: a TCP port on 127.0.0.1 that nothing listens on now, drawn
# below the range the kernel gives the local ends of connections: a port the
# kernel chose would be as likely to become, before the emulator listens on
# it, the local end of another test's connection to its own emulator (the
# emulator's host link then stays closed and the test waits for nothing).
vyx_free_port() {
  python3 -c '
import random, socket
with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
    low = int(f.read().split()[0])
first = 10000 if low > 12000 else 1024
for _ in range(1000):
    port = random.randrange(first, low)
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
    print(port)
    break
else:
    raise SystemExit("no free port below " + str(low))
'
}

# vyx_saw TEXT: whether the output had a line that is TEXT.
vyx_saw() {
  grep -qxF "$1" "$d/seen" 2>/dev/null
}

vyx_running="vyx: running (Ctrl+C ends it)"

# vyx_fault_lines: prints the Error, Warning and FatalError lines of the run
# ($d/seen and $d/err) and succeeds when there is one. A stepper move that
# ends late is reported (a warning; past its watchdog also four error lines);
# on a loaded computer the threads of the simulated machine run late too. A
# move that ended at most half a second late is the computer's load, not a
# fault of the run; each watchdog report needs such an end.
vyx_fault_lines() {
  grep -hE '^[^ >]+/(FatalError|Error|Warning)/[^ >]*>' "$d/seen" "$d/err" | awk '
    /\/Warning\/[^ >]*> Stepper needed [0-9]+ us \(Calculated: [0-9]+ us, / {
      split($0, w, " "); needed = w[4]; calc = w[7]
      if (needed - calc <= 508000) { ended++; next } }
    /\/Error\/[^ >]*> Stepper Timeout! - Stepper still Moving$/ { watched++; next }
    /\/Error\/[^ >]*> (\.\.\.Interrupt Pending!|Try to abort stepper!)$/ { next }
    /\/Error\/[^ >]*> Stepper is moving since [0-9]+ us! \(Calculated: [0-9]+ us\)$/ { next }
    { print; bad = 1 }
    END { if (watched > ended) print watched - ended " stepper watchdog report(s) without the move ending"
          exit !(bad || watched > ended) }'
}

# vyx_start_for_tool SOURCE: starts the emulator on a free port of its own
# ($port) and waits until it runs (exits with 11, its output shown, when it
# never does); `tool ARGS...` then runs the host tool of the checkout SOURCE
# ($src) against it, its waits (15 s for the link and each reply) raised to
# a guard that only a run that would never end reaches: a loaded machine may
# keep a sanitized emulator from answering for longer.
vyx_start_for_tool() {
  src=$1
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  vyx_session
}

# vyx_restart_params SOURCE EXIT ID...: after an orderly stop, the emulator
# started again for the host tool of SOURCE, the parameters ID... read into
# $restarted (one line each, as `tool param get` prints them), then stopped
# in order again (exits with EXIT, the status shown, when that stop is not
# clean): what a start keeps of a run before it.
vyx_restart_params() {
  local from=$1 code=$2
  shift 2
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start_for_tool "$from"
  restarted=$(for id in "$@"; do tool param get "$id"; done)
  vyx_stop "$code"
}

# tool ARGS...: the host tool's command ARGS on $port (see
# vyx_start_for_tool). It goes to the tool's session where one runs (and
# the test is still in the folder it started it in), else to a run of its
# own; so do the commands that wait for messages (listen, notify, param
# watch), which a reader that goes (`| head`) ends.
tool() {
  if test -n "${vyx_session_pid:-}" && test "$PWD" = "$vyx_session_cwd"; then
    case " $* " in
      *" listen "* | *" notify "* | *" watch "*) ;;
      *) vyx_session_command "$@"; return ;;
    esac
  fi
  python3 "$src/tools/vyxhost.py" --port "$port" --timeout 600 "$@"
}

# vyx_session: starts the host tool's session ($src: the checkout), which
# runs the commands `tool` sends it one after the other, each on a
# connection of its own as a run of the tool does: one interpreter for all
# of them. Its standard error collects in $d/session.err until `tool` hands
# it on. Once running it serves the emulators the test starts later; a
# test that starts the emulator itself starts it once the emulator runs.
vyx_session() {
  test -z "${vyx_session_pid:-}" || return 0
  mkfifo "$d/session.in" "$d/session.out" || exit 1
  python3 "$src/tools/vyxhost.py" --timeout 600 session \
    < "$d/session.in" > "$d/session.out" 2>> "$d/session.err" &
  vyx_session_pid=$!
  exec 4> "$d/session.in" 5< "$d/session.out"
  vyx_session_cwd=$PWD
}

# vyx_session_command ARGS...: the command sent to the session, its answer
# read whole (so a reader that goes early leaves nothing of it behind),
# then printed; returns its status.
vyx_session_command() {
  local vyx_line vyx_word vyx_rest vyx_answer vyx_status
  vyx_line=
  for vyx_word in --port "$port" "$@"; do
    vyx_rest=$vyx_word
    vyx_line="$vyx_line '"
    while :; do
      case $vyx_rest in
        *\'*) vyx_line="$vyx_line${vyx_rest%%\'*}'\\''"; vyx_rest=${vyx_rest#*\'} ;;
        *) vyx_line="$vyx_line$vyx_rest'"; break ;;
      esac
    done
  done
  printf '%s\n' "$vyx_line" >&4 || return 2
  vyx_answer=
  vyx_status=
  while IFS= read -r vyx_word <&5; do
    case $vyx_word in
      "vyxhost: exit status "*) vyx_status=${vyx_word#"vyxhost: exit status "}; break ;;
    esac
    vyx_answer="$vyx_answer$vyx_word
"
  done
  if test -s "$d/session.err"; then
    cat "$d/session.err" >&2
    : > "$d/session.err"
  fi
  test -n "$vyx_status" || { echo "vyxhost: the session ended" >&2; return 2; }
  printf '%s' "$vyx_answer"
  return "$vyx_status"
}

# vyx_service_settings_scripts: the manual's save and load of the customer
# settings (tools/examples/save_user_settings.xml, restore_user_settings.xml,
# made for Setup) as $d/save.xml and $d/restore.xml, run in Service instead
# ($src: the checkout).
vyx_service_settings_scripts() {
  for vyx_task in save restore; do
    sed 's#<RunMode>"Setup"#<RunMode>"Service"#g' "$src/tools/examples/${vyx_task}_user_settings.xml" \
      > "$d/$vyx_task.xml" || exit 1
  done
}

# vyx_until COMMAND: runs the shell command again every 0.1 s until it
# holds; fails once 120 s have passed (the screen's picture, a published
# value: what the machine shows comes when it comes, later on a loaded
# machine or under the sanitizers).
vyx_until() {
  vyx_deadline=$(($(date +%s) + 120))
  until eval "$1"; do
    test "$(date +%s)" -le $vyx_deadline || return 1
    sleep 0.1
  done
}

# vyx_item ID VALUE: the network item ID (a key, the pedal, the slider) set
# to VALUE through the host tool ($src, $port: see vyx_start_for_tool), as
# the operator sets it through the emulator.
vyx_item() {
  tool inject "<Message TYPE=\"CMsgPFEChangeItemValue\"> <itemId> \"$1\" </itemId> <value> $2 </value> </Message>" > /dev/null
}

# vyx_drive_speed: the speed of the main drive (parameter 158) now.
vyx_drive_speed() {
  tool param get 158 | cut -d" " -f3
}

# vyx_press_pedal: one press of the pedal ("FootControlSensor"): true once
# the drive turns (its speed above 0) within 10 s, else the pedal is let go
# again. The machine takes a press only after it has seen the pedal let go
# for half a second (WaitInactiveMs) since it took the pedal on, so a press
# that comes sooner is not taken until the pedal is let go and pressed
# again, as a user then does: `vyx_until vyx_press_pedal`.
vyx_press_pedal() {
  vyx_item FootControlSensor 1 || return 1
  vyx_pedal_looks=0
  until test "$(vyx_drive_speed)" -gt 0 2>/dev/null; do
    vyx_pedal_looks=$((vyx_pedal_looks + 1))
    if test $vyx_pedal_looks -gt 100; then vyx_item FootControlSensor 0; sleep 2; return 1; fi
    sleep 0.1
  done
}

# vyx_fail STATUS STEP...: the test ends with STATUS, naming the step it
# waited for (with what it last saw there) and showing the machine's last
# lines, so that a wait that runs out says why.
vyx_fail() {
  vyx_status=$1
  shift
  echo "failed (status $vyx_status) at: $*"
  if test -f "$d/out.log"; then
    echo "the machine's last lines but the host requests':"
    grep -v '^PAC/' "$d/out.log" | tail -n 40
  fi
  exit "$vyx_status"
}

# vyx_screen: the digest of the whole machine screen in $d/screen.png (the
# headless picture of vyx_start_screen; $src: the checkout); fails while the
# picture cannot be read.
vyx_screen() {
  python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 0 0 480 272
}

# vyx_settled WAS: waits until the screen is another than the digest WAS and
# stays so for three looks in a row (the picture is written at most every
# 100 ms, so a page drawn in steps is read whole); prints that digest.
vyx_settled() {
  vyx_was=$1 vyx_last= vyx_same=0
  vyx_until 'vyx_now=$(vyx_screen) && test "$vyx_now" != "$vyx_was" &&
             { test "$vyx_now" = "$vyx_last" && vyx_same=$((vyx_same + 1)) || vyx_same=0; vyx_last=$vyx_now
               test $vyx_same -ge 2; }' || return 1
  printf '%s\n' "$vyx_now"
}

# vyx_tap X Y: a script of the host tool ($src, $port: see
# vyx_start_for_tool) touches the machine's screen at the point; succeeds
# once the machine has taken the touch (the screen may follow later).
vyx_tap() {
  printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdPDCClick"><Button>1</Button><PositionX>%s</PositionX><PositionY>%s</PositionY></Element></Commands></CCmdComposite></OBJECT>' \
    "$1" "$2" > "$d/touch.xml"
  tool script "$d/touch.xml" | grep -qF onCmdExecuterSuccessful
}

# vyx_touch X Y: vyx_tap, then, where the run writes the screen's picture
# (vyx_start_screen), waits until the screen shows what the touch brought
# (another picture, settled), so that the next touch lands on that page and
# not on the one still showing; without a picture the caller waits for what
# the touch changes. Fails when the screen never changes.
vyx_touch() {
  if test -n "${src:-}" && test -f "$d/screen.png"; then
    vyx_before=$(vyx_screen) || return 1
    vyx_tap "$1" "$2" && vyx_settled "$vyx_before" > /dev/null
  else
    vyx_tap "$1" "$2"
  fi
}

# vyx_start_headless SOURCE: as vyx_start_for_tool, with the machine's screen
# headless and its picture in $d/screen.png.
vyx_start_headless() {
  src=$1
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_DISPLAY=headless VYX_SCREENSHOT="$d/screen.png"
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  vyx_session
}

# vyx_start_screen SOURCE: vyx_start_headless with the embroidery module
# taken off (vyx_detach_module), so that the machine starts in Sewing.
vyx_start_screen() {
  vyx_detach_module
  vyx_start_headless "$1"
}

# vyx_xvfb: a virtual X display of the test's own (Xvfb on the first free
# display number, which it reports itself) in $DISPLAY, ended with the test;
# where none can be started, one line says so and the test exits with 77,
# which ctest counts as skipped (scripts/setup.sh installs Xvfb).
vyx_xvfb() {
  command -v Xvfb > /dev/null ||
    { echo "skipped: no virtual X display (Xvfb is not installed; scripts/setup.sh installs it)"; exit 77; }
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4> "$d/display" 2> "$d/xvfb.err" &
  xvfb=$!
  trap vyx_end EXIT
  vyx_deadline=$(($(date +%s) + 120))
  until grep -qx '[0-9][0-9]*' "$d/display" 2>/dev/null; do
    kill -0 $xvfb 2>/dev/null ||
      { echo "skipped: no virtual X display can be started ($(head -n 1 "$d/xvfb.err"))"; exit 77; }
    test "$(date +%s)" -le $vyx_deadline || { echo "Xvfb reported no display within 120 s"; exit 1; }
    sleep 0.1
  done
  DISPLAY=:$(cat "$d/display")
  export DISPLAY
  xvfb_clients=$(vyx_xvfb_sockets)
}

# vyx_xvfb_sockets: how many sockets the virtual display has open (its
# listening ones and one for each program connected to it).
vyx_xvfb_sockets() {
  for f in /proc/$xvfb/fd/*; do readlink "$f"; done | grep -c '^socket:'
}

# vyx_start_window SOURCE [NAME=VALUE...]: as vyx_start_for_tool, with the
# screen in the desktop window (VYX_DISPLAY=sdl) on vyx_xvfb's display, its
# machine screen's picture in $d/screen.png; exits with 11 when the emulator
# never runs and with 10 when it has no window there (it says it runs
# headless, or nothing connected to the display). The desktop libraries
# (D-Bus, the X libraries SDL loads and unloads) keep allocations past the
# end that the leak check would count against the run: it is off here.
vyx_start_window() {
  src=$1
  shift
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_DISPLAY=sdl VYX_SCREENSHOT="$d/screen.png" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  ! grep -F "the screen runs headless" "$d/err" || exit 10
  test "$(vyx_xvfb_sockets)" -gt "$xvfb_clients" || { echo "no window on the virtual display"; exit 10; }
  vyx_session
}

# vyx_click X Y: the mouse clicks the window at the point (its own event
# queue takes the press and release, see `tool mouse`) and the script waits
# a second, so that the window has followed when it succeeds.
vyx_click() {
  printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="2"><Element TYPE="CCmdUUIWinMouse"><Action>"Click"</Action><PositionX>%s</PositionX><PositionY>%s</PositionY></Element><Element TYPE="CCmdWait"><TimeoutMs>1000</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>' \
    "$1" "$2" > "$d/click.xml"
  tool script "$d/click.xml" | grep -qF onCmdExecuterSuccessful
}
