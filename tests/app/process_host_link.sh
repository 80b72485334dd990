# The emulator's process tests (POSIX sh) of the host link under load: silent
# hosts, hosts sending at full speed, requests it cannot take, a port held by
# another program.
# Each test is a function, which tests/CMakeLists.txt registers from the
# table process_tests.txt beside this file as
#   sh process_host_link.sh TEST VYX HELPERS [ARGUMENT...]
# with VYX the emulator and HELPERS emulator_process.sh, which it sources.

# One host at a time: a host that sends nothing is dropped after the idle time
# (VYX_HOST_IDLE_S, 2 s here) with one line, and a host tool run that waited
# behind it is served then; a tool that waits longer than that for messages
# (listen) stays on the link, pinging while it is silent.
ASilentHostIsDroppedAfterTheIdleTimeAndTheNextHostIsServed() {
  . "$2"; vyx_prepare "$1"; clients="$4/host_link_clients.py"; src=$3
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port VYX_HOST_IDLE_S=2
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  python3 "$clients" silent $port > "$d/silent" & silent=$!
  # The silent host holds the link before the tool asks.
  until test -s "$d/silent"; do kill -0 $silent || break; done
  mode=$(tool mode); mode_rc=$?
  wait $silent; silent_rc=$?
  listened=$(VYX_HOST_IDLE_S=2 tool listen CMsgValue 5); listened_rc=$?
  vyx_stop 12
  test $silent_rc -eq 0 || { echo "silent ($silent_rc): $(cat "$d/silent")"; exit 13; }
  held=$(sed -n 2p "$d/silent")
  test "$(head -n 1 "$d/silent")" = served && test "$held" -ge 2 && test "$held" -lt 30 || { echo "the silent host was dropped after $held s"; exit 14; }
  test $mode_rc -eq 0 && test "$mode" = "$(printf 'Embroidery\nembroidery may not run')" ||
    { echo "mode ($mode_rc): $mode"; exit 15; }
  test $listened_rc -eq 0 || { echo "listen ($listened_rc): $listened"; exit 16; }
  test "$(grep -cxF "SPD/Warning/Processing> No whole frame on Main within 2000 ms: the link is dropped for the next host" "$d/seen")" -eq 1 ||
    { grep -F "No whole frame" "$d/seen"; exit 17; }
}

# Hosts faster than the machine, on a port of the test's own, at rest and
# while it sews (the embroidery module off, the pedal held): 4 connections at
# once (served one after the other) each listen to parameter 49 and send
# without waiting 150 changes of it, 600 reads of parameter 300 and 40 file
# requests of the data exchange among them, twice over. Every change and read
# is answered once, the process stays up (its host link answers the tool after
# it), with no queue full, no pool low or empty, no fatal state and no
# sanitizer report, and the second round leaves its resident memory within 64
# MiB of the first's.
HostsSendingAtFullSpeedAreAnsweredInTurnAndTheMachineRunsOn() {
  . "$2"; vyx_prepare "$1"; src=$3; flood="$4/host_flood.py"
  test "$5" = AtRest || vyx_detach_module
  port=$(vyx_free_port) || exit 1
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  test "$5" = AtRest ||
    tool inject '<Message TYPE="CMsgPFEChangeItemValue"> <itemId> "FootControlSensor" </itemId> <value> 1.0 </value> </Message>' > /dev/null ||
    exit 19
  rss() { awk '$1 == "VmRSS:" { print $2 }' /proc/$pid/status; }
  python3 "$flood" $pid $port "$src" 4 150 600 40 > "$d/first"; first_rc=$?
  first=$(rss)
  python3 "$flood" $pid $port "$src" 4 150 600 40 > "$d/second"; second_rc=$?
  second=$(rss)
  mode=$(tool mode); mode_rc=$?
  got=$(tool param get 300); got_rc=$?
  kill -TERM $pid
  vyx_finish
  test $first_rc -eq 0 && test $second_rc -eq 0 ||
    { echo "flood ($first_rc, $second_rc):"; cat "$d/first" "$d/second" "$d/err"; exit 13; }
  test $rc -eq 0 || { echo "exit status $rc"; cat "$d/err"; exit 12; }
  test "$(cat "$d/first" "$d/second" | grep -c '^served 150 600 ')" -eq 8 ||
    { cat "$d/first" "$d/second"; exit 14; }
  test $mode_rc -eq 0 && test $got_rc -eq 0 || { echo "after the flood: $mode / $got"; exit 15; }
  echo "resident memory: $first kB after the first round, $second kB after the second"
  test -n "$first" && test -n "$second" && test "$second" -le $((first + 65536)) || exit 16
  ! grep -aE "is FULL|Assertion failed|Memory Pool|MemoryPool|Fatal Error" "$d/seen" "$d/err" "$d/bin/AppData/logData.log" ||
    exit 17
  ! grep -aE "Sanitizer|runtime error" "$d/err" || exit 18
}

# Requests of the data exchange that the running machine cannot take are
# answered at once with the protocol's refusal (code 5: it cannot be read or
# names no command; 6: a message over 4 MiB), and the link serves on.
RequestsTheDataExchangeCannotTakeAreRefusedAtOnce() {
  . "$2"; vyx_prepare "$1"; vyx_start_for_tool "$3"; clients="$4/host_link_clients.py"
  refused=$(python3 "$clients" refusals $port "$src"); refused_rc=$?
  mode=$(tool mode); mode_rc=$?
  vyx_stop 12
  test $refused_rc -eq 0 && test "$refused" = "5 5 6 Embroidery" ||
    { echo "refusals ($refused_rc): $refused"; exit 13; }
  test $mode_rc -eq 0 || { echo "mode ($mode_rc): $mode"; exit 14; }
  grep -qxF "SPD/Warning/Processing> A message on port 4 was dropped: it is larger than 4194304 bytes" "$d/seen" ||
    { echo "no line of the dropped request"; cat "$d/seen"; exit 15; }
}

# A host port that another program holds is named, and the tool gives up on it
# instead of waiting for ever.
AHostPortHeldByAnotherProgramIsNamedAndNeverWaitedFor() {
  . "$2"; vyx_prepare "$1"; clients="$4/host_link_clients.py"
  python3 "$clients" hold > "$d/held" & holder=$!
  until test -s "$d/held"; do kill -0 $holder || exit 1; done
  port=$(cat "$d/held"); src=$3
  vyx_start VYX_HOST_PORT=$port
  vyx_await "$vyx_running" || { cat "$d/seen" "$d/err"; exit 11; }
  named=$(python3 "$clients" holder $pid $port); named_rc=$?
  waited=$(python3 "$src/tools/vyxhost.py" --port $port --timeout 0.5 mode 2>&1); waited_rc=$?
  kill -TERM $pid
  vyx_finish
  kill -TERM $holder; wait $holder
  test $rc -eq 0 || { echo "exit status $rc"; exit 12; }
  test $named_rc -eq 1 &&
    test "$named" = "port $port is taken by another program: the emulator could not listen on it" ||
    { echo "holder ($named_rc): $named"; exit 13; }
  test $waited_rc -eq 2 &&
    test "$waited" = "vyxhost: cannot connect to 127.0.0.1:$port: no reply within 0.5 s" ||
    { echo "mode ($waited_rc): $waited"; exit 14; }
}

# The test that the first argument names, given the rest.
vyx_test=$1
shift
"$vyx_test" "$@"
