#!/usr/bin/env bash
# build_slot.sh COMMAND...: runs COMMAND (a compile or a link of the test
# builds) in one of this machine's build slots, waiting for one when all are
# taken. The slots are lock files shared by every build on the machine, so
# that several test runs side by side (other checkouts, other users of the
# machine's cores) together run no more compiles and links at once than
# VYX_BUILD_SLOT_COUNT (by default one per core): side by side they share the
# cores and the memory instead of exhausting them. A slot is held until
# COMMAND ends, its lock going with the last process that has it open.
set -u
slots=${VYX_BUILD_SLOT_COUNT:-$(nproc)}
dir=${TMPDIR:-/tmp}/vyx-build-slots
mkdir -p "$dir" 2>/dev/null
for ((i = 0; i < slots; i++)); do
  exec {fd}>>"$dir/$i" || break
  if flock -n "$fd"; then exec "$@"; fi
  exec {fd}>&-
done
# All taken: wait for one of them.
exec {fd}>>"$dir/$((RANDOM % slots))" && flock "$fd"
exec "$@"
