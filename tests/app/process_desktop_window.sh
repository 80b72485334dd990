# The emulator's process tests (POSIX sh) of the desktop window on a virtual X
# display, worked by the mouse.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_desktop_window.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The front panel by mouse alone, in the desktop window on a virtual X
# display, as a user works it: every press and release goes into the window's
# own event queue at a point of the window (the panel's 1020 x 735; the
# machine screen at 258, 61 of it), and each touch of the screen waits for the
# page the last one brought (the machine's sub mode, a published value, the
# screen's picture). Started with the Ctrl key held, the machine is in
# Service: "5" and "a" show the stitch-width motor's test page, its start
# button runs the test to "Successful!" (the test's responses 1 and 3), the
# end button and ESC go back to the main menu; "2" and "b" show the brightness
# page, a click on knob 1's minus turns the brightness down from the 85 a new
# EEPROM image holds and OK saves it. Started again, the machine is in Sewing
# and keeps the brightness; the practical tab, the combination key and two
# patterns make a combination (81 is 1) whose current element is the second,
# the three-step zigzag (69 is 1, 438 its title); knob 1's plus widens its
# stitch (215) and its minus narrows it back; panel key 800 shows the tutorial
# over the page and again takes it away; a click on the pedal turns the drive
# with the combination (the speed 158 above 0), the next lets it go. Both runs
# end in order.
TheFrontPanelWorkedByMouseInTheDesktopWindowRunsAServiceTestKeepsASettingAndSews() {
  . "$2"; vyx_prepare "$1"; vyx_xvfb; vyx_detach_module; src=$3
  value() { tool param get "$1" | head -1 | cut -d' ' -f3; }
  # The current pattern's title.
  title() { tool param get 438 | head -1 | cut -d' ' -f3-; }
  # A touch of the machine screen at its own point, through the window.
  tap() { vyx_click $(($1 + 258)) $(($2 + 61)); }
  # The screen right of the left panel, which the tutorial covers too: the
  # panel's width field may still be drawn anew after knob 1's minus when
  # the page is read.
  screen() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 135 0 290 272; }
  # The whole machine screen; fails while its picture cannot be read.
  whole() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 0 0 480 272; }
  # Until the screen is the page of that digest again, or another than it.
  shows() { want=$1; vyx_until 'test "$(whole)" = "$want"'; }
  leaves() { was=$1; vyx_until 'now=$(whole) && test "$now" != "$was"'; }
  # settled: the screen once two looks a second apart agree (a page that
  # the test comes back to is read when it has been drawn whole).
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdWait"><TimeoutMs>1000</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>' > "$d/pause.xml" || exit 1
  settled() {
    prev=$(whole); n=0
    while tool script "$d/pause.xml" | grep -qF onCmdExecuterSuccessful; do
      cur=$(whole)
      test -n "$cur" && test "$cur" = "$prev" && { echo "$cur"; return 0; }
      prev=$cur; n=$((n + 1)); test $n -lt 60 || return 1
    done
    return 1
  }
  # Until the service page of the sub mode shows (at most a minute).
  page() {
    printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>60000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"%s"</SubMode></Element></Commands></CCmdComposite></OBJECT>' "$1" > "$d/page.xml"
    tool script "$d/page.xml" | grep -qF onCmdExecuterSuccessful
  }
  end() { kill -TERM $pid; vyx_finish; test $rc -eq 0 || { echo "exit status $rc"; cat "$d/err"; exit $1; }; }
  vyx_start_window "$src" VYX_CTRL_HELD=1
  vyx_until 'test "$(tool mode | head -1)" = Service' ||
    vyx_fail 12 "the machine in Service (mode: $(tool mode | head -1))"
  page Idle || vyx_fail 13 "the service menu at the start"
  menu=$(settled) || vyx_fail 13 "the main menu drawn"
  tap 240 123 || exit 13
  leaves "$menu" || vyx_fail 13 "the motors' menu after 5"
  motors=$(settled) || vyx_fail 13 "the motors' menu drawn"
  tap 112 138 || exit 13
  # The machine's sub mode changes first, the page when the window has
  # taken the change: the start button is pressed on the page.
  page TestSteppingMotorNPX && leaves "$motors" ||
    vyx_fail 13 "the stitch-width motor's test page after a"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="4"><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>60000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"TestSteppingMotorNPX"</SubMode></Element><Element TYPE="CCmdUUIWinMouse"><Action>"Click"</Action><PositionX>501</PositionX><PositionY>138</PositionY></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>60000</TimeoutMs><Response>1</Response></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>120000</TimeoutMs><Response>3</Response></Element></Commands></CCmdComposite></OBJECT>' > "$d/motor.xml"
  tool script "$d/motor.xml" | grep -qF onCmdExecuterSuccessful || exit 14
  # Each tap waits for the page the last one brings, as a user looks at the
  # screen before the next touch: the end button and OK change the sub mode,
  # and until the window has taken the change a tap lands on the old page.
  tap 440 248 || exit 15
  shows "$motors" || vyx_fail 15 "the motors' menu after the end button"
  tap 440 248 || exit 15
  shows "$menu" || vyx_fail 15 "the main menu after ESC"
  tap 240 68 || exit 15
  leaves "$menu" || vyx_fail 15 "the display's menu after 2"
  display=$(settled) || vyx_fail 15 "the display's menu drawn"
  tap 149 66 || exit 15
  # Knob 1 turns the brightness only while its page shows.
  page AVAdjustDisplay && leaves "$display" || vyx_fail 16 "the brightness page after b"
  test "$(value 75)" = 85 || { tool param get 75; exit 16; }
  vyx_click 850 88 || exit 17
  vyx_until 'test "$(value 75)" -lt 85 2>/dev/null' ||
    vyx_fail 18 "the brightness below 85 after knob 1's minus (75: $(value 75))"
  dimmed=$(value 75)
  tap 365 248 || exit 19
  shows "$display" || vyx_fail 19 "the display's menu after OK"
  end 20
  rm -f "$d/out" "$d/pid"
  vyx_start_window "$src"
  vyx_until 'test "$(tool mode | head -1)" = Sewing' ||
    vyx_fail 21 "the machine in Sewing after the restart (mode: $(tool mode | head -1))"
  test "$(value 75)" = "$dimmed" || { tool param get 75; exit 22; }
  # The first pictures after the start are the page still being built; the
  # practical tab is the one the page opens with, so its tap changes nothing.
  settled > /dev/null || vyx_fail 23 "the sewing page drawn"
  tap 453 23 || exit 23
  practical=$(settled) || vyx_fail 23 "the practical patterns drawn"
  tap 278 243 || exit 23
  # The patterns are tapped once the combination's page shows.
  vyx_until 'test "$(value 81)" = 1' && leaves "$practical" ||
    vyx_fail 24 "a combination begun (81: $(value 81))"
  begun=$(settled) || vyx_fail 24 "the combination's page drawn"
  tap 376 38 || exit 23
  vyx_until 'test "$(value 69)" = 0 && test "$(title)" = Zigzag' && leaves "$begun" ||
    vyx_fail 24 "the zigzag the combination's first element (69: $(value 69), 438: $(title))"
  tap 292 109 || exit 23
  # The knob turns the current element's width, so the width read here is the
  # second pattern's, which the machine publishes before that pattern's title
  # (438): combination mode (81) is on from the combination key on, under load
  # a second or more before the second pattern is in.
  vyx_until 'test "$(value 69)" = 1 && test "$(title)" = "Three-step zigzag"' ||
    vyx_fail 39 "the three-step zigzag the current element (69: $(value 69), 438: $(title))"
  narrow=$(value 215)
  vyx_click 938 88 || exit 25
  vyx_until 'awk -v a="$(value 215)" -v b="$narrow" "BEGIN { exit !(a > b) }"' ||
    vyx_fail 26 "the stitch wider than $narrow after knob 1's plus (215: $(value 215))"
  vyx_click 850 88 || exit 27
  vyx_until 'test "$(value 215)" = "$narrow"' ||
    vyx_fail 28 "the stitch back to $narrow after knob 1's minus (215: $(value 215))"
  page=$(screen)
  vyx_click 284 363 || exit 29
  vyx_until 'test "$(screen)" != "$page"' || vyx_fail 30 "the tutorial over the page after key 800"
  vyx_click 284 363 || exit 31
  vyx_until 'test "$(screen)" = "$page"' || vyx_fail 32 "the page again after key 800's second press"
  vyx_click 188 701 || exit 33
  vyx_until 'test "$(value 158)" -gt 0 2>/dev/null' ||
    vyx_fail 34 "the drive turns after a click on the pedal (158: $(value 158))"
  test "$(value 81)" = 1 || exit 35
  vyx_click 188 701 || exit 36
  vyx_until 'test "$(value 158)" = 0' ||
    vyx_fail 37 "the drive stopped after the second click on the pedal (158: $(value 158))"
  end 38
}

# The embroidery screen by mouse alone, in the desktop window on a virtual X
# display: the square and its colours lie on the memory stick, the large hoop
# is on the module (its hoop check's status, sent by hand: the panel's hoop
# card sets the simulated module's hoop, which the machine reads only when a
# script asks the module). The stick's tab and the square's tile show the edit
# page, its stitch-out the stitch-out page and its OK the start prompt, where
# embroidery may run; no Error or Warning line on the way, and the run ends in
# order.
TheFrontPanelWorkedByMouseTakesTheSquareFromTheStickToTheStartPrompt() {
  . "$2"; vyx_prepare "$1"; vyx_xvfb; src=$3
  mkdir -p "$d/bin/AppData/EBY_PC_CARD" &&
    cp "$src/tools/examples/square.exp" "$src/tools/examples/square.inf" "$d/bin/AppData/EBY_PC_CARD/" || exit 1
  tap() { vyx_click $(($1 + 258)) $(($2 + 61)); }
  screen() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 0 0 480 272; }
  may_run() { test "$(tool mode | sed -n 2p)" = "embroidery may run"; }
  # settled: the screen once two looks two seconds apart agree (a page
  # is tapped only when it has been drawn whole, as a user waits for it).
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdWait"><TimeoutMs>2000</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>' > "$d/pause.xml" || exit 1
  settled() {
    prev=$(screen); n=0
    while tool script "$d/pause.xml" | grep -qF onCmdExecuterSuccessful; do
      cur=$(screen)
      test "$cur" = "$prev" && { echo "$cur"; return 0; }
      prev=$cur; n=$((n + 1)); test $n -lt 30 || return 1
    done
    return 1
  }
  vyx_start_window "$src"
  vyx_until 'test "$(tool mode | head -1)" = Embroidery' || vyx_fail 12 "the embroidery mode at the start"
  hoop() { tool inject '<Message TYPE="CMsgEBYHoopStatus"> <HoopType> 10 </HoopType> <MovingStatus> 1 </MovingStatus> <PosInHoopX> 0 </PosInHoopX> <PosInHoopY> 0 </PosInHoopY> <XSensorIsOk> 1 </XSensorIsOk> <YSensorIsOk> 1 </YSensorIsOk> </Message>' > /dev/null; }
  hoop || exit 13
  tap 158 30 || exit 14
  grid=$(settled) || vyx_fail 14 "the stick's page drawn after its tab"
  tap 55 113 || exit 15
  vyx_until 'test "$(screen)" != "$grid"' || vyx_fail 16 "the square's edit page after its tile"
  edit=$(settled) || vyx_fail 16 "the square's edit page drawn"
  ! may_run || vyx_fail 17 "no start prompt on the edit page"
  tap 452 235 || exit 18
  vyx_until 'test "$(screen)" != "$edit"' || vyx_fail 18 "the stitch-out page after the edit page's stitch-out key"
  settled > /dev/null || vyx_fail 18 "the stitch-out page drawn"
  tap 450 235 || exit 18
  # The module reports its hoop again while the prompt is awaited: a report
  # that came before the machine listened for it is not lost for the test.
  vyx_until 'may_run || { hoop; false; }' ||
    vyx_fail 19 "the start prompt after the stitch-out page's OK ($(tool mode | tr '\n' ' '))"
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/err"; exit 20; }
  ! vyx_fault_lines || exit 21
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
