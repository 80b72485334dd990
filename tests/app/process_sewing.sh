# The emulator's process tests (POSIX sh) of the sewing screen and sewing as a
# user meets them: the screen's pictures, its touches, the stitch editor, the
# history of what was sewn.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_sewing.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The stitch editor's page as a new user tries it on the sewing screen: a
# press on panel key 509 opens it, a host script touches three points into the
# drawing and apply; the drawing is written to "seamcraft.usd" in the data
# root, and Ctrl+C then ends the machine with 0 (the page's stitch view and
# the penetration marker go at the UI's end).
AStitchDrawnOnTheEditorPageIsWrittenAndTheMachineEndsWithZero() {
  . "$2"; vyx_prepare "$1"; vyx_detach_module; src=$3; port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_DISPLAY=headless
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  vyx_session
  i=0
  until test "$(tool mode | head -1)" = Sewing; do
    i=$((i + 1)); test $i -le 600 || exit 12; sleep 0.1
  done
  test "$(tool key 509 click)" = done || exit 13
  tool script "$src/tests/app/stitch_editor_draw.xml" | grep -qF onCmdExecuterSuccessful || exit 13
  usd="$d/bin/AppData/seamcraft.usd"
  i=0
  until test -s "$usd"; do i=$((i + 1)); test $i -le 600 || exit 14; sleep 0.1; done
  test "$(grep -o "<Element TYPE='Action'>" "$usd" | wc -l)" -eq 4 || { cat "$usd"; exit 15; }
  kill -INT $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/err"; exit 16; }
  ! grep -q "Assertion failed" "$d/err" || { cat "$d/err"; exit 17; }
}

# The sewing screen of the running machine as a new user tries it (without the
# embroidery module, so that it starts in Sewing): the width field of the
# sewing window (in the screen picture of a headless run) shows the width of
# the pattern the screen loaded at the start; a host script publishes the
# stitch width factor, and the field shows another text; a second factor
# changes the field, and the first brings its text back.
AHostScriptChangesTheStitchWidthOnTheSewingScreen() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  # The field's light text on its light face: a digest of its colours.
  field() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 79 2 84 50; }
  # Until the field shows other colours than $2 ("other"), the same
  # in five reads 0.1 s apart (the screen may pass through others
  # while it starts or changes), or the colours $2 ("is"); prints
  # what it shows then.
  await_field() {
    i=0; last=; same=0
    while :; do
      now=$(field) || now=
      if test -n "$now" && test "$now" = "$last"; then same=$((same + 1)); else same=0; fi
      last=$now
      case "$1:$now" in
        other:?*) test "$now" != "$2" && test $same -ge 4 && break ;;
        is:*) test "$now" = "$2" && break ;;
      esac
      i=$((i + 1)); test $i -le 600 || return 1; sleep 0.1
    done
    echo "$now"
  }
  sed 's#<VARIANT_VALUE>0.5<#<VARIANT_VALUE>0.25<#' "$src/tools/examples/stitch_width.xml" > "$d/quarter.xml"
  start=$(await_field other "") || exit 19
  tool script "$src/tools/examples/stitch_width.xml" | grep -qF onCmdExecuterSuccessful || exit 12
  half=$(await_field other "$start") || exit 13
  tool script "$d/quarter.xml" | grep -qF onCmdExecuterSuccessful || exit 14
  quarter=$(await_field other "$half") || exit 15
  tool script "$src/tools/examples/stitch_width.xml" | grep -qF onCmdExecuterSuccessful || exit 16
  await_field is "$half" > /dev/null || { echo "$quarter"; exit 17; }
  vyx_stop 18
}

# The sewing screen after a trip to another run mode, as a new user tries it:
# the sewing page's combination script builds a combination, the machine goes
# to Service/Idle (the sewing screen is gone: the service window covers the
# remover's place with its own) and back to Sewing/Default, and the screen
# shows the combination the sewing controller still holds, as before: the same
# previews, with the remover.
TheSewingScreenShowsTheCombinationAgainAfterATripToService() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  # The left half's lower part at once (the picture is read once a
  # look): the previews' insides, the strip's inside, the remover.
  part() { sed -n "$1p" | cut -c"$2"; }
  inked() { case "$1" in *'#'*) return 0 ;; esac; return 1; }
  # Whether the screen shows the combination: stitches in the strip
  # and the remover (or, with "gone", no remover); keeps the
  # previews in $p.
  shows() {
    all=$(python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 77 57 170 211) || return 1
    p=$(echo "$all" | part 1,158 1-118)
    s=$(echo "$all" | part 1,158 65-118)
    r=$(echo "$all" | part 162,211 121-170)
    case $1 in
      combination) inked "$s" && inked "$r" ;;
      gone) test "$r" != "$remover" ;;
    esac
  }
  mode_script() {
    printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"%s"</RunMode><SubMode>"%s"</SubMode></Element></Commands></CCmdComposite></OBJECT>' "$1" "$2" > "$d/mode.xml"
  }
  tool script "$src/tools/examples/sewing_combination.xml" | grep -qF onCmdExecuterSuccessful || exit 12
  vyx_until 'shows combination' || exit 13
  before=$p remover=$r
  mode_script Service Idle
  tool script "$d/mode.xml" | grep -qF onCmdExecuterSuccessful || exit 14
  vyx_until 'shows gone' || exit 15
  mode_script Sewing Default
  tool script "$d/mode.xml" | grep -qF onCmdExecuterSuccessful || exit 16
  vyx_until 'shows combination' || { echo "$all"; exit 17; }
  # The previews and the strip's arrows may come a draw after the strip.
  vyx_until 'shows combination && test "$p" = "$before"' || { echo "$before"; echo; echo "$p"; exit 18; }
  vyx_stop 19
}

# The sewing screen end to end as a new user goes through it: a pattern by its
# category's grid and by number (12 is not in the factory's practical
# stitches: the display asks again; 4 OK selects it, the width changes); a
# combination of two patterns saved from the personal tab's menu (the stored
# combinations then hold it); the width and length pages opened by touch,
# their values changed by the knob and by the arrow, and so the thread tension
# from the information page's shortcut; the tutorial opened by panel key 800
# over the page and closed by it again; the pedal pressed on the main page:
# the drive turns with the combination chosen.
TheSewingScreenTakesASewerFromThePatternToTheTutorial() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  value() { tool param get "$1" | head -1 | cut -d' ' -f3; }
  changes() { p=$1; was=$(value "$p"); shift; "$@" || return 1; vyx_until 'test "$(value $p)" != "$was"'; }
  screen() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 0 0 425 272; }
  vyx_until 'test "$(tool mode | head -1)" = Sewing' || exit 12
  # By number: the tab, 1 and 2, OK: no pattern has the number 12, so the
  # display shows "???" in place of the 12 (neither the empty field the tab
  # opened with nor the 12 typed) and the pattern stays; then 4 and OK.
  first=$(value 215)
  vyx_touch 453 248 || exit 13
  asked=$(vyx_screen) || exit 13
  vyx_touch 278 77 && vyx_touch 334 77 || exit 13
  typed=$(vyx_screen) || exit 13
  vyx_touch 390 218 || { echo "12 OK: the display shows nothing new"; exit 13; }
  refused=$(vyx_screen) || exit 13
  test "$refused" != "$asked" && test "$refused" != "$typed" ||
    { echo "12 OK: the display does not show the refusal"; exit 13; }
  test "$(value 215)" = "$first" || { echo "12 OK changed the width: $first to $(value 215)"; exit 13; }
  vyx_touch 278 125 && vyx_touch 390 218 || exit 14
  vyx_until 'test "$(value 215)" != "$first"' || exit 15
  # The combination of two patterns from the practical grid, saved.
  tool script "$src/tools/examples/sewing_store_combination.xml" | grep -qF onCmdExecuterSuccessful || exit 16
  vyx_until 'tool ls MyCombination | grep -q "^1 "' || { tool ls MyCombination; exit 17; }
  # The width page: the width field, knob 1, the right arrow.
  vyx_touch 120 25 || exit 18
  changes 215 tool knob 1 4 || exit 19
  changes 215 vyx_touch 410 208 || exit 20
  vyx_touch 120 25 || exit 21
  # The length page: the length field, knob 2, the upper arrow.
  vyx_touch 30 130 || exit 22
  changes 216 tool knob 2 4 || exit 23
  changes 216 vyx_touch 427 65 || exit 24
  # The tension page: the return, the info tab, the tension
  # shortcut; knob 1 (a quarter turn), the upper arrow.
  vyx_touch 203 135 && vyx_touch 205 135 && vyx_touch 435 51 || exit 25
  changes 14 tool knob 1 8 || exit 26
  changes 14 vyx_touch 437 64 || exit 27
  page=$(screen)
  # The tutorial over the page, and the page again after it.
  test "$(tool key 800 click)" = done || exit 28
  vyx_until 'test "$(screen)" != "$page"' || exit 29
  test "$(tool key 800 click)" = done || exit 30
  vyx_until 'test "$(screen)" = "$page"' || exit 31
  # Back on the main page the pedal pressed until the drive
  # turns (the speed 158 above 0), in combination mode (81).
  vyx_touch 203 135 || exit 32
  item() { tool inject "<Message TYPE=\"CMsgPFEChangeItemValue\"> <itemId> \"$1\" </itemId> <value> $2 </value> </Message>" > /dev/null; }
  item aiSsuSlider 255 && item FootControlSensor 1 || exit 33
  vyx_until 'test "$(value 158)" -gt 0 2>/dev/null' || exit 34
  test "$(value 81)" = 1 || { tool param get 81; exit 35; }
  item FootControlSensor 0
  vyx_stop 36
}

# The start inhibit while patterns are inserted from the screen: the sewing
# page's combination script (the start inhibit traced while it runs) inserts
# two patterns; every inhibit the shaft control sends is a change (set,
# released, set, ...), so its messages never pile up in their pool.
InsertingPatternsFromTheScreenSendsOnlyChangesOfTheStartInhibit() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  tool --trace CMsgUMSDisableStart=Info script "$src/tools/examples/sewing_combination.xml" | grep -qF onCmdExecuterSuccessful || exit 12
  vyx_stop 13
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" | grep -oE 'CMsgUMSDisableStart  Set=[01]' | cut -d= -f2 > "$d/sets"
  # Each insertion sets the inhibit and releases it at least once: a quiet
  # machine traces four changes an insertion beside the switch's, a loaded
  # one fewer (six in all were seen); what is held is that each is a change.
  test "$(wc -l < "$d/sets")" -ge 4 || { cat "$d/sets"; exit 14; }
  test -z "$(uniq -d "$d/sets")" || { tr '\n' ' ' < "$d/sets"; exit 15; }
  if grep -F MemoryPoolLow "$d/seen"; then exit 16; fi
}

# The sewing advice and the stitch editor as a new user opens them from the
# sewing screen: the advice's recommendation (Cotton, "Zigzag hem") shows its
# needle, thread and stitch number in ink on the window's light background,
# and the editor marks a point placed on its grid with the penetration marker
# of the data set: no picture is missing on the way.
TheSewingAdviceShowsItsTextsAndTheStitchEditorItsMarker() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  vyx_until 'test "$(tool mode | head -1)" = Sewing' || exit 12
  inked() { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" "$@" | grep -q '#'; }
  # The advice's key, the fabric, the technique.
  test "$(tool key 520 click)" = done && vyx_touch 54 47 && vyx_touch 125 53 || exit 13
  # The needle's and the thread's texts, the stitch number.
  vyx_until 'inked 180 8 126 50 && inked 180 66 126 50 && inked 57 162 53 50' || { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 0 0 480 272; exit 14; }
  # Cancel; the editor's key, Clear, a point on the grid.
  vyx_touch 448 243 && test "$(tool key 509 click)" = done && vyx_touch 425 101 && vyx_touch 190 120 || exit 15
  # The marker's ring around the point, and nothing beside it (a
  # missing picture's box is 40 x 30).
  vyx_until 'inked 185 115 11 2 && ! inked 170 110 12 21' || { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 150 90 80 60; exit 16; }
  vyx_stop 17
  if grep -F "not found" "$d/seen"; then exit 18; fi
}

# The sewing history on the factory data, as a new user meets it: the pattern
# loaded at the start is sewn (the pedal pressed and let go) and is written to
# "sewhistory.bin"; the next start reads it back, so a second pattern sewn
# then (the practical tab and the key of pattern 3 touched) goes before it:
# the file holds both, the newest first.
APatternSewnIsInTheSewingHistoryAfterARestart() {
  . "$2"; vyx_prepare "$1"; vyx_detach_module; src=$3
  history="$d/bin/AppData/sewhistory.bin"
  # The history's items, and the object ids of their patterns in order.
  items() { od -An -tu4 -j4 -N4 "$history" 2>/dev/null | tr -d ' '; }
  ids() { od -An -tx1 -v "$history" | tr -d ' \n'; }
  item() {
    tool inject "<Message TYPE=\"CMsgPFEChangeItemValue\"> <itemId> \"$1\" </itemId> <value> $2 </value> </Message>" > /dev/null
  }
  # The pedal pressed until the drive turns (the speed 158 above 0),
  # then let go.
  speed() { vyx_drive_speed; }
  sew() {
    item aiSsuSlider 255 || vyx_fail $1 "the slider pushed up"
    vyx_until vyx_press_pedal || vyx_fail $1 "the drive turns with the pedal pressed (speed 158: $(speed))"
    item FootControlSensor 0 || vyx_fail $1 "the pedal let go"
  }
  start() {
    rm -f "$d/out" "$d/pid"
    vyx_start_for_tool "$src"
    vyx_until 'test "$(tool mode | head -1)" = Sewing' ||
      vyx_fail 19 "the machine in Sewing (mode: $(tool mode | head -1))"
  }
  end() { kill -TERM $pid; vyx_finish; test $rc -eq 0 || { echo "exit status $rc"; exit 12; }; }
  start
  sew 13
  vyx_until 'test "$(items)" = 1' || { od -Ax -tx1 "$history"
    vyx_fail 14 "the first pattern in the history (items: $(items); speed 158: $(speed))"; }
  end
  start
  # The practical tab is the one the page opens with; pattern 3, the zigzag,
  # is taken once the machine publishes its stitch width (215), which the
  # straight stitch loaded at the start does not have. (The pattern's object
  # id, 45, is written to the history but not published to a host.)
  width=$(tool param get 215 | cut -d" " -f3)
  vyx_tap 453 23 && vyx_tap 292 109 || vyx_fail 15 "the practical tab and pattern 3 touched"
  vyx_until 'test "$(tool param get 215 | cut -d" " -f3)" != "$width"' ||
    vyx_fail 15 "pattern 3 chosen (215: $(tool param get 215), before: $width)"
  sew 16
  vyx_until 'test "$(items)" = 2' || { od -Ax -tx1 "$history"
    vyx_fail 17 "the second pattern in the history (items: $(items); speed 158: $(speed))"; }
  # Parameter 45 (2d00), a long (0200), of pattern 3, then of pattern 1.
  case $(ids) in *2d00020003000000*2d00020001000000*) ;; *) od -Ax -tx1 "$history"; exit 18 ;; esac
  end
}

# A burst of touches as a new user makes it: one script of 40 touches without
# waits over the sewing screen's pattern keys and two of its tabs, sent while
# the screen is still busy with what the first ones brought. The machine takes
# the touches there is room for and drops the rest; it never empties a pool,
# fills a queue or ends in the fatal state: the host's mode request still
# answers Sewing, the pedal sews the pattern the touches left loaded (the
# drive turns, the pattern goes into the sewing history) and the end is
# orderly.
AfterABurstOfFortyTouchesTheModeAnswersAndAPatternSews() {
  . "$2"; vyx_prepare "$1"; vyx_start_screen "$3"
  history="$d/bin/AppData/sewhistory.bin"
  items() { od -An -tu4 -j4 -N4 "$history" 2>/dev/null | tr -d ' '; }
  vyx_until 'test "$(tool mode | head -1)" = Sewing' ||
    vyx_fail 12 "the machine in Sewing (mode: $(tool mode | head -1))"
  touches=
  for round in 1 2 3 4 5; do
    for at in 292:40 375:40 292:109 375:109 292:178 375:178 453:23 453:70; do
      touches="$touches<Element TYPE=\"CCmdPDCClick\"><Button>1</Button><PositionX>${at%:*}</PositionX><PositionY>${at#*:}</PositionY></Element>"
    done
  done
  printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="40">%s</Commands></CCmdComposite></OBJECT>' \
    "$touches" > "$d/burst.xml"
  tool script "$d/burst.xml" | grep -qF onCmdExecuterSuccessful || vyx_fail 13 "the script of 40 touches"
  mode=$(tool mode | head -1)
  test "$mode" = Sewing || vyx_fail 14 "the mode right after the touches (mode: $mode)"
  # The pedal pressed until the drive turns, then let go.
  vyx_item aiSsuSlider 255 || vyx_fail 15 "the slider pushed up"
  vyx_until vyx_press_pedal ||
    vyx_fail 15 "the drive turns with the pedal pressed (speed 158: $(vyx_drive_speed))"
  vyx_item FootControlSensor 0 || vyx_fail 15 "the pedal let go"
  vyx_until 'test "$(items)" = 1' ||
    vyx_fail 16 "the sewn pattern in the history (items: $(items); speed 158: $(vyx_drive_speed))"
  ! grep -E "Memory Pool empty|Fatal Error|is FULL|Assertion failed" "$d/out.log" "$d/err" ||
    vyx_fail 17 "a run without an empty pool, a full queue or the fatal state"
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/err"; exit 18; }
}

# Condition checking in the running machine as a new user tries it: a script
# publishes the standard needle and stitch plate, whose stored sets the
# loaders publish, so that with the standard foot's range the needle may
# pierce in (-3, 3) and the needle bar stand in (-2, 2); checks of positions
# outside them fail. With the feed dog published as lowered, "FeedDogRaised"
# is not fulfilled (nothing owns the feed dog to raise it).
TheStandardNeedleAndPlateGiveTheSewingRangesInTheRunningMachine() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  tool script "$src/tools/examples/standard_needle_and_plate.xml" > "$d/script" || exit 12
  vyx_until 'ranges=$(tool script "$src/tools/examples/sewing_ranges.xml")'
  sed 's#<Value>2</Value>#<Value>2.5</Value>#' "$src/tools/examples/sewing_ranges.xml" > "$d/bar.xml"
  sed 's#<Value>3</Value>#<Value>3.5</Value>#' "$src/tools/examples/sewing_ranges.xml" > "$d/pierce.xml"
  bar=$(tool script "$d/bar.xml"); bar_rc=$?
  pierce=$(tool script "$d/pierce.xml"); pierce_rc=$?
  raised=$(tool script "$src/tools/examples/feed_dog_lowered.xml"); raised_rc=$?
  vyx_stop 13
  echo "$ranges" | grep -qF onCmdExecuterSuccessful || { echo "$ranges"; cat "$d/seen"; exit 14; }
  test $bar_rc -eq 1 || { echo "needle bar at 2.5: $bar"; exit 15; }
  test $pierce_rc -eq 1 || { echo "piercing at 3.5: $pierce"; exit 16; }
  echo "$raised" | grep -qF onCmdExecuterFailed || { echo "$raised"; exit 17; }
  test $raised_rc -eq 1 || { echo "feed dog: exit status $raised_rc"; exit 18; }
  grep -q "Failed to load" "$d/seen" && { cat "$d/seen"; exit 19; }
  exit 0
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
