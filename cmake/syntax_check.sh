#!/bin/sh
# syntax_check.sh COMPILE...: runs a compile of vyx_syntax_check
# (cmake/VyxSubsystem.cmake), whose -fsyntax-only writes no object, and then
# leaves an empty object where the compile was to write one (after -o), so
# that ninja finds its output and runs the compile again only when a file it
# read has changed.
out=
prev=
for arg in "$@"; do
  if [ "$prev" = -o ]; then out=$arg; fi
  prev=$arg
done
"$@" || exit
if [ -n "$out" ]; then : > "$out"; fi
