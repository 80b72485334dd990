# One case of the run command's install rule (POSIX sh, run as
# `sh factory_install_case.sh SOURCE_DIR CASE`). The fixture is a small
# factory folder: a catalog import with a class the machine only reads
# ("Conf", archive "MachineConfig.oba") and one it writes ("Set", archive
# "UserSettings.oba"), an object import of each, and a network-like file.
# A "start" is what the emulator does to the data root: it takes every
# waiting import in (the import is deleted, the object stored) and keeps
# its catalog in "ClassCatalog.oba".
src=$1
case=$2
f=$(mktemp -d) && r=$(mktemp -d) || exit 1
trap 'rm -rf "$f" "$r" "$r.out" "$r.before" "$r.after"' EXIT
mkdir "$f/CF" "$f/ST" "$f/PFE" || exit 1
entry() {
  printf '%s\n' '<Element v="CClassClass">' "<ClsId>$1 </ClsId>" "<Name>$2</Name>" \
    "<ArchiveName>$3</ArchiveName>" "<ImportFileName>$4</ImportFileName>" \
    '<ImportFileExt>.xml</ImportFileExt>' '</Element>'
}
{ echo '<root><CLASS_CATALOG ID="1"><CLASS_CATALOG>'
  entry 1401 Conf MachineConfig.oba 'CF\Conf'
  entry 1402 Set UserSettings.oba 'ST\Set'
  echo '</CLASS_CATALOG></CLASS_CATALOG></root>'; } > "$f/V_1.xml"
echo "configuration 1" > "$f/CF/Conf1.xml"
echo "set 1" > "$f/ST/Set1.xml"
echo "set 2" > "$f/ST/Set2.xml"
echo "network" > "$f/PFE/Network1.xml"

install() { bash "$src/scripts/install_factory.sh" "$f" "$r" > "$r.out" || exit 1; }
start() {
  for i in CF/Conf1.xml ST/Set1.xml ST/Set2.xml; do
    test ! -e "$r/$i" || { echo "stored from $(cat "$r/$i")" >> "$r/stored.$(basename "$i")"; rm "$r/$i"; }
  done
  rm -f "$r/V_1.xml"
  echo catalog > "$r/ClassCatalog.oba"
}
fail() { echo "$case: $*"; cat "$r.out"; exit 1; }
copied() { cmp -s "$r/$1" "$f/$1"; }
recorded() { grep -qx "$1 $(sha256sum < "$f/$1" | cut -d' ' -f1)" "$r/.factory-installed"; }

case $case in
  new_file)
    install
    for i in V_1.xml CF/Conf1.xml ST/Set1.xml ST/Set2.xml PFE/Network1.xml; do
      copied "$i" || fail "$i not copied"
    done
    for i in V_1.xml CF/Conf1.xml ST/Set1.xml ST/Set2.xml; do
      recorded "$i" || fail "$i not recorded"
    done
    start; echo "set 3" > "$f/ST/Set3.xml"; install
    copied ST/Set3.xml && recorded ST/Set3.xml || fail "an object a later factory set adds is not copied"
    test ! -e "$r/ST/Set1.xml" || fail "an object taken in is copied again"
    ;;
  unchanged_file)
    install; start; install
    for i in CF/Conf1.xml ST/Set1.xml ST/Set2.xml; do
      test ! -e "$r/$i" || fail "unchanged $i copied again"
    done
    copied V_1.xml || fail "the catalog import is not brought for the next start"
    test ! -s "$r.out" || fail "unchanged files are named"
    ;;
  changed_file_of_a_read_only_class)
    install; start; echo "configuration 1, next version" > "$f/CF/Conf1.xml"; install
    copied CF/Conf1.xml && recorded CF/Conf1.xml || fail "changed read-only object not copied"
    test ! -e "$r/ST/Set1.xml" || fail "an unchanged object is copied with it"
    ;;
  changed_file_of_a_machine_written_class)
    install; start; echo "set 1, next version" > "$f/ST/Set1.xml"; install
    test ! -e "$r/ST/Set1.xml" || fail "the machine's object would be replaced"
    test "$(grep -c 'ST/Set1.xml' "$r.out")" = 1 && test "$(wc -l < "$r.out")" = 1 \
      || fail "the kept file is not named on one line"
    install
    test ! -e "$r/ST/Set1.xml" && test ! -s "$r.out" || fail "kept once, then named or copied again"
    ;;
  file_still_waiting)
    install; echo "edited" > "$r/ST/Set1.xml"; echo "edited" > "$r/CF/Conf1.xml"; install
    copied ST/Set1.xml && copied CF/Conf1.xml || fail "a waiting import is not replaced"
    ;;
  no_stored_catalog)
    install; start; echo "set 1, next version" > "$f/ST/Set1.xml"; rm "$r/ClassCatalog.oba"; install
    for i in CF/Conf1.xml ST/Set1.xml ST/Set2.xml; do
      copied "$i" && recorded "$i" || fail "$i not copied without a stored catalog"
    done
    test ! -s "$r.out" || fail "a kept file is named without a stored catalog"
    ;;
  record_of_the_catalog_import_only)
    # The machine's archive holds object 1 of class 1402 (one record: u16
    # class id, u16 object id, u32 length, the object's bytes).
    printf '\172\005\001\000\020\000\000\000storedby' > "$r/UserSettings.oba"
    echo catalog > "$r/ClassCatalog.oba"
    echo "V_1.xml $(sha256sum < "$f/V_1.xml" | cut -d' ' -f1)" > "$r/.factory-installed"
    install
    test ! -e "$r/ST/Set1.xml" && recorded ST/Set1.xml || fail "the machine's stored object would be replaced"
    copied ST/Set2.xml && copied CF/Conf1.xml || fail "objects the archives lack are not copied"
    ;;
  only_factory_files_and_the_record_written)
    install; start
    for i in UserSettings.oba MachineConfig.oba EEPROM logData.log my.txt ST/yySet.oba; do
      echo "machine $i" > "$r/$i"
    done
    echo "older network" > "$r/PFE/Network1.xml"
    echo "set 1, next version" > "$f/ST/Set1.xml"; echo "configuration 2" > "$f/CF/Conf2.xml"
    (cd "$r" && find . -type f ! -name '.factory-installed' -exec sha256sum {} + | sort -k2) > "$r.before"
    install
    (cd "$r" && find . -type f ! -name '.factory-installed' -exec sha256sum {} + | sort -k2) > "$r.after"
    changed=$(diff "$r.before" "$r.after" | sed -n 's/^[<>] [0-9a-f]*  \.\///p' | sort -u | tr '\n' ' ')
    test "$changed" = ".factory/CF/Conf2.xml .factory/ST/Set1.xml CF/Conf2.xml PFE/Network1.xml PFE/Network1.xml.bak V_1.xml " \
      || fail "wrote $changed"
    ;;
  factory_copies_kept)
    # Every object import has its factory copy, as the factory has it now,
    # whatever becomes of the import; nothing else is copied there.
    kept() { cmp -s "$r/.factory/$1" "$f/$1"; }
    install; start
    for i in CF/Conf1.xml ST/Set1.xml ST/Set2.xml; do kept "$i" || fail "$i has no factory copy"; done
    test "$(cd "$r/.factory" && find . -type f | sort | tr '\n' ' ')" = "./CF/Conf1.xml ./ST/Set1.xml ./ST/Set2.xml " \
      || fail "other files kept: $(cd "$r/.factory" && find . -type f)"
    echo "set 1, next version" > "$f/ST/Set1.xml"; echo "damaged" > "$r/.factory/CF/Conf1.xml"; install
    test ! -e "$r/ST/Set1.xml" || fail "the machine's object would be replaced"
    kept ST/Set1.xml || fail "the copy of a kept object is not the factory's now"
    kept CF/Conf1.xml || fail "a changed copy is not brought back"
    ;;
  *) echo "no case $case"; exit 2 ;;
esac
