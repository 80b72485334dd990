// The copy of a pass that recalculates nothing: straight from the block it
// writes the records that the run table's copy writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "designs/esp/generated_designs.h"
#include "designs/esp/path_module.h"
#include "designs/esp/recording_provider.h"

namespace path_copy_test {
namespace {

using vyxtest::CDesignWriter;
using vyxtest::EDesignKind;
using vyxtest::SStitchRecord;
using vyxtest::SWrittenRecord;

std::vector<SWrittenRecord> copyPass(ESP::IEspDataProvider& provider, const std::vector<SWrittenRecord>& output,
                                     bool fromBlock) {
  ESP::setCopyFromBlock(fromBlock);
  ESP::calculateStitchPath(1.0f, 1.0f, 1.0f, 0.0f, &provider);
  ESP::setCopyFromBlock(true);
  return output;
}

std::vector<SWrittenRecord> copyPass(const std::vector<SStitchRecord>& input, bool fromBlock) {
  vyxtest::CRecordingProvider provider(input);
  return copyPass(provider, provider.output, fromBlock);
}

// A record as a provider may hand it: any move, any five codes (only their
// low bytes count).
struct SRawRecord {
  int dx = 0;
  int dy = 0;
  std::array<int, 5> codes{};
};

class CRawProvider final : public ESP::IEspDataProvider {
 public:
  explicit CRawProvider(std::vector<SRawRecord> input) : input_(std::move(input)) {}
  bool getNextStitch(int& dx, int& dy, int codes[5]) override {
    if (next_ >= input_.size()) return false;
    const SRawRecord& r = input_[next_++];
    dx = r.dx;
    dy = r.dy;
    std::copy(r.codes.begin(), r.codes.end(), codes);
    return true;
  }
  void addStitch(const int& dx, const int& dy, const int& code) override { output.push_back({dx, dy, code}); }
  std::vector<SWrittenRecord> output;

 private:
  std::vector<SRawRecord> input_;
  std::size_t next_ = 0;
};

std::vector<SWrittenRecord> copyPass(const std::vector<SRawRecord>& input, bool fromBlock) {
  CRawProvider provider(input);
  return copyPass(provider, provider.output, fromBlock);
}

template <typename TRecord>
void expectBothCopiesAlikeOnce(const std::vector<TRecord>& input) {
  const std::vector<SWrittenRecord> throughTable = copyPass(input, false);
  const std::vector<SWrittenRecord> fromBlock = copyPass(input, true);
  ASSERT_FALSE(throughTable.empty());
  EXPECT_EQ(fromBlock.size(), throughTable.size());
  for (std::size_t i = 0; i < std::min(fromBlock.size(), throughTable.size()); ++i) {
    ASSERT_EQ(fromBlock[i], throughTable[i]) << "record " << i;
  }
}

// The design as it is, and behind stitches that fill the first block (which
// is read before the main loop runs) and then some, with or without a zero
// move at their end: its records then reach the copy while the blocks after
// the first are read, and behind the zero move they are written as they are
// read.
template <typename TRecord>
void expectBothCopiesAlike(const std::vector<TRecord>& input) {
  expectBothCopiesAlikeOnce(input);
  for (const auto& [leadIn, zeroMove] : {std::pair{3100, false}, std::pair{3100, true}, std::pair{4500, true}}) {
    SCOPED_TRACE("behind " + std::to_string(leadIn) + " stitches" + (zeroMove ? " and a zero move" : ""));
    std::vector<TRecord> behind;
    for (int i = 0; i < leadIn; ++i) behind.push_back(TRecord{i % 2 == 0 ? 20 : -20, i % 2 == 0 ? 7 : -7});
    if (zeroMove) behind.push_back(TRecord{0, 0});
    behind.insert(behind.end(), input.begin(), input.end());
    expectBothCopiesAlikeOnce(behind);
  }
}

// Stitches of `step` units along X, `count` of them.
void stitchAlongX(CDesignWriter& w, int step, int count, int type = 0) {
  for (int i = 0; i < count; ++i) w.moveTo(w.x() + step, w.y() + (i % 2 == 0 ? 7 : -7), type);
}

struct SCopyCase {
  const char* name;
  std::function<std::vector<SStitchRecord>()> design;
};

const std::vector<SCopyCase>& copyCases() {
  static const std::vector<SCopyCase> cases = {
      {"running", [] { return vyxtest::generateDesign(EDesignKind::eRunning, 3, 6); }},
      {"zigzag", [] { return vyxtest::generateDesign(EDesignKind::eZigzag, 4, 6); }},
      {"rows", [] { return vyxtest::generateDesign(EDesignKind::eRows, 5, 6); }},
      {"mixed with jumps and colour changes", [] { return vyxtest::generateDesign(EDesignKind::eMixed, 6, 40); }},
      {"jumps inside runs, stops and a jump before a colour change",
       [] {
         return std::vector<SStitchRecord>{{20, 5, 0},  {20, -5, 0}, {100, 0, 1}, {120, 30, 1}, {20, 5, 0},
                                           {0, 0, 4},   {90, 0, 1},  {-20, 8, 1}, {20, 5, 0},  {15, 0, 0},
                                           {60, 60, 1}, {3, 0, 2},   {20, 5, 0},  {127, -127, 1},
                                           {0, 0, 1},   {20, 5, 0},  {0, 0, 3}};
       }},
      {"colour changes first, twice in a row and last",
       [] {
         return std::vector<SStitchRecord>{{5, 0, 2},  {20, 5, 0}, {20, -5, 0}, {10, 10, 2},
                                           {0, 0, 2},  {20, 5, 0}, {-30, 0, 0}, {40, 2, 2}};
       }},
      {"zero moves first, inside a run and in a row",
       [] {
         return std::vector<SStitchRecord>{{0, 0, 0},  {20, 5, 0}, {0, 0, 0}, {20, -5, 0}, {0, 0, 0},
                                           {0, 0, 0},  {20, 5, 0}, {1, 0, 0}, {0, 1, 0},  {0, 0, 1},
                                           {20, 5, 0}, {0, 0, 0},  {0, 0, 3}};
       }},
      {"missing points at 3000 mm and beyond",
       [] {
         CDesignWriter w;
         stitchAlongX(w, 30, 10);
         stitchAlongX(w, 120, 248);  // over X = 30000 units
         stitchAlongX(w, 25, 12);
         stitchAlongX(w, -120, 8);
         stitchAlongX(w, -127, 260);
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"points beyond the range of 3400 mm",
       [] {
         CDesignWriter w;
         stitchAlongX(w, -30, 10);
         stitchAlongX(w, -120, 290);  // below X = -34005 units
         stitchAlongX(w, -25, 12);
         w.moveTo(w.x() + 40, w.y() + 10, 2);
         stitchAlongX(w, 127, 300);
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"a run that begins on the point it starts from",
       [] {
         // A colour change just inside the range, a stitch away from it,
         // one just outside the range (it sets no target, so the output
         // goes back to the first), and back there: the next run's first
         // point is where the output stands.
         CDesignWriter w;
         stitchAlongX(w, -120, 283);
         w.moveTo(-34004, w.y(), 2);
         w.moveTo(-34000, w.y());
         w.moveTo(-34006, w.y(), 2);
         w.moveTo(-34004, w.y());
         stitchAlongX(w, 30, 10);
         w.end();
         return w.records;
       }},
      {"runs longer than a block and than the run table",
       [] {
         CDesignWriter w;
         std::mt19937 random(9);
         vyxtest::addRunning(w, random, 7000, 0.5);
         w.jumpTo(w.x() + 200, w.y() - 150);
         vyxtest::addZigzag(w, 1600, 40, 5);
         w.end();
         return w.records;
       }},
      {"no end record, a last move",
       [] { return std::vector<SStitchRecord>{{20, 5, 0}, {20, -5, 0}, {100, 20, 1}, {20, 5, 0}}; }},
      {"no end record, a last zero move",
       [] { return std::vector<SStitchRecord>{{20, 5, 0}, {20, -5, 0}, {0, 0, 0}}; }},
      {"records after the end record", [] { return std::vector<SStitchRecord>{{20, 5, 0}, {0, 0, 3}, {20, 5, 0}}; }},
      {"no records", [] { return std::vector<SStitchRecord>{}; }},
  };
  return cases;
}

TEST(PathCopy, StraightFromTheBlockItWritesWhatTheRunTableCopyWrites) {
  for (const SCopyCase& c : copyCases()) {
    SCOPED_TRACE(c.name);
    expectBothCopiesAlike(c.design());
  }
}

// Points are written as they are read and runs processed as soon as they
// end: whatever the block's end, the run table's end or the point that
// begins the next run would change must come out the same.
TEST(PathCopy, ARecordOfEachKindAtEachPlaceAroundABlocksEndComesBackTheSame) {
  // The first block holds two guard points and ends at its place 2999 or,
  // with a coded point's second copy, 3000; a run kept from its start is
  // read on behind it.
  struct SKind {
    const char* name;
    int type;
    int dx;
  };
  constexpr std::array<SKind, 5> kinds{{{"colour change", 2, 20},
                                        {"jump", 1, 90},
                                        {"zero move", 0, 0},
                                        {"zero jump", 1, 0},
                                        {"stop and jump", 4, 0}}};
  for (const SKind& kind : kinds) {
    for (int before = 2990; before <= 3003; ++before) {
      SCOPED_TRACE(std::string(kind.name) + " after " + std::to_string(before));
      CDesignWriter w;
      stitchAlongX(w, 25, 40);
      w.moveTo(w.x() + kind.dx, w.y(), 2);
      stitchAlongX(w, 25, before - 41);
      if (kind.type == 4) {
        w.moveTo(w.x(), w.y(), 4);
        w.jumpTo(w.x() + 60, w.y());
      } else {
        w.moveTo(w.x() + kind.dx, w.y(), kind.type);
      }
      stitchAlongX(w, -25, 2500);
      w.moveTo(w.x() + kind.dx, w.y() + 3, kind.type);
      stitchAlongX(w, 25, 30);
      w.end();
      expectBothCopiesAlikeOnce(w.records);
    }
  }
}

TEST(PathCopy, RunsLongerThanTheRunTableWithJumpsInsideComeBackTheSame) {
  for (int every : {1, 2, 7, 300}) {
    SCOPED_TRACE(every);
    CDesignWriter w;
    for (int i = 0; i < 6500; ++i) {
      if (i % every == 0) w.jumpTo(w.x() + ((i / every) % 2 == 0 ? 200 : -200), w.y() + 10);
      w.moveTo(w.x() + (i % 2 == 0 ? 30 : -30), w.y() + (i % 4 < 2 ? 15 : -15));
    }
    w.end();
    expectBothCopiesAlike(w.records);
  }
}

// Where the copy stops writing at a missing point (X or Y) or keeps an
// earlier point to write from, a run cut (the run table's end among them)
// starts it again: a long run with such a stretch, starting at each place of
// the blocks read after the first.
TEST(PathCopy, AStretchOfMissingPointsInsideALongRunComesBackTheSameWhereverTheRunIsCut) {
  struct SAway {
    const char* name;
    int dx;
    int dy;
  };
  constexpr std::array<SAway, 2> kAways{{{"X missing", 600, 0}, {"Y missing", 0, 4000000}}};
  for (const SAway& away : kAways) {
    for (int before = 2000; before <= 6200; before += 211) {
      SCOPED_TRACE(std::string(away.name) + " after " + std::to_string(before));
      std::vector<SRawRecord> input;
      input.push_back({29500, 0, {}});
      const auto stitches = [&](int count) {
        for (int i = 0; i < count; ++i) input.push_back({i % 2 == 0 ? 20 : -20, i % 2 == 0 ? 9 : -9, {}});
      };
      // A zero move ends the run, and the points behind it are written as
      // they are read, up to the stretch; the run behind the zero move is
      // longer than the run table.
      stitches(before);
      input.push_back({0, 0, {}});
      stitches(1500);
      input.push_back({away.dx, away.dy, {}});
      stitches(12);
      input.push_back({-away.dx, -away.dy, {}});
      stitches(2600);
      input.push_back({0, 0, {3, 0, 0, 0, 0}});
      expectBothCopiesAlikeOnce(input);
    }
  }
}

// Records of any move and code, as a provider may hand them.
const std::vector<std::pair<const char*, std::vector<SRawRecord>>>& rawCases() {
  const auto stitches = [](std::vector<SRawRecord>& r, int count, int dx, int dy) {
    for (int i = 0; i < count; ++i) r.push_back({dx, (i % 2 == 0) ? dy : -dy, {}});
  };
  static const std::vector<std::pair<const char*, std::vector<SRawRecord>>> cases = [&] {
    std::vector<std::pair<const char*, std::vector<SRawRecord>>> all;
    {
      // One step or two: the rounding of a move of 127 units decides.
      std::vector<SRawRecord> r;
      for (int step : {126, 127, 128, -127, -126, 125}) {
        stitches(r, 40, step, 127);
        stitches(r, 40, 3, step);
      }
      r.push_back({0, 0, {3, 0, 0, 0, 0}});
      all.emplace_back("moves of 125 to 128 units", r);
    }
    {
      // Up to the edges and back: X 29999 and 30000 units (missing),
      // -34004 and -34005 (out of range), Y 34004 and 34005 likewise.
      std::vector<SRawRecord> r;
      r.push_back({29990, 0, {}});
      stitches(r, 20, 1, 1);
      stitches(r, 20, -1, 1);
      r.push_back({-29990 - 33990, 0, {}});
      stitches(r, 20, -1, 1);
      stitches(r, 20, 1, 1);
      r.push_back({33990, 33990, {}});
      for (int i = 0; i < 20; ++i) r.push_back({i % 2 == 0 ? 3 : -3, 1, {}});
      for (int i = 0; i < 20; ++i) r.push_back({i % 2 == 0 ? 3 : -3, -1, {}});
      r.push_back({0, -33990 - 33990, {}});
      for (int i = 0; i < 20; ++i) r.push_back({i % 2 == 0 ? 3 : -3, -1, {}});
      for (int i = 0; i < 20; ++i) r.push_back({i % 2 == 0 ? 3 : -3, 1, {}});
      r.push_back({0, 0, {3, 0, 0, 0, 0}});
      all.emplace_back("points at the edges of the range", r);
    }
    {
      // One axis's step at the edge of one record, the other axis small:
      // each bound of a one-record step is met by itself.
      std::vector<SRawRecord> r;
      for (int step : {126, 127, 128, -126, -127, -128}) {
        stitches(r, 20, step, 3);
        stitches(r, 20, 3, step);
      }
      r.push_back({0, 0, {3, 0, 0, 0, 0}});
      all.emplace_back("one axis at the edge of a step", r);
    }
    {
      // Plain stitches walked onto each edge of the range, one unit at a
      // time, with no missing point before them: Y up to 34010 and back,
      // then X and Y down to -34010 and back.
      std::vector<SRawRecord> r;
      const auto walk = [&](int dx, int dy) {
        for (int i = 0; i < 10; ++i) r.push_back({dx, dy, {}});
        for (int i = 0; i < 10; ++i) r.push_back({-dx, -dy, {}});
      };
      stitches(r, 10, 20, 5);
      r.push_back({0, 34000, {}});
      walk(0, 1);
      r.push_back({0, -34000, {}});
      r.push_back({-34200, 0, {}});  // the stitches above end at X 200
      walk(-1, 0);
      r.push_back({34200, -34000, {}});
      walk(0, -1);
      r.push_back({0, 34000, {}});
      stitches(r, 10, 20, 5);
      r.push_back({0, 0, {3, 0, 0, 0, 0}});
      all.emplace_back("plain stitches walked onto the range's edges", r);
    }
    {
      // Codes in high bytes only count as none; a jump may stand in any
      // place.
      std::vector<SRawRecord> r;
      stitches(r, 20, 30, 10);
      r.push_back({30, 0, {0x100, 0, 0, 0, 0}});
      r.push_back({30, 0, {0, 0, 0, 0, 0x101}});
      r.push_back({-40, 20, {0, 0x201, 0, 0, 0}});
      stitches(r, 20, 30, 10);
      r.push_back({500, -300, {1, 0, 0, 0, 0}});
      r.push_back({0, 0, {1, 0, 0, 0, 0}});
      r.push_back({20, 0, {88, 0, 0, 0, 0}});
      stitches(r, 20, 30, 10);
      r.push_back({10, 0, {1, 1, 0, 0, 0}});
      r.push_back({10, 0, {1, 2, 0, 0, 0}});
      stitches(r, 20, 30, 10);
      r.push_back({0, 0, {3, 0, 0, 0, 0}});
      all.emplace_back("codes in other bytes and places", r);
    }
    {
      // Long moves as stitches of a run, and far out, where a move of one
      // unit rounds to a short stitch in millimetres or to none.
      std::vector<SRawRecord> r;
      stitches(r, 20, 30, 10);
      stitches(r, 10, 900, -400);
      r.push_back({-20000000, 0, {}});
      stitches(r, 40, 1, 0);
      stitches(r, 40, 0, 1);
      r.push_back({20000000, 0, {}});
      stitches(r, 20, 30, 10);
      r.push_back({0, 4000000, {}});
      stitches(r, 20, 30, 1);
      r.push_back({0, -4000000, {}});
      stitches(r, 20, 30, 10);
      all.emplace_back("long moves and points far out", r);
    }
    return all;
  }();
  return cases;
}

TEST(PathCopy, RecordsOfAnyMoveAndCodeComeBackTheSame) {
  for (const auto& [name, input] : rawCases()) {
    SCOPED_TRACE(name);
    expectBothCopiesAlike(input);
  }
}

TEST(PathCopy, SeededRecordsOfAnyKindComeBackTheSame) {
  constexpr std::array<int, 12> kCodes{0, 1, 2, 3, 10, 11, 88, 96, 97, 98, 99, 0x100};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> small(-127, 127);
    std::uniform_int_distribution<int> pick(0, 199);
    std::uniform_int_distribution<int> code(0, static_cast<int>(kCodes.size()) - 1);
    std::vector<SRawRecord> input;
    for (int i = 0; i < 5000; ++i) {
      SRawRecord r{small(random) / (pick(random) < 150 ? 4 : 1), small(random) / (pick(random) < 150 ? 4 : 1), {}};
      const int p = pick(random);
      if (p < 6) r.codes[pick(random) % 5] = kCodes[static_cast<std::size_t>(code(random))];
      if (p == 6) r.dx = r.dy = 0;
      if (p == 7) r.dx *= 300;
      input.push_back(r);
    }
    expectBothCopiesAlike(input);
  }
}

TEST(PathCopy, StraightFromTheBlockSeededDesignsComeBackTheSame) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<SStitchRecord> input = vyxtest::generateDesign(EDesignKind::eMixed, seed, 1 + seed % 9);
    EXPECT_EQ(copyPass(input, true), copyPass(input, false));
    // Over several blocks.
    const std::vector<SStitchRecord> large = vyxtest::generateDesign(EDesignKind::eMixed, seed, 150 + seed % 9);
    EXPECT_EQ(copyPass(large, true), copyPass(large, false));
  }
}

// What the copy's plain stitches rest on where it writes them as it reads
// them: a whole position of the range, in millimetres and back, is itself.
TEST(PathCopy, EveryWholePositionOfTheRangeComesBackFromMillimetres) {
  int differ = 0;
  for (int unit = -34004; unit <= 34004; ++unit) {
    const volatile float millimetres = static_cast<float>(unit) / 10.0f;
    const volatile float back = 10.0f * millimetres;
    differ += back == static_cast<float>(unit) ? 0 : 1;
  }
  EXPECT_EQ(differ, 0);
}

TEST(PathCopy, TheLeastSquareNotBelowALengthSeparatesTheShorterDistancesExactly) {
  constexpr std::array<float, 6> lengths{0.09f, 0.1f, 1.0f, 3.0f, 1e-20f, 3400.5f};
  for (float length : lengths) {
    SCOPED_TRACE(length);
    const float square = ESP::leastSquareNotBelow(length);
    EXPECT_GE(std::sqrt(square), length);
    EXPECT_LT(std::sqrt(std::nextafter(square, 0.0f)), length);
  }
  // Without a positive length no distance is below it; every finite one is
  // below infinity.
  for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(ESP::leastSquareNotBelow(length), 0.0f);
  }
  EXPECT_EQ(ESP::leastSquareNotBelow(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace path_copy_test
