// The EEPROM device over the image file: the layout check and format, raw
// bounds, header words and counters, the compressed parameter block with its
// limits and its damaged forms, and the bus that is not there yet or fails.
#include "storage/pla/eeprom_device.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>

#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/eeprom_image.h"
#include "support/test_io_points.h"
#include "support/trace_capture.h"

namespace eeprom_device_test {
namespace {

using vyxtest::CEepromImage;
using vyxtest::wordAt;
using vyxtest::wordBytes;

// A format writes the first 4080 bytes and leaves the last 16 of the 4096, the reserved block, as
// they are. A freshly made file therefore ends here.
constexpr std::size_t kFormattedSize = 4080;

// The image a format and initialisation make, word 15 given.
std::string formattedImage(std::uint32_t word15) {
  // Whatever no header word covers stays 0xFF, the erased state. That includes the parameter
  // block's length at 256, which is why a fresh image reads as having no block.
  std::string image(kFormattedSize, '\xFF');
  image.replace(0, 7, "ORVANEL");
  // Word i lies at 8 + 4 * i, so word 0, the layout version, is at 8 and word 15 at 68. Word 3 is
  // the brightness, and words 4 to 10 are the operation counters, which start at 0.
  constexpr std::array<std::uint32_t, 16> kWords = {1, 0, 35, 85, 0, 0, 0, 0,
                                                    0, 0, 0,  0,  0, 1, 0xFFFFFFFF, 0};
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    image.replace(8 + 4 * i, 4, wordBytes(i == 15 ? word15 : kWords[i]));
  }
  return image;
}

// A valid, initialised image of the full size.
std::string validImage() {
  std::string image = formattedImage(0);
  // The 16 bytes from 4080 on get a value that neither a format nor an erased chip would leave, so
  // a format that reached into the reserved block would show.
  image.resize(4096, '\x11');
  return image;
}

std::string randomBytes(std::size_t count, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so the same count and seed give the
  // same bytes on each run and the block sizes that depend on them repeat.
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// ---- layout ----

TEST(EepromLayout, AMissingImageFileBecomesAFreshlyFormattedOneByteForByte) {
  CEepromImage eeprom;
  vyxtest::CTraceCapture trace;
  std::int32_t version = 0;
  // Nothing asks for a format here. The first access to a header word runs the layout check, and
  // that check creates and initialises the image before the word is read.
  ASSERT_TRUE(eeprom.device().readHeaderWord(0, version));
  EXPECT_EQ(version, 1);
  EXPECT_EQ(eeprom.image(), formattedImage(0));
  // A fresh image is no fault: formatting it is noted below the warnings.
  EXPECT_EQ(trace.count("checkLayout: invalid EEPROM-Version"), 0u);
}

TEST(EepromLayout, AnImageWithAnotherLayoutVersionIsFormattedAndKeepsWord15) {
  CEepromImage eeprom;
  std::string old = validImage();
  // The layout text stays intact and only word 0 differs, 2 instead of 1. This takes the path for
  // a wrong version, not the one for a missing layout.
  old.replace(8, 4, wordBytes(2));
  old.replace(68, 4, wordBytes(0xCAFE0042));
  // Offset 300 lies inside the parameter block's data, which starts at 260. The format must turn
  // these bytes back to 0xFF while it carries word 15 over.
  old.replace(300, 5, "stale");
  eeprom.setImage(old);
  vyxtest::CTraceCapture trace;
  std::int32_t word15 = 0;
  ASSERT_TRUE(eeprom.device().readHeaderWord(15, word15));
  EXPECT_EQ(static_cast<std::uint32_t>(word15), 0xCAFE0042u);
  std::string expected = formattedImage(0xCAFE0042);
  expected.append(old, kFormattedSize, std::string::npos);  // the reserved block is not formatted
  EXPECT_EQ(eeprom.image(), expected);
  EXPECT_EQ(trace.count("CEepromDevice::checkLayout: wrong Layoutversion!"), 1u);
}

TEST(EepromLayout, AnImageTooShortForTheMagicIsFormattedInPlace) {
  CEepromImage eeprom;
  // Three bytes are fewer than the seven of the layout text, so the check has to cope with a read
  // that runs past the end of the file.
  eeprom.setImage("ORV");
  std::int32_t brightness = 0;
  ASSERT_TRUE(eeprom.device().readHeaderWord(3, brightness));
  EXPECT_EQ(brightness, 85);
  EXPECT_EQ(eeprom.image(), formattedImage(0));
}

TEST(EepromLayout, AValidImageIsTakenAsItIsAndCheckedOnlyOnce) {
  CEepromImage eeprom;
  std::string image = validImage();
  // Word 1 lies at 12. A format would set it to 0, so reading 6 shows that the image was taken
  // over unchanged.
  image.replace(12, 4, wordBytes(6));
  eeprom.setImage(image);
  std::int32_t status = 0;
  ASSERT_TRUE(eeprom.device().readHeaderWord(1, status));
  EXPECT_EQ(status, 6);
  EXPECT_EQ(eeprom.image(), image);
  // Erased by a format, the image still counts as valid until the next
  // start, which formats and initialises it again.
  ASSERT_TRUE(eeprom.device().format());
  // The layout text is already gone from the image at this point. The write succeeds because the
  // device remembers the result of its first check and does not look again.
  EXPECT_TRUE(eeprom.device().writeHeaderWord(1, 4));
  EXPECT_EQ(eeprom.image().substr(0, 7), std::string(7, '\xFF'));
  // The restart drops the remembered result. The next access finds an erased image and formats it,
  // so word 1 reads 0 and not the 4 written before.
  eeprom.restartDevice();
  ASSERT_TRUE(eeprom.device().readHeaderWord(1, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(eeprom.image().substr(0, 7), "ORVANEL");
}

// An image whose layout text took one flipped bit still holds the counters
// and service data: it is kept aside, each time under a name of its own,
// before the format (which is otherwise the same).
TEST(EepromLayout, AnImageWithoutTheLayoutIsKeptAsideBeforeItIsFormatted) {
  CEepromImage eeprom;
  std::string damaged = validImage();
  damaged.replace(24, 4, wordBytes(1234));  // the power-on time
  // The flipped bit turns the third letter from V (0x56) into R (0x52), so the text no longer
  // matches although everything behind it is intact.
  damaged[2] = static_cast<char>(damaged[2] ^ 0x04);
  eeprom.setImage(damaged);
  vyxtest::CTraceCapture trace;
  FSAI::COperationCounters counters;
  ASSERT_TRUE(eeprom.device().readOperationCounters(counters));
  EXPECT_EQ(counters.powerOnTime, 0);
  std::string expected = formattedImage(0);
  expected.append(damaged, kFormattedSize, std::string::npos);
  EXPECT_EQ(eeprom.image(), expected);
  EXPECT_EQ(eeprom.root().read("EEPROM.bad"), damaged);
  EXPECT_EQ(trace.count("PLA/Warning/Default> CEepromDevice::checkLayout: the image without the "
                        "layout is kept as " +
                        eeprom.root().file("EEPROM.bad")),
            1u);
  EXPECT_EQ(trace.count("PLA/Warning/Default> CEepromDevice::checkLayout: invalid EEPROM-Version"),
            1u);

  std::string again = damaged;
  // The version is wrong as well, but the missing layout text decides: the image is still kept
  // aside and does not take the path that only reports a wrong version.
  again.replace(8, 4, wordBytes(7));  // another layout version
  eeprom.setImage(again);
  // Without a restart the device would rely on its earlier check and never look at the new image.
  eeprom.restartDevice();
  ASSERT_TRUE(eeprom.device().readOperationCounters(counters));
  EXPECT_EQ(eeprom.root().read("EEPROM.bad"), damaged);
  EXPECT_EQ(eeprom.root().read("EEPROM.bad.1"), again);
  // The capture still holds the line about the first copy. That line ends in "EEPROM.bad", so the
  // longer name matches the second copy alone.
  EXPECT_EQ(trace.count("kept as " + eeprom.root().file("EEPROM.bad.1")), 1u);
}

TEST(EepromLayout, ErasedImagesAreFormattedWithoutACopy) {
  for (const std::string& erased : {std::string(), std::string(4096, '\0'), std::string(4096, '\xFF')}) {
    CEepromImage eeprom;
    // The empty string stands for no image file at all, so nothing is set for it. The other two
    // are full-size images of zeros and of 0xFF bytes, which hold no data worth a copy.
    if (!erased.empty()) eeprom.setImage(erased);
    vyxtest::CTraceCapture trace;
    std::int32_t version = 0;
    ASSERT_TRUE(eeprom.device().readHeaderWord(0, version));
    EXPECT_EQ(version, 1);
    EXPECT_FALSE(eeprom.root().exists("EEPROM.bad"));
    EXPECT_EQ(trace.count("checkLayout: invalid EEPROM-Version"), 0u) << erased.size();
  }
}

TEST(EepromLayout, AnImageThatCannotBeKeptAsideIsNotFormatted) {
  CEepromImage eeprom;
  std::string damaged = validImage();
  // A lower-case letter is enough to make the layout text wrong, because the comparison is exact.
  damaged[0] = 'o';
  eeprom.setImage(damaged);
  eeprom.root().write("EEPROM.bad", "older");
  // With the plain name above, this takes all 100 names the device tries, "EEPROM.bad" and ".1" to
  // ".99". With no name free it has to fail the access, since formatting would destroy the only
  // copy of the data.
  for (int number = 1; number < 100; ++number) {
    eeprom.root().write("EEPROM.bad." + std::to_string(number), "older");
  }
  vyxtest::CTraceCapture trace;
  FSAI::COperationCounters counters;
  EXPECT_FALSE(eeprom.device().readOperationCounters(counters));
  EXPECT_EQ(eeprom.image(), damaged);
  EXPECT_EQ(eeprom.root().read("EEPROM.bad"), "older");
  EXPECT_EQ(trace.count("PLA/Error/Default> CEepromDevice::checkLayout: the image without the "
                        "layout is not formatted: it cannot be kept as " +
                        eeprom.root().file("EEPROM.bad") + ", every name up to " +
                        eeprom.root().file("EEPROM.bad.99") + " is taken"),
            1u);
}

// ---- raw access ----

TEST(EepromRaw, AccessEndsAtTheImagesLastByteAndNeverWrapsAround) {
  CEepromImage eeprom;
  eeprom.setImage(validImage());
  struct Case {
    std::uint32_t address;
    std::uint32_t count;
    bool allowed;
  };
  // An access is allowed when address + count is at most 4096, computed without wrapping. 4095 + 1
  // just fits and 4095 + 2 does not, while 0xFFFFFFFF + 2 would come out as 1 in 32 bits.
  constexpr std::array<Case, 6> kCases{{
      {4095, 1, true},
      {0, 4096, true},
      {4095, 2, false},
      {4096, 1, false},
      {0xFFFFFFFF, 2, false},  // would wrap to a small end in 32 bits
      {4096, 0, true},         // nothing to transfer
  }};
  // The buffer holds the largest allowed count. Each case reads first and writes the same bytes
  // back, so the image is unchanged for the next case.
  std::string buffer(4096, '\0');
  for (const Case& c : kCases) {
    // A new capture for each case keeps the refusals of earlier cases out of the counts, which are
    // then exactly 0 or 1.
    vyxtest::CTraceCapture trace;
    const bool read = eeprom.device().readRaw(c.address, buffer.data(), c.count);
    const bool written = eeprom.device().writeRaw(c.address, buffer.data(), c.count);
    EXPECT_EQ(read, c.allowed) << c.address << "+" << c.count;
    EXPECT_EQ(written, c.allowed) << c.address << "+" << c.count;
    const std::size_t refusals = c.allowed ? 0u : 1u;
    EXPECT_EQ(trace.count("CEepromDevice::readRaw: trying to read behind EEPROM-Size!"), refusals);
    EXPECT_EQ(trace.count("CEepromDevice::writeRaw: trying to write behind EEPROM-Size!"), refusals);
  }
}

TEST(EepromRaw, ReadsBehindTheEndOfAShortFileLeaveTheBufferAsItWas) {
  CEepromImage eeprom;
  std::string reserved;
  ASSERT_TRUE(eeprom.device().readReservedBlock(reserved));  // formats: 4080 bytes
  // The block would lie at 4080 to 4095, but the file ends at 4080. The read still succeeds and
  // gives 16 zero bytes, not 0xFF.
  EXPECT_EQ(reserved, std::string(16, '\0'));
  std::string full = validImage();
  full.replace(4080, 16, "reserved-block!!");
  // Writing all 4096 bytes makes the file longer, so the second read finds the reserved block in
  // the file itself.
  ASSERT_TRUE(eeprom.device().writeRaw(0, full.data(), 4096));
  ASSERT_TRUE(eeprom.device().readReservedBlock(reserved));
  EXPECT_EQ(reserved, "reserved-block!!");
}

// ---- header words and counters ----

TEST(EepromWords, HeaderWordsLieAtTheirPlacesUpToTheBlockLength) {
  CEepromImage eeprom;
  // Index 62 lies at 8 + 4 * 62 = 256, the length of the parameter block, and is the last one
  // tried. Writing 1000 to index 0 spoils the layout version, but the layout was already checked
  // and the following accesses still work.
  for (const std::int32_t index : {0, 14, 16, 61, 62}) {
    ASSERT_TRUE(eeprom.device().writeHeaderWord(index, 1000 + index)) << index;
  }
  // The image is taken after all the writes, so a word that spilled into its neighbour would show
  // here.
  const std::string image = eeprom.image();
  for (const std::int32_t index : {0, 14, 16, 61, 62}) {
    EXPECT_EQ(wordAt(image, 8 + 4 * static_cast<std::size_t>(index)),
              static_cast<std::uint32_t>(1000 + index))
        << index;
    std::int32_t value = 0;
    EXPECT_TRUE(eeprom.device().readHeaderWord(index, value));
    EXPECT_EQ(value, 1000 + index);
  }
  std::int32_t value = 0;
  // Index -3 would lie at 8 - 12 = -4, in front of the image. For 0x7FFFFFFF the offset would wrap
  // to 4 in 32 bits, an address inside the image, so the index has to be checked before the
  // address is formed.
  EXPECT_FALSE(eeprom.device().readHeaderWord(-3, value));
  EXPECT_FALSE(eeprom.device().readHeaderWord(0x7FFFFFFF, value));
}

TEST(EepromWords, CountersGoToWords4To10AndNegativeOnesReadAsZero) {
  CEepromImage eeprom;
  FSAI::COperationCounters counters;
  // The values follow the order in the image, not the order of these lines: word w must hold w -
  // 3, from 1 for the power-on time in word 4 to 7 for klvStitches in word 10. Two swapped
  // counters would show.
  counters.klvStitches = 7;
  counters.embroideryStitches = 6;
  counters.sewingStitches = 5;
  counters.klvTime = 4;
  counters.embroideryTime = 3;
  counters.powerOnTime = 1;
  counters.sewingTime = 2;
  ASSERT_TRUE(eeprom.device().writeOperationCounters(counters));
  const std::string image = eeprom.image();
  for (std::uint32_t word = 4; word <= 10; ++word) {
    EXPECT_EQ(wordAt(image, 8 + 4 * word), word - 3) << word;  // power-on time first
  }
  FSAI::COperationCounters read;
  ASSERT_TRUE(eeprom.device().readOperationCounters(read));
  EXPECT_EQ(read, counters);
  // A negative value can only come from the image, not from a real count. It reads as 0 for that
  // counter alone, and the others keep their values.
  ASSERT_TRUE(eeprom.device().writeHeaderWord(8, -20));  // sewing stitches
  ASSERT_TRUE(eeprom.device().readOperationCounters(read));
  EXPECT_EQ(read.sewingStitches, 0);
  EXPECT_EQ(read.klvStitches, 7);
}

// ---- the parameter block ----

TEST(EepromParameterBlock, IsAZlibStreamOfItsLengthAndReadsBackTheSameText) {
  CEepromImage eeprom;
  // The text has 517 bytes, 0x0205, so both bytes of its 16-bit length are in use. With the low
  // byte first the prefix is 05 02.
  const std::string text = "parameter values " + std::string(500, 'v');
  ASSERT_TRUE(eeprom.device().writeParamData(text));
  const std::string image = eeprom.image();
  // The word at 256 counts the compressed bytes alone. They start at 260 and must end by 2496,
  // where the service data begins.
  const std::uint32_t length = wordAt(image, 256);
  ASSERT_GT(length, 0u);
  ASSERT_LE(260 + length, 2496u);
  // What zlib itself makes of the text behind its 16-bit length.
  std::string plain = std::string(1, static_cast<char>(text.size() & 0xFF)) +
                      static_cast<char>(text.size() >> 8) + text;
  // The output buffer is exactly as large as the expected text with its prefix. If the stream held
  // more, uncompress would not return Z_OK.
  std::string inflated(plain.size(), '\0');
  uLongf inflatedSize = static_cast<uLongf>(inflated.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                       reinterpret_cast<const Bytef*>(image.data() + 260), length),
            Z_OK);
  EXPECT_EQ(inflated.substr(0, inflatedSize), plain);
  std::string read;
  ASSERT_TRUE(eeprom.device().readParamData(read));
  EXPECT_EQ(read, text);
}

// The block must end before the service data: the text as the limit has it,
// and the compressed block too, which text that compresses badly outgrows.
TEST(EepromParameterBlock, ABlockThatWouldReachIntoTheServiceDataIsRefusedUntouched) {
  struct Case {
    const char* what;
    std::string text;
    bool fits;
  };
  // The text limit of 2240 is the distance from 256 to 2496, and it holds however well the text
  // compresses. The stream itself has only 2496 - 260 = 2236 bytes. Random bytes grow slightly in
  // zlib: 2200 with the prefix give about 2213 and fit, 2240 give about 2253 and do not.
  const std::array<Case, 4> kCases{{
      {"2240 bytes", std::string(2240, 'a'), true},
      {"2241 bytes", std::string(2241, 'a'), false},
      {"2200 bytes that do not compress", randomBytes(2200, 1), true},
      {"2240 bytes that do not compress", randomBytes(2240, 2), false},
  }};
  for (const Case& c : kCases) {
    CEepromImage eeprom;
    // An earlier block must be in place, so that a refusal can be seen to leave both the image and
    // the readable text alone.
    ASSERT_TRUE(eeprom.device().writeParamData("before"));
    const std::string before = eeprom.image();
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(eeprom.device().writeParamData(c.text), c.fits) << c.what;
    std::string read;
    ASSERT_TRUE(eeprom.device().readParamData(read)) << c.what;
    if (c.fits) {
      EXPECT_EQ(read, c.text) << c.what;
      EXPECT_LE(260 + wordAt(eeprom.image(), 256), 2496u) << c.what;
    } else {
      EXPECT_EQ(eeprom.image(), before) << c.what;
      EXPECT_EQ(read, "before") << c.what;
      EXPECT_EQ(trace.count("CEepromDevice::writeParamData: request to overwrite parts of "
                            "Service-Data!"),
                1u)
          << c.what;
    }
  }
}

// An erased length (a fresh image, or a write cut short) is no block and
// no fault: read once, silently, and the archive takes its backup file. A
// length of 0 is damaged and reported as dirty on each of the three
// attempts.
TEST(EepromParameterBlock, AnErasedLengthIsNoBlockSilentlyAndAZeroOneIsDirty) {
  struct Case {
    std::uint32_t length;
    std::size_t dirtyLines;
  };
  constexpr std::array<Case, 2> kCases{{{0, 3}, {0xFFFFFFFF, 0}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    CEepromImage eeprom;
    std::string image = validImage();
    image.replace(256, 4, wordBytes(c.length));
    eeprom.setImage(image);
    vyxtest::CTraceCapture trace;
    std::string text = "untouched";
    EXPECT_FALSE(eeprom.device().readParamData(text));
    // The size is printed as a signed number, so 0xFFFFFFFF would appear as -1 if it were reported
    // at all.
    EXPECT_EQ(trace.count("CEepromDevice::readParamData: invalid data-size: " +
                          std::to_string(static_cast<std::int32_t>(c.length)) +
                          " - may be dirty!"),
              c.dirtyLines);
    // The total equals the count of dirty lines, so neither case adds a closing message after its
    // attempts.
    EXPECT_EQ(trace.lines.size(), c.dirtyLines);
  }
}

TEST(EepromParameterBlock, AFreshImageReadsNoBlockWithoutALine) {
  CEepromImage eeprom;
  std::int32_t version = 0;
  // This access makes the device format the missing image before the capture begins, so the
  // capture holds only what readParamData reports.
  ASSERT_TRUE(eeprom.device().readHeaderWord(0, version));
  vyxtest::CTraceCapture trace;
  std::string text;
  EXPECT_FALSE(eeprom.device().readParamData(text));
  EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
  // Once written, the block reads back.
  ASSERT_TRUE(eeprom.device().writeParamData("values"));
  EXPECT_TRUE(eeprom.device().readParamData(text));
  EXPECT_EQ(text, "values");
}

// Damaged blocks: a length beyond the image (refused before anything of its
// size is made), a stream whose checksum does not match, a stream that goes
// on after its text, and bytes that are no stream at all.
TEST(EepromParameterBlock, ADamagedBlockIsRefusedAndNeverReadOutOfBounds) {
  CEepromImage eeprom;
  ASSERT_TRUE(eeprom.device().writeParamData("good text"));
  const std::string good = eeprom.image();
  const std::uint32_t length = wordAt(good, 256);
  std::string badChecksum = good;
  // A zlib stream ends with the checksum of its text, so flipping a bit in the last byte leaves
  // the compressed data whole and spoils only the checksum.
  badChecksum[260 + length - 1] = static_cast<char>(badChecksum[260 + length - 1] ^ 0x01);
  std::string twoTexts = good;
  {
    std::string stream;
    // The length 12 is given because the literal contains zero bytes and would otherwise end at
    // the first one. It holds two texts of 4 bytes, each behind its own 16-bit length, 2 + 4 + 2 +
    // 4 bytes.
    const std::string plain = std::string("\x04\x00" "text" "\x04\x00" "more", 12);
    uLongf size = compressBound(plain.size());
    stream.resize(size);
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &size,
                       reinterpret_cast<const Bytef*>(plain.data()), plain.size()),
              Z_OK);
    stream.resize(size);
    // The length word is set to the new stream's size, so the stream is valid in itself and only
    // the second text behind the first is wrong.
    twoTexts.replace(256, 4, wordBytes(static_cast<std::uint32_t>(stream.size())));
    twoTexts.replace(260, stream.size(), stream);
  }
  std::string garbage = good;
  // These bytes replace the two-byte zlib header, and "ga" is not a valid one. Inflating fails at
  // the very start, which gives a different message from the checksum case.
  garbage.replace(260, 8, "garbage!");
  struct Case {
    const char* what;
    std::string image;
    const char* trace;
  };
  // The two lengths test the bounds from both sides: 260 + 0xFFFFFFF0 would wrap to 244 in 32
  // bits, and 260 + 3837 = 4097 is one byte past the image. Neither is the erased value
  // 0xFFFFFFFF, so both count as a block and are tried.
  const std::array<Case, 5> kCases{{
      {"length beyond the image", [&] {
         std::string image = good;
         image.replace(256, 4, wordBytes(0xFFFFFFF0));
         return image;
       }(), "CEepromDevice::readRaw: trying to read behind EEPROM-Size!"},
      {"length into the reserved block", [&] {
         std::string image = good;
         image.replace(256, 4, wordBytes(3837));
         return image;
       }(), "CEepromDevice::readRaw: trying to read behind EEPROM-Size!"},
      {"checksum", badChecksum, "CEepromDevice::inflateData failed!"},
      {"a second text", twoTexts, "CEepromDevice::inflateData failed!"},
      {"no stream", garbage, "CEepromDevice::readParamData: failed to inflate data!"},
  }};
  for (const Case& c : kCases) {
    eeprom.setImage(c.image);
    eeprom.restartDevice();
    vyxtest::CTraceCapture trace;
    std::string text;
    EXPECT_FALSE(eeprom.device().readParamData(text)) << c.what;
    EXPECT_EQ(text, "") << c.what;
    // Each kind of damage is reported on all three attempts, because a failed read is repeated
    // whatever its cause.
    EXPECT_EQ(trace.count(c.trace), 3u) << c.what;
  }
}

TEST(EepromParameterBlock, TheAttemptsArePausedOnTheOneClock) {
  oxf::VirtualClock::Scope clock;
  // The second argument is the pause between attempts in milliseconds. Three attempts have two
  // pauses between them, so the read gives up at 10 + 10 = 20.
  CEepromImage eeprom(nullptr, 10);
  // Word 62 is the block's length, and a length of 0 fails each attempt. The write also gets the
  // layout check done before the reader starts.
  ASSERT_TRUE(eeprom.device().writeHeaderWord(62, 0));
  // The value -1 means that the reader has not finished, as against 0 for a failed read and 1 for
  // a good one.
  std::atomic<int> result{-1};
  std::atomic<std::uint64_t> atMs{0};
  oxf::OMOSThread reader(
      [&] {
        std::string text;
        result = eeprom.device().readParamData(text) ? 1 : 0;
        atMs = oxf::VirtualClock::nowMs();
      },
      "reader");
  reader.start();
  // At 19 the first pause is over and the second has one millisecond left. The result is examined
  // before the join, so the test counts on advance to let the reader run on before it returns.
  oxf::VirtualClock::advance(19);
  EXPECT_EQ(result, -1) << "the second pause is not over";
  oxf::VirtualClock::advance(1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(atMs, 20u);
  reader.join();
}

// ---- the bus ----

// A bus that can be told to fail its transfers.
class CFailingBus final : public vyxtest::TTestPoint<IOPI::IIicDevice> {
 public:
  // The size is the usual one, so the accesses pass the bounds check and fail only in the transfer
  // itself.
  std::int32_t getSize() override { return 4096; }
  // The error is reported from inside the call, before read returns, so the device has to be ready
  // for its callback at that moment.
  void read(std::int32_t, std::uint8_t*, std::int32_t, IOPI::IStreamerClientCB* callback) override {
    callback->onError(5);
  }
  void write(std::int32_t, const std::uint8_t*, std::int32_t,
             IOPI::IStreamerClientCB* callback) override {
    callback->onError(5);
  }
};

TEST(EepromBus, AFailedTransferIsAFatalHardwareError) {
  CFailingBus bus;
  CEepromImage eeprom(&bus);
  vyxtest::CTraceCapture trace;
  std::uint8_t byte = 0;
  EXPECT_FALSE(eeprom.device().readRaw(0, &byte, 1));
  EXPECT_FALSE(eeprom.device().writeRaw(0, &byte, 1));
  EXPECT_EQ(trace.count("PLA/FatalError/Default> CEepromDevice::readRaw failed in EEProm"), 1u);
  EXPECT_EQ(trace.count("PLA/FatalError/Default> CEepromDevice::writeRaw failed in EEProm"), 1u);
  // A header word needs the layout check first. The check cannot read the image, reports that once
  // and fails the access without formatting anything.
  std::int32_t value = 0;
  EXPECT_FALSE(eeprom.device().readHeaderWord(0, value));
  EXPECT_EQ(trace.count("CEepromDevice::checkLayout: failed to read from EERPOM!"), 1u);
}

TEST(EepromBus, WithoutTheIicPointEveryAccessFailsSilentlyUntilItComes) {
  vyxtest::CDataRoot root;
  FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
  FSAI::IEepromDevice& device = *FSAI::IEepromDevice::getInstance();
  vyxtest::CTraceCapture trace;
  std::int32_t value = 0;
  std::uint8_t byte = 0;
  std::string text;
  // Each kind of access returns false, writes no trace line and creates no image file. A missing
  // bus is thus told apart from a failing one, which is reported as a fatal error.
  EXPECT_FALSE(device.readHeaderWord(0, value));
  EXPECT_FALSE(device.readRaw(0, &byte, 1));
  EXPECT_FALSE(device.writeParamData("x"));
  EXPECT_FALSE(device.readParamData(text));
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_FALSE(root.exists("EEPROM"));
  PFE::CSimIIcDevice simulated;
  // The same device object works from here on, so it looks for the point again on a later access
  // and does not settle the matter when it is constructed.
  vyxtest::ioPointManager().registerIOPoint(PFE::kIicDevicePointName, &simulated);
  EXPECT_TRUE(device.readHeaderWord(0, value));
  EXPECT_EQ(value, 1);
  // The device goes first, while the point it uses is still registered and the simulated bus still
  // exists.
  FSAI::IEepromDevice::deleteInstance();
  vyxtest::ioPointManager().unregisterIOPoint(PFE::kIicDevicePointName);
}

TEST(EepromDeviceSlot, HoldsOneDeviceAndItsLockOnlyWhileOneIsInstalled) {
  // The slot is shared by the whole process, so this also requires that tests run earlier have
  // emptied it.
  EXPECT_FALSE(FSAI::IEepromDevice::isInstalled());
  { const FSAI::IEepromDevice::CAcquire nothingToLock; }
  auto* device = new PLA::CEepromDevice(0);
  FSAI::IEepromDevice::setInstance(device);
  EXPECT_EQ(FSAI::IEepromDevice::getInstance(), device);
  {
    // Removed while a scope holds the lock: the scope still unlocks.
    const FSAI::IEepromDevice::CAcquire held;
    // The scope ends after the device is gone, so its unlocking must not go through the removed
    // device.
    FSAI::IEepromDevice::deleteInstance();
  }
  EXPECT_FALSE(FSAI::IEepromDevice::isInstalled());
  // The slot can be filled again after a removal that took place under the lock.
  FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice(0));
  FSAI::IEepromDevice::deleteInstance();
}

}  // namespace
}  // namespace eeprom_device_test
