# The emulator's process tests (POSIX sh) of the user settings on the stick:
# their save and load, a save or restore killed part way, the update's save
# under the run command.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_user_settings.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# The user's backup and restore as a new user tries them, the storage page's
# steps: the example script of Setup "SaveUserSettings" starts the save
# (running, then passed) and the stick's folder "Backup" holds the backup with
# the settings file; the settings file changed, the script of
# "RestoreUserSettings" brings the saved one back, and leaves out the empty
# copy the save wrote for the parameter backup the data root did not have.
TheHostToolSavesTheUserSettingsToTheStickAndRestoresThem() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  echo "sewn before" > "$root/sewhistory.bin" || exit 1
  vyx_start_for_tool "$3"
  saved=$(tool script "$src/tools/examples/save_user_settings.xml"); saved_rc=$?
  kept=$(cat "$root/PC_CARD/Backup/sewhistory.bin" 2>/dev/null)
  echo "sewn since" > "$root/sewhistory.bin" || exit 1
  restored=$(tool script "$src/tools/examples/restore_user_settings.xml"); restored_rc=$?
  vyx_stop 12
  test $saved_rc -eq 0 || { echo "$saved"; cat "$d/seen"; exit 13; }
  for f in AUCVersion.xml UserSettings.oba ParamEEPromBackup.bin Personal.bin MyCombination.bin; do
    test -e "$root/PC_CARD/Backup/$f" || { ls -la "$root/PC_CARD/Backup"; exit 14; }
  done
  test "$kept" = "sewn before" || { echo "on the stick: $kept"; exit 15; }
  test $restored_rc -eq 0 || { echo "$restored"; cat "$d/seen"; exit 16; }
  test "$(cat "$root/sewhistory.bin")" = "sewn before" || exit 17
  # The data root had no parameter backup: its empty copy is left out.
  grep -qxF "AUC/Warning/Default> CAUCRestoreUserSettings: 'PC_CARD/Backup/ParamEEPromBackup.bin' on the stick is empty; 'ParamEEPromBackup.bin' is kept" "$d/seen" || exit 18
  if grep -E '^AUC/(Error|Warning)/' "$d/seen" | grep -vF "ParamEEPromBackup.bin' is kept"; then exit 19; fi
}

# Service's load of the customer settings from the stick is not undone by
# leaving Service: the embroidery tension offset (16) is saved to the stick at
# one value and changed to another, the load brings the saved one back,
# Service is left, and after an orderly stop and a new start the offset is the
# one from the stick. Neither page prints an error line: their tests are the
# update controller's, and no service script is looked for.
LeavingServiceKeepsTheCustomerSettingsLoadedFromTheStick() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="8"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdWait"><TimeoutMs>500</TimeoutMs></Element><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"SaveUserSettings"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"SaveUserSettings"</SubMode></Element><Element TYPE="CCmdMsg"><Message TYPE="CMsgSRCTestCommand"><Command>0</Command></Message></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>10000</TimeoutMs><Response>1</Response></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>60000</TimeoutMs><Response>3</Response></Element></Commands></CCmdComposite></OBJECT>' > "$d/save.xml" || exit 1
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="8"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdWait"><TimeoutMs>500</TimeoutMs></Element><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"RestoreUserSettings"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"RestoreUserSettings"</SubMode></Element><Element TYPE="CCmdMsg"><Message TYPE="CMsgSRCTestCommand"><Command>0</Command></Message></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>10000</TimeoutMs><Response>1</Response></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>60000</TimeoutMs><Response>3</Response></Element></Commands></CCmdComposite></OBJECT>' > "$d/load.xml" || exit 1
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="2"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Sewing"</RunMode><SubMode>"Default"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Sewing"</RunMode><SubMode>""</SubMode></Element></Commands></CCmdComposite></OBJECT>' > "$d/sewing.xml" || exit 1
  vyx_start_for_tool "$3"
  setup=$(tool script "$src/tools/examples/setup_mode_idle.xml"); setup_rc=$?
  tool change 16 0.3 > /dev/null || exit 13
  stored=$(tool script "$d/sewing.xml"); stored_rc=$?
  test $setup_rc -eq 0 && test $stored_rc -eq 0 || { echo "$setup $stored"; exit 20; }
  saved=$(tool script "$d/save.xml"); saved_rc=$?
  between=$(tool script "$d/sewing.xml"); between_rc=$?
  tool change 16 0.2 > /dev/null || exit 14
  loaded=$(tool script "$d/load.xml"); loaded_rc=$?
  sewing=$(tool script "$d/sewing.xml"); sewing_rc=$?
  vyx_stop 12
  test $saved_rc -eq 0 || { echo "$saved"; cat "$d/seen"; exit 15; }
  test $loaded_rc -eq 0 || { echo "$loaded"; cat "$d/seen"; exit 16; }
  test $between_rc -eq 0 && test $sewing_rc -eq 0 || { echo "$between $sewing"; exit 17; }
  if vyx_fault_lines | grep -E '/(Error|FatalError)/'; then exit 21; fi
  vyx_restart_params "$3" 18 16
  test "$restarted" = "4 16 0.300000" || { echo "offset after the start: $restarted"; exit 19; }
}

# Service's load of the customer settings brings back the dealer lines and
# service records that the EEPROM keeps: a dealer line typed and saved to the
# stick, then changed, is the saved one again after page 1g's load in the
# running machine, in the stick's next save (made after another line was
# typed, which stores the machine's set again), and after an orderly stop and
# a new start.
ALoadOfTheCustomerSettingsBringsBackTheLinesTheEEPromKeeps() {
  . "$2"; vyx_prepare "$1"; src=$3; root="$d/bin/AppData"
  vyx_service_settings_scripts
  stored() { vyx_until "grep -qF $1 \"$root/ParamEEPromBackup.bin\" 2>/dev/null" || stored_rc=1; }
  stored_rc=0
  vyx_start_for_tool "$src"
  setup=$(tool script "$src/tools/examples/setup_mode_idle.xml"); setup_rc=$?
  tool change 285 DealerSaved > /dev/null || exit 13
  stored DealerSaved
  saved=$(tool script "$d/save.xml"); saved_rc=$?
  tool change 285 DealerChanged > /dev/null || exit 13
  stored DealerChanged
  loaded=$(tool script "$d/restore.xml"); loaded_rc=$?
  vyx_until 'test "$(tool param get 285)" = "4 285 DealerSaved"'; shown_rc=$?
  shown=$(tool param get 285)
  tool change 284 DealerOther > /dev/null || exit 13
  stored DealerOther
  again=$(tool script "$d/save.xml"); again_rc=$?
  vyx_stop 12
  test $setup_rc -eq 0 && test $stored_rc -eq 0 || { echo "setup $setup_rc, stored $stored_rc: $setup"; exit 14; }
  test $saved_rc -eq 0 && test $loaded_rc -eq 0 && test $again_rc -eq 0 ||
    { echo "$saved / $loaded / $again"; cat "$d/seen"; exit 15; }
  test $shown_rc -eq 0 || { echo "after the load: $shown"; exit 16; }
  stick="$root/PC_CARD/Backup/ParamEEPromBackup.bin"
  grep -qF DealerSaved "$stick" && grep -qF DealerOther "$stick" && ! grep -qF DealerChanged "$stick" ||
    { echo "the next save wrote:"; od -c "$stick"; exit 17; }
  if vyx_fault_lines | grep -E '/(Error|FatalError)/'; then exit 18; fi
  vyx_restart_params "$src" 19 284 285
  test "$restarted" = "4 284 DealerOther
4 285 DealerSaved" || { echo "after the start: $restarted"; exit 20; }
}

# Service's load of the customer settings brings back the Setup settings that
# "UserSettings.oba" keeps: the function beep type (86) saved to the stick at
# one value and stored at another is the saved one again after page 1g's load
# in the running machine, and another member of its set (the stitch beep type,
# 85) changed and stored after the load does not write the old one back: after
# an orderly stop and a new start both are as the load and the change left
# them.
ALoadOfTheCustomerSettingsBringsBackTheSetupSettingsTheSetsKeep() {
  . "$2"; vyx_prepare "$1"; src=$3; root="$d/bin/AppData"
  vyx_service_settings_scripts
  stored() {
    before=$(cksum < "$root/UserSettings.oba")
    tool param save > /dev/null || stored_rc=1
    vyx_until 'test "$(cksum < "$root/UserSettings.oba")" != "$before"' || stored_rc=1
  }
  stored_rc=0
  vyx_start_for_tool "$src"
  setup=$(tool script "$src/tools/examples/setup_mode_idle.xml"); setup_rc=$?
  tool change 86 5 > /dev/null || exit 13
  stored
  saved=$(tool script "$d/save.xml"); saved_rc=$?
  tool change 86 9 > /dev/null || exit 13
  stored
  loaded=$(tool script "$d/restore.xml"); loaded_rc=$?
  vyx_until 'test "$(tool param get 86)" = "4 86 5"'; shown_rc=$?
  shown=$(tool param get 86)
  tool change 85 7 > /dev/null || exit 13
  stored
  vyx_stop 12
  test $setup_rc -eq 0 && test $stored_rc -eq 0 || { echo "setup $setup_rc, stored $stored_rc: $setup"; exit 14; }
  test $saved_rc -eq 0 && test $loaded_rc -eq 0 || { echo "$saved / $loaded"; cat "$d/seen"; exit 15; }
  test $shown_rc -eq 0 || { echo "after the load: $shown"; exit 16; }
  if vyx_fault_lines | grep -E '/(Error|FatalError)/'; then exit 18; fi
  vyx_restart_params "$src" 19 85 86
  test "$restarted" = "4 85 7
4 86 5" || { echo "after the start: $restarted"; exit 20; }
}

# What a technician types is the machine's to keep: a service record (page
# 1f's keyboard) and a dealer line (page 1i's) typed in Service, entered with
# the Ctrl key held at the start, and another of each typed in Setup's dealer
# page, are stored as the machine takes them, and all four are there again
# after an orderly stop and a new start.
ServiceRecordsAndDealerLinesTypedInServiceOrSetupAreThereAfterAStopAndAStart() {
  . "$2"; vyx_prepare "$1"; src=$3; root="$d/bin/AppData"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="2"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Sewing"</RunMode><SubMode>"Default"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Sewing"</RunMode><SubMode>""</SubMode></Element></Commands></CCmdComposite></OBJECT>' > "$d/sewing.xml" || exit 1
  vyx_detach_module
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_CTRL_HELD=1
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  vyx_until 'test "$(tool mode | head -1)" = Service'; service_rc=$?
  tool change 479 ServicedTwice > /dev/null && tool change 285 DealerTwo > /dev/null || exit 13
  vyx_until 'grep -qF DealerTwo "$root/ParamEEPromBackup.bin" 2>/dev/null'; stored_rc=$?
  setup=$(tool script "$src/tools/examples/setup_mode_idle.xml"); setup_rc=$?
  tool change 284 DealerOne > /dev/null && tool change 478 ServicedOnce > /dev/null || exit 13
  vyx_until 'grep -qF ServicedOnce "$root/ParamEEPromBackup.bin" 2>/dev/null' || stored_rc=1
  sewing=$(tool script "$d/sewing.xml"); sewing_rc=$?
  vyx_stop 12
  test $service_rc -eq 0 && test $setup_rc -eq 0 && test $sewing_rc -eq 0 || { echo "service $service_rc: $setup $sewing"; exit 14; }
  test $stored_rc -eq 0 || { echo "nothing stored as it was typed"; exit 15; }
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start_for_tool "$src"
  lines=$(for id in 478 479 284 285; do tool param get $id; done)
  vyx_stop 16
  test "$lines" = "4 478 ServicedOnce
4 479 ServicedTwice
4 284 DealerOne
4 285 DealerTwo" || { echo "after the start: $lines"; exit 17; }
}

# A mode asked for while page 1g's load waits for the stick does not leave a
# script waiting on the test for ever: with no stick in the machine the load
# says "running" and looks for one, the script asks for Service's idle page,
# and the load answers "failed" before the mode changes.
AModeChangeWhileTheLoadWaitsForTheStickEndsItsTestWithFailed() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  printf '%s' '<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="10"><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdWait"><TimeoutMs>500</TimeoutMs></Element><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"RestoreUserSettings"</SubMode></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"RestoreUserSettings"</SubMode></Element><Element TYPE="CCmdMsg"><Message TYPE="CMsgSRCTestCommand"><Command>0</Command></Message></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>10000</TimeoutMs><Response>1</Response></Element><Element TYPE="CCmdMACChangeSystemMode"><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element><Element TYPE="CCmdSRCCheckTestResponse"><TimeoutMs>15000</TimeoutMs><Response>4</Response></Element><Element TYPE="CCmdMACCheckSystemMode"><TimeoutMs>10000</TimeoutMs><RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode></Element></Commands></CCmdComposite></OBJECT>' > "$d/load.xml" || exit 1
  vyx_start_for_tool "$3"
  # The stick's folder is made at the start: it is taken out afterwards.
  rm -rf "$root/PC_CARD" || exit 1
  loaded=$(tool script "$d/load.xml"); loaded_rc=$?
  vyx_stop 12
  test $loaded_rc -eq 0 || { echo "$loaded"; cat "$d/seen"; exit 13; }
  grep -qF 'the task failed (1) after its mode was left' "$d/seen" || { cat "$d/seen"; exit 14; }
}

# A save that cannot read one of the machine's entries, as a new user meets
# it: after a first save, the personal design's file is no longer a file; the
# next save answers "failed" (4: the example script, told to wait for that
# answer instead of "passed", succeeds), the log names the entry, and the
# stick's backup is byte for byte the first one, with nothing staged beside
# it.
ASaveThatCannotReadAnEntryFailsNamingItAndTheStickKeepsItsBackup() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  vyx_start_for_tool "$3"
  put=$(tool put "$src/tools/examples/square.exp" EmbroideryUserDesigns/MyDesign/square.exp)
  first=$(tool script "$src/tools/examples/save_user_settings.xml"); first_rc=$?
  cp -r "$root/PC_CARD/Backup" "$d/first" || exit 1
  design="$root/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/SQUARE.EXP"
  rm "$design" && mkdir "$design" || exit 1
  sed 's#<Response>3</Response>#<Response>4</Response>#' "$src/tools/examples/save_user_settings.xml" > "$d/save_fails.xml" || exit 1
  second=$(tool script "$d/save_fails.xml"); second_rc=$?
  vyx_stop 12
  test "$put" = "done" || { echo "$put"; exit 13; }
  test $first_rc -eq 0 && test -s "$d/first/SQUARE.EXP" || { echo "$first"; ls -la "$d/first"; exit 14; }
  test $second_rc -eq 0 && echo "$second" | grep -qF onCmdExecuterSuccessful || { echo "$second ($second_rc)"; exit 15; }
  grep -qxF "AUC/Error/Default> CAUCDeviceBackup: the entry 'SQUARE.EXP' in the folder 'MyDesign' of MyDesign could not be read; the backup is not saved" "$d/seen" || { grep AUC "$d/seen"; exit 16; }
  diff -r "$d/first" "$root/PC_CARD/Backup" || exit 17
  test ! -e "$root/PC_CARD/Backup.new" && test ! -e "$root/PC_CARD/Backup.old" || { ls -la "$root/PC_CARD"; exit 18; }
}

# A restore cut off by a power loss (SIGKILL) after the erase, inside the
# restore job (a folder's backup read, its entries not yet restored) and
# inside the copy of the settings files (the backup's "UserSettings.oba"
# written beside the old one as "UserSettings.oba.restore"), the emulator
# stopping itself at that point first (VYX_STOP_AT): the next start runs on
# the old "UserSettings.oba", byte for byte, and takes no copy left beside it
# for it; a whole restore then runs and leaves no copy behind. The machine
# stores objects of its own in the file while it runs (the presser-foot sets
# it takes from the factory data when the foot is first recognized, about a
# second after a first start), appended behind the records the file had: the
# file the cut leaves is read while the emulator is stopped, when nothing
# writes, and every earlier reading of it must be a prefix of every later one.
ARestoreKilledLeavesTheUserSettingsWholeAndTheNextStartRuns() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"; src=$3; point=$4
  settings="$root/UserSettings.oba"
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_STOP_AT=$point
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  saved=$(tool script "$src/tools/examples/save_user_settings.xml") || { echo "$saved"; exit 12; }
  cp "$root/PC_CARD/Backup/UserSettings.oba" "$d/backup" && cp "$settings" "$d/old" || exit 1
  tool script "$src/tools/examples/restore_user_settings.xml" > "$d/restored" 2>&1 & restorer=$!
  vyx_await "vyx: stopped at $point" || { cat "$d/seen" "$d/restored"; exit 13; }
  # begins FILE WHOLE: WHOLE starts with every byte of FILE.
  begins() { cmp -n "$(wc -c < "$1")" "$1" "$2"; }
  cp "$settings" "$d/cut" || exit 1
  begins "$d/old" "$d/cut" || exit 23
  kill -KILL $pid
  vyx_finish
  # The tool ends when the link goes; its status tells nothing here.
  wait $restorer
  test $rc -ne 0 || exit 14
  cmp "$settings" "$d/cut" || exit 15
  if test $point = restore-settings-copy; then
    cmp "$settings.restore" "$d/backup" || exit 16
    # The old file and the backup's are the same bytes here: the
    # copy left beside it is cut to half, as a cut in its write
    # leaves it, so that taking it would show.
    head -c $(($(wc -c < "$d/backup") / 2)) "$d/backup" > "$d/half" &&
      mv "$d/half" "$settings.restore" || exit 1
  fi
  rm -f "$d/out" "$d/pid" "$d/seen"
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 17; }
  begins "$d/cut" "$settings" || exit 18
  restored=$(tool script "$src/tools/examples/restore_user_settings.xml"); restored_rc=$?
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen"; exit 19; }
  test $restored_rc -eq 0 || { echo "$restored"; cat "$d/seen"; exit 20; }
  test ! -e "$settings.restore" || exit 21
  if grep -E '^[A-Za-z]+/(FatalError|Error)/|damaged' "$d/seen"; then exit 22; fi
}

# A save cut off by a power loss (SIGKILL) inside the backup job (a folder's
# record staged) and with the whole backup staged, before it takes the old
# one's place, the emulator stopping itself there first (VYX_STOP_AT): the
# stick's backup is, byte for byte, the one the save before wrote, at the cut
# and at the next start; a whole save then puts the machine's new state in its
# place and leaves nothing staged.
ASaveKilledLeavesTheSticksBackupWholeAndTheNextSaveReplacesIt() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"; src=$3; point=$4
  echo "sewn before" > "$root/sewhistory.bin" || exit 1
  vyx_start_for_tool "$src"
  first=$(tool script "$src/tools/examples/save_user_settings.xml") || { echo "$first"; exit 12; }
  vyx_stop 13
  cp -r "$root/PC_CARD/Backup" "$d/first" || exit 1
  echo "sewn since" > "$root/sewhistory.bin" || exit 1
  rm -f "$d/out" "$d/pid" "$d/seen"
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_STOP_AT=$point
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 14; }
  tool script "$src/tools/examples/save_user_settings.xml" > "$d/saved" 2>&1 & saver=$!
  vyx_await "vyx: stopped at $point" || { cat "$d/seen" "$d/saved"; exit 15; }
  test -d "$root/PC_CARD/Backup.new" || { ls -la "$root/PC_CARD"; exit 16; }
  diff -r "$d/first" "$root/PC_CARD/Backup" || exit 17
  kill -KILL $pid
  vyx_finish
  # The tool ends when the link goes; its status tells nothing here.
  wait $saver
  test $rc -ne 0 || exit 18
  diff -r "$d/first" "$root/PC_CARD/Backup" || exit 19
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start_for_tool "$src"
  diff -r "$d/first" "$root/PC_CARD/Backup" || exit 20
  saved=$(tool script "$src/tools/examples/save_user_settings.xml"); saved_rc=$?
  kill -TERM $pid
  vyx_finish
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/seen"; exit 21; }
  test $saved_rc -eq 0 || { echo "$saved"; cat "$d/seen"; exit 22; }
  test "$(cat "$root/PC_CARD/Backup/sewhistory.bin")" = "sewn since" || exit 23
  test ! -e "$root/PC_CARD/Backup.new" && test ! -e "$root/PC_CARD/Backup.old" || { ls -la "$root/PC_CARD"; exit 24; }
  if grep -E '^AUC/(Error|Warning)/' "$d/seen"; then exit 25; fi
}

# A software update under the run command's restart loop: the script of Setup
# "UploadSoftware" starts the save; the emulator restarts itself (status 75),
# comes up in the restore after the update, which restores unasked and
# restarts it again, and the third start shows the result and clears the
# update state (EEPROM header word 1, at byte 12). The loop ends with the stop
# of the third run. Each start goes through a step that notes the update state
# it finds and, before the second, changes the sewing history: the third start
# finds the restore's success (5), and the history is the saved one again. The
# data root had no parameter backup, so the save wrote an empty copy, which
# the restore leaves out.
AnUpdateSaveRestartsTwiceUnderTheRunCommandAndTheThirdStartClearsTheState() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"; src=$3
  echo "sewn before" > "$root/sewhistory.bin" || exit 1
  test ! -e "$root/ParamEEPromBackup.bin" || exit 1
  cat > "$d/start.sh" <<'START'
          d=$1; root="$d/bin/AppData"
          echo "$(od -An -tu4 -j12 -N4 "$root/EEPROM" 2>/dev/null | tr -d ' ')" >> "$d/states"
          test "$(wc -l < "$d/states")" -ne 2 || echo "sewn since" > "$root/sewhistory.bin"
          exec "$d/bin/vyx"
START
  port=$(vyx_free_port) || exit 1
  runs() { n=$(grep -c "^vyx: running" "$d/out" 2>/dev/null); echo "${n:-0}"; }
  await_runs() {
    until test "$(runs)" -ge "$1"; do test -e /proc/$loop || return 1; sleep 0.1; done
  }
  VYX_SETTINGS_FILE="$d/settings.reg" VYX_HOST_PORT=$port \
    timeout -k 10 "$VYX_PROCESS_GUARD" bash "$src/scripts/run_restarting.sh" sh "$d/start.sh" "$d" \
    > "$d/out" 2> "$d/err" &
  loop=$!
  await_runs 1 || { cat "$d/out" "$d/err"; exit 11; }
  started=$(tool script "$src/tools/examples/upload_software.xml"); started_rc=$?
  await_runs 3 || { cat "$d/out" "$d/err"; exit 12; }
  shell=$(ps -o pid= --ppid $loop | head -1)
  vyx=$(ps -o pid= --ppid $shell | head -1)
  test -n "$vyx" || exit 13
  kill -TERM $vyx
  wait $loop; rc=$?
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/out"; exit 14; }
  test $started_rc -eq 0 || { echo "$started"; exit 15; }
  test "$(grep -c '^vyx: the machine restarts$' "$d/out")" = 2 || { cat "$d/out"; exit 16; }
  test "$(sed -n 2,3p "$d/states" | tr '\n' ' ')" = "1 5 " || { cat "$d/states"; exit 17; }
  test "$(od -An -tu4 -j12 -N4 "$root/EEPROM" | tr -d ' ')" = 0 || exit 18
  test "$(cat "$root/sewhistory.bin")" = "sewn before" || exit 19
  test -s "$root/PC_CARD/Backup/UserSettings.oba" || exit 20
  test ! -s "$root/PC_CARD/Backup/ParamEEPromBackup.bin" || exit 21
  grep -qxF "AUC/Warning/Default> CAUCRestoreUserSettings: 'PC_CARD/Backup/ParamEEPromBackup.bin' on the stick is empty; 'ParamEEPromBackup.bin' is kept" "$d/out" || exit 22
  if grep -F 'damaged' "$d/out"; then exit 23; fi
  if grep -E '^AUC/(Error|Warning)/' "$d/out" | grep -vF "ParamEEPromBackup.bin' is kept"; then exit 24; fi
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
