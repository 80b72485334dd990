// The signal track recorder: which tracks show without and with a stored
// choice, the samples it keeps (5000 a track, the pool for all ten), the
// shortened time window in turn, the redraw timer, the traces' lines (the
// wheel's joined and stepped, equal times on the left edge) and the picture
// as reviewed.
#include "ui/service/uicsim/sim_track_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/settings_store.h"
#include "platform/oxf/clock.h"
#include "sim_canvas.h"
#include "sim_fixture.h"
#include "support/settings_file.h"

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
