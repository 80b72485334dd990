#!/usr/bin/env bash
# Installs the factory data (FOLDER, a mirror of the data root) into the data
# root ROOT, keeping what the machine stored there. ".factory-installed" in the
# data root records every factory file installed, with its SHA-256; a data
# root without "ClassCatalog.oba" holds nothing the machine stored, so its
# record counts as empty. Files are told apart by their kind, which the
# factory's class catalog import gives:
# - the catalog import ("<version>_1.xml" at the top) is copied whenever the
#   data root lacks it or holds another one. The emulator takes it in at every
#   start and merges it into its stored catalog, which keeps every stored
#   class whole, so a repeated import changes nothing; and a start that finds
#   its stored catalog damaged rebuilds it from there;
# - an object import (a class's import file name, an object id and the
#   import extension, e.g. "SWC/SwcConfiguration1.xml") replaces the stored
#   object when the emulator takes it in, and is deleted then. It is copied
#   when the record lacks it (a new object, or one whose line was deleted to
#   take it fresh) and skipped while its content is the one recorded. Changed
#   content is copied again for a class the machine never writes (its archive
#   is one of the read-only archives below); for a class the machine writes,
#   the stored object is kept and one line names the file. An import file
#   still waiting in the data root (not yet taken in) is always replaced.
#   Whatever becomes of the import, the factory's own copy of it is kept in
#   ".factory" below the data root, in the import's place ("SWC/
#   SwcConfiguration1.xml" as ".factory/SWC/SwcConfiguration1.xml"), always
#   as the factory has it now: a start that finds the stored object damaged
#   rebuilds it from there;
# - an archive (".oba", or an archive name of the catalog) holds objects the
#   machine stores: it is copied only when the data root lacks it;
# - any other file, also the network file that the emulator reads where it
#   lies, is copied when missing and replaced when it differs, the old one
#   kept beside it as "<name>.bak".
# Nothing else in the data root is written or deleted.
# Usage: install_factory.sh FOLDER ROOT
set -euo pipefail
src=${1:?factory folder}
root=${2:?data root}
record="$root/.factory-installed"
mkdir -p "$root"
[[ -e $root/ClassCatalog.oba ]] || : > "$record"
touch "$record"

# The archives of the classes whose objects no start, command or user
# changes: configuration the machine only reads.
readonly_archives=" MachineConfig.oba SwcConfiguration.oba Emulator.oba "
# The classes whose file the emulator reads where it lies, never taking it
# in: the network. Its file is installed as any other file.
read_in_place=" ExpressionNamespace "

# The classes of the factory's catalog imports, one line each:
# "<import path> <import extension> <class id> <archive name> <class name>",
# the import path with slashes.
classes=$(
  shopt -s nullglob
  imports=("$src"/*_1.xml)
  ((${#imports[@]})) || exit 0
  awk 'BEGIN { RS = "</Element>" }
       function field(tag,   v) {
         if (!match($0, "<" tag ">[^<]*</" tag ">")) return ""
         v = substr($0, RSTART + length(tag) + 2, RLENGTH - 2 * length(tag) - 5)
         gsub(/^[ \t\r\n]+|[ \t\r\n]+$/, "", v)
         return v
       }
       /<Element v="CClassClass">/ {
         path = field("ImportFileName"); gsub(/\\/, "/", path)
         if (path != "" && field("ClsId") != "" && field("ArchiveName") != "")
           print path, field("ImportFileExt"), field("ClsId"), field("ArchiveName"), field("Name")
       }' "${imports[@]}"
)

# Whether the archive file holds a whole record of the object (class id,
# object id): its records are a little-endian header (u16 class id, u16
# object id, u32 length of the record) and the object's bytes. An archive
# left under its compaction name "yy<name>" counts as the archive.
holds_object() {
  local file=$1 class=$2 object=$3 size offset=0 c o low high length
  [[ -f $file ]] || file="$(dirname "$file")/yy$(basename "$file")"
  [[ -f $file ]] || return 1
  size=$(stat -c %s -- "$file")
  while ((offset + 8 <= size)); do
    read -r c o low high < <(od -An -v -tu2 --endian=little -j "$offset" -N 8 -- "$file")
    length=$((low + high * 65536))
    ((length >= 8 && offset + length <= size)) || return 1
    ((c == class && o == object)) && return 0
    offset=$((offset + length))
  done
  return 1
}

# The catalog's classes as arrays, looked up for each file.
class_paths=() class_exts=() class_ids=() class_archives=()
while read -r path ext id name class_name; do
  [[ -n $path && $read_in_place != *" $class_name "* ]] || continue
  class_paths+=("$path") class_exts+=("$ext") class_ids+=("$id") class_archives+=("$name")
done <<< "$classes"

# Sets kind (catalog, object, archive or other) and, for an object import,
# archive, class and object of the factory file REL.
classify() {
  local rel=$1 i number
  if [[ $rel != */* && $rel == *_1.xml ]]; then
    kind=catalog
    return
  fi
  for i in "${!class_paths[@]}"; do
    if [[ $rel == "${class_paths[i]}"*"${class_exts[i]}" ]]; then
      number=${rel#"${class_paths[i]}"}
      number=${number%"${class_exts[i]}"}
      if [[ $number =~ ^[0-9]+$ ]]; then
        kind=object archive=${class_archives[i]} class=${class_ids[i]} object=$((10#$number))
        return
      fi
    fi
    if [[ ${rel##*/} == "${class_archives[i]}" ]]; then
      kind=archive
      return
    fi
  done
  if [[ $rel == *.oba ]]; then kind=archive; else kind=other; fi
}

# The record as installed so far: the checksum of each file installed, in
# the order of the record, which is written once at the end.
declare -A installed=()
order=()
while read -r rel sum; do
  [[ -n $rel ]] || continue
  [[ -v installed[$rel] ]] || order+=("$rel")
  installed[$rel]=$sum
done < "$record"
note_installed() {
  [[ -v installed[$1] ]] || order+=("$1")
  installed[$1]=$2
}

# The copies still to make, from the factory folder into the data root and
# into its ".factory", each a path relative to both (see copy_pending).
to_root=() to_factory=()

# The factory's copy of the object import REL (see above), copied when it
# is missing or differs.
keep_factory_copy() {
  same "$1" ".factory/$1" || to_factory+=("$1")
}

# A record that names no object import comes from an install that recorded
# the catalog import only: the objects the archives already hold are the
# machine's, whatever the factory now brings for them.
objects_recorded=0
for rel in "${order[@]}"; do [[ $rel != */* ]] || objects_recorded=1; done

declare -A sums=()
while read -r sum rel; do
  sums[${rel#./}]=$sum
done < <(cd "$src" && find . -type f -print0 | sort -z | xargs -0r sha256sum)
mapfile -t rels < <(printf '%s\n' "${!sums[@]}" | sort)

# The checksums of the data root's files that a factory file may replace or
# be compared with: its own place and its factory copy. Together with the
# factory's checksums they tell which files differ, in one pass over both
# folders instead of a comparison a file.
declare -A held=()
present=()
for rel in "${rels[@]}"; do
  [[ ! -f $root/$rel ]] || present+=("$rel")
  [[ ! -f $root/.factory/$rel ]] || present+=(".factory/$rel")
done
while read -r sum rel; do
  held[$rel]=$sum
done < <(cd "$root" && ((${#present[@]})) && printf '%s\0' "${present[@]}" | xargs -0r sha256sum)
# same REL AT: whether the data root's file AT has the content of the factory
# file REL.
same() { [[ -v held[$2] && ${held[$2]} == "${sums[$1]}" ]]; }

# Every folder the files go to, made at once.
folders=()
for rel in "${rels[@]}"; do
  [[ $rel != */* || -d $root/${rel%/*} ]] || folders+=("$root/${rel%/*}")
done
((${#folders[@]} == 0)) || mkdir -p -- "${folders[@]}"

# Makes the copies still to make, a few calls in all: a copy's folder is
# there by then (above, or made here for the factory copies).
copy_pending() {
  if ((${#to_root[@]})); then
    (cd "$src" && cp --parents -- "${to_root[@]}" "$root_path/")
    to_root=()
  fi
  if ((${#to_factory[@]})); then
    mkdir -p "$root/.factory"
    (cd "$src" && cp --parents -- "${to_factory[@]}" "$root_path/.factory/")
    to_factory=()
  fi
}
root_path=$(cd "$root" && pwd)

for rel in "${rels[@]}"; do
  to="$root/$rel"
  classify "$rel"
  sum=${sums[$rel]}
  case $kind in
    catalog)
      same "$rel" "$rel" || to_root+=("$rel")
      note_installed "$rel" "$sum"
      ;;
    object)
      keep_factory_copy "$rel"
      if [[ -e $to ]]; then
        same "$rel" "$rel" || to_root+=("$rel")
      elif [[ ! -v installed[$rel] ]]; then
        # The archive looked into may be one of the copies still to make.
        if ((objects_recorded == 0)) && [[ -e $root/ClassCatalog.oba ]]; then copy_pending; fi
        if ((objects_recorded == 0)) && [[ -e $root/ClassCatalog.oba ]] \
             && holds_object "$root/$archive" "$class" "$object"; then
          :
        else
          to_root+=("$rel")
        fi
      elif [[ ${installed[$rel]} != "$sum" ]]; then
        if [[ $readonly_archives == *" $archive "* ]]; then
          to_root+=("$rel")
        else
          echo "install_factory: $rel changed in the factory data; the machine's stored object is kept (delete its line from $record to take it fresh)"
        fi
      fi
      note_installed "$rel" "$sum"
      ;;
    archive)
      [[ -e $to ]] || to_root+=("$rel")
      ;;
    other)
      if [[ ! -e $to ]]; then
        to_root+=("$rel")
      elif ! same "$rel" "$rel"; then
        mv "$to" "$to.bak"
        to_root+=("$rel")
      fi
      ;;
  esac
done
copy_pending

for rel in "${order[@]}"; do printf '%s %s\n' "$rel" "${installed[$rel]}"; done > "$record.tmp"
mv "$record.tmp" "$record"
