/*
 * Follows a trace line from the level check of its source to its outlets: printed text, a tagged
 * record for a controller, or the store of early lines kept until a controller is installed.
 * CFakeController hands out CRecordingWriters that note their calls in its list, and the fixture's
 * sink collects the printed lines, so a test can compare both. A line goes out when the object
 * from openTraceLine is destroyed, hence the temporaries and inner scopes. Controller, sink and
 * early store are shared by the process, so the TraceLines fixture resets them around its tests.
 * Name hashes, the source list and nested timers are checked as well.
 */
#include "system/tcsi/trace_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "core/osswin32/os_service_mgr.h"
#include "platform/os/os_thread.h"
#include "serialization/seri/buffer_readers.h"
#include "system/tcsi/trace_writers.h"

namespace trace_source_test {
namespace {

using TCSI::CTraceSource;

// Records every typed call as "Kind:value", so a record's structure can be
// compared call by call.
class CRecordingWriter : public BTI::ITypedWriter {
 public:
  // Keeps a reference to the caller's list, which must outlive the writer, as even the destructor
  // appends to it.
  explicit CRecordingWriter(std::vector<std::string>& calls) : calls_(calls) {}
  // Noting the destruction lets a test see that the writer was let go, and after which call.
  ~CRecordingWriter() override { calls_.push_back("released"); }
  ITypedWriter& flush() override { return note("flush", ""); }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return true; }
  // The char is noted as a number, so a kind above 127 shows up negative where char is signed.
  ITypedWriter& writeChar(char v) override { return note("Char", std::to_string(int{v})); }
  ITypedWriter& writeByteArray(const BTI::CByteArray& v) override {
    return note("ByteArray", std::to_string(v.getSize()));
  }
  ITypedWriter& writeUShort(std::uint16_t v) override { return note("UShort", std::to_string(v)); }
  ITypedWriter& writeULong(std::uint32_t v) override { return note("ULong", std::to_string(v)); }
  ITypedWriter& writeString(const std::string& v) override { return note("String", v); }
  ITypedWriter& writeShort(std::int16_t v) override { return note("Short", std::to_string(v)); }
  ITypedWriter& writeLong(std::int32_t v) override { return note("Long", std::to_string(v)); }
  ITypedWriter& writeFloat(float v) override { return note("Float", std::to_string(v)); }
  ITypedWriter& writeDouble(double v) override { return note("Double", std::to_string(v)); }
  ITypedWriter& writeUChar(std::uint8_t v) override { return note("UChar", std::to_string(v)); }
  ITypedWriter& writeBool(bool v) override { return note("Bool", v ? "1" : "0"); }
  void setPosition(std::int32_t) override {}
  // Copies by length, as the bytes need no terminator, and reports all of them as written, so
  // callers never meet a short write here.
  std::int32_t writeRaw(const void* d, std::int32_t n) override {
    note("Raw", std::string(static_cast<const char*>(d), static_cast<std::size_t>(n)));
    return n;
  }
  std::int32_t writeBytes(const void* d, std::int32_t n) override {
    note("Bytes", std::string(static_cast<const char*>(d), static_cast<std::size_t>(n)));
    return n;
  }

 private:
  // Returns the writer itself, which lets the typed overrides return this result directly and be
  // chained.
  ITypedWriter& note(const char* kind, const std::string& value) {
    calls_.push_back(std::string(kind) + ":" + value);
    return *this;
  }
  std::vector<std::string>& calls_;
};

class CFakeController : public TCSI::ITraceController {
 public:
  void drain() override {}
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override {}
  // An empty pointer means that no log is kept. The writers from all three open methods append to
  // the same list, so the order of calls across them is visible.
  TCSI::TWriterPtr openLogWriter() override {
    return keepsLog ? TCSI::TWriterPtr(new CRecordingWriter(calls)) : TCSI::TWriterPtr();
  }
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override {}
  void waitUntilSettled() override {}
  TCSI::TWriterPtr openLogToFileWriter(const char*) override {
    return TCSI::TWriterPtr(new CRecordingWriter(calls));
  }
  TCSI::TWriterPtr openTracePortWriter() override {
    return TCSI::TWriterPtr(new CRecordingWriter(calls));
  }
  // A fixed time makes records comparable between runs; 12 s and 7 ms appear in them as "12.007 ".
  void getTime(std::int32_t& s, std::uint32_t& ms) override { s = 12; ms = 7; }
  bool isLogToFileEnabled() override { return logToFile; }
  bool isConnected() override { return connected; }
  // Appends instead of replacing, because early lines can come in several deliveries: those
  // finished before the installation, and later a line that was still open at that moment.
  void takeEarlyTrace(TCSI::CEarlyTrace&& taken) override {
    for (TCSI::CEarlyTraceLine& line : taken.lines) early.lines.push_back(std::move(line));
    early.dropped += taken.dropped;
  }

  bool connected = false;
  bool logToFile = false;
  bool keepsLog = false;
  std::vector<std::string> calls;
  TCSI::CEarlyTrace early;
};

// Installs a controller and a standard-output sink for one test.
class TraceLines : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)TCSI::takeEarlyTrace();  // what earlier tests wrote without a controller
    // The view is copied into a string, so it need not stay valid after the call.
    TCSI::setStdOutLineSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  // The controller is a member of the fixture and the sink captures `this`, so both must be taken
  // out before the fixture is destroyed.
  void TearDown() override {
    TCSI::setCurrentTraceController(nullptr);
    TCSI::setStdOutLineSink(nullptr);
  }
  // Left to the tests and not done in SetUp, because some of them need lines written before a
  // controller exists.
  void install() { TCSI::setCurrentTraceController(&controller); }

  CFakeController controller;
  std::vector<std::string> lines;
};

TEST(TraceLevels, EnabledWhenNotZeroAndNotAboveTheCurrentLevel) {
  CTraceSource source("PARI", 3);
  struct Case { std::int32_t level; bool enabled; };
  // With the source at level 3, levels 1 to 3 pass and 4 is too high. 0 is refused although it is
  // not above 3, while -1 passes, being neither zero nor above.
  constexpr std::array<Case, 6> cases{{{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, true}}};
  for (const auto& c : cases) EXPECT_EQ(TCSI::isTraceEnabled(source, c.level), c.enabled) << c.level;
  source.setLevel(0);
  for (std::int32_t level = 0; level <= 4; ++level) EXPECT_FALSE(TCSI::isTraceEnabled(source, level)) << level;
  // Goes back to the level given to the constructor, 3, not to the 0 set last.
  source.resetLevel();
  EXPECT_EQ(source.getLevel(), 3);
}

TEST(TraceLevels, LevelAndKindNames) {
  struct Case { std::int32_t value; const char* level; const char* kind; };
  // Levels count up from 1 to 4, while kinds are single bits. So 3 is the level Warning but no
  // kind, as it has two bits set, and 8 is the kind Processing but no level.
  constexpr std::array<Case, 8> cases{{{0, "Off", "Undefined"},
                                       {1, "FatalError", "Default"},
                                       {2, "Error", "In"},
                                       {3, "Warning", "Undefined"},
                                       {4, "Info", "Out"},
                                       {5, "Off", "Undefined"},
                                       {8, "Off", "Processing"},
                                       {128, "Off", "Hardware"}}};
  for (const auto& c : cases) {
    EXPECT_STREQ(TCSI::getLevelName(c.value), c.level) << c.value;
    EXPECT_STREQ(TCSI::getKindName(c.value), c.kind) << c.value;
  }
  EXPECT_STREQ(TCSI::getKindName(16), "Master");
  EXPECT_STREQ(TCSI::getKindName(32), "Slave");
  EXPECT_STREQ(TCSI::getKindName(64), "Manual");
}

TEST(TraceSources, HashIsLookup2OfTheNameAndEqualNamesShareIt) {
  CTraceSource a("SYM", 3);
  CTraceSource b("SYM", 4);
  CTraceSource c("SYMI", 3);
  EXPECT_EQ(a.getHash(), b.getHash());
  EXPECT_NE(a.getHash(), c.getHash());
  EXPECT_EQ(a.getHash(), TCSI::lookup2Hash("SYM", 3, 1));
  // Another initial value gives another hash: the name alone is not enough.
  EXPECT_NE(a.getHash(), TCSI::lookup2Hash("SYM", 3, 0));
}

// Bob Jenkins' lookup2 written again from its description, in another shape:
// the mix as nine steps that turn the three words round, and the last piece
// padded to a whole block whose third word gives up its low byte to the
// length.
std::uint32_t referenceLookup2(const std::string& key, std::uint32_t initval) {
  struct CStep {
    int shift;  // right when positive, left when negative
  };
  static constexpr std::array<CStep, 9> kSteps{{{13}, {-8}, {13}, {12}, {-16}, {5}, {3}, {-10}, {15}}};
  std::array<std::uint32_t, 3> w{0x9e3779b9U, 0x9e3779b9U, initval};
  const auto mix = [&] {
    // Step i changes word i mod 3 with the help of the other two. Step 0 takes the second and
    // third word from the first and xors in the third shifted right by 13; step 1 does the same to
    // the second word with the first shifted left by 8. The subtractions wrap, as unsigned
    // arithmetic must here.
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
      std::uint32_t& x = w[i % 3];
      const std::uint32_t y = w[(i + 1) % 3];
      const std::uint32_t z = w[(i + 2) % 3];
      x = x - y - z;
      x ^= kSteps[i].shift > 0 ? z >> kSteps[i].shift : z << -kSteps[i].shift;
    }
  };
  // Puts the lowest byte first whatever the byte order of the machine: the bytes 01 02 03 04 give
  // 0x04030201.
  const auto word = [](const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
  };
  std::vector<std::uint8_t> bytes(key.begin(), key.end());
  std::size_t at = 0;
  // A key of exactly 12 bytes is used up here and leaves an empty last piece, which is still mixed
  // once with the length.
  for (; bytes.size() - at >= 12; at += 12) {
    for (std::size_t i = 0; i < 3; ++i) w[i] += word(&bytes[at + 4 * i]);
    mix();
  }
  // Starts as zeros, so the places behind the copied bytes add nothing.
  std::array<std::uint8_t, 12> last{};
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), last.begin());
  w[0] += word(&last[0]);
  w[1] += word(&last[4]);
  // At most 11 bytes are left over, so last[11] is zero and the shift by 8 loses nothing. For the
  // 19 characters of "EmulatorOrvanelTavi" one block of 12 is gone and 7 bytes remain; they fill
  // the first two words, and the third gets just the length, 19.
  w[2] += static_cast<std::uint32_t>(key.size()) + (word(&last[8]) << 8);
  mix();
  return w[2];
}

TEST(TraceSources, HashesOfKnownNames) {
  struct CHashCase {
    const char* name;
    std::uint32_t hash;
  };
  static constexpr std::array<CHashCase, 4> kCases{{
      {"TCS", 0x0eb1b1bcU},
      {"PARI", 0x5a5af595U},
      {"SYM", 0xaad50889U},
      {"EmulatorOrvanelTavi", 0x013b257cU},  // one whole block and a piece
  }};
  for (const CHashCase& c : kCases) {
    // The reference is held against the known value first, so a failure shows whether it or the
    // hash of the source is off.
    EXPECT_EQ(referenceLookup2(c.name, 1), c.hash) << c.name;
    CTraceSource source(c.name, 3);
    EXPECT_EQ(source.getHash(), c.hash) << c.name;
  }
}

TEST(TraceSources, Lookup2TakesEveryByteOfLongNames) {
  // Names longer than one 12-byte block and of every tail length.
  const std::string base = "UMS_CSpeedDistanceManager_ext";
  // The name has 29 characters, so the lengths cover no whole block (1 to 11), one (12 to 23) and
  // two (24 to 29), with tails from 0 to 11 bytes.
  for (std::size_t n = 1; n <= base.size(); ++n) {
    std::string changed = base.substr(0, n);
    const auto h = TCSI::lookup2Hash(changed.data(), static_cast<std::uint32_t>(n), 1);
    // Flips one bit of the last byte. An equal hash would mean that the byte at this position was
    // not taken in.
    changed[n - 1] ^= 0x01;
    EXPECT_NE(h, TCSI::lookup2Hash(changed.data(), static_cast<std::uint32_t>(n), 1)) << n;
  }
}

TEST(TraceSources, ListKeepsLiveSourcesInConstructionOrder) {
  // Takes the list's lock itself, so it is called after the block below has released its own
  // guard.
  auto count = [](const CTraceSource* s) {
    BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
    const auto& list = TCSI::getTraceSourceList();
    return std::count(list.begin(), list.end(), s);
  };
  CTraceSource first("A", 3);
  {
    CTraceSource second("B", 3);
    // Held while the iterators are in use. It is declared after `second`, so the lock is free
    // again before `second` is destroyed.
    BTI::CMutexGuard guard(TCSI::getTraceSourceListLock());
    const auto& list = TCSI::getTraceSourceList();
    const auto i = std::find(list.begin(), list.end(), &first);
    ASSERT_NE(i, list.end());
    ASSERT_NE(i + 1, list.end());
    // Compares neighbours and not fixed positions, as sources from elsewhere in the process may
    // stand ahead of `first`.
    EXPECT_EQ(*(i + 1), &second);
  }
  EXPECT_EQ(count(&first), 1);
}

// A fatal line is printed at once, the lines kept before it ahead of it
// (they say why), each once.
TEST_F(TraceLines, WithoutControllerLinesAreKeptForTheControllerAndFatalOnesPrintedAtOnceAfterThem) {
  CTraceSource source("SYM", 4);
  // The temporary dies at the semicolon, and that finishes the line; a warning is then stored
  // without being printed.
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString("first ")
      .writeLong(1);
  EXPECT_TRUE(lines.empty());
  TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindMaster)->writeCString("fatal");
  TCSI::openTraceLineRaw("mylog")->writeCString("a named log keeps nothing early");
  EXPECT_EQ(lines, (std::vector<std::string>{"SYM/Warning/Default> first 1\n", "SYM/FatalError/Master> fatal\n"}));
  TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindMaster)->writeCString("again");
  // Three in all: "first 1", "fatal" and "again". The second fatal line did not print the stored
  // ones once more.
  EXPECT_EQ(lines.size(), 3u) << "each line once";
  EXPECT_EQ(lines.back(), "SYM/FatalError/Master> again\n");
  EXPECT_FALSE(TCSI::isTraceControllerConnected());
  // Installing hands the stored lines to the controller, including those already printed; their
  // `printed` flag tells it so.
  install();
  const std::vector<TCSI::CEarlyTraceLine>& early = controller.early.lines;
  ASSERT_EQ(early.size(), 3u);
  EXPECT_EQ(early[0].text, "SYM/Warning/Default> first 1\n");
  EXPECT_TRUE(early[0].printed);
  EXPECT_EQ(early[1].text, "SYM/FatalError/Master> fatal\n");
  EXPECT_TRUE(early[1].printed);
  EXPECT_EQ(controller.early.dropped, 0);
  // The log's record, without a time stamp: nobody kept time yet.
  SERI::CBinaryBufferReader r(early[0].record.data(),
                              static_cast<std::int32_t>(early[0].record.size()));
  std::uint32_t hash = 0;
  char level = 0;
  char kind = 0;
  std::uint32_t thread = 0;
  std::uint8_t tag = 0;
  std::string text;
  std::int32_t value = 0;
  std::uint8_t end = 0;
  // A record opens with hash, level, kind and thread, followed by pairs of tag and value and a
  // closing end tag.
  r.readULong(hash).readChar(level).readChar(kind).readULong(thread);
  r.readUChar(tag).readString(text);
  EXPECT_EQ(hash, source.getHash());
  EXPECT_EQ(level, TCSI::eTraceWarning);
  EXPECT_EQ(kind, TCSI::eKindDefault);
  EXPECT_EQ(thread, osl::currentOsThreadId());
  EXPECT_EQ(tag, TCSI::eTagText);
  EXPECT_EQ(text, "first ");
  r.readUChar(tag).readLong(value).readUChar(end);
  EXPECT_EQ(tag, TCSI::eTagLong);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(end, TCSI::eTagEndOfRecord);
  EXPECT_EQ(r.getRemaining(), 0);
  EXPECT_TRUE(TCSI::takeEarlyTrace().lines.empty()) << "handed over once";
}

TEST_F(TraceLines, EarlyLinesPastTheirBoundAreCountedAndTheFirstOnesKept) {
  CTraceSource source("SYM", 4);
  const std::string filler(100, 'f');
  constexpr int kWritten = 2000;
  // A line's text and its record each hold the 100 characters of filler, so 2000 lines come to
  // more than 400,000 bytes, far over the bound checked below.
  for (int i = 0; i < kWritten; ++i) {
    TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeLong(i)
        .writeString(filler);
  }
  const TCSI::CEarlyTrace early = TCSI::takeEarlyTrace();
  ASSERT_GT(early.dropped, 0);
  EXPECT_EQ(static_cast<int>(early.lines.size()) + early.dropped, kWritten);
  for (std::size_t i = 0; i < early.lines.size(); ++i) {
    // The number in the text equals the index, which shows that the kept lines are the first ones
    // written, without a gap.
    EXPECT_EQ(early.lines[i].text, "SYM/Warning/Default> " + std::to_string(i) + filler + "\n");
  }
  std::size_t kept = 0;
  // Text and record both count towards the bound.
  for (const TCSI::CEarlyTraceLine& line : early.lines) kept += line.text.size() + line.record.size();
  EXPECT_LE(kept, 64u * 1024u);
}

TEST_F(TraceLines, AnEarlyLineFinishedAfterTheInstallationGoesToTheController) {
  CTraceSource source("SYM", 4);
  {
    auto line = TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault);
    line->writeCString("begun early");
    install();
    // The line is still open, so the installation had nothing to hand over; it arrives when the
    // block ends and the line is destroyed.
    EXPECT_TRUE(controller.early.lines.empty());
  }
  ASSERT_EQ(controller.early.lines.size(), 1u);
  EXPECT_EQ(controller.early.lines[0].text, "SYM/Warning/Default> begun early\n");
}

TEST_F(TraceLines, AFatalLineOfAConnectedControllerIsPrintedToo) {
  install();
  controller.connected = true;
  CTraceSource source("SYM", 4);
  TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)->writeCString("host only");
  TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindDefault)->writeCString("both");
  // The error went to the controller alone, while the fatal line took both ways, once each.
  EXPECT_EQ(lines, std::vector<std::string>{"SYM/FatalError/Default> both\n"});
  EXPECT_EQ(std::count(controller.calls.begin(), controller.calls.end(), "String:both"), 1);
  EXPECT_EQ(std::count(controller.calls.begin(), controller.calls.end(), "String:host only"), 1);
}

TEST_F(TraceLines, DisconnectedControllerPrintsTextLines) {
  install();
  CTraceSource source("SYM", 4);
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindMaster)
      ->writeCString("phase ")
      .writeLong(-3)
      .writeChar(' ')
      .writeBool(true)
      .writeDouble(1.5)
      .writeUShort(7);
  ASSERT_EQ(lines.size(), 1u);
  // Values are joined without separators: after "-3 " come true as "1", then "1.5", then "7",
  // which reads "11.57".
  EXPECT_EQ(lines[0], "SYM/Info/Master> phase -3 11.57\n");
}

// A text line goes out as a line opened with the same text written into it,
// wherever the controller (or its absence) sends it.
TEST_F(TraceLines, ATextLineIsALineOpenedWithTheTextWrittenIn) {
  // `length` is the least length of the text; 0 leaves it as it is, and the larger values put
  // longer lines to the test.
  struct Case {
    const char* name;
    bool installed;
    bool connected;
    bool keepsLog;
    std::int32_t level;
    std::size_t length;
  };
  const Case cases[] = {
      {"no controller", false, false, false, TCSI::eTraceWarning, 0},
      {"no controller, fatal", false, false, false, TCSI::eTraceFatalError, 0},
      {"disconnected", true, false, false, TCSI::eTraceWarning, 0},
      {"disconnected, a line just over a usual one", true, false, false, TCSI::eTraceWarning, 245},
      {"disconnected, a long line", true, false, false, TCSI::eTraceError, 4000},
      {"disconnected with a log", true, false, true, TCSI::eTraceError, 0},
      {"connected", true, true, false, TCSI::eTraceInfo, 0},
      {"connected with a log, fatal", true, true, true, TCSI::eTraceFatalError, 0},
  };
  CTraceSource source("SWC", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "COutOp::publish()  SEW_MAX_SPEED without state output";
    // Pads with a repeating alphabet, not one letter, so that a piece lost or moved in a long line
    // would show.
    for (std::size_t i = 0; text.size() < c.length; ++i) text += static_cast<char>('a' + i % 26);
    controller.connected = c.connected;
    controller.keepsLog = c.keepsLog;
    struct Written {
      std::vector<std::string> lines;
      std::vector<std::string> calls;
      std::vector<std::string> early;
    };
    // Writes the same line in one of the two ways and returns what reached the outlets. Each run
    // starts from empty lists and without a controller, so the two results can be compared
    // directly; the fixed time of the fake controller keeps their time stamps equal.
    const auto write = [&](bool asText) {
      lines.clear();
      controller.calls.clear();
      controller.early = TCSI::CEarlyTrace{};
      if (c.installed) install();
      if (asText) {
        TCSI::traceText(source, c.level, TCSI::eKindOut, text);
      } else {
        TCSI::openTraceLine(source, c.level, TCSI::eKindOut)->writeString(text);
      }
      // Taken out again so that the second run starts like the first; the early store is emptied
      // by takeEarlyTrace just below.
      TCSI::setCurrentTraceController(nullptr);
      Written written{lines, controller.calls, {}};
      for (const TCSI::CEarlyTraceLine& line : TCSI::takeEarlyTrace().lines) {
        // Joins text and record, so a difference in either makes the comparison fail.
        written.early.push_back(line.text + "|" + std::string(line.record.begin(), line.record.end()));
      }
      return written;
    };
    const Written opened = write(false);
    const Written asText = write(true);
    EXPECT_EQ(asText.lines, opened.lines);
    EXPECT_EQ(asText.calls, opened.calls);
    EXPECT_EQ(asText.early, opened.early);
    // Each way writes the line somewhere.
    EXPECT_FALSE(opened.lines.empty() && opened.calls.empty() && opened.early.empty());
  }
  // A level above the source's writes nothing at all.
  install();
  lines.clear();
  controller.calls.clear();
  source.setLevel(TCSI::eTraceError);
  TCSI::traceText(source, TCSI::eTraceWarning, TCSI::eKindOut, "not written");
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(controller.calls.empty());
}

TEST_F(TraceLines, StdOutNumbersFollowTheStreamDefaults) {
  install();
  CTraceSource source("X", 4);
  TCSI::openTraceLine(source, 4, 1)->writeDouble(0.1).writeCString(" ").writeDouble(1234567.0)
      .writeCString(" ").writeFloat(2.0f).writeCString(" ").writeULong(4000000000u);
  ASSERT_EQ(lines.size(), 1u);
  // Six significant digits, as a standard stream prints by default: 1234567 becomes 1.23457e+06
  // and 2.0 just 2. 4000000000 does not fit a signed 32-bit number and would come out negative if
  // taken as one.
  EXPECT_EQ(lines[0], "X/Info/Default> 0.1 1.23457e+06 2 4000000000\n");
}

TEST_F(TraceLines, ConnectedControllerGetsATaggedRecord) {
  install();
  controller.connected = true;
  CTraceSource source("PARI", 4);
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindHardware)
      ->writeLong(42)
      .writeCString("x")
      .writeBool(false);
  // Header first: hash, level, kind, thread. The time stamp is an ordinary text item with tag 4,
  // made from the controller's 12 s and 7 ms, and the line's own items follow, a tag before each
  // value. End tag 11 comes last, and then the writer is released.
  const std::vector<std::string> expected{
      "ULong:" + std::to_string(source.getHash()),
      "Char:3",
      "Char:-128",  // kind 128 as a signed char
      "ULong:" + std::to_string(osl::currentOsThreadId()),
      "UChar:4", "String:12.007 ",
      "UChar:7", "Long:42",
      "UChar:4", "String:x",
      "UChar:0", "Bool:0",
      "UChar:11",
      "released"};
  EXPECT_EQ(controller.calls, expected);
  EXPECT_TRUE(lines.empty());
}

TEST_F(TraceLines, RawBytesInARecordCarryTheirLength) {
  install();
  controller.connected = true;
  CTraceSource source("S", 4);
  {
    auto line = TCSI::openTraceLine(source, 4, 1);
    EXPECT_EQ(line->writeRaw("abc", 3), 3);
  }
  // Looks at the last five calls, leaving out header and time stamp. Raw bytes get a tag and their
  // count ahead of them, as a reader could not tell otherwise where they end.
  const std::vector<std::string> tail(controller.calls.end() - 5, controller.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"UChar:1", "Long:3", "Raw:abc", "UChar:11", "released"}));
}

TEST_F(TraceLines, RecordWithGivenThreadIdNamesThatThread) {
  std::vector<std::string> calls;
  {
    TCSI::CTraceWriter w(99, 4242, 1, 1, TCSI::TWriterPtr(new CRecordingWriter(calls)));
  }
  // Index 3 is the thread, behind hash, level and kind. It is the id passed in, not that of the
  // running thread.
  EXPECT_EQ(calls[3], "ULong:4242");
  // No controller installed: no time stamp, straight to the end tag.
  EXPECT_EQ(calls[4], "UChar:11");
}

TEST_F(TraceLines, LogToFileLinesGoToTheControllersLogWriter) {
  install();
  controller.logToFile = true;
  // `connected` is still false here: writing the log to a file is enough to count as connected.
  EXPECT_TRUE(TCSI::isTraceControllerConnected());
  TCSI::openTraceLineRaw("service")->writeCString("entry");
  // A raw line has no header, time stamp, tags or end tag, just the typed call itself.
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"String:entry", "released"}));
}

TEST_F(TraceLines, LinesOfTwoThreadsNeverInterleave) {
  install();
  CTraceSource source("T", 4);
  auto work = [&](char c) {
    // Writing a line in ten single steps gives the other thread many chances to get in between.
    // The sink appends to `lines` without a lock, so it counts on lines being delivered one at a
    // time.
    for (int i = 0; i < 200; ++i) {
      auto line = TCSI::openTraceLine(source, 4, 1);
      for (int k = 0; k < 10; ++k) line->writeChar(c);
    }
  };
  std::thread a(work, 'a');
  std::thread b(work, 'b');
  a.join();
  b.join();
  ASSERT_EQ(lines.size(), 400u);
  for (const auto& l : lines) {
    const std::string body = l.substr(l.find("> ") + 2);
    EXPECT_TRUE(body == "aaaaaaaaaa\n" || body == "bbbbbbbbbb\n") << body;
  }
}

class TraceTimers : public TraceLines {
 protected:
  // Builds on the base fixture by installing an OS service manager for the timers; TearDown undoes
  // the two steps in reverse order.
  void SetUp() override {
    TraceLines::SetUp();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR);
  }
  void TearDown() override {
    OSSI::IOSServiceMGR::uninstall();
    TraceLines::TearDown();
  }
};

TEST_F(TraceTimers, NestedTimersShowTheirDepthInDots) {
  install();
  CTraceSource source("TIM", 4);
  {
    // A timer writes one line when built and one when destroyed. `inner` is destroyed first, so
    // its closing line is the third and that of `outer` the fourth.
    TCSI::CTraceTimer outer(source, 4, 1, "outer");
    TCSI::CTraceTimer inner(source, 4, 1, "inner");
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "TIM/Info/Default> Time: outer...\n");
  EXPECT_EQ(lines[1], "TIM/Info/Default> Time: .inner...\n");
  // The measured time differs from run to run, so just the start of the line is compared; rfind
  // from position 0 matches nowhere else.
  EXPECT_EQ(lines[2].rfind("TIM/Info/Default> Time: .inner delayed ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("TIM/Info/Default> Time: outer delayed ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[3].substr(lines[3].size() - 4), " us\n");
  EXPECT_EQ(source.indentation(), 0);
}

TEST_F(TraceTimers, DisabledTimerWritesNothingButStillNests) {
  install();
  CTraceSource source("TIM", 3);
  {
    // Level 4 is above the source's 3, so this timer is silent, yet it raises the depth: `loud`
    // gets one dot, and both lines are its own.
    TCSI::CTraceTimer quiet(source, 4, 1, "quiet");
    TCSI::CTraceTimer loud(source, 3, 1, "loud");
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "TIM/Warning/Default> Time: .loud...\n");
}

TEST_F(TraceTimers, TimersOfOneSourceOnSeveralThreadsAtOnceLeaveTheDepthAtZero) {
  install();
  CTraceSource source("MANY", 3);
  constexpr int kTimersEach = 20000;
  const auto timers = [&source] {
    // Each pass builds and destroys one timer, so the depth goes up and down 20000 times per
    // thread. A single lost update would leave it other than zero.
    for (int i = 0; i < kTimersEach; ++i) TCSI::CTraceTimer quiet(source, 4, 1, "quiet");
  };
  std::thread other(timers);
  timers();
  other.join();
  EXPECT_EQ(source.indentation(), 0);
  EXPECT_TRUE(lines.empty());
}

TEST_F(TraceTimers, DeepNestingIsCappedAtNinetyNineDots) {
  install();
  CTraceSource source("DEEP", 4);
  // Sets the depth by hand through the returned reference, as if 500 timers were open. The source
  // is local, so the value need not be put back.
  source.indentation() = 500;
  { TCSI::CTraceTimer t(source, 4, 1, "t"); }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "DEEP/Info/Default> Time: " + std::string(99, '.') + "t...\n");
}

}  // namespace
}  // namespace trace_source_test
