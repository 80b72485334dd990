// The signal track recorder: which tracks show without and with a stored
// choice, the samples it keeps (5000 a track, the pool for all ten), the
// shortened time window in turn, the redraw timer, the traces' lines (the
// wheel's joined and stepped, equal times on the left edge) and the picture
// as reviewed.
#include "ui/service/uicsim/sim_track_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/settings_store.h"
#include "platform/oxf/clock.h"
#include "platform/peg/peg_sincos.h"
#include "sim_canvas.h"
#include "sim_fixture.h"
#include "support/settings_file.h"

namespace sim_track_mgr_test {
namespace {

using UICSim::CUICSimTrackMgr;
using TTrack = CUICSimTrackMgr::CTrack;

class SimTrackMgr : public uicsimtest::SimRuntime {
 protected:
  void SetUp() override {
    SimRuntime::SetUp();
    settings_ = std::make_unique<vyxtest::CSettingsFile>();
    make();
  }
  void TearDown() override {
    ui_->run([&] { tracks_.reset(); });
    settings_.reset();
    SimRuntime::TearDown();
  }
  void make() {
    ui_->run([&] { tracks_.reset(); });
    tracks_ = makeOn<CUICSimTrackMgr>(*ui_);
  }
  std::vector<bool> shown() {
    std::vector<bool> flags;
    onUi([&] {
      for (std::size_t i = 0; i < tracks_->getTrackCount(); ++i) flags.push_back(tracks_->getTrack(i)->isTrackVisible());
    });
    return flags;
  }
  // The stored byte of a track's choice; -1 without one.
  static int stored(const std::string& name) {
    auto key = osl::CSettingsStore::processStore().findKey("Software\\Orvanel\\Vyx\\UICSimNG1\\Track\\" + name);
    if (!key) return -1;
    std::uint8_t byte = 0xFF;
    std::uint32_t type = 0;
    std::uint32_t size = 1;
    if (key->queryValue("Visible", type, &byte, size) != osl::eSettingOk) return -1;
    EXPECT_EQ(type, osl::eSettingDword);
    EXPECT_EQ(size, 1u);
    return byte;
  }
  std::vector<std::uint32_t> times(std::size_t track) {
    std::vector<std::uint32_t> out;
    onUi([&] {
      for (const auto* sample : tracks_->getTrack(track)->samples()) out.push_back(sample->time());
    });
    return out;
  }

  std::unique_ptr<vyxtest::CSettingsFile> settings_;
  std::unique_ptr<CUICSimTrackMgr> tracks_;
};

constexpr std::size_t kWheel = 0;
constexpr std::size_t kSpeed = 9;

TEST_F(SimTrackMgr, WithoutAStoredChoiceOnlyTheWheelShowsAndAChoiceIsKept) {
  const std::vector<bool> onlyWheel = {true, false, false, false, false, false, false, false, false, false};
  EXPECT_EQ(shown(), onlyWheel);
  EXPECT_EQ(stored("Speed"), -1);
  onUi([&] { tracks_->setValue(static_cast<float>(kSpeed)); });
  EXPECT_EQ(stored("Speed"), 1);
  onUi([&] { tracks_->setValue(0.0f); });
  EXPECT_EQ(stored("Wheel"), 0);
  // The next run shows what was chosen.
  make();
  std::vector<bool> chosen = onlyWheel;
  chosen[kWheel] = false;
  chosen[kSpeed] = true;
  EXPECT_EQ(shown(), chosen);
  onUi([&] {
    // Entries: selected while shown, listed either way.
    EXPECT_TRUE(tracks_->getModelForValue(9.0f)->isSelected());
    EXPECT_FALSE(tracks_->getModelForValue(0.0f)->isSelected());
    EXPECT_TRUE(tracks_->getModelForValue(0.0f)->isVisible());
  });
}

TEST_F(SimTrackMgr, EntriesAreTheTracksInTheirOrder) {
  onUi([&] {
    EXPECT_FLOAT_EQ(tracks_->getDefault(), -1.0f);
    EXPECT_FLOAT_EQ(tracks_->getMin(), 0.0f);
    EXPECT_FLOAT_EQ(tracks_->getMax(), 9.0f);
    const char* names[] = {"Wheel", "CNS", "TTA", "NBC", "NPX", "FFY", "FFX", "UFY", "Brake", "Speed"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
      EXPECT_STREQ(tracks_->getModelForValue(static_cast<float>(i))->getTextProvider()->getText(), names[i]);
    }
    EXPECT_EQ(tracks_->getModelForValue(2.7f), tracks_->getTrack(2));
    EXPECT_EQ(tracks_->getModelForValue(10.0f), nullptr);
    EXPECT_EQ(tracks_->getModelForValue(-0.5f), nullptr);
  });
}

TEST_F(SimTrackMgr, ATrackKeepsItsLast5000SamplesAndTenFullOnesFitThePool) {
  onUi([&] {
    const std::int32_t before = TTrack::CHistory::getUsedCount();
    for (std::size_t t = 0; t < tracks_->getTrackCount(); ++t) {
      for (std::uint32_t i = 1; i <= 5001; ++i) tracks_->getTrack(t)->addSample(0.5, i);
    }
    for (std::size_t t = 0; t < tracks_->getTrackCount(); ++t) {
      EXPECT_EQ(tracks_->getTrack(t)->getSampleCount(), 5000);
      std::uint32_t oldest = 0;
      std::uint32_t newest = 0;
      ASSERT_TRUE(tracks_->getTrack(t)->getTimeRange(oldest, newest));
      EXPECT_EQ(oldest, 2u);
      EXPECT_EQ(newest, 5001u);
    }
    EXPECT_EQ(TTrack::CHistory::getUsedCount() - before, 50000);
  });
}

TEST_F(SimTrackMgr, TheEmulatorsItemsAreRecordedWithTheirTimes) {
  advance(1500);
  const std::uint32_t announced = oxf::clock::tickCountMs();
  onUi([&] { emulator_->announce("Handwheel", 0.25, 1.0, 0.0, 1.0); });
  advance(100);
  onUi([&] {
    (void)emulator_->report("Handwheel", 0.5);
    (void)emulator_->report("MainDriveSpeed", 800.0);
    (void)emulator_->report("Other", 1.0);
  });
  onUi([&] {
    ASSERT_EQ(tracks_->getTrack(kWheel)->getSampleCount(), 2);
    EXPECT_DOUBLE_EQ(tracks_->getTrack(kWheel)->samples()[0]->value(), 0.25);
    EXPECT_DOUBLE_EQ(tracks_->getTrack(kWheel)->samples()[1]->value(), 0.5);
    EXPECT_EQ(tracks_->getTrack(kSpeed)->getSampleCount(), 1);
  });
  EXPECT_EQ(times(kWheel), (std::vector<std::uint32_t>{announced, announced + 100}));
  // A manager made after the announcement takes it.
  make();
  onUi([&] { EXPECT_EQ(tracks_->getTrack(kWheel)->getSampleCount(), 1); });
}

TEST_F(SimTrackMgr, ShorteningKeepsFourSecondsThenTheNewestThenFourSecondsAgain) {
  uicsimtest::CCounter counter;
  onUi([&] {
    tracks_->addCallback(&counter);
    // Nothing recorded: nothing trimmed, but the turn passes.
    tracks_->setValue(-1.0f);
  });
  EXPECT_EQ(counter.count, 1);
  onUi([&] {
    for (std::uint32_t t : {1000u, 3000u, 6000u}) tracks_->getTrack(kWheel)->addSample(0.5, t);
    for (std::uint32_t t : {2500u, 5500u}) tracks_->getTrack(kSpeed)->addSample(1.0, t);
    tracks_->getTrack(2)->addSample(1.0, 100);
    tracks_->setValue(-1.0f);  // the newest alone, stamped now
  });
  const std::uint32_t now = oxf::clock::tickCountMs();
  EXPECT_EQ(times(kWheel), std::vector<std::uint32_t>{now});
  EXPECT_EQ(times(kSpeed), std::vector<std::uint32_t>{now});
  EXPECT_EQ(counter.count, 3);
  onUi([&] {
    for (std::uint32_t t : {now + 1000, now + 3000, now + 6000}) tracks_->getTrack(kWheel)->addSample(0.5, t);
    for (std::uint32_t t : {now + 2500, now + 5000}) tracks_->getTrack(kSpeed)->addSample(1.0, t);
    tracks_->setValue(-1.0f);  // 4000 ms before the newest
  });
  EXPECT_EQ(times(kWheel), (std::vector<std::uint32_t>{now + 3000, now + 6000}));
  EXPECT_EQ(times(kSpeed), (std::vector<std::uint32_t>{now + 2500, now + 5000}));
  // A track left with one sample has it stamped now.
  EXPECT_EQ(times(2), std::vector<std::uint32_t>{now});
  onUi([&] { tracks_->removeCallback(&counter); });
}

TEST_F(SimTrackMgr, AShownTracksSampleRedrawsWithinAPeriod) {
  uicsimtest::CCounter counter;
  onUi([&] { tracks_->addCallback(&counter); });
  advance(CUICSimTrackMgr::kRedrawMs);
  onUi([] {});
  EXPECT_EQ(counter.count, 1);  // dirty from the start
  onUi([&] { (void)emulator_->report("MainDriveSpeed", 800.0); });
  advance(CUICSimTrackMgr::kRedrawMs);
  onUi([] {});
  EXPECT_EQ(counter.count, 1);  // hidden
  onUi([&] { (void)emulator_->report("Handwheel", 0.5); });
  onUi([&] { (void)emulator_->report("Handwheel", 0.6); });
  advance(CUICSimTrackMgr::kRedrawMs - 1);
  onUi([] {});
  EXPECT_EQ(counter.count, 1);
  advance(1);
  onUi([] {});
  EXPECT_EQ(counter.count, 2);
  onUi([&] { tracks_->removeCallback(&counter); });
}

struct SLine {
  int x1, y1, x2, y2;
};


struct STraceCase {
  const char* name;
  std::vector<std::pair<std::uint32_t, double>> wheel;
  std::vector<SLine> lines;
};

void PrintTo(const STraceCase& c, std::ostream* out) { *out << c.name; }

class SimTrackTraces : public SimTrackMgr, public ::testing::WithParamInterface<STraceCase> {};

// 480 x 272: plot from x 8 to 419, y 8 to 263, middle 135; the wheel's
// range -1 to 1 is 127.5 pixels a unit; the last value runs to x 434. The
// trace is compared by its pixels with the lines drawn one by one (it may
// join lines that share pixels); the name stands right of x 436.
TEST_P(SimTrackTraces, DrawTheWheelAsTheSineOfItsTurn) {
  onUi([&] {
    for (const auto& [t, v] : GetParam().wheel) tracks_->getTrack(kWheel)->addSample(v, t);
    std::vector<std::uint32_t> trace;
    std::vector<std::string> texts;
    {
      uicsimtest::CCanvas canvas;
      for (const auto& drawn : canvas.paint(*tracks_->getBitmapProvider())) {
        if (drawn.kind == uiftest::SDrawn::eText) texts.push_back(drawn.text);
      }
      trace = canvas.pixelsLeftOf(437);
    }
    uicsimtest::CCanvas expected;
    (void)expected.paintWith([&](UIF::CUIFWidget& widget) {
      for (const SLine& l : GetParam().lines) widget.line(l.x1, l.y1, l.x2, l.y2, peg::PegColor(0, 0, peg::eColorNoFill), 1);
    });
    EXPECT_TRUE(trace == expected.pixelsLeftOf(437));
    EXPECT_EQ(texts, std::vector<std::string>{"Wheel"});
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimTrackTraces,
    ::testing::Values(
        STraceCase{"NoSamples", {}, {{8, 135, 434, 135}}},
        // 0.5 points up (7), 0.75 sideways (135), 1.0 down (262); 100 ms
        // apart a line, 600 ms apart a step.
        STraceCase{"JoinedAndStepped",
                   {{1000, 0.5}, {1100, 0.75}, {1700, 1.0}},
                   {{8, 135, 8, 135},
                    {8, 135, 8, 7},
                    {8, 7, 66, 135},
                    {66, 135, 419, 135},
                    {419, 135, 419, 262},
                    {419, 262, 434, 262}}},
        // Two steps on the first column (600 ms are a third of a pixel
        // here), down and then up.
        STraceCase{"StepsOnOneColumn",
                   {{1000, 1.0}, {1600, 0.5}, {1000 + 2000 * 411, 0.75}},
                   {{8, 135, 8, 135},
                    {8, 135, 8, 262},
                    {8, 262, 8, 262},
                    {8, 262, 8, 7},
                    {8, 7, 419, 7},
                    {419, 7, 419, 135},
                    {419, 135, 434, 135}}},
        STraceCase{"EqualTimesOnTheLeftEdge",
                   {{500, 0.5}, {500, 0.75}},
                   {{8, 135, 8, 135}, {8, 135, 8, 7}, {8, 7, 8, 135}, {8, 135, 434, 135}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A trace drawn sample by sample, one kit line at a time, as the recorder's
// drawing is specified: the pixels the recorder's drawing must give, however
// it walks its samples. Plot area and range as above (480 x 272, the shown
// track first).
struct STraceOracle {
  bool wheel;
  double minimum;
  double maximum;
  peg::PegColor colour;

  void draw(UIF::CUIFWidget& widget, const std::vector<std::pair<std::uint32_t, double>>& samples) const {
    constexpr int kLeft = 8, kRight = 419, kTop = 8, kBottom = 263, kMiddle = 135;
    std::uint32_t t0 = samples.empty() ? 0 : samples.front().first;
    std::uint32_t t1 = t0;
    for (const auto& [t, v] : samples) {
      t0 = std::min(t0, t);
      t1 = std::max(t1, t);
    }
    const double ks = t1 == t0 ? 0.0 : (kRight - kLeft) / static_cast<double>(t1 - t0);
    const double ky = (kBottom - kTop) / (maximum - minimum);
    int px = kLeft;
    int py = kMiddle;
    const std::pair<std::uint32_t, double>* previous = nullptr;
    for (const auto& sample : samples) {
      const auto [t, v] = sample;
      if (std::isnan(v)) continue;
      int y = 0;
      if (wheel) {
        int sine = 0;
        int cosine = 0;
        peg::pegSinCos(static_cast<int>((v - 0.5) * 360.0 + 90.0), sine, cosine);
        y = static_cast<int>(kMiddle - sine * ky / 1024.0);
      } else {
        y = static_cast<int>(kBottom - (v - minimum) * ky);
      }
      const int x = std::clamp(static_cast<int>(kLeft + (t - t0) * ks), kLeft, kRight);
      if (wheel && previous != nullptr && t - previous->first < 500) {
        if (x != px || y != py) widget.line(px, py, x, y, colour, 1);
      } else {
        widget.line(px, py, x, py, colour, 1);
        widget.line(x, py, x, y, colour, 1);
      }
      px = x;
      py = y;
      previous = &sample;
    }
    widget.line(px, py, 434, py, colour, 1);
  }
};

struct SSampleSetCase {
  const char* name;
  std::size_t track;
  int count;
  // The time step after each sample: a base plus up to spread more, from a
  // fixed random sequence; every burst-th step is 0 (equal times).
  std::uint32_t step;
  std::uint32_t spread;
  int burst;
  // Swings: the period in samples; values beyond the range by this much.
  double period;
  double beyond;
  // A sample that is no number, and one whose time goes back, at these
  // places (-1: none): the drawing then walks sample by sample.
  int noNumberAt;
  int backAt;
};

void PrintTo(const SSampleSetCase& c, std::ostream* out) { *out << c.name; }

class SimTrackSampleSets : public SimTrackMgr, public ::testing::WithParamInterface<SSampleSetCase> {};

// However many samples share a pixel column, the trace has the pixels the
// sample-by-sample drawing gives: slow and fast swings, the wheel's joins
// and steps on one column and across columns, equal times, values beyond
// the range, and samples that are no number or go back in time.
TEST_P(SimTrackSampleSets, TraceHasThePixelsOfTheSampleBySampleDrawing) {
  const SSampleSetCase& c = GetParam();
  const bool wheel = c.track == kWheel;
  const STraceOracle oracle{wheel, wheel ? -1.0 : 0.0, wheel ? 1.0 : 1300.0,
                            wheel ? peg::PegColor(0, 0, peg::eColorNoFill)
                                  : peg::PegColor(0x006EFF, 0x006EFF, peg::eColorNoFill)};
  onUi([&] {
    tracks_->getTrack(kWheel)->setTrackVisible(wheel);
    tracks_->getTrack(c.track)->setTrackVisible(true);
    std::vector<std::pair<std::uint32_t, double>> samples;
    std::uint32_t random = 12345;
    std::uint32_t t = 100000;
    for (int i = 0; i < c.count; ++i) {
      const double phase = 6.283185307179586 * i / c.period;
      double v = wheel ? 0.5 + 0.5 * std::sin(phase) * (1.0 + c.beyond)
                       : 650.0 + 650.0 * (1.0 + c.beyond) * std::sin(phase);
      if (i == c.noNumberAt) v = std::nan("");
      std::uint32_t at = t;
      if (i == c.backAt) at = t - 3 * c.step;
      samples.emplace_back(at, v);
      tracks_->getTrack(c.track)->addSample(v, at);
      random = random * 1103515245u + 12345u;
      t += (c.burst > 0 && i % c.burst == 0) ? 0 : c.step + (c.spread == 0 ? 0 : (random >> 8) % (c.spread + 1));
    }
    // Drawn twice: with every sample, then with the last four seconds (a
    // shorter range than the first drawing's).
    for (const bool shortened : {false, true}) {
      if (shortened) {
        tracks_->setValue(-1.0f);
        const std::uint32_t newest = samples.back().first;
        const std::uint32_t cut = newest > CUICSimTrackMgr::kWindowMs ? newest - CUICSimTrackMgr::kWindowMs : 0;
        while (samples.size() > 1 && samples.front().first < cut) samples.erase(samples.begin());
      }
      std::vector<std::uint32_t> trace;
      {
        uicsimtest::CCanvas canvas;
        (void)canvas.paint(*tracks_->getBitmapProvider());
        trace = canvas.pixelsLeftOf(437);
      }
      uicsimtest::CCanvas expected;
      (void)expected.paintWith([&](UIF::CUIFWidget& widget) { oracle.draw(widget, samples); });
      const std::vector<std::uint32_t> wanted = expected.pixelsLeftOf(437);
      std::size_t differing = 0;
      for (std::size_t p = 0; p < wanted.size(); ++p) differing += trace[p] != wanted[p] ? 1 : 0;
      EXPECT_EQ(differing, 0u) << (shortened ? "the last four seconds" : "every sample");
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimTrackSampleSets,
    ::testing::Values(
        // 5000 samples 20 ms apart: about twelve to a column.
        SSampleSetCase{"SlowWheel", kWheel, 5000, 20, 0, 0, 3000.0, 0.0, -1, -1},
        SSampleSetCase{"SlowSpeed", kSpeed, 5000, 20, 0, 0, 3000.0, 0.0, -1, -1},
        SSampleSetCase{"FastSpeed", kSpeed, 5000, 20, 0, 0, 30.0, 0.0, -1, -1},
        // Gaps of up to a second: joins and steps within and across columns.
        SSampleSetCase{"WheelWithGaps", kWheel, 3000, 1, 1200, 0, 40.0, 0.0, -1, -1},
        SSampleSetCase{"WheelFewToAColumn", kWheel, 300, 100, 900, 0, 25.0, 0.0, -1, -1},
        SSampleSetCase{"SpeedInBurstsBeyondTheRange", kSpeed, 4000, 7, 30, 5, 200.0, 0.6, -1, -1},
        SSampleSetCase{"WheelInBursts", kWheel, 4000, 3, 700, 3, 90.0, 0.0, -1, -1},
        SSampleSetCase{"AllAtOneTime", kSpeed, 500, 0, 0, 0, 50.0, 0.0, -1, -1},
        SSampleSetCase{"SpeedWithANoNumber", kSpeed, 2000, 20, 10, 0, 100.0, 0.0, 777, -1},
        SSampleSetCase{"WheelWithANoNumber", kWheel, 2000, 20, 600, 0, 100.0, 0.0, 777, -1},
        SSampleSetCase{"WheelGoingBackOnce", kWheel, 2000, 20, 600, 0, 100.0, 0.0, -1, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimTrackMgr, ThePictureLooksAsReviewed) {
  onUi([&] {
    for (std::size_t t : {1u, 2u, 8u, 9u}) tracks_->getTrack(t)->setTrackVisible(true);
    for (std::uint32_t i = 0; i <= 60; ++i) {
      const std::uint32_t t = 10000 + i * 50;
      tracks_->getTrack(kWheel)->addSample((i % 20) / 20.0, t);
      tracks_->getTrack(1)->addSample(i < 30 ? -0.5 : 0.5, t);
      tracks_->getTrack(2)->addSample(-3.0 + i * 0.18, t);
      tracks_->getTrack(8)->addSample(i > 45 ? 1.0 : 0.0, t);
      tracks_->getTrack(kSpeed)->addSample(i < 40 ? i * 25.0 : 1000.0, t);
    }
    uicsimtest::CCanvas canvas;
    (void)canvas.paint(*tracks_->getBitmapProvider(), 0xFFFFFF);
    EXPECT_TRUE(canvas.matches("tracks.png"));
  });
}

}  // namespace
}  // namespace sim_track_mgr_test
