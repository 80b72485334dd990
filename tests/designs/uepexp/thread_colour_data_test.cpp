// Thread colour data: applied to the stop layers of designs, built from
// them, malformed arrays refused with their warnings, and built data read
// back to the same colours and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/trace_capture.h"

namespace thread_colour_data_test {
namespace {

using vyxtest::SColour;
using vyxtest::TBytes;

struct SRecord {
  std::uint8_t red, green, blue;
  std::uint16_t number;
  std::string chart;
  std::string name;
};

TBytes recordBytes(const SRecord& r, std::uint16_t index) {
  // The fixed 11 bytes are length 2, index 2, colour 3, number 2 and the closing zeros of the two
  // texts 2. Chart "A" with name "a" therefore gives 13. Values of two bytes are written high byte
  // first.
  const auto length = static_cast<std::uint16_t>(11 + r.chart.size() + r.name.size());
  TBytes bytes{static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF),
               static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index & 0xFF),
               r.red, r.green, r.blue,
               static_cast<std::uint8_t>(r.number >> 8), static_cast<std::uint8_t>(r.number & 0xFF)};
  bytes.insert(bytes.end(), r.chart.begin(), r.chart.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), r.name.begin(), r.name.end());
  bytes.push_back(0);
  return bytes;
}

// Colour data as written: header, then the records.
TBytes colourData(const std::vector<SRecord>& records, bool infPrefix = false) {
  TBytes body;
  // Records are numbered from 1, the same numbering the warnings use.
  std::uint16_t index = 1;
  for (const SRecord& r : records) {
    const TBytes bytes = recordBytes(r, index++);
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  // The header takes 16 bytes, and the size stored in it leaves out the first 8. Two records of 13
  // bytes give 42 in all, stored as 34.
  const auto size = static_cast<std::uint16_t>(16 + body.size());
  TBytes data{0, 0, 0, 1, 0, 0, 0, 8, 0, 0, static_cast<std::uint8_t>((size - 8) >> 8),
              static_cast<std::uint8_t>((size - 8) & 0xFF), 0, 0, 0, static_cast<std::uint8_t>(records.size())};
  // Grown and then copied into: GCC's optimiser takes an insert behind a
  // list of fixed length for a write past its end.
  data.resize(data.size() + body.size());
  std::copy(body.begin(), body.end(), data.end() - static_cast<std::ptrdiff_t>(body.size()));
  // Put in front after the size was worked out, so the stored size does not include these three
  // bytes.
  if (infPrefix) data.insert(data.begin(), {'i', 'n', 'f'});
  return data;
}

BTI::CByteArray arrayOf(const TBytes& bytes) {
  // The length is cut to 16 bits, so callers have to pass fewer than 65536 bytes.
  return BTI::CByteArray(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
}

// Two designs of 3 and 2 layers, as read from a stream.
std::unique_ptr<UEPExp::CCombinedDesign> threePlusTwo() {
  return vyxtest::decodeBytes(TBytes{0x01, 0x00, 0x80, 0x01, 0x01, 0x00, 0x80, 0x01, 0x01, 0x00,
                                     0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00,
                                     0x80, 0x01, 0x01, 0x00, 0x80, 0x81});
}

struct SThread {
  std::string chart, number, name;
  bool operator==(const SThread&) const = default;
};
// GoogleTest prints values through this operator, so a failed comparison shows the three texts
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SThread& t) {
  return out << "{" << t.chart << ", " << t.number << ", " << t.name << "}";
}
// Layers are listed across design borders: in the 3 + 2 design, index 3 is the first layer of the
// second design.
std::vector<SThread> threadsOf(const UEPExp::CCombinedDesign& combined) {
  std::vector<SThread> threads;
  for (const UEPExp::CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
    for (const UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext())
      threads.push_back({l->getChartName(), l->getThreadNumber(), l->getThreadName()});
  return threads;
}

// The colours the three layers of the first design have after decoding. A test expects them
// wherever no record was applied.
const SColour kFirst{255, 30, 150};
const SColour kSecond{60, 120, 230};
const SColour kThird{120, 210, 55};

TEST(ColourData, RecordsColourTheLayersOfThisDesignAndTheDesignsAfterIt) {
  auto combined = threePlusTwo();
  ASSERT_EQ(vyxtest::designsOf(*combined).size(), 2u);
  // Called on the first design alone, yet records 4 and 5 have to reach the two layers of the
  // second. The number 65535 is the largest that two bytes hold.
  combined->getFirstDesign()->setupThreadDataFromINFData(arrayOf(colourData({
      {1, 2, 3, 10, "A", "a"}, {4, 5, 6, 11, "B", "b"}, {7, 8, 9, 12, "C", "c"},
      {10, 11, 12, 13, "D", "d"}, {13, 14, 15, 65535, "E", "e"}})));
  EXPECT_EQ(vyxtest::coloursOf(*combined),
            (std::vector<SColour>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}));
  EXPECT_EQ(threadsOf(*combined)[3], (SThread{"D", "13", "d"}));
  EXPECT_EQ(threadsOf(*combined)[4], (SThread{"E", "65535", "e"}));
}

TEST(ColourData, ALeadingInfIsSkipped) {
  auto combined = threePlusTwo();
  // One record for five layers, with the prefix in front. Number 0 still arrives as the text "0".
  combined->getFirstDesign()->setupThreadDataFromINFData(arrayOf(colourData({{1, 2, 3, 0, "A", ""}}, true)));
  EXPECT_EQ(vyxtest::coloursOf(*combined)[0], (SColour{1, 2, 3}));
  EXPECT_EQ(vyxtest::coloursOf(*combined)[1], kSecond) << "layers beyond the records keep their colours";
  EXPECT_EQ(threadsOf(*combined)[0], (SThread{"A", "0", ""})) << "an empty thread name is not set";
}

TEST(ColourData, TextLengthsDecideWhatIsSet) {
  // A chart name of 1 to 79 characters is accepted; with 0 or 80 the whole record is passed over
  // and the layer keeps its colour. A thread name that is too long costs only itself: with 500
  // characters the colour is still set and the name stays empty, while 499 fit.
  const struct {
    std::size_t chart, name;
    bool coloured, named;
  } cases[] = {{0, 5, false, false}, {1, 5, true, true}, {79, 5, true, true}, {80, 5, false, false},
               {5, 499, true, true}, {5, 500, true, false}};
  for (const auto& c : cases) {
    auto combined = threePlusTwo();
    const std::string chart(c.chart, 'c');
    const std::string name(c.name, 'n');
    combined->getFirstDesign()->setupThreadDataFromINFData(arrayOf(colourData({{1, 2, 3, 7, chart, name}})));
    // The extra parentheses are needed because the macro would take the commas inside the braces
    // as separators between its arguments.
    EXPECT_EQ(vyxtest::coloursOf(*combined)[0], (c.coloured ? SColour{1, 2, 3} : kFirst)) << c.chart << "/" << c.name;
    EXPECT_EQ(threadsOf(*combined)[0].name, c.named ? name : "") << c.chart << "/" << c.name;
  }
}

TEST(ColourData, MalformedArraysEndOrSkipWithTheirWarnings) {
  const TBytes good = colourData({{1, 2, 3, 0, "A", "a"}, {4, 5, 6, 0, "B", "b"}});
  // The header of 16 and the first record of 13 put the second record at 29, and the whole array
  // is 42 bytes long. The offsets changed below count from here.
  const std::size_t second = 16 + 13;  // where the second record starts
  // Leaves 39 bytes, so the second record claims 13 where only 10 remain.
  TBytes truncated(good.begin(), good.end() - 3);
  TBytes tooLong = good;
  // The low byte of the length: 29 + 40 = 69 lies past the end at 42.
  tooLong[second + 1] = 40;
  TBytes tooShort = good;
  // One less than the 11 bytes a record needs even with two empty texts.
  tooShort[second + 1] = 10;
  TBytes zeroLength = good;
  // A length of 0 has to end the reading, since stepping on by it would stay at the same record.
  zeroLength[16] = 0;
  zeroLength[17] = 0;
  TBytes unterminated = colourData({{1, 2, 3, 0, "A", "a"}, {4, 5, 6, 0, "B", "b"}, {7, 8, 9, 0, "C", "c"}});
  // Within a record the chart name starts at offset 9, so with one letter its zero is at 10 and
  // the zero of the thread name at 12. With both gone, no zero is left inside the record, and
  // those of the third record must not be used instead. The length is intact, so reading goes on
  // with the third.
  unterminated[second + 10] = 'x';  // the second record's chart name loses its zero
  unterminated[second + 12] = 'x';  // and its thread name too
  TBytes farStart = good;
  // This header byte is normally 8 and leads to the first record; 200 points far beyond the 42
  // bytes.
  farStart[7] = 200;
  // The 26 bytes of the first case are one short of the header plus the smallest record, 16 + 11 =
  // 27.
  const struct {
    const char* what;
    TBytes bytes;
    std::vector<SColour> colours;
    const char* warning;
  } cases[] = {
      {"26 bytes are refused", TBytes(good.begin(), good.begin() + 26), {kFirst, kSecond, kThird},
       "CDesign::setupThreadDataFromINFData: invalid inf-data format!"},
      {"a truncated record ends reading", truncated, {{1, 2, 3}, kSecond, kThird}, "record 2 runs past the end!"},
      {"a record longer than the array ends reading", tooLong, {{1, 2, 3}, kSecond, kThird},
       "record 2 runs past the end!"},
      {"a record shorter than its fixed part ends reading", tooShort, {{1, 2, 3}, kSecond, kThird},
       "record 2 is too short (10 bytes)!"},
      {"a record of length 0 ends reading", zeroLength, {kFirst, kSecond, kThird}, "record 1 is too short (0 bytes)!"},
      {"a text without its zero skips its record", unterminated, {{1, 2, 3}, kSecond, {7, 8, 9}},
       "record 2 has a text without its end, skipped!"},
      {"a first record beyond the array", farStart, {kFirst, kSecond, kThird}, "record 1 runs past the end!"},
  };
  for (const auto& c : cases) {
    // Made before the design is decoded, so the single line expected below also means that
    // decoding wrote none.
    vyxtest::CTraceCapture trace;
    auto combined = threePlusTwo();
    combined->getFirstDesign()->setupThreadDataFromINFData(arrayOf(c.bytes));
    const auto colours = vyxtest::coloursOf(*combined);
    // The comparison covers the three layers of the first design; no case has more than three
    // records.
    EXPECT_EQ(std::vector<SColour>(colours.begin(), colours.begin() + 3), c.colours) << c.what;
    EXPECT_EQ(trace.count(c.warning), 1u) << c.what;
    EXPECT_EQ(trace.lines.size(), 1u) << c.what;
  }
}

TEST(ColourData, IsBuiltFromEveryLayerOfEveryDesign) {
  auto combined = threePlusTwo();
  UEPExp::CStopLayer* const first = combined->getFirstDesign()->getFirstLayer();
  first->setChartName("Chart");
  first->setThreadNumber("1234");
  first->setThreadName("Red");
  const UEPI::ICombinedDesign::TParameterPtr parameter = combined->getColourInformation();
  // Stops the test here, because the parameter is dereferenced next.
  ASSERT_FALSE(parameter.isNull());
  EXPECT_EQ(parameter->getId(), PARI::EBY_DESIGN_COLOR_INFORMATION);
  const BTI::CByteArray& data = parameter->getValue(PARI::TEMP, true)->getByteArray();
  const TBytes bytes(data.getDataPtr(), data.getDataPtr() + data.getSize());
  // 16 + 9 * 5 + ("Chart" + "Red" + 4 * "Default", each with its zero)
  const std::size_t size = 16 + 45 + 6 + 4 + 4 * 9;
  ASSERT_EQ(bytes.size(), size);
  EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 16),
            (TBytes{0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, static_cast<std::uint8_t>(size - 8), 0, 0, 0, 5}));
  // The first record is 11 + 5 + 3 = 19 bytes long, and the number text "1234" is stored as the
  // value 0x04D2.
  EXPECT_EQ(TBytes(bytes.begin() + 16, bytes.begin() + 16 + 19),
            (TBytes{0, 19, 0, 1, 255, 30, 150, 0x04, 0xD2, 'C', 'h', 'a', 'r', 't', 0, 'R', 'e', 'd', 0}));
  EXPECT_EQ(bytes[16 + 19 + 3], 2) << "the second record's number";
}

TEST(ColourData, BuiltDataReadsBackToTheSameColoursAndTexts) {
  auto source = threePlusTwo();
  // One text per layer, so the array needs exactly the five layers of the design. Only the value
  // survives the trip: "7 threads" comes back as "7", and both "" and "abc" as "0".
  const char* const numbers[] = {"", "42", "7 threads", "abc", "65535"};
  std::int32_t index = 0;
  for (UEPExp::CDesign* d = source->getFirstDesign(); d != nullptr; d = d->getNext()) {
    for (UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext(), ++index) {
      // The index reaches 4, so the largest colour value is 30 * 4 = 120 and nothing is lost in
      // the cast to a byte.
      l->setRed(static_cast<std::uint8_t>(10 * index));
      l->setGreen(static_cast<std::uint8_t>(20 * index));
      l->setBlue(static_cast<std::uint8_t>(30 * index));
      l->setChartName("Chart " + std::to_string(index));
      // Odd layers get an empty name, which is not set when read, so the target keeps its own
      // empty one.
      l->setThreadName(index % 2 == 0 ? "Name " + std::to_string(index) : "");
      l->setThreadNumber(numbers[index]);
    }
  }
  const auto parameter = source->getColourInformation();
  ASSERT_FALSE(parameter.isNull());
  auto target = threePlusTwo();
  target->getFirstDesign()->setupThreadDataFromINFData(parameter->getValue(PARI::TEMP, true)->getByteArray());
  EXPECT_EQ(vyxtest::coloursOf(*target), vyxtest::coloursOf(*source));
  // Written out instead of compared with the source, because the number texts are allowed to
  // differ from it.
  EXPECT_EQ(threadsOf(*target), (std::vector<SThread>{{"Chart 0", "0", "Name 0"},
                                                      {"Chart 1", "42", ""},
                                                      {"Chart 2", "7", "Name 2"},
                                                      {"Chart 3", "0", ""},
                                                      {"Chart 4", "65535", "Name 4"}}));
}

TEST(ColourData, LimitsOfTheBuiltArray) {
  {
    // Each block has its own capture, so the warnings of one limit do not count towards the next.
    vyxtest::CTraceCapture trace;
    auto combined = threePlusTwo();
    combined->getFirstDesign()->getFirstLayer()->setThreadNumber("65536");
    const auto parameter = combined->getColourInformation();
    ASSERT_FALSE(parameter.isNull());
    const BTI::CByteArray& data = parameter->getValue(PARI::TEMP, true)->getByteArray();
    // Offsets 7 and 8 of the first record hold the number. 65536 needs a third byte, so 0 is
    // written and the data is still made.
    EXPECT_EQ(data.getDataPtr()[16 + 7], 0);
    EXPECT_EQ(data.getDataPtr()[16 + 8], 0);
    EXPECT_EQ(trace.count("thread number \"65536\" out of range, written as 0"), 1u);
  }
  {
    vyxtest::CTraceCapture trace;
    auto combined = threePlusTwo();
    // 16 + 9 * 5 + the first chart name and its zero + an empty thread name
    // + 4 * ("Default" and two zeros) = 99 + the chart name's length.
    combined->getFirstDesign()->getFirstLayer()->setChartName(std::string(65536 - 99, 'c'));
    EXPECT_TRUE(combined->getColourInformation().isNull()) << "65536 bytes";
    EXPECT_EQ(trace.count("colour data of 65536 bytes"), 1u);
    EXPECT_EQ(trace.count("exceeds 65535 bytes, none made!"), 1u);
    // One character less brings the total to 65535, the largest size 16 bits can hold, and the
    // parameter is made again.
    combined->getFirstDesign()->getFirstLayer()->setChartName(std::string(65535 - 99, 'c'));
    EXPECT_FALSE(combined->getColourInformation().isNull()) << "65535 bytes";
  }
  {
    vyxtest::CTraceCapture trace;
    TBytes stream{0x01, 0x00};
    // Adds 256 layers to the first one, 257 in all. With short texts their records stay far below
    // the size limit, so only the limit on the count is met.
    for (int i = 0; i < 256; ++i) stream.insert(stream.end(), {0x80, 0x01, 0x01, 0x00});
    auto combined = vyxtest::decodeBytes(stream);
    const auto parameter = combined->getColourInformation();
    ASSERT_FALSE(parameter.isNull());
    // Byte 15 is the low byte of the count: 257 - 256 = 1.
    EXPECT_EQ(parameter->getValue(PARI::TEMP, true)->getByteArray().getDataPtr()[15], 1) << "257 modulo 256";
    EXPECT_EQ(trace.count("257 stop layers exceed 255, the count is written modulo 256!"), 1u);
  }
}

}  // namespace
}  // namespace thread_colour_data_test
