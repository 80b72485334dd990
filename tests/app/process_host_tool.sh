# The emulator's process tests (POSIX sh) of the host tool against the running
# emulator: its parameters, messages, keys, knobs, scripts, the log reader and
# the card's files.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_host_tool.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# A host that asks the moment the emulator reports that it runs is answered,
# and no Error or Warning line follows: the notification of the start has had
# its exchange before the report, so nothing crosses the request.
AHostAskingAsSoonAsTheMachineRunsIsAnsweredWithoutAnErrorLine() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  mode=$(tool mode); mode_rc=$?
  vyx_stop 12
  test "$mode" = "$(printf 'Embroidery\nembroidery may not run')" && test $mode_rc -eq 0 ||
    { echo "mode ($mode_rc): $mode"; exit 13; }
  if vyx_fault_lines; then exit 14; fi
}

# A host program on this computer reaches the running emulator over the host
# link: the tool lists the open protocol ports and runs a script, whose
# response names the variable the script set.
TheHostToolListsPortsAndRunsAScript() {
  . "$2"; vyx_prepare "$1"; port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  ports=$(python3 "$3/tools/vyxhost.py" --port $port --timeout 600 ports | tr '\n' ' ')
  response=$(VYX_HOST_PORT=$port python3 "$3/tools/vyxhost.py" --timeout 600 \
               script "$3/tools/examples/hello.xml")
  vyx_stop 12
  for p in 0 1 2 5 6 22 80 81 89; do
    case " $ports" in *" $p "*) ;; *) echo "ports: $ports"; exit 13 ;; esac
  done
  echo "$response" | grep -qF '<Key>"greeting"</Key>' || { echo "$response"; exit 14; }
  echo "$response" | grep -qF 'onCmdExecuterSuccessful' || { echo "$response"; exit 15; }
}

# The parameters and channel messages of the running machine over the host
# link, as a new user tries them: a script publishes a parameter's value and
# the tool reads it; a message injected by class name is answered with its
# number; a text that names no class is answered with -1.
TheHostToolReadsAPublishedParameterAndInjectsAMessage() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  tool script "$src/tools/examples/publish_parameter.xml" > "$d/script" || exit 12
  got=$(tool param get 308)
  injected=$(tool inject '<Message TYPE="CMsgValue"> <Name> "speed" </Name> <Value> 2.5 </Value> </Message>'); injected_rc=$?
  refused=$(tool inject '<Message TYPE="CMsgNobodyKnows"/>'); refused_rc=$?
  vyx_stop 13
  test "$got" = "4 308 720" || { echo "param get: $got"; cat "$d/script"; exit 14; }
  echo "$injected" | grep -q '<MessageId>[1-9][0-9]* </MessageId>' || { echo "$injected"; exit 15; }
  echo "$injected" | grep -qF '<MessageName>"CMsgValue"</MessageName>' || { echo "$injected"; exit 16; }
  test $injected_rc -eq 0 || { echo "injected: exit status $injected_rc"; exit 27; }
  echo "$refused" | grep -qF '<MessageId>-1 </MessageId>' || { echo "$refused"; exit 17; }
  test $refused_rc -eq 1 || { echo "refused: exit status $refused_rc"; exit 28; }
}

# A test that reads the machine's output only at its end still has the machine
# answering: 600 host requests (one session of the host tool) trace three
# lines each, more than a pipe holds, while nothing reads, and the request
# after them is answered; the output then holds every line of them.
AMachineWhoseOutputIsReadOnlyAtTheEndAnswersEveryRequest() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  i=0
  while test $i -lt 601; do echo "param get 49"; i=$((i + 1)); done |
    python3 "$src/tools/vyxhost.py" --port "$port" --timeout 600 session > "$d/answers"
  vyx_stop 13
  test "$(grep -cxF '4 49 1300' "$d/answers")" -eq 601 &&
    test "$(grep -cxF 'vyxhost: exit status 0' "$d/answers")" -eq 601 ||
    { sort "$d/answers" | uniq -c; exit 14; }
  test "$(grep -cxF 'PAC/Info/Processing> Send 4 49 1300' "$d/seen")" -eq 601 ||
    { grep -cF 'Send 4 49' "$d/seen"; exit 15; }
}

# The panel's keys of the running machine as a new user tries them: the tool
# presses key 5 through its item of the window, and a script that waits for
# key 5 pressed finds it held; once the tool has released it, a check of key 5
# pressed that may not wait fails at once.
TheHostToolPressesAKeyThatAScriptWaitsFor() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  pressed=$(tool key 5 press); pressed_rc=$?
  held=$(tool script "$src/tools/examples/wait_for_key_5.xml")
  released=$(tool key 5 release)
  sed 's/<TimeoutMs>5000</<TimeoutMs>0</' "$src/tools/examples/wait_for_key_5.xml" > "$d/at_once.xml"
  waited=$(tool script "$d/at_once.xml"); waited_rc=$?
  vyx_stop 12
  test "$pressed" = "done" || { echo "$pressed"; exit 13; }
  test $pressed_rc -eq 0 || { echo "pressed: exit status $pressed_rc"; exit 14; }
  echo "$held" | grep -qF onCmdExecuterSuccessful || { echo "$held"; exit 15; }
  test "$released" = "done" || { echo "$released"; exit 16; }
  echo "$waited" | grep -qF onCmdExecuterFailed || { echo "$waited"; exit 17; }
  test $waited_rc -eq 1 || { echo "waited: exit status $waited_rc"; exit 18; }
}

# A message box of the running machine as a new user meets it: a script asks
# through a box and touches its OK 1.5 s later, and succeeds only on the OK
# answer; a box closed by its close request answers 0, which the second script
# requests.
AScriptsMessageBoxIsShownAndATouchAnswersIt() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  touched=$(tool script "$src/tools/examples/message_box_touch.xml")
  sed -e 's#<RequestedResult>1<#<RequestedResult>0<#' \
      -e 's#<Element TYPE="CCmdPDCClick">.*</Element></Commands></Command2>#<Element TYPE="CCmdMsg"><Message TYPE="CMsgUICMessageBoxClose"><BoxId>0</BoxId></Message></Element></Commands></Command2>#' \
      "$src/tools/examples/message_box_touch.xml" > "$d/closed.xml"
  closed=$(tool script "$d/closed.xml")
  vyx_stop 12
  echo "$touched" | grep -qF onCmdExecuterSuccessful || { echo "$touched"; exit 13; }
  echo "$touched" | grep -qF '<Key>"answered"</Key>' || { echo "$touched"; exit 14; }
  echo "$closed" | grep -qF onCmdExecuterSuccessful || { echo "$closed"; exit 15; }
}

# Typed input in the running machine as a new user tries it: a script that
# checks, without waiting, that nothing was typed succeeds; the same check for
# a text fails at once, since nobody typed it.
AScriptChecksTypedInputWithoutWaiting() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  empty=$(tool script "$src/tools/examples/nothing_typed.xml"); empty_rc=$?
  sed 's#<Text>""</Text>#<Text>"hello"</Text>#' "$src/tools/examples/nothing_typed.xml" > "$d/hello.xml"
  typed=$(tool script "$d/hello.xml"); typed_rc=$?
  vyx_stop 12
  echo "$empty" | grep -qF onCmdExecuterSuccessful || { echo "$empty"; exit 13; }
  test $empty_rc -eq 0 || { echo "empty: exit status $empty_rc"; exit 14; }
  grep -qF '"hello"' "$d/hello.xml" || exit 15
  echo "$typed" | grep -qF onCmdExecuterFailed || { echo "$typed"; exit 16; }
  test $typed_rc -eq 1 || { echo "typed: exit status $typed_rc"; exit 17; }
}

# The knobs, the sounds and the touch screen of the running machine as a new
# user tries them: in Setup the sewing tile opens the sewing settings, whose
# first page puts knob 1 on the speed limit; the tool turns the upper knob by
# 5, with the encoder message's trace raised to Info, which the user
# interface's knob 1 turns into a speed limit (307) of 1070 (1000, plus 5 of
# 96 ticks of 1300 a rotation, to the step of 10), and the lower one by -5; a
# new beep type of the presser foot (93) is played at once, which the emulated
# audio output traces as "sound 3 repeat 1"; a script clicks the screen at
# (100, 50); the machine stays up and ends in order.
TheHostToolTurnsTheKnobsAndAScriptClicksTheScreen() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  setup=$(tool script "$src/tools/examples/setup_mode_idle.xml"); setup_rc=$?
  sewing=$(tool script "$src/tools/examples/setup_sewing_tile.xml"); sewing_rc=$?
  upper=$(tool --trace CMsgMIEEncoderValueChanged=Info knob 1 5); upper_rc=$?
  vyx_until 'speed=$(tool param get 307) && test "$speed" = "4 307 1070"'
  lower=$(tool knob 2 -5); lower_rc=$?
  beep=$(tool --trace PFEAudio=Info param set 93 3); beep_rc=$?
  clicked=$(tool script "$src/tools/examples/click_100_50.xml"); clicked_rc=$?
  vyx_stop 12
  echo "$setup" | grep -qF onCmdExecuterSuccessful && test $setup_rc -eq 0 || { echo "setup: $setup"; exit 25; }
  echo "$sewing" | grep -qF onCmdExecuterSuccessful && test $sewing_rc -eq 0 || { echo "sewing tile: $sewing"; exit 26; }
  test "$upper" = "done" || { echo "$upper"; exit 13; }
  test $upper_rc -eq 0 || { echo "upper: exit status $upper_rc"; exit 14; }
  test "$lower" = "done" || { echo "$lower"; exit 15; }
  test $lower_rc -eq 0 || { echo "lower: exit status $lower_rc"; exit 16; }
  echo "$clicked" | grep -qF onCmdExecuterSuccessful || { echo "$clicked"; exit 17; }
  test $clicked_rc -eq 0 || { echo "clicked: exit status $clicked_rc"; exit 18; }
  if grep -E '/(Error|Warning)/' "$d/seen"; then exit 19; fi
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" > "$d/log" || exit 1
  grep -qE '>>> .{0,8}class MIES::CManualIncrementEncoder.{0,8}: .{0,8}CMsgMIEEncoderValueChanged  EncoderCode=1   Delta=5   TicksPerRotation=96' "$d/log" ||
    { grep -oE '.{0,80}EncoderCode=.{0,40}' "$d/log"; exit 20; }
  test "$speed" = "4 307 1070" || { echo "speed limit: $speed"; exit 21; }
  test "$beep" = "4 93 3" && test $beep_rc -eq 0 || { echo "beep type: $beep ($beep_rc)"; exit 22; }
  grep -qF 'sound 3 repeat 1' "$d/log" || exit 23
}

# The log reader reads the log of a run back as the console printed it: three
# refused requests make lines of four sources (numbers among them) besides the
# start banner; from the banner on (lines of the trace control's first 2000 ms
# go to the trace port instead of the console), every console line is one
# record of the log and every record but the log's own sync record a console
# line. Sorted: two threads' lines may reach the console and the log in
# different orders.
TheLogReaderReadsTheLogAsTheConsolePrintedIt() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  tool change 9999 abc > /dev/null
  tool inject '<Message TYPE="CMsgNoSuchThing"></Message>' > /dev/null
  tool param set 93 99 > /dev/null
  vyx_stop 12
  python3 "$src/tools/vyxlog.py" "$d/bin/AppData" > "$d/read"; read_rc=$?
  test $read_rc -eq 0 || { echo "reader: exit status $read_rc"; exit 13; }
  banner='/^SYM\/Info\/Master> ++*$/,$p'
  sed -n "$banner" "$d/seen" | grep -E '^[^ >/]+/[A-Za-z]+/[A-Za-z]+> ' | sort > "$d/console"
  cut -d' ' -f2- "$d/read" | grep -vxF 'TCS/Info/Processing> --- log sync ---' |
    sed -n "$banner" | sort > "$d/log"
  diff "$d/console" "$d/log" || exit 14
  for line in 'ADX/Error/Default> CADXMsgBusClient::changeParameter: Parameter 9999 (UNDEF) refuses "abc": no parameter has this id; nothing is sent.' \
              'MGC/Warning/Processing> No message class registered for: CMsgNoSuchThing' \
              'SERI/Warning/Default> BadFormat Error during streaming at position 32' \
              'PAC/Error/Processing> Parameter 93 (VYX_AUDIO_PRESSER_FOOT_BEEP_TYPE) refuses 99: above its maximum 12'; do
    grep -qxF "$line" "$d/log" || { echo "not read: $line"; cat "$d/read"; exit 15; }
  done
  grep -qE '^[0-9]+\.[0-9]{3} SYM/Info/Master> \+{7} Starting Application \+{7}$' "$d/read" || exit 16
}

# Keys fire machine functions in the running machine: a script that waits for
# function 42 beside a key 7 state sent a second later succeeds; the same wait
# alone, with no key, fails when its time-out has passed (cut from the
# example's 5 s to 0.2 s: the time-out itself is tested on virtual time).
AScriptWaitsForTheFunctionThatAKeyFires() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  fired=$(tool script "$src/tools/examples/press_key_7_for_function_42.xml")
  sed 's|<TimeoutMs>5000</TimeoutMs>|<TimeoutMs>200</TimeoutMs>|' "$src/tools/examples/wait_for_function_42.xml" > "$d/wait_short.xml" || exit 1
  unfired=$(tool script "$d/wait_short.xml"); unfired_rc=$?
  vyx_stop 12
  echo "$fired" | grep -qF onCmdExecuterSuccessful || { echo "$fired"; exit 13; }
  echo "$unfired" | grep -qF onCmdExecuterFailed || { echo "$unfired"; exit 14; }
  test $unfired_rc -eq 1 || { echo "unfired: exit status $unfired_rc"; exit 15; }
}

# The storage devices of the running machine as a new user tries them: a file
# put by hand into the card's folder is listed, copied whole and deleted; a
# name that climbs out of the card is refused.
TheHostToolListsCopiesAndDeletesAFileOfTheCard() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  card="$d/bin/AppData/PC_CARD"
  printf 'Hello from the card\n' > "$card/notes.txt" || exit 1
  listed=$(tool ls PC_CARD)
  copied=$(tool get PC_CARD/NOTES.TXT "$d/copy")
  climbed=$(tool get PC_CARD/../PC_CARD/notes.txt "$d/climbed"); climbed_rc=$?
  removed=$(tool rm PC_CARD/notes.txt); removed_rc=$?
  vyx_stop 12
  echo "$listed" | grep -qx 'notes.txt  20  unknown' || { echo "$listed"; exit 13; }
  echo "$copied" | grep -qF '20 bytes (unknown)' || { echo "$copied"; exit 14; }
  printf 'Hello from the card\n' | cmp -s - "$d/copy" || exit 15
  test "$climbed" = "refused (code 17)" || { echo "$climbed"; exit 16; }
  test $climbed_rc -eq 1 || { echo "climbed: exit status $climbed_rc"; exit 27; }
  test ! -e "$d/climbed" || exit 17
  test "$removed" = "done" || { echo "$removed"; exit 18; }
  test $removed_rc -eq 0 || { echo "removed: exit status $removed_rc"; exit 28; }
  test ! -e "$card/notes.txt" || exit 19
}

# The writing storage commands as a new user tries them: a file put on the
# card is listed under its upper-cased name and comes back whole; putting it
# again is refused; a rename on the card moves it to its new name, and one
# onto a name that is taken is refused; a folder is made on the embroidery
# card only.
TheHostToolPutsAFileOnTheCardAndMakesAFolder() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  printf 'Stored by the host\n' > "$d/notes.txt" || exit 1
  put=$(tool put "$d/notes.txt" PC_CARD/notes.txt); put_rc=$?
  again=$(tool put "$d/notes.txt" PC_CARD/Notes.txt); again_rc=$?
  listed=$(tool ls PC_CARD)
  copied=$(tool get PC_CARD/notes.txt "$d/copy")
  moved=$(tool mv PC_CARD/notes.txt other.txt); moved_rc=$?
  printf 'taken\n' > "$d/taken.txt" && tool put "$d/taken.txt" PC_CARD/taken.txt > /dev/null || exit 1
  onto=$(tool mv PC_CARD/other.txt taken.txt); onto_rc=$?
  made=$(tool mkdir EBY_PC_CARD/Tulips); made_rc=$?
  refused=$(tool mkdir PC_CARD/Tulips); refused_rc=$?
  vyx_stop 12
  test "$put" = "done" || { echo "put: $put"; exit 13; }
  test $put_rc -eq 0 || { echo "put: exit status $put_rc"; exit 23; }
  test "$again" = "refused (code 14)" || { echo "again: $again"; exit 14; }
  test $again_rc -eq 1 || { echo "again: exit status $again_rc"; exit 24; }
  echo "$listed" | grep -qx 'NOTES.TXT  19  unknown' || { echo "$listed"; exit 15; }
  echo "$copied" | grep -qF '19 bytes (unknown)' || { echo "$copied"; exit 16; }
  cmp -s "$d/notes.txt" "$d/copy" || exit 17
  test "$moved" = "done" || { echo "mv: $moved"; exit 18; }
  test $moved_rc -eq 0 || { echo "moved: exit status $moved_rc"; exit 25; }
  card="$d/bin/AppData/PC_CARD"
  test ! -e "$card/NOTES.TXT" && cmp -s "$d/notes.txt" "$card/OTHER.TXT" || { ls -la "$card"; exit 29; }
  test "$onto" = "refused (code 15)" || { echo "mv onto a taken name: $onto"; exit 30; }
  test $onto_rc -eq 1 || { echo "onto: exit status $onto_rc"; exit 31; }
  cmp -s "$d/taken.txt" "$card/TAKEN.TXT" && cmp -s "$d/notes.txt" "$card/OTHER.TXT" || exit 32
  test "$made" = "done" || { echo "mkdir: $made"; exit 19; }
  test $made_rc -eq 0 || { echo "made: exit status $made_rc"; exit 26; }
  test -d "$d/bin/AppData/EBY_PC_CARD/TULIPS" || exit 20
  test "$refused" = "refused (code 25)" || { echo "mkdir: $refused"; exit 21; }
  test $refused_rc -eq 1 || { echo "mkdir: exit status $refused_rc"; exit 27; }
  test ! -e "$d/bin/AppData/PC_CARD/Tulips" || exit 22
}

# The host tool drives the running emulator from a user's seat, one connection
# a run, on a port of the test's own: the open ports in order, a script that
# publishes a float and sets a variable, the published value read back, a
# 5000-byte file stored, listed and loaded back whole; a client that leaves in
# the middle of a frame header and a second client while one is served leave
# the link serving; Ctrl+C ends the run with 0 and no failed assertion. Each
# tool run's exit status is checked.
TheHostToolDrivesTheRunningEmulatorEndToEnd() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"; clients="$4/host_link_clients.py"
  held=$(python3 "$clients" holder $pid $port) || {
    echo "$held"; kill -TERM $pid; vyx_finish; exit 10; }
  ports=$(tool ports); ports_rc=$?
  script=$(tool script "$src/tools/examples/thread_tension.xml"); script_rc=$?
  got=$(tool param get 300); got_rc=$?
  head -c 5000 /dev/urandom > "$d/e2e.bin" || exit 1
  put=$(tool put "$d/e2e.bin" PC_CARD/e2e.bin); put_rc=$?
  listed=$(tool ls PC_CARD); listed_rc=$?
  copied=$(tool get PC_CARD/e2e.bin "$d/copy"); copied_rc=$?
  python3 "$clients" cut-header $port; cut_rc=$?
  mode=$(tool mode); mode_rc=$?
  second=$(python3 "$clients" second-client $port); second_rc=$?
  again=$(tool mode); again_rc=$?
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen" "$d/err"; exit 11; }
  test "$(echo $ports)" = "0 1 2 4 5 6 22 89 80 81" && test $ports_rc -eq 0 ||
    { echo "ports ($ports_rc): $ports"; exit 12; }
  echo "$script" | grep -qF '<Successful>"onCmdExecuterSuccessful"</Successful>' &&
    echo "$script" | grep -qF '<Key>"tension"</Key>' && test $script_rc -eq 0 ||
    { echo "script ($script_rc): $script"; exit 13; }
  test "$got" = "4 300 1.500000" && test $got_rc -eq 0 ||
    { echo "param get ($got_rc): $got"; exit 14; }
  test "$put" = "done" && test $put_rc -eq 0 || { echo "put ($put_rc): $put"; exit 15; }
  echo "$listed" | grep -qx 'E2E.BIN  5000  unknown' && test $listed_rc -eq 0 ||
    { echo "ls ($listed_rc): $listed"; exit 16; }
  test "$copied" = "$d/copy: 5000 bytes (unknown)" && test $copied_rc -eq 0 ||
    { echo "get ($copied_rc): $copied"; exit 17; }
  cmp "$d/e2e.bin" "$d/copy" || exit 18
  test $cut_rc -eq 0 || exit 19
  test "$mode" = "$(printf 'Embroidery\nembroidery may not run')" && test $mode_rc -eq 0 ||
    { echo "mode after the cut header ($mode_rc): $mode"; exit 20; }
  test $second_rc -eq 0 || { echo "second client ($second_rc): $second"; exit 21; }
  test "$again" = "$mode" && test $again_rc -eq 0 ||
    { echo "mode after the second client ($again_rc): $again"; exit 22; }
  ! grep -aqF "Assertion failed" "$d/seen" "$d/err" "$d/bin/AppData/logData.log" ||
    { grep -aF "Assertion failed" "$d/seen" "$d/err" "$d/bin/AppData/logData.log"; exit 23; }
}

# Parameter values as a new user sends them, by every way in: a value outside
# the limits the owner published (VYX_SPEED_LIMIT, 49: 100 to 1300) or not of
# the parameter's type is refused with the parameter system's line, on port 1
# ("refused: ..."), by "change" (code 12) and by a script (it fails); nothing
# is published, and a value within them is taken.
AParameterValueOutsideItsLimitsOrNotOfItsTypeIsRefusedByEveryWayIn() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdPARChangeParameter"><ParamName>"VYX_SPEED_LIMIT"</ParamName><ParamValue TYPE="VARIANT"><VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE>999999999</VARIANT_VALUE></ParamValue></Element></Commands></CCmdComposite></OBJECT>' > "$d/speed.xml" || exit 1
  out=""
  for v in 999999999 -5 0; do r=$(tool param set 49 $v); out="$out|$r $?"; done
  for a in "49 x" "49 12.5" "49 999999999" "49 0" "300 abc" "300 nan" "300 ''" "4294967295 1"; do
    eval "set -- $a"; r=$(tool change "$1" "$2"); out="$out|$r $?"; done
  script=$(tool script "$d/speed.xml"); script_rc=$?
  got=$(tool param get 49)
  taken=$(tool param set 49 1200) && changed=$(tool change 300 2.5)
  vyx_stop 12
  max="Parameter 49 (VYX_SPEED_LIMIT) refuses 999999999: above its maximum 1300"
  min="Parameter 49 (VYX_SPEED_LIMIT) refuses"
  test "$out" = "|parameter 49: refused: $max 1|parameter 49: refused: $min -5: below its minimum 100 1|parameter 49: refused: $min 0: below its minimum 100 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1|refused (code 12) 1" ||
    { echo "$out" | tr '|' '
'; exit 13; }
  test $script_rc -eq 1 && echo "$script" | grep -qF '"onCmdExecuterFailed"' || { echo "script ($script_rc): $script"; exit 14; }
  grep -qxF "CMDI/Error/Default> CCmdPARChangeParameter: $max" "$d/seen" || exit 15
  grep -qxF 'ADX/Error/Default> CADXMsgBusClient::changeParameter: Parameter 300 (VYX_THREAD_TENSION) refuses "nan": it is a number; nothing is sent.' "$d/seen" || exit 16
  test "$got" = "4 49 1300" || { echo "published: $got"; exit 17; }
  test "$taken" = "4 49 1200" && test "$changed" = done || { echo "taken: $taken / $changed"; exit 18; }
}

# A large file on the stick as a new user asks for it: 24 MiB come whole, in
# bounded pieces, and the machine runs on (no memory exception, no fatal
# state); a file of 3 GiB (sparse), larger than one reply carries, is refused
# with code 6 before anything of it is read.
TheHostToolGetsALargeFileOfTheStickWholeAndAGiantOneIsRefused() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"; card="$d/bin/AppData/PC_CARD"
  head -c 25165824 /dev/urandom > "$card/HUGE.BIN" && truncate -s 3G "$card/GIANT.BIN" || exit 1
  copied=$(tool get PC_CARD/HUGE.BIN "$d/copy"); copied_rc=$?
  giant=$(tool get PC_CARD/GIANT.BIN "$d/giant"); giant_rc=$?
  mode=$(tool mode); mode_rc=$?
  vyx_stop 12
  test $copied_rc -eq 0 && test "$copied" = "$d/copy: 25165824 bytes (unknown)" ||
    { echo "get ($copied_rc): $copied"; exit 13; }
  cmp "$card/HUGE.BIN" "$d/copy" || exit 14
  test $giant_rc -eq 1 && test "$giant" = "refused (code 6)" || { echo "giant ($giant_rc): $giant"; exit 15; }
  test ! -e "$d/giant" || exit 16
  test $mode_rc -eq 0 || { echo "mode ($mode_rc): $mode"; exit 17; }
  grep -qxF "ADX/Error/Default> CCmdLoadFile: <GIANT.BIN> is too large for one reply (2 GiB or more); it is not sent" "$d/seen" ||
    { echo "no line of the refusal"; exit 18; }
  ! grep -aE "OutOfMemory|LowMemory|Fatal" "$d/seen" "$d/bin/AppData/logData.log" || exit 19
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
