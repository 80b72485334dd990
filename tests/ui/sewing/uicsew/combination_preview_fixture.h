// The combination preview's test bed: the preview on the test window
// thread, started and active as the pattern control runs it, the message
// bus with a listener that keeps the removals the preview sends, an owner
// of parameters that publishes values and keeps the change requests, and
// stitch data written as small tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_thread.h"
#include "support/msg_bus_runtime.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/panel.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/util/uicutil/param_owner.h"

namespace sewsnaptest {

// One stitch: its move, flags and balance values.
struct SStitch {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool skip = false;
  bool inRange = true;
  std::int16_t balanceX = 0;
  std::int16_t balanceY = 0;
};

struct SSegment {
  std::uint16_t number = 0;
  std::uint16_t repetitions = 1;
  std::vector<SStitch> stitches;
};

struct SPattern {
  std::uint16_t number = 0;
  std::uint16_t repetitions = 1;
  std::vector<SSegment> segments;
  // Without a value the pattern has no type parameter (type 4).
  std::int32_t type = -1;
  bool sideways = false;
};

inline void fill(MSBI::CSewPatternStitches& pattern, const SPattern& p) {
  for (const SSegment& s : p.segments) {
    MSBI::CSewSegmentStitches& segment = pattern.addSegment(s.number, s.repetitions);
    for (const SStitch& t : s.stitches) segment.addStitch(t.x, t.y, t.balanceX, t.balanceY, t.skip, t.inRange);
  }
}

inline PARI::CReadParamSet parametersOf(const SPattern& p) {
  PARI::CReadParamSet set;
  if (p.type >= 0) {
    set.addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(p.type))));
  }
  if (p.sideways) {
    set.addParameterPtr(
        PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
  }
  return set;
}

inline MSBI::TSewCombinationPtr combinationOf(std::initializer_list<SPattern> patterns, std::int32_t originX = 0,
                                              std::int32_t originY = 0) {
  MSBI::TSewCombinationPtr combination(new MSBI::CSewCombinationStitches);
  combination->setOrigin(originX, originY);
  for (const SPattern& p : patterns) fill(combination->addPattern(p.number, p.repetitions, parametersOf(p)), p);
  return combination;
}

// One straight segment of n stitches of (x, y) each.
inline SSegment line(std::uint16_t number, std::int32_t n, std::int32_t x, std::int32_t y,
                     std::uint16_t repetitions = 1) {
  SSegment segment{number, repetitions, {}};
  for (std::int32_t i = 0; i < n; ++i) segment.stitches.push_back({x, y});
  return segment;
}

// Keeps the pattern indexes of the removals sent on the bus.
class CRemovals final : public MSBI::CMsgHandler {
 public:
  CRemovals() { enableMsgType(MSBI::eMsgSewRemovePatternFromCombination, true); }
  ~CRemovals() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "removals"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSewRemovePatternFromCombination(MSBI::CMsgSewRemovePatternFromCombination& msg) override {
    std::lock_guard lock(mutex_);
    indexes_.push_back(msg.getPatternIndex());
  }
  std::vector<std::int32_t> take() {
    oxf::VirtualClock::drain();
    std::lock_guard lock(mutex_);
    return std::exchange(indexes_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::int32_t> indexes_;
};

class CCount final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

class StitchSnapshotTest : public vyxtest::ChannelRuntime {
 public:
  using Combination = UICSew::CUICSewStitchSnapshotCombination;
  using Pattern = UICSew::CUICSewStitchSnapshotPattern;

  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    bus_.start();
    removals_.subscribe(1);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(
        thread("Params", 12), std::initializer_list<std::int32_t>{PARI::SEW_ELEMENT_PATTERN_INDEX,
                                                                  PARI::SEW_ELEMENT_SEGMENT_INDEX,
                                                                  PARI::SEW_CHANGE_PATTERN_OFFSET_X,
                                                                  PARI::SEW_CHANGE_PATTERN_OFFSET_Y});
    win_ = &thread("WinThread", 10);
    win_->run([this] {
      ui_ = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
      combination_ = new Combination(ui_);
    });
    ASSERT_TRUE(combination_->create());
    ASSERT_TRUE(combination_->resolveRelations());
    ASSERT_TRUE(combination_->startBehavior(ui_));
    combination_->initialize(phases_.token());
    oxf::VirtualClock::drain();
    combination_->start();
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    combination_->deinitialize(phases_.token());
    oxf::VirtualClock::drain();
    onUi([this] { combination_->terminate(); });
    delete combination_;
    oxf::VirtualClock::drain();
    removals_.unsubscribe();
    owner_.reset();
    bus_.stop();
    UICSew::releaseSharedDrawing();
    UICSew::setNeedleRangeWidth(5500);
    UICSew::setScreenLayoutFlag(false);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // Runs on the preview's thread and waits until the process is at rest.
  void onUi(std::function<void()> job) { win_->run(std::move(job)); }
  // The snapshot as the sewing controller sends it.
  void send(const MSBI::TSewCombinationPtr& stitches, bool complete) {
    bus_.bus().send(new MSBI::CMsgSewStitchSnapShot(*stitches, complete));
    oxf::VirtualClock::drain();
  }
  // A panel of the size whose visual style names a view that maps one
  // pixel onto `micrometres`, stitch (0, 0) at pixel (0, 0).
  std::unique_ptr<UIF::CUIFPanel> viewPanel(const char* name, std::int32_t pixels, std::int32_t micrometres,
                                            std::uint32_t style = 0) {
    // A view follows parameters through a receiver on the screen thread.
    UICSew::CUICSewStitchView* view = nullptr;
    onUi([&] { view = UICSew::CUICSewStitchView::getOrCreate(name); });
    view->setFitMode(1);
    view->getTransform().setScale(pixels, micrometres);
    auto panel = std::make_unique<UIF::CUIFPanel>(0, 0, 400, 300, 0, style);
    panel->setStyleName(name);
    return panel;
  }

  vyxtest::CMsgBusRuntime bus_;
  CRemovals removals_;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  vyxtest::CTokenWatch phases_;
  vyxtest::CRunner* win_ = nullptr;
  oxf::OMThread* ui_ = nullptr;
  Combination* combination_ = nullptr;
};

}  // namespace sewsnaptest
