# The emulator's process tests (POSIX sh) of embroidery: designs and texts
# through the host tool, the embroidery screen, the module on its link.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_embroidery.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The designs in the hoop as a new user tries them, the embroidery page's
# steps: the sample design and its colours are put on the embroidery card,
# loaded, scaled twice (recalculated by the running service), drawn in hoop 4
# on the PC card and got back; a stitch-out of the same design with its
# colours is answered "done"; the designs, the recalculation and the devices
# print no error or warning (the data exchange's line of the start's
# notification, which found no host, is no fault) and the machine ends in
# order.
TheHostToolLoadsScalesAndDrawsADesignAndStitchesOneOut() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  ex="$src/tools/examples"
  put=$(tool put "$ex/square.exp" EBY_PC_CARD/square.exp)$(tool put "$ex/square.inf" EBY_PC_CARD/square.inf)
  loaded=$(tool design load EBY_PC_CARD/SQUARE.EXP); loaded_rc=$?
  scaled=$(tool design scale 2); scaled_rc=$?
  drawn=$(tool design svg PC_CARD/square.svg --hoop 4); drawn_rc=$?
  got=$(tool get PC_CARD/square.svg "$d/square.svg"); got_rc=$?
  out=$(tool put "$ex/square.exp" square.exp --design-info "$ex/square.inf" --stitch-out); out_rc=$?
  vyx_stop 12
  test "$put" = "donedone" || { echo "$put"; exit 13; }
  test "$loaded" = "design 1: 2 layers, 54 entries, from 0,0 to 400,400" || { echo "$loaded"; exit 14; }
  test $loaded_rc -eq 0 || { echo "loaded: exit status $loaded_rc"; exit 15; }
  test "$scaled" = "done" && test $scaled_rc -eq 0 || { echo "$scaled ($scaled_rc)"; exit 16; }
  test "$drawn" = "done" && test $drawn_rc -eq 0 || { echo "$drawn ($drawn_rc)"; exit 17; }
  test $got_rc -eq 0 || { echo "$got"; exit 18; }
  head -c 38 "$d/square.svg" | grep -qF '<?xml version="1.0" encoding="UTF-8"' || { head -c 200 "$d/square.svg"; exit 19; }
  test $(grep -c '<polygon points=' "$d/square.svg") -eq 1 &&
    test $(grep -c '<polyline points=' "$d/square.svg") -eq 2 || { cat "$d/square.svg"; exit 20; }
  test "$out" = "done" && test $out_rc -eq 0 || { echo "$out ($out_rc)"; exit 21; }
  if grep -E '^(UICEby|UEPExp|ESP|HGD|SDD[A-Za-z0-9]*)/(Error|Warning)/' "$d/seen"; then exit 22; fi
}

# The embroidery page's stitch-out from a script: with the sample square on
# the card, the example script loads it, publishes the large hoop, stitches
# out, skips 45 stitches and sends OK; the script succeeds, the log holds the
# control's states and the design feed's 54 records, and the control, the
# designs and the module link print no error or warning.
TheExampleScriptStitchesTheSquareOutToTheDesignFeed() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  ex="$src/tools/examples"
  put=$(tool put "$ex/square.exp" EBY_PC_CARD/square.exp)
  out=$(tool --trace UICEby=Info --trace EMM=Info script "$ex/embroidery_stitch_out.xml"); out_rc=$?
  vyx_stop 12
  test "$put" = "done" || { echo "$put"; exit 13; }
  test $out_rc -eq 0 && echo "$out" | grep -qF onCmdExecuterSuccessful || { echo "$out"; exit 14; }
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" > "$d/log"
  for line in 'CUICEbyControl: stitchStopped (page 7).' 'CUICEbyControl: the stitch-out has 54 stitches in 2 layers.' \
              'CUICEbyControl: readyToStart (page 11).' 'CEbyDesign::onMsgEBYStitchData(): stitch-count = 54'; do
    grep -qF "$line" "$d/log" || { echo "missing: $line"; exit 15; }
  done
  if grep -E '^(UICEby|UEPExp|EMM)/(Error|Warning)/' "$d/seen"; then exit 16; fi
}

# The embroidery screen shows what is loaded: on the headless screen, once the
# sample design is loaded and its stitch-out asked for in the attached hoop,
# the stitch-out page draws it (the design's stitches are dark ink), and the
# design side prints no error or warning.
TheEmbroideryScreenDrawsTheDesignALoadAdds() {
  . "$2"; vyx_prepare "$1"; vyx_start_headless "$3"
  ink() { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 0 32 480 238; }
  vyx_until 'before=$(ink)' || exit 12
  put=$(tool put "$src/tools/examples/square.exp" EBY_PC_CARD/square.exp)$(tool put "$src/tools/examples/square.inf" EBY_PC_CARD/square.inf)
  loaded=$(tool design load EBY_PC_CARD/SQUARE.EXP)
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="2"><Element TYPE="CCmdMsg"><Message TYPE="CMsgEBYHoopStatus"><HoopType>10</HoopType><MovingStatus>1</MovingStatus><PosInHoopX>0</PosInHoopX><PosInHoopY>0</PosInHoopY><XSensorIsOk>1</XSensorIsOk><YSensorIsOk>1</YSensorIsOk></Message></Element><Element TYPE="CCmdUEPControlEvent"><Event>"StitchOut"</Event></Element></Commands></CCmdComposite></OBJECT>' > "$d/stitch_out.xml"
  shown=$(tool script "$d/stitch_out.xml")
  vyx_until 'now=$(ink) && test "$now" != "$before" && echo "$now" | grep -q "#"' || { echo "$before"; echo "$now"; echo "$shown"; exit 13; }
  vyx_stop 14
  test "$put" = "donedone" || { echo "$put"; exit 15; }
  test "$loaded" = "design 1: 2 layers, 54 entries, from 0,0 to 400,400" || { echo "$loaded"; exit 16; }
  if grep -E '^(UICEby|UEPExp|HGD)/(Error|Warning)/' "$d/seen"; then exit 18; fi
}

# The hoop selection as a new user meets it: with the sample square in the
# large hoop on the endless embroidery page, the page's hoop button opens the
# dialog over the whole screen (the page's controls at the right go), the
# medium hoop's button closes it and the page shows again with the medium hoop
# on its hoop button; the dialog's leave button, opened again, only closes it;
# the design side and the window print no error.
TheHoopButtonOpensTheHoopSelectionAndAHoopButtonChoosesTheHoop() {
  . "$2"; vyx_prepare "$1"; vyx_start_headless "$3"
  digest() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" "$@"; }
  # The page's arrow buttons, which the dialog covers (the count above
  # them follows the hoop, so it tells no page from another).
  controls() { digest 350 120 130 110; }
  hoop() { digest 5 2 48 75; }
  put=$(tool put "$src/tools/examples/square.exp" EBY_PC_CARD/square.exp)
  loaded=$(tool design load EBY_PC_CARD/SQUARE.EXP)
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="4"><Element TYPE="CCmdMsg"><Message TYPE="CMsgEBYHoopStatus"><HoopType>10</HoopType><MovingStatus>1</MovingStatus><PosInHoopX>0</PosInHoopX><PosInHoopY>0</PosInHoopY><XSensorIsOk>1</XSensorIsOk><YSensorIsOk>1</YSensorIsOk></Message></Element><Element TYPE="CCmdUEPControlEvent"><Event>"StitchOut"</Event></Element><Element TYPE="CCmdUEPControlEvent"><Event>"Escape"</Event></Element><Element TYPE="CCmdUEPControlEvent"><Event>"EndlessEbyFillHoop"</Event></Element></Commands></CCmdComposite></OBJECT>' > "$d/endless.xml"
  tool script "$d/endless.xml" | grep -qF onCmdExecuterSuccessful || exit 12
  # The page drawn: two looks at the screen a second apart agree.
  vyx_until 'page=$(controls) && large=$(hoop) && sleep 1 && test "$(controls)" = "$page" && test "$(hoop)" = "$large"' || vyx_fail 13 "the endless page drawn and still"
  vyx_touch 29 40 || exit 14
  vyx_until 'test "$(controls)" != "$page"' || vyx_fail 15 "the hoop dialog over the page"
  vyx_touch 132 135 || exit 16
  vyx_until 'test "$(controls)" = "$page"' || vyx_fail 17 "the page again after the medium hoop"
  vyx_until 'test "$(hoop)" != "$large"' || vyx_fail 18 "another hoop on the hoop button"
  medium=$(hoop)
  vyx_touch 29 40 && vyx_until 'test "$(controls)" != "$page"' || vyx_fail 19 "the hoop dialog opened again"
  vyx_touch 445 251 && vyx_until 'test "$(controls)" = "$page"' || vyx_fail 20 "the page again after the leave button"
  test "$(hoop)" = "$medium" || vyx_fail 21 "the medium hoop kept on the hoop button"
  vyx_stop 22
  test "$put" = "done" || { echo "$put"; exit 23; }
  if grep -E '^(UICEby|UICMirel1|UIF|HGD)/(Error|Warning)/' "$d/seen"; then exit 24; fi
}

# The embroidery tutorial and the production test as a new user meets them:
# key 800 over the design selection shows the tutorial (the page changes), its
# cancel button the selection again; the run mode ProductionTest shows no
# window of its own (the whole screen dark), and Service then its menu.
TheEmbroideryTutorialOpensOnKey800AndProductionTestShowsNoWindow() {
  . "$2"; vyx_prepare "$1"; vyx_start_headless "$3"
  screen() { python3 "$src/tests/app/screen_ink.py" --digest "$d/screen.png" 0 0 480 272; }
  light() { python3 "$src/tests/app/screen_ink.py" "$d/screen.png" 0 0 480 272 | tr -d '#\n' | wc -c; }
  mode() { printf '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"%s"</RunMode><SubMode>"%s"</SubMode></Element></Commands></CCmdComposite></OBJECT>' "$1" "$2" > "$d/mode.xml"
           tool script "$d/mode.xml" | grep -qF onCmdExecuterSuccessful; }
  vyx_until 'test "$(tool mode | head -1)" = Embroidery' || exit 12
  vyx_until 'page=$(screen) && sleep 1 && test "$(screen)" = "$page"' || exit 13
  test "$(tool key 800 click)" = done || exit 14
  vyx_until 'test "$(screen)" != "$page"' || exit 15
  vyx_touch 453 242 || exit 16
  vyx_until 'test "$(screen)" = "$page"' || exit 17
  mode ProductionTest Default || exit 18
  vyx_until 'test "$(tool mode | head -1)" = ProductionTest && test "$(light)" -eq 0' || { light; exit 19; }
  mode Service Idle || exit 20
  vyx_until 'test "$(tool mode | head -1)" = Service && test "$(light)" -gt 0' || exit 21
  vyx_stop 22
  if grep -E '^(UICEby|UICMirel1|UIF|UICSrc)/(Error|Warning)/' "$d/seen"; then exit 23; fi
}

# A damaged design as a new user meets one: a DST file cut inside a record,
# put on the embroidery card, loads nothing (status 1) and the log names it
# and why; the same bytes stitched out under a bare name are refused with code
# 4, and so is a DST of random bytes, each with its line; the sample design
# still stitches out, and the machine ends in order.
TheHostToolIsToldThatADamagedDesignIsNoDesign() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  python3 -c 'import sys; sys.stdout.buffer.write(b" " * 512 + bytes([1, 0, 3, 2, 0, 3, 1, 0]))' > "$d/cut.dst"
  python3 -c 'import random, sys; r = random.Random(9); sys.stdout.buffer.write(b" " * 512 + bytes(r.randrange(256) for _ in range(3000)))' > "$d/random.dst"
  put=$(tool put "$d/cut.dst" EBY_PC_CARD/cut.dst)
  loaded=$(tool design load EBY_PC_CARD/CUT.DST); loaded_rc=$?
  cut=$(tool put "$d/cut.dst" cut.dst --stitch-out); cut_rc=$?
  random=$(tool put "$d/random.dst" random.dst --stitch-out); random_rc=$?
  out=$(tool put "$src/tools/examples/square.exp" square.exp --stitch-out); out_rc=$?
  vyx_stop 12
  test "$put" = "done" || { echo "$put"; exit 13; }
  test $loaded_rc -eq 1 && echo "$loaded" | grep -qF onCmdExecuterFailed || { echo "$loaded ($loaded_rc)"; exit 14; }
  grep -qF 'UEPExp/Error/Default> CCombinedDesign::loadAndAddDesign: the design <CUT.DST> is damaged: the file ends inside a DST record' "$d/seen" || exit 15
  test "$cut" = "refused (code 4)" && test $cut_rc -eq 1 || { echo "$cut ($cut_rc)"; exit 16; }
  grep -qF 'ADX/Error/Default> CCmdStoreFile::onReadDone: the design <cut.dst> to stitch out is damaged: the file ends inside a DST record' "$d/seen" || exit 17
  test "$random" = "refused (code 4)" && test $random_rc -eq 1 || { echo "$random ($random_rc)"; exit 18; }
  grep -qF 'ADX/Error/Default> CCmdStoreFile::onReadDone: the design <random.dst> to stitch out is damaged: the DST records end without the end record' "$d/seen" || exit 19
  test "$out" = "done" && test $out_rc -eq 0 || { echo "$out ($out_rc)"; exit 20; }
}

# Lettering as a new user tries it, the embroidery page's steps: the sample
# font is put on the embroidery card and loaded with its characters and a
# text, which is laid out in one text layer; its picture, drawn without a
# hoop, is the text's extent with the glyphs' strokes, the first the "H"'s
# left bar from the base line up. The same font with a text but without its
# characters loads nothing, and the log says why; besides that line, the
# designs and the devices print no error or warning.
TheHostToolLaysATextOutWithTheSampleFontAndDrawsIt() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  ex="$src/tools/examples"
  put=$(tool put "$ex/block_font.exp" EBY_PC_CARD/block_font.exp)
  loaded=$(tool design load EBY_PC_CARD/BLOCK_FONT.EXP --characters ADEHILORW0 --text "HELLO WORLD"); loaded_rc=$?
  drawn=$(tool design svg PC_CARD/hello.svg); drawn_rc=$?
  got=$(tool get PC_CARD/hello.svg "$d/hello.svg"); got_rc=$?
  bare=$(tool design load EBY_PC_CARD/BLOCK_FONT.EXP --text "HELLO"); bare_rc=$?
  vyx_stop 12
  test "$put" = "done" || { echo "$put"; exit 13; }
  test "$loaded" = "design 1: 1 layers, 302 entries, from 0,0 to 1036,120" || { echo "$loaded"; exit 14; }
  test $loaded_rc -eq 0 || { echo "loaded: exit status $loaded_rc"; exit 15; }
  test "$drawn" = "done" && test $drawn_rc -eq 0 || { echo "$drawn ($drawn_rc)"; exit 16; }
  test $got_rc -eq 0 || { echo "$got"; exit 17; }
  grep -qF 'viewBox="0 0 1036 120"' "$d/hello.svg" &&
    test $(grep -c '<polyline points=' "$d/hello.svg") -eq 9 &&
    tr -d '\015\012' < "$d/hello.svg" | grep -qF '<polyline points="0,108 0,96 0,84 0,72 0,60 0,48 0,36 0,24 0,12 0,0 ' || { cat "$d/hello.svg"; exit 18; }
  test $bare_rc -eq 1 && echo "$bare" | grep -qF onCmdExecuterFailed || { echo "$bare ($bare_rc)"; exit 19; }
  grep -qF 'UEPExp/Error/Default> CCombinedDesign::loadAndAddLetteringDesign: property EBY_FONT_FILE_SUPPORTED_CHARACTERS is not available!' "$d/seen" || exit 20
  if grep -vF 'EBY_FONT_FILE_SUPPORTED_CHARACTERS is not available!' "$d/seen" | grep -E '^(UICEby|UEPExp|ESP|SDD[A-Za-z0-9]*)/(Error|Warning)/'; then exit 21; fi
}

# module_script EXAMPLE: the example script EXAMPLE (of tools/examples) run
# with the two data messages of the module's link traced at Info (level 4),
# its output in $sent and its exit status in $sent_rc; then the machine is
# stopped and its end waited for (vyx_finish).
module_script() {
  sent=$(tool --trace CMsgEBYSendData=Info --trace CMsgEBYReceiveData=Info script "$src/tools/examples/$1"); sent_rc=$?
  kill -TERM $pid
  vyx_finish
}

# module_script_succeeded OUTPUT STATUS: after vyx_finish, the run ended with
# 0 (else exit 12, its output shown) and the host script of the module's link
# whose OUTPUT and exit STATUS are given succeeded (else exit 13 or 14).
module_script_succeeded() {
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen" "$d/err"; exit 12; }
  echo "$1" | grep -qF '<Successful>"onCmdExecuterSuccessful"</Successful>' ||
    { echo "$1"; exit 13; }
  test $2 -eq 0 || { echo "script: exit status $2"; exit 14; }
}

# no_failed_assertion: no line of the run says that an assertion failed (else
# exit 16, those lines shown).
no_failed_assertion() {
  ! grep -aqF "Assertion failed" "$d/seen" "$d/err" ||
    { grep -aF "Assertion failed" "$d/seen" "$d/err"; exit 16; }
}

# The embroidery module's link as a new user tries it: with the two data
# messages' traces raised to Info (level 4) by the tool, the example script
# attaches the simulated module and sends it "4" through the link; the script
# succeeds, the link reports nothing (no refused or dropped request, no failed
# assertion) and the log holds the byte sent, 0x34, and the module's
# acknowledgement, 0x06.
TheHostToolAttachesTheEmbroideryModuleAndSendsItFour() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  module_script attach_embroidery_module.xml
  module_script_succeeded "$sent" $sent_rc
  if grep -F 'EMM/' "$d/seen" "$d/err"; then exit 15; fi
  no_failed_assertion
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" > "$d/log" || exit 1
  grep -qE 'DataToSend: .{0,8}0x34 ' "$d/log" && grep -qE 'DataReceived: .{0,8}0x06 ' "$d/log" ||
    { grep -oE '.{0,60}Data(ToSend|Received): .{0,40}' "$d/log"; exit 17; }
}

# The module's script commands as a new user tries them: the example attaches
# the simulated module, sends it "4", waits 50 ms and enters the module's
# BIOS, stores the correction offsets and asks whether the module moves; the
# script succeeds, nothing is refused or asserted, and the log holds the
# offsets command with its checksum and the module's echo.
TheHostToolEntersTheModuleBiosStoresItsOffsetsAndFindsItAtRest() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  module_script module_bios_offsets_moving.xml
  module_script_succeeded "$sent" $sent_rc
  if grep -F 'EMM/' "$d/seen" "$d/err"; then exit 15; fi
  if grep -F 'ignores the command' "$d/seen" "$d/err"; then exit 18; fi
  no_failed_assertion
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" > "$d/log" || exit 1
  grep -qE 'DataToSend: .{0,8}0x28 0x54 0x2A 0x00 0x00 0x56 ' "$d/log" &&
    grep -qE 'DataReceived: .{0,8}0x2A 0x00 0x00 0x2A ' "$d/log" ||
    { grep -oE '.{0,60}Data(ToSend|Received): .{0,40}' "$d/log"; exit 17; }
}

# Embroidery on the simulated module as a new user tries it, the embroidery
# page's steps: the factory network attaches the module, so the start checks
# its connection without an error line and runs; the example, with the two
# data messages' traces at level 4, moves the hoop frame from 0, 0 to 50, -150
# and back and finds the module at rest: every command succeeds and the log
# holds both moves with their two acknowledgements each, then the status
# without bit 6. Taken off the machine, the module fails the check, which is
# traced, and the start completes all the same.
TheHostToolMovesTheHoopFrameOfTheAttachedModuleAndADetachedOneFailsTheCheck() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  module_script embroidery_move.xml
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen" "$d/err"; exit 12; }
  echo "$sent" | grep -qF '<Successful>"onCmdExecuterSuccessful"</Successful>' && test $sent_rc -eq 0 ||
    { echo "$sent ($sent_rc)"; exit 13; }
  if grep -E '^[^ >]+/(FatalError|Error|Warning)/' "$d/seen"; then exit 14; fi
  tr -c '[:print:]' '.' < "$d/bin/AppData/logData.log" | grep -oE 'Data(ToSend|Received): .{0,8}0x[0-9A-F ]+(0x[0-9A-F]+ )*' |
    awk '{ line = substr($1, 1, length($1) - 1); rest = substr($0, length($1) + 1)
           while (match(rest, /0x[0-9A-F][0-9A-F]/)) { line = line " " substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH) }
           print line }' > "$d/bytes" || exit 1
  printf '%s
' 'DataToSend 0x44 0x7A 0x2D 0x00 0x64 0x2B 0x01 0x2C 0x71' 'DataReceived 0x06' 'DataReceived 0x06'                             'DataToSend 0x44 0x7A 0x2B 0x00 0x64 0x2D 0x01 0x2C 0x71' 'DataReceived 0x06' 'DataReceived 0x06'                             'DataToSend 0x41' 'DataReceived 0x00' > "$d/expected"
  cmp -s "$d/bytes" "$d/expected" || { diff "$d/expected" "$d/bytes"; exit 15; }
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_detach_module
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 16; }
  vyx_stop 17
  grep -qxF 'EBY/Error/Default> Embroidery is not possible: embroideryscripts.zip will not be loaded' "$d/seen" ||
    { cat "$d/seen"; exit 18; }
}

# The module's raw exchanges as a new user tries them: the example attaches
# the simulated module and, each with a time-out of 250 ms, sends "4" and
# waits for the acknowledgement, sends "V" expecting "V15" and "PB20"
# expecting "PB20OE": the script succeeds with nothing refused or asserted;
# the same script expecting "V16" fails.
TheHostToolExchangesRawBytesWithTheEmbroideryModule() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"
  sent=$(tool script "$src/tools/examples/module_raw_exchanges.xml"); sent_rc=$?
  sed 's|"V15"|"V16"|' "$src/tools/examples/module_raw_exchanges.xml" > "$d/v16.xml" || exit 1
  wrong=$(tool script "$d/v16.xml")
  kill -TERM $pid
  vyx_finish
  module_script_succeeded "$sent" $sent_rc
  echo "$wrong" | grep -qF 'onCmdExecuterFailed' || { echo "$wrong"; exit 15; }
  if grep -F 'ignores the command' "$d/seen" "$d/err"; then exit 18; fi
  no_failed_assertion
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
