// The EEPROM's service data as an archive of seven fixed objects: their
// enumeration, whole-block reads, writes that keep the rest of a block, and
// the refusals.
#include "storage/fsawin32/eeprom_archive_simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/eeprom_image.h"
#include "support/trace_capture.h"

namespace eeprom_archive_simulation_test {
namespace {

using FSAWin32::CEepRomArchiveSimulation;

// One expected object: its id and the range of the 4096-byte image that its block fills.
struct CRow {
  std::uint16_t objectId;
  std::size_t imageOffset;
  std::size_t size;
};
// Blocks 101 and 102 end at 2624 and the rest begin at 2880. From there each block starts where
// the one before it ends, for example 2936 + 232 = 3168, so a wrong size shows up as a neighbour's
// bytes.
constexpr std::array<CRow, 7> kRows{{
    {101, 2496, 64},
    {102, 2560, 64},
    {201, 2880, 56},
    {203, 2936, 232},
    {602, 3168, 176},
    {701, 3344, 176},
    {801, 3520, 232},
}};

TEST(EepromServiceObjects, AreEnumeratedInAscendingIdsOfClass1032) {
  CEepRomArchiveSimulation archive;
  std::vector<std::uint16_t> ids;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = archive.getFirstObject(objectId, classId); more;
       more = archive.getNextObject(objectId, classId)) {
    EXPECT_EQ(classId, 1032);
    ids.push_back(objectId);
  }
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{101, 102, 201, 203, 602, 701, 801}));
  EXPECT_FALSE(archive.getNextObject(objectId, classId)) << "stays at its end";
  EXPECT_TRUE(archive.deleteObject(0, 602));
  EXPECT_FALSE(archive.deleteObject(0, 603));
  EXPECT_TRUE(archive.collectGarbage(0));
  EXPECT_FALSE(archive.patchObjectIds(1032, {{101, 102}})) << "the blocks stay where they are";
}

TEST(EepromServiceObjects, ReadWholeBlocksAtTheirPlacesInTheServiceData) {
  vyxtest::CEepromImage eeprom;
  std::string image(4096, '\0');
  image.replace(0, 7, "ORVANEL");
  image.replace(8, 4, vyxtest::wordBytes(1));
  // The pattern repeats after 251 bytes, which puts a different first byte at each of the seven
  // offsets: 2496 gives 237, 2560 gives 50.
  for (std::size_t i = 2496; i < 4096; ++i) image[i] = static_cast<char>(i % 251);
  eeprom.setImage(image);
  CEepRomArchiveSimulation archive;
  for (const CRow& row : kRows) {
    // The stale text proves that a read replaces the string instead of appending to it.
    std::string data = "old";
    // The first argument is 7 here and 1032 in other tests, yet the read succeeds, so the object
    // id alone picks the block.
    EXPECT_TRUE(archive.readObject(7, row.objectId, data)) << row.objectId;
    EXPECT_EQ(data, image.substr(row.imageOffset, row.size)) << row.objectId;
  }
  std::string data;
  EXPECT_FALSE(archive.readObject(1032, 999, data));
}

TEST(EepromServiceObjects, AWriteChangesOnlyTheStartOfItsBlockAndTooMuchIsRefused) {
  vyxtest::CEepromImage eeprom;
  CEepRomArchiveSimulation archive;
  std::string block;
  ASSERT_TRUE(archive.readObject(1032, 203, block));  // formats
  // Taken after the first read, because formatting changes the image and would otherwise look like
  // an effect of the writes below.
  const std::string before = eeprom.image();
  vyxtest::CTraceCapture trace;
  // One byte more than the 232 that block 203 holds.
  EXPECT_FALSE(archive.writeObject(1032, 203, std::string(233, 'x')));
  EXPECT_EQ(eeprom.image(), before);
  EXPECT_EQ(trace.count("FSAWin32/Error/Default> EEPRom::writeServiceObject: block is too big!"),
            1u);
  EXPECT_TRUE(archive.writeObject(1032, 203, "0123456789"));
  std::string expected = before;
  // Ten bytes land at 2936 to 2945; the other 222 bytes of the block must survive.
  expected.replace(2936, 10, "0123456789");
  EXPECT_EQ(eeprom.image(), expected);
  // Exactly the block's size is still accepted.
  EXPECT_TRUE(archive.writeObject(1032, 801, std::string(232, 'z')));
  EXPECT_EQ(eeprom.image().substr(3520, 232), std::string(232, 'z'));
  EXPECT_FALSE(archive.writeObject(1032, 100, "x")) << "no such object";
}

TEST(EepromServiceObjects, WithoutADeviceNothingIsReadOrWritten) {
  // No CEepromImage exists in this test, so the archive has nothing to reach.
  CEepRomArchiveSimulation archive;
  std::string data;
  EXPECT_FALSE(archive.readObject(1032, 101, data));
  EXPECT_FALSE(archive.writeObject(1032, 101, "x"));
}

TEST(EepromServiceObjects, ItsCreatorMakesANewArchiveWhateverTheName) {
  const std::unique_ptr<FSAI::IArchiveAccess> first(CEepRomArchiveSimulation::create("Eeprom"));
  const std::unique_ptr<FSAI::IArchiveAccess> second(CEepRomArchiveSimulation::create(""));
  EXPECT_NE(dynamic_cast<CEepRomArchiveSimulation*>(first.get()), nullptr);
  // Both archives are alive here, so different addresses prove two separate objects.
  EXPECT_NE(first.get(), second.get());
}

}  // namespace
}  // namespace eeprom_archive_simulation_test
