// The embroidery design feed: the stitch data of the design to embroider,
// turned on request of the embroidery scripts into a look-ahead queue of at
// most 10 drive-speed items (one per stitch, or per run of jumps merged into
// one move), each with its target in the hoop, its stop reason and a drive
// speed that one stitch of braking can always bring down to the next one's.
// It estimates the time of every layer, follows the layer being stitched and
// publishes that layer's mode and parameter set.
//
// The module variant derives its own feed: it plans the drive speed of each
// item and knows how long a stitch takes.
//
// Stop reasons of the items (a new item is an ordinary stitch, 3):
// 0 end of layer, 1 end of design, 3 ordinary stitch (also a sequin),
// 5 target outside the hoop, 7 jump (also the return move after the end of
// the design), 8 trim, 9 auto-trim, 10 looping stitch, 11 tacking stitch.
//
// Bad stitch data never reaches a stitch record beyond the count: a published
// stitch index (`EBY_STITCH_INDEX`) or a start message's `StitchIndex` at or
// beyond the count is taken as the last record by the layer queries and the
// layer change (traced once for each stitch data), and `loadBuffer` then
// queues nothing.
//
// Threads: the feed has no lock. Its messages are delivered on the thread it
// was made for (the embroidery manager's), where its users call it too.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"

namespace IOPI {
class IMachinePosition;
}
namespace oxf {
class OMThread;
}

namespace EMMCmd {

class CDriveSpeedItem;
class CDriveSpeedUtility;
class CEfSignalUtility;
class CEstimateDriveSpeed;
class CSpeedStitchLength;

class CEbyDesign : public EBYI::IEbyDesign,
                   public EBYI::CMsgEBYStitchData::CMsgEBYStitchDataReceiver,
                   public EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexReceiver,
                   public EBYI::CMsgEBYTriggerThreadTensionStrategy::CMsgEBYTriggerThreadTensionStrategyReceiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public EBYI::CMsgEBYTraceBufferElement::CMsgEBYTraceBufferElementReceiver,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // The look-ahead queue, oldest first; the feed owns its items.
  using TQueue = std::deque<CDriveSpeedItem*>;

  static constexpr std::int32_t kMaxQueueLength = 10;
  static constexpr const char* kMachinePositionPoint = "IO_MachinePosition";
  // The named text log of `onMsgEBYTraceBufferElement`.
  static constexpr const char* kTraceLogName = "EMM_EfEnableSpeed.xls";

  // Stop reasons.
  static constexpr std::int32_t kEndOfLayer = 0;
  static constexpr std::int32_t kEndOfDesign = 1;
  static constexpr std::int32_t kOrdinaryStitch = 3;
  static constexpr std::int32_t kOutsideHoop = 5;
  static constexpr std::int32_t kJump = 7;
  static constexpr std::int32_t kTrim = 8;
  static constexpr std::int32_t kAutoTrim = 9;
  static constexpr std::int32_t kLooping = 10;
  static constexpr std::int32_t kTacking = 11;

  // Layer types.
  static constexpr std::int32_t kStandardLayer = 0;
  static constexpr std::int32_t kPaintLayer = 5;
  static constexpr std::int32_t kLoopingLayer = 20;

  // The watcher of the tie-on stitches at the start of stitching: the main
  // drive's notice that it is about to start reaches the variant's watcher,
  // which decides whether the first stitches still have to tie the thread
  // on; once the machine publishes `VYX_TIED_ON` true they are done.
  class ITieOnStitches : public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver {
   public:
    // Traces "myStitchesAreTiedOn = " and the value of `VYX_TIED_ON` (level
    // 3) when it holds one; true ends the pending tie-on.
    void updateFromTiedOn();
    // Whether no tie-on is pending.
    bool isTieOnDone() const noexcept { return !tieOnPending; }

   protected:
    bool tieOnPending = false;
  };

  // Made for the thread (the embroidery manager's; none is an assertion of
  // the receivers' thread base).
  // The receivers' thread base is virtual: a derived feed names it too,
  // `MSGI::IMsgReceiverThread(thread)`.
  explicit CEbyDesign(oxf::OMThread* thread);
  ~CEbyDesign() override;
  CEbyDesign(const CEbyDesign&) = delete;
  CEbyDesign& operator=(const CEbyDesign&) = delete;

  // ---- IEbyDesign
  // Left to the variant, which ends with `initializeFeed`.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override = 0;
  // Leaves the estimator's window; the token is released.
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  // Loads the speed tables, then `readDriveSpeedConfiguration`; false when
  // either fails or no persistence manager is registered.
  bool doReadConfiguration() override;
  bool doResolveRelations() override { return resolveDriveSpeedConfiguration(); }
  // Deletes every queued item; a tie-on watcher first updates itself.
  void emptyBuffer() override;
  EBYI::IDriveSpeedItem* getCurrentDriveSpeedItem() override;
  std::uint32_t getCurrentLayerIndex() override;
  // Minutes.
  std::int32_t getRemainingLayerTime() override;
  std::uint32_t getStitchCount() override;
  // The last published `EBY_STITCH_INDEX`; 0 without stitch data or value.
  std::uint32_t getStitchIndex() override;
  // 0 without stitch data or for an index at or beyond the count.
  std::int32_t getStitchOffsetX(std::uint32_t index) override;
  std::int32_t getStitchOffsetY(std::uint32_t index) override;
  // Minutes.
  std::int32_t getRemainingTotalTime() override;
  // Fills the queue from the published stitch index.
  void loadBuffer() override;
  // Queues the next item and drops the oldest.
  void processBuffer() override;

  // ---- the variant's part
  virtual double getLayerTimeFactor() = 0;
  virtual std::int32_t getDriveSpeedForStitchOffsets(std::int32_t dx, std::int32_t dy) = 0;
  virtual double getRemainingTimeFactor() { return 1.0; }
  // Milliseconds of one stitch.
  virtual double getStitchDuration(std::int32_t dx, std::int32_t dy) = 0;
  virtual double getDraftModeFactor() { return 1.0; }
  virtual double getStandardLayerExtraTime() = 0;
  virtual bool readDriveSpeedConfiguration() { return true; }
  virtual bool resolveDriveSpeedConfiguration() { return true; }
  virtual void onStandardLayer(bool /*isStandard*/) {}
  virtual void onDriveSpeedItemQueued(TQueue& /*queue*/) {}
  // Sets the item's drive speed; nothing in the base.
  virtual void calculateDriveSpeed(CDriveSpeedItem& /*item*/) {}

  // The drive speed of the newest queued item; the minimum of
  // `EBY_SPEED_LIMIT` while the queue is empty.
  std::int32_t getNewestDriveSpeed() const;

  // ---- messages
  void onMsgEBYStitchData(EBYI::CMsgEBYStitchData& message);
  void onMsgEBYMoveHoopToPositionAndSetStitchIndex(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message);
  void onMsgEBYTriggerThreadTensionStrategy(EBYI::CMsgEBYTriggerThreadTensionStrategy& /*message*/) {}
  void onMsgPARParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onMsgEBYTraceBufferElement(EBYI::CMsgEBYTraceBufferElement& message);

  void onMessage(EBYI::CMsgEBYStitchData& message) override { onMsgEBYStitchData(message); }
  void onMessage(EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& message) override {
    onMsgEBYMoveHoopToPositionAndSetStitchIndex(message);
  }
  void onMessage(EBYI::CMsgEBYTriggerThreadTensionStrategy& message) override {
    onMsgEBYTriggerThreadTensionStrategy(message);
  }
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onMsgPARParameterChanged(message); }
  void onMessage(EBYI::CMsgEBYTraceBufferElement& message) override { onMsgEBYTraceBufferElement(message); }

  // ---- for the variant and its users
  const TQueue& getQueue() const noexcept { return queue_; }
  // The index of the next stitch record to turn into an item; one below the
  // first record of a run (so -1 at record 0) while an item made at the
  // start of a run stands for it.
  std::int64_t getFeedStitchIndex() const noexcept { return stitchIndex_; }
  // The layer of the last layer change; none before one and after empty
  // stitch data.
  const EBYI::CEbyLayerRecord* getCurrentLayer() const noexcept { return currentLayer_; }
  EBYI::CEbyStitches* getStitches() const noexcept { return stitches_; }
  CDriveSpeedUtility& getDriveSpeedUtility() const noexcept { return *driveSpeedUtility_; }
  CEfSignalUtility& getEfSignalUtility() const noexcept { return *efSignalUtility_; }
  CSpeedStitchLength& getSpeedTables() const noexcept { return *speedTables_; }
  CEstimateDriveSpeed& getDriveSpeedEstimator() const noexcept { return *driveSpeedEstimator_; }
  ITieOnStitches* getTieOnStitches() const noexcept { return tieOnStitches_.get(); }
  // Takes the watcher; one held before is deleted.
  void setTieOnStitches(std::unique_ptr<ITieOnStitches> watcher) noexcept { tieOnStitches_ = std::move(watcher); }
  // The time adjusted to the speed limit and the slider position.
  double adjustTimeToSpeed(double time) const;

 protected:
  // Finds the machine position point and enters the estimator's window; a
  // missing point manager or point confirms a fatal error on the token.
  void initializeFeed(SYMI::TConfirmationTokenPtr token);

 private:
  struct SStartPosition {
    std::uint32_t stitchIndex = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  void releaseStitches() noexcept;
  void estimateLayerTimes();
  // The times-to-end, summed from the last layer to the first.
  void sumTimesToEnd();
  // Traces the kinds of record that end or break a run (level 4).
  bool isLayerEnd(const EBYI::CEbyStitchRecord& record, std::uint32_t index, bool traced) const;
  bool isTrimStitch(const EBYI::CEbyStitchRecord& record, std::uint32_t index, bool traced) const;
  // The layer of the stitch (its index held below the count); none when the
  // stitch data names no such layer.
  EBYI::CEbyLayerRecord* layerOfStitch(std::uint32_t index);
  // The published stitch index held below the count (traced once).
  std::uint32_t boundedStitchIndex();
  void fillBuffer();
  void queueReturnItem();
  // The stitch index and position where stitching restarts after the end of
  // the design.
  std::uint32_t restartIndex();
  void restartPosition(std::int32_t& x, std::int32_t& y) const;
  void push(CDriveSpeedItem* item);
  // A fresh item, made or taken from the spare ones; an item done with is
  // kept as a spare (a few at most) or deleted.
  CDriveSpeedItem* newItem();
  void recycle(CDriveSpeedItem* item);
  CDriveSpeedItem* createNextDriveSpeedItem();
  void fillItemMovement(CDriveSpeedItem& item, const EBYI::CEbyStitchRecord& record);
  void mergeJumpRun(CDriveSpeedItem& item);
  void applyLayerSet(const char* name);
  // The layer of the published stitch index (set to it, held below the
  // count) whose range holds it; none without stitch data or such a layer.
  const EBYI::CEbyLayerRecord* layerForTimes(std::uint32_t& index);
  std::int32_t remainingLayerMinutes(const EBYI::CEbyLayerRecord& layer, std::uint32_t index, double factor) const;

  static constexpr std::size_t kSpareItems = 4;

  std::deque<CDriveSpeedItem*> queue_;
  // The items the queue dropped, for the next ones: one stitch after another
  // needs no allocation.
  std::vector<CDriveSpeedItem*> spareItems_;
  std::int64_t stitchIndex_ = 0;
  EBYI::CEbyLayerRecord* currentLayer_ = nullptr;
  EBYI::CEbyStitches* stitches_ = nullptr;
  // Deleted in reverse order: the estimator first.
  std::unique_ptr<CDriveSpeedUtility> driveSpeedUtility_;
  std::unique_ptr<CEfSignalUtility> efSignalUtility_;
  std::unique_ptr<CSpeedStitchLength> speedTables_;
  std::unique_ptr<CEstimateDriveSpeed> driveSpeedEstimator_;
  std::unique_ptr<SStartPosition> pendingStartPosition_;
  IOPI::IMachinePosition* machinePosition_ = nullptr;
  std::unique_ptr<ITieOnStitches> tieOnStitches_;
  // One trace each per stitch data: a published index, a start message's
  // index beyond the count.
  bool publishedIndexTraced_ = false;
  // The last item made is the return move after a jump run that ended the
  // design: the stitch index already stands on the restart stitch, which
  // comes next.
  bool returnMoveMade_ = false;
  bool startIndexTraced_ = false;
};

}  // namespace EMMCmd
