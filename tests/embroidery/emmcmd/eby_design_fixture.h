// Test support for the design feed: a test variant whose stitches take a set
// time and whose drive speed falls with the stitch length, stitch data from
// a short notation, the messages the feed receives sent as the user
// interface and the machine send them, and a log of the parameters it
// publishes or asks to change. Runs on the hoop fixture's thread "EBY".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_stitches.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/eby_design.h"
#include "hoop_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "support/phase_recorder.h"
#include "support/test_io_points.h"

namespace vyxtest::feed {

class CTestFeed final : public EMMCmd::CEbyDesign {
 public:
  explicit CTestFeed(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread), CEbyDesign(thread) {}

  void doInitialize(SYMI::TConfirmationTokenPtr token) override { initializeFeed(token); }
  double getLayerTimeFactor() override { return layerFactor; }
  // 1000 rpm, 10 less per unit of the longer offset, at least 100.
  std::int32_t getDriveSpeedForStitchOffsets(std::int32_t dx, std::int32_t dy) override {
    return std::max(100, 1000 - 10 * std::max(std::abs(dx), std::abs(dy)));
  }
  double getStitchDuration(std::int32_t /*dx*/, std::int32_t /*dy*/) override { return stitchMs; }
  double getDraftModeFactor() override { return draftFactor; }
  double getRemainingTimeFactor() override { return remainingFactor; }
  double getStandardLayerExtraTime() override { return 5.0; }
  bool readDriveSpeedConfiguration() override { return readAnswer; }
  void onStandardLayer(bool isStandard) override { layers.push_back(isStandard ? "standard" : "other"); }
  void onDriveSpeedItemQueued(TQueue& queue) override { queuedLengths.push_back(queue.size()); }
  void calculateDriveSpeed(EMMCmd::CDriveSpeedItem& item) override {
    item.setDriveSpeed(speeds.empty() ? getDriveSpeedForStitchOffsets(item.OffsetX, item.OffsetY) : speeds.front());
    if (!speeds.empty()) speeds.erase(speeds.begin());
    item.setEfTime(efTime);
    item.setEfAngle(efAngle);
    item.setEfRelease(12.5);
    item.setAuxDouble(0.5);
    item.AuxValue2 = 7;
    item.Text = "t";
    planned.push_back(std::to_string(item.getStopReason()) + "/" + std::to_string(item.OffsetX));
  }

  double layerFactor = 1.1;
  double stitchMs = 100.0;
  double draftFactor = 1.0;
  double remainingFactor = 1.0;
  double efTime = 0.0;
  double efAngle = 0.0;
  bool readAnswer = true;
  // Speeds to plan, in order; then the ones by length.
  std::vector<std::int32_t> speeds;
  std::vector<std::string> layers;
  std::vector<std::size_t> queuedLengths;
  // "<stop reason>/<x offset>" of every item planned, when it was planned.
  std::vector<std::string> planned;
};

// Records of the notation: one letter each, 'S' stitch, 'J' jump, 'L' end of
// layer, 'E' end of design, 'T' trim, 'A' auto-trim, 'Q' sequin, 'P' looping,
// 'K' tacking, with the offsets given apart.
struct SRecord {
  char kind;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
};

inline std::uint8_t typeOf(char kind) {
  const std::string kinds = "SJLETAQPK";
  const std::size_t at = kinds.find(kind);
  EXPECT_NE(at, std::string::npos) << kind;
  return static_cast<std::uint8_t>(at);
}

// One layer per group of records, of the type given; each layer ends where
// its group ends.
struct SLayer {
  std::int32_t type;
  std::vector<SRecord> records;
};

inline EBYI::CEbyStitches* makeStitches(const std::vector<SLayer>& layers) {
  auto* const stitches = new EBYI::CEbyStitches();
  std::int32_t index = 0;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    EBYI::CEbyLayerRecord layer;
    layer.type = layers[l].type;
    layer.firstStitch = index;
    for (const SRecord& r : layers[l].records) {
      stitches->addStitch({r.dx, r.dy, typeOf(r.kind), static_cast<std::uint8_t>(l)});
      ++index;
    }
    layer.lastStitch = index - 1;
    stitches->addLayer(layer);
  }
  return stitches;
}

// Logs the parameter changes and change requests of the ids it watches.
class CParameterLog final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  explicit CParameterLog(std::vector<std::int32_t> ids) {
    for (const std::int32_t id : ids) {
      CMsgPARParameterChangedReceiver::setParamFilter(id, true);
      CMsgPARChangeParameterReceiver::setParamFilter(id, true);
    }
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override { log.add("changed " + text(m.getParameter())); }
  void onMessage(PARI::CMsgPARChangeParameter& m) override { log.add("change " + text(m.getParameter())); }
  static std::string text(const PARI::TParameterConstPtr& p) {
    const PARI::CVariant* const v = p->getValue(PARI::TEMP, true);
    return std::to_string(p->getId()) + "=" +
           (v == nullptr ? "none" : v->isFloat() ? std::to_string(v->getFloat()) : std::to_string(v->getLong()));
  }
  vyxtest::CStringLog log;
};

// Sends what the user interface and the machine send the feed.
class CFeedPublisher final : public EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender,
                             public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender,
                             public EBYI::CMsgEBYTraceBufferElement::CMsgEBYTraceBufferElementSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {};

class FeedRuntime : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    feed = makeOn<CTestFeed>(*runner, runner->getReactiveThread());
    sender = makeOn<CFeedPublisher>(*runner);
    parameters = makeOn<CParameterLog>(*runner, std::vector<std::int32_t>{PARI::EBY_LAYER_MODE, PARI::EBY_SPEED_LIMIT,
                                                                          PARI::EBY_THREAD_TENSION});
  }
  void tearDownObjects() override {
    feed.reset();
    sender.reset();
    parameters.reset();
  }

  void stitchData(EBYI::CEbyStitches* stitches) {
    runner->run([&] { (void)sender->EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender::send(stitches); });
  }
  void design(const std::vector<SLayer>& layers) { stitchData(makeStitches(layers)); }
  void startAt(std::int32_t x, std::int32_t y, std::uint32_t index) {
    runner->run([&] {
      (void)sender->EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender::send(
          x, y, index);
    });
  }
  void hoopStatusAt(std::int32_t x, std::int32_t y) { status(0, x, y); }
  void draftMode(bool on) {
    runner->run([&] {
      (void)sender->PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
          PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_ENABLE_DRAFT_MODE, new PARI::CVariant(on))));
    });
  }
  void onFeed(const std::function<void()>& job) { runner->run(job); }

  // "R<stop reason> I<stitch index> P<x>,<y> O<dx>,<dy>" of every queued
  // item, oldest first.
  std::vector<std::string> items() const {
    std::vector<std::string> texts;
    for (const EMMCmd::CDriveSpeedItem* item : feed->getQueue()) texts.push_back(describe(*item));
    return texts;
  }
  static std::string describe(const EBYI::IDriveSpeedItem& item) {
    return "R" + std::to_string(item.getStopReason()) + " I" + std::to_string(item.getStitchIndex()) + " P" +
           std::to_string(item.getPositionX()) + "," + std::to_string(item.getPositionY()) + " O" +
           std::to_string(item.getOffsetX()) + "," + std::to_string(item.getOffsetY());
  }
  std::vector<std::int32_t> speeds() const {
    std::vector<std::int32_t> values;
    for (const EMMCmd::CDriveSpeedItem* item : feed->getQueue()) values.push_back(item->getDriveSpeed());
    return values;
  }

  std::unique_ptr<CTestFeed> feed;
  std::unique_ptr<CFeedPublisher> sender;
  std::unique_ptr<CParameterLog> parameters;
};

}  // namespace vyxtest::feed
