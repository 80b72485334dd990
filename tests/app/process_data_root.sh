# The emulator's process tests (POSIX sh) of its data root: the factory data
# the run command installs, what a start does with missing or damaged files,
# what two runs keep.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_data_root.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# "AppData" cannot be used (a file has its name): a folder of this user alone
# in the temporary folder becomes the data root, and the emulator says so.
DataRootInTheTemporaryFolderIsNamed() {
  . "$2"; vyx_prepare "$1"
  root="$d/tmp/vyx-$(id -u)"
  rm -r "$d/bin/AppData" && echo x > "$d/bin/AppData" && mkdir "$d/tmp" \
    && mkdir -m 700 "$root" || exit 1
  bash "$VYX_SOURCE_DIR/scripts/install_factory.sh" "$VYX_SOURCE_DIR/factory" \
    "$root" || exit 1
  vyx_start TMPDIR="$d/tmp"
  vyx_await "$vyx_running" || exit 11
  vyx_stop 12
  vyx_saw "vyx: \"AppData\" cannot be used; the data root is \"$root\"" \
    || { cat "$d/seen"; exit 13; }
  test -s "$root/logData.log" || exit 14
  test "$(stat -c %a "$root")" = 700 || exit 15
}

# A data root without the factory data, or whose network file or (on a fresh
# data root) class catalog import the emulator cannot use: the start ends
# before any subsystem exists, with one line on standard error that says what
# is missing or where the file breaks off, and how it is installed, and exit
# status 1 (no abort, no assertion). Nothing is stored: the data root is as it
# was, but for the lock and write probe its choice leaves and, on the factory
# data, the class catalog that every start takes in first; a cut import is
# left as it is.
AStartWithoutTheFactoryNetworkEndsWithOneLine() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  install="install the factory data from the checkout with: bash scripts/install_factory.sh factory \"$root\""
  network="vyx: the network of the simulated machine in the data root \"$root\" cannot be used (network file 'V:\PFE\Network1.xml': "
  case $3 in
    empty_data_root)
      rm -r "$root" && mkdir "$root" || exit 1
      said="vyx: no factory data in the data root \"$root\" (no network of the simulated machine); install it from the checkout with: bash scripts/install_factory.sh factory \"$root\"" ;;
    missing_network_file)
      rm "$root/PFE/Network1.xml" || exit 1
      said="${network}cannot be opened); $install" ;;
    damaged_network_file)
      printf '<Expression' > "$root/PFE/Network1.xml" || exit 1
      said="${network}cannot be read: the text ends inside its first tag at line 1, byte 11); $install" ;;
    cut_catalog_import)
      # Cut right after the first start tag of an element the
      # import holds: its last byte is that tag's '>'.
      import=EmulatorOrvanelTavi_V33.20.31_1.xml
      at=$(grep -bo '<ImportFileExt>' "$root/$import" | head -n 1 | cut -d: -f1)
      test -n "$at" || exit 1
      n=$((at + 15))
      line=$(($(head -c $n "$root/$import" | tr -cd '\n' | wc -c) + 1))
      truncate -s $n "$root/$import" && cp "$root/$import" "$d/import" || exit 1
      said="vyx: the factory data in the data root \"$root\" cannot be used (the catalog import $import cannot be read: the text ends inside the element ImportFileExt at line $line, byte $n); install it from the checkout with: bash scripts/install_factory.sh factory \"$root\"" ;;
  esac
  # Every file and folder of the data root, with its content.
  contents() {
    (cd "$root" && find . ! -name vyx.lock ! -name checkreadwrite.txt \
       ! -name ClassCatalog.oba ! -name 'EmulatorOrvanelTavi_*.xml' \
       -printf '%y %m %s %p\n' -type f -exec sha256sum {} + | LC_ALL=C sort)
  }
  before=$(contents)
  VYX_SETTINGS_FILE="$d/settings.reg" VYX_HOST_PORT=0 \
    timeout -k 10 "$VYX_PROCESS_GUARD" "$d/bin/vyx" > "$d/out" 2> "$d/err"
  rc=$?
  test $rc -eq 1 || { echo "exit status $rc"; cat "$d/out" "$d/err"; exit 11; }
  test "$(cat "$d/err")" = "$said" || { cat "$d/out" "$d/err"; exit 12; }
  test ! -s "$d/out" || { cat "$d/out"; exit 13; }
  test "$(contents)" = "$before" || { echo "$before"; contents; exit 14; }
  test ! -e "$root/logData.log" && test ! -e "$root/EEPROM" || exit 15
  case $3 in
    empty_data_root)
      test -z "$(ls -A "$root" | grep -vx -e vyx.lock -e checkreadwrite.txt)" \
        || { ls -A "$root"; exit 16; } ;;
    cut_catalog_import)
      cmp -s "$root/$import" "$d/import" && test ! -e "$root/ClassCatalog.oba" || exit 16 ;;
    *) test -s "$root/ClassCatalog.oba" || exit 16 ;;
  esac
}

# The data root made as the run command makes it, from the factory folder: the
# emulator runs with the factory network, takes the catalog import in; a
# second install brings the import again and the network file that a load took
# away, and the second run takes the import in without changing the stored
# catalog.
RunsOnTheInstalledFactoryDataAndASecondRunKeepsItsCatalog() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  import=EmulatorOrvanelTavi_V33.20.31_1.xml
  bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
  vyx_start
  vyx_await "$vyx_running" || { cat "$d/seen"; exit 11; }
  vyx_stop 12
  ! grep -q "Fatal Error" "$d/seen" || { cat "$d/seen"; exit 13; }
  test ! -e "$root/$import" && test -s "$root/ClassCatalog.oba" || exit 14
  cp "$root/ClassCatalog.oba" "$d/catalog" && rm "$root/PFE/Network1.xml" || exit 1
  bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
  cmp -s "$root/$import" "$3/factory/$import" || exit 15
  cmp -s "$root/PFE/Network1.xml" "$3/factory/PFE/Network1.xml" || exit 16
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start
  vyx_await "$vyx_running" || { cat "$d/seen"; exit 17; }
  vyx_stop 18
  test ! -e "$root/$import" || exit 19
  cmp -s "$root/ClassCatalog.oba" "$d/catalog" || exit 20
}

# The objects the emulator took in from the factory's imports stay stored:
# with a value changed in them, the run command's install and a start, done
# twice, leave the stored objects as they are (an import taken in again would
# be stored anew). A new factory version brings its new objects and the
# changed configuration the machine only reads; a changed parameter set, which
# the machine writes, is kept and named.
TheRunCommandKeepsTheObjectsTheMachineStored() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  sed -i 's|<UseMsgQueue>0 </UseMsgQueue>|<UseMsgQueue>1 </UseMsgQueue>|' \
    "$root/SWC/SwcConfiguration1.xml" || exit 1
  grep -q '<UseMsgQueue>1 ' "$root/SWC/SwcConfiguration1.xml" || exit 1
  vyx_run 11
  test ! -e "$root/SWC/SwcConfiguration1.xml" || exit 12
  test ! -e "$root/SWC/SwcParameters1.xml" || exit 12
  cp "$root/SwcConfiguration.oba" "$d/configuration" || exit 1
  cp "$root/SwcParameters.oba" "$d/parameters" || exit 1
  for round in 1 2; do
    bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
    test ! -e "$root/SWC/SwcConfiguration1.xml" || exit 13
    test ! -e "$root/SWC/SwcParameters1.xml" || exit 13
    vyx_run 14
    cmp -s "$root/SwcConfiguration.oba" "$d/configuration" || exit 15
    cmp -s "$root/SwcParameters.oba" "$d/parameters" || exit 15
  done
  cp -r "$3/factory" "$d/factory" || exit 1
  echo '<!-- next version -->' >> "$d/factory/SWC/SwcConfiguration1.xml"
  cp "$d/factory/SWC/SwcParameters1.xml" "$d/factory/SWC/SwcParameters2.xml"
  echo '<!-- next version -->' >> "$d/factory/SWC/SwcParameters1.xml"
  bash "$3/scripts/install_factory.sh" "$d/factory" "$root" > "$d/installed" || exit 1
  cmp -s "$root/SWC/SwcConfiguration1.xml" "$d/factory/SWC/SwcConfiguration1.xml" || exit 16
  cmp -s "$root/SWC/SwcParameters2.xml" "$d/factory/SWC/SwcParameters2.xml" || exit 17
  test ! -e "$root/SWC/SwcParameters1.xml" || exit 18
  grep -q "SWC/SwcParameters1.xml" "$d/installed" || exit 19
}

# A stored class catalog damaged between two runs (a byte changed, or the file
# cut): the run command's install and a start put it aside, say so, rebuild it
# and run.
ADamagedCatalogIsPutAsideAndTheRunCommandRuns() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  vyx_run 11
  catalog="$root/ClassCatalog.oba"
  size=$(stat -c %s "$catalog")
  case $4 in
    changed) printf 'x' | dd of="$catalog" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null ;;
    cut) truncate -s $((size / 2)) "$catalog" ;;
  esac
  bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
  vyx_run 12
  said="PLA/Error/Default> CClassCatalog: ClassCatalog.oba cannot be read; it was put aside as ClassCatalog.oba.damaged; the class catalog is rebuilt from EmulatorOrvanelTavi_V33.20.31_1.xml"
  grep -qF "$said" "$d/seen" || { cat "$d/seen"; exit 14; }
  test -s "$root/ClassCatalog.oba.damaged" || exit 15
}

# One damaged record of a stored object the machine needs, in
# "UserSettings.oba" (the thread tension's set, the foot control's
# calibration, the length sensor's configuration), between two runs: the start
# rebuilds it from the factory's copy of its import, says so on one line that
# names the object, the archive and the copy, keeps the archive as it was, and
# runs; the object stored then is the one the first start stored from the
# factory's import. "class:name:import" a case.
ADamagedStoredObjectIsRebuiltFromTheFactoryCopyAndTheStartGoesOn() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  src=$3 class=$4 name=$5 import=$6
  record() { python3 "$src/tests/app/archive_record.py" "$@"; }
  archive="$root/UserSettings.oba"
  vyx_run 11
  stored=$(record show "$archive" $class) || exit 1
  record damage "$archive" $class || exit 1
  damaged=$(record show "$archive" $class) || exit 1
  test "$damaged" != "$stored" || exit 1
  bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
  cmp -s "$root/.factory/$import" "$3/factory/$import" || exit 12
  vyx_run 13
  said="PLA/Error/Default> CClassClass::loadObject: the object 1 of the class $name in $archive cannot be read (its bytes do not inflate); it is rebuilt from the factory copy $root/.factory/$import, the archive as it was kept as $archive.bad"
  test "$(vyx_fault_lines)" = "$said" || { vyx_fault_lines; exit 14; }
  test "$(record show "$archive" $class)" = "$stored" || exit 15
  test "$(record show "$archive.bad" $class)" = "$damaged" || exit 16
}

# The same damage without the factory's copy (the data root made before the
# install kept copies, and not installed since): nothing to rebuild from, so
# the start ends in the fatal state, and the line that names the object, the
# archive and the copy that is missing comes before the fatal line; the
# archive stays as it was.
ADamagedStoredObjectWithoutAFactoryCopyIsFatalAndNamesWhatIsMissing() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  archive="$root/UserSettings.oba"
  vyx_run 11
  python3 "$3/tests/app/archive_record.py" damage "$archive" 1606 || exit 1
  rm -r "$root/.factory" && cp "$archive" "$d/damaged" || exit 1
  rm -f "$d/out" "$d/pid" "$d/seen"
  vyx_start
  said="PLA/Error/Default> CClassClass::loadObject: the object 1 of the class TTA in $archive cannot be read (its bytes do not inflate), and there is no factory copy $root/.factory/TTA/TTA1.xml to rebuild it from"
  ! vyx_await_running || { cat "$d/seen"; exit 12; }
  # The fatal line is the last line read: what says why came first.
  tail -n 1 "$d/seen" | grep -q "^SYM/FatalError/Default> \*\*\*\*\*\*\* Fatal Error \*\*\*\*\*\*\*\* in " \
    || { cat "$d/seen"; exit 13; }
  vyx_saw "$said" || { cat "$d/seen"; exit 14; }
  kill -TERM $pid
  vyx_finish
  cmp -s "$archive" "$d/damaged" || exit 15
  test ! -e "$archive.bad" || exit 16
}

# A clean start is clean: on fresh factory data, and again on what the first
# start stored (installed again as the run command does), no trace line is an
# error or a warning; the embroidery module of the factory network answers the
# connection check, and the first start takes the embroidery control's objects
# in.
TwoStartsOnTheFactoryDataPrintNoErrorOrWarning() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  for start in 1 2; do
    rm -f "$d/out" "$d/pid" "$d/seen"
    bash "$VYX_SOURCE_DIR/scripts/install_factory.sh" \
      "$VYX_SOURCE_DIR/factory" "$root" || exit 1
    vyx_start
    vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
    kill -TERM $pid
    vyx_finish
    test $rc -eq 0 || { echo "start $start: exit status $rc"; exit 12; }
    if vyx_fault_lines; then echo "start $start printed the lines above"; exit 13; fi
    test $start = 2 || cp "$root/ClassCatalog.oba" "$d/catalog" || exit 1
  done
  test ! -e "$root/EBY/EBYConfiguration1.xml" && test ! -e "$root/EBY/EBY1.xml" || exit 14
  cmp -s "$root/ClassCatalog.oba" "$d/catalog" || exit 15
}

# The free space of the medium as first seen is kept: the first start's device
# list raises the factory's 0 and saves it, and the second start publishes the
# saved figure before anything asks; neither start's device list logs an Error
# or Warning line.
TheFirstSeenFreeSpaceIsSavedAndTheDeviceListsOfTwoStartsLogNoWarning() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  for start in 1 2; do
    rm -f "$d/out" "$d/pid" "$d/seen"
    bash "$3/scripts/install_factory.sh" "$3/factory" "$root" > /dev/null || exit 1
    vyx_start_for_tool "$3"
    before=$(tool param get 430)
    listed=$(tool devices); listed_rc=$?
    kill -TERM $pid
    vyx_finish
    test $rc -eq 0 || { echo "start $start: exit status $rc"; exit 12; }
    test $listed_rc -eq 0 && echo "$listed" | grep -q '^PC_CARD  available' ||
      { echo "start $start: devices ($listed_rc): $listed"; exit 13; }
    if vyx_fault_lines; then echo "start $start printed the lines above"; exit 14; fi
    case $start.$before in
      "1.4 430 0") ;;
      2.4\ 430\ [1-9]*) ;;
      *) echo "start $start: before the device list: $before"; exit 15 ;;
    esac
  done
}

# A parameter value saved in one run is the value of the next: a host script
# asks the sewing controller for a speed limit of 900 and orders every owner
# to save; after the run command's install step, the second run publishes 900
# from the stored set. The same check fails on the factory value (1000) in the
# first run, before the save.
ASavedParameterValueIsKeptOverTwoRuns() {
  . "$2"; vyx_prepare "$1"; root="$d/bin/AppData"
  src=$3 scripts=$4
  host() { VYX_HOST_PORT=$port python3 "$src/tools/vyxhost.py" --timeout 600 script "$scripts/$1"; }
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  host speed_limit_check.xml | grep -qF onCmdExecuterFailed || exit 12
  cp "$root/SwcParameters.oba" "$d/factory.oba" || exit 1
  host speed_limit_save.xml | grep -qF onCmdExecuterSuccessful || exit 13
  # The set is stored on the storage thread: wait for it (a hang
  # guard of 60 s, far beyond what the store takes).
  tries=0
  while cmp -s "$root/SwcParameters.oba" "$d/factory.oba"; do
    tries=$((tries + 1)); test $tries -le 600 || exit 14; sleep 0.1
  done
  vyx_stop 15
  bash "$3/scripts/install_factory.sh" "$3/factory" "$root" || exit 1
  test ! -e "$root/SWC/SwcParameters1.xml" || exit 16
  rm -f "$d/out" "$d/pid" "$d/seen"
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 17; }
  response=$(host speed_limit_check.xml)
  vyx_stop 18
  echo "$response" | grep -qF onCmdExecuterSuccessful || { echo "$response"; exit 19; }
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
