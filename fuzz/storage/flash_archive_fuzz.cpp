// An object archive file is whatever the last run, a crash or a copy left:
// whatever its bytes, the flash file archive loads it without a crash or a
// hang, every object it lists reads back, and a store, a deletion and a
// compaction afterwards leave an archive whose objects, loaded anew, are
// the ones expected. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz_target.h"
#include "storage/pla/flash_file_archive.h"
#include "fuzz_data_root.h"

namespace flash_archive_fuzz {

namespace {

using vyxfuzz::check;

using TObjects = std::map<std::pair<std::uint16_t, std::uint16_t>, std::string>;

// Every object the archive lists, read.
TObjects objectsOf(PLA::CFlashFileArchive& archive) {
  TObjects objects;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = archive.getFirstObject(objectId, classId); more;
       more = archive.getNextObject(objectId, classId)) {
    check(objectId != 0 && classId != 0);
    std::string data;
    check(archive.readObject(classId, objectId, data));
    check(objects.emplace(std::make_pair(objectId, classId), data).second);
  }
  check(objects.size() == archive.getObjectCount());
  return objects;
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  vyxfuzz::makeDataRoot("vyx-flash-fuzz");
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  // A damaged archive is copied aside before it is written anew; the copies
  // of earlier inputs would take every free name.
  for (const char* leftover : {"xxA.oba", "yyA.oba", "A.oba.bad"}) {
    std::filesystem::remove(vyxfuzz::dataRootPath() + "/" + leftover);
  }
  std::ofstream(vyxfuzz::dataRootPath() + "/A.oba", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TObjects expected;
  {
    PLA::CFlashFileArchive archive("A.oba");
    expected = objectsOf(archive);
    // A store, a deletion of the first object and a compaction of a class.
    const std::string stored(size % 97, 's');
    if (archive.writeObject(7, 7, stored)) {
      expected[{7, 7}] = stored + std::string(PLA::CFlashFileArchive::recordLength(
                                                  static_cast<std::uint32_t>(stored.size())) -
                                                  8 - stored.size(),
                                              '\0');
    }
    if (!expected.empty()) {
      const auto first = expected.begin()->first;
      check(archive.deleteObject(first.second, first.first));
      expected.erase(first);
    }
    const std::uint16_t dropped = size > 0 ? data[0] % 4 + 1 : 1;
    if (archive.collectGarbage(dropped)) {
      std::erase_if(expected, [&](const auto& o) { return o.first.second == dropped; });
    }
    check(objectsOf(archive) == expected);
  }
  PLA::CFlashFileArchive reloaded("A.oba");
  check(objectsOf(reloaded) == expected);
  return 0;
}

VYX_FUZZ_TARGET(flash_archive_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace flash_archive_fuzz
