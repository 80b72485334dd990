/*
 * Rescales stitch records by calling the path entry once or several times from run. The entry
 * calls back into this object: getNextStitch hands it input records and addStitch collects what it
 * produces. Between passes the collected output becomes the input. The end record of the last pass
 * makes addStitch publish the result, so run itself sends none. A stop request is noticed in the
 * two callbacks and between passes.
 */
#include "designs/esp/embroidery_stitch_processor.h"

#include <string>

#include "core/msbi/msg_types.h"
#include "designs/esp/esp_statics.h"
#include "designs/esp/path_module.h"
#include "system/exmi/exm_mgr.h"

namespace ESP {
namespace {

// Records written between two looks at the low-memory flag.
constexpr std::int32_t kMemoryCheckSpacing = 1000;

// Shared by every processor; one runs at a time (see the header).
bool gJumpAfterStop = false;
std::int32_t gOutputCounter = 0;
std::atomic<bool> gOutOfMemory{false};
std::atomic<TPathEntry> gPathEntry{nullptr};

// Null stands for the module's own function, so nothing has to be set before the first run.
TPathEntry pathEntry() noexcept {
  const TPathEntry entry = gPathEntry.load();
  return entry != nullptr ? entry : &calculateStitchPath;
}

}  // namespace

namespace detail {
void clearOutOfMemoryLatch() noexcept { gOutOfMemory.store(false); }
bool isOutOfMemoryLatched() noexcept { return gOutOfMemory.load(); }
}  // namespace detail

void CEmbroideryStitchProcessor::setPathEntry(TPathEntry entry) noexcept { gPathEntry.store(entry); }

CEmbroideryStitchProcessor::CEmbroideryStitchProcessor(std::int32_t requestId,
                                                       const MSBI::TEbyStitchDataPtr& input,
                                                       float scaleX, float scaleY,
                                                       float lengthFactor, float maximumLength)
    : CRunOnceTask(kTaskName),
      input_(input),
      scaleX_(scaleX),
      scaleY_(scaleY),
      requestId_(requestId),
      maximumLength_(maximumLength),
      lengthFactor_(lengthFactor) {
  // output_ stays null on this path, so a task started afterwards does no pass and goes straight
  // to eFinished, the state the bus client waits for.
  if (input_.isNull()) {
    sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(requestId_, {}));
    traceLine(TCSI::eTraceInfo, "Sending Msg: WSP available.");
    return;
  }
  countdown_ = static_cast<std::uint32_t>(input_->getCount());
  // At least 1, because getNextStitch takes a remainder by this value and designs of fewer than 10
  // records would give 0.
  progressStep_ = countdown_ / 10 > 0 ? countdown_ / 10 : 1;
  output_ = new MSBI::CEbyStitchData();
}

void CEmbroideryStitchProcessor::run() {
  state_.store(eRunning);
  addRef();
  if (input_.isNull() || output_.isNull()) {
    release();
    state_.store(eFinished);
    return;
  }
  gJumpAfterStop = false;
  gOutputCounter = 0;
  // Read once, so all passes of a run use the same entry even if it is replaced meanwhile.
  const TPathEntry entry = pathEntry();
  float rx = scaleX_;
  float ry = scaleY_;
  publishProgress();
  // Each axis is reduced on its own. Factors 10 and 2 run as 3 and 2, then 3 and 1, and the pass
  // after the loop gets about 1.11 and 1. A factor of exactly 3 needs no extra pass.
  while (!stopRequested_.load() && (rx > kMaxScalePerPass || ry > kMaxScalePerPass)) {
    float px = rx;
    float py = ry;
    if (rx > kMaxScalePerPass) {
      rx /= kMaxScalePerPass;
      px = kMaxScalePerPass;
    } else {
      rx = 1.0f;
    }
    if (ry > kMaxScalePerPass) {
      ry /= kMaxScalePerPass;
      py = kMaxScalePerPass;
    } else {
      ry = 1.0f;
    }
    // Keeps the end record of this pass from publishing, which would also clear the output_ needed
    // as the next input.
    intermediatePass_ = true;
    entry(px, py, lengthFactor_, maximumLength_, this);
    // countdown_ is not set again here, so progress stays tied to the record count of the original
    // input.
    input_ = output_;
    inputIndex_ = 0;
    output_ = new MSBI::CEbyStitchData();
  }
  intermediatePass_ = false;
  if (!stopRequested_.load()) entry(rx, ry, lengthFactor_, maximumLength_, this);
  // The bus client keeps its reference while the state is running, so this
  // release never ends the processor on its own thread.
  release();
  // Must stay the last step: the client drops its reference once it reads this state, so no member
  // may be used after it.
  state_.store(eFinished);
}

bool CEmbroideryStitchProcessor::getNextStitch(int& dx, int& dy, int codes[5]) {
  // Dropping the input sends a stopped run through the null branch below, which reports the end
  // code to the module.
  if (stopRequested_.load()) input_ = MSBI::TEbyStitchDataPtr();
  if (input_.isNull()) {
    codes[0] = 3;
    return false;
  }
  if (inputIndex_ == input_->getCount()) {
    input_ = MSBI::TEbyStitchDataPtr();
    return false;
  }
  std::int8_t x = 0;
  std::int8_t y = 0;
  std::uint8_t type = 0;
  input_->getRecord(inputIndex_, x, y, type);
  dx = x;
  dy = y;
  recordCodes(type, gJumpAfterStop, codes);
  ++inputIndex_;
  if (countdown_ > 0) {
    // With 250 records the step is 25, and the countdown meets a multiple at 250, 225 and so on
    // down to 25. The first record thus reports 10 % and the ninth step 90 %; 100 % is left to
    // publishResult.
    if (countdown_ % progressStep_ == 0) {
      progressPercent_ += 10;
      if (progressPercent_ < 100) publishProgress();
    }
    --countdown_;
  }
  return true;
}

void CEmbroideryStitchProcessor::addStitch(const int& dx, const int& dy, const int& code) {
  // Returning here also skips the end check below, so a stopped run sends no result.
  if (stopRequested_.load()) return;
  if (++gOutputCounter > kMemoryCheckSpacing) {
    if (!gOutOfMemory.load()) {
      EXMI::IExmMGR* const exm = EXMI::IExmMGR::instance();
      if (exm != nullptr && exm->isMemoryLow()) {
        gOutOfMemory.store(true);
        traceLine(TCSI::eTraceError, "Allocate ESP::StitchCoord failed! Not enough Memory!");
      }
    }
    gOutputCounter = 0;
  }
  if (!gOutOfMemory.load() && !output_.isNull()) {
    // recordCodes knows no record type for a jump after a stop, it derives one from a preceding
    // stop record, so the jump is stored as a plain one.
    const int stored = code == eCodeJumpAfterStop ? eCodeJump : code;
    output_->append(static_cast<std::int8_t>(dx & 0xFF), static_cast<std::int8_t>(dy & 0xFF),
                    static_cast<std::uint8_t>(stored & 0xFF));
  }
  // Outside the memory condition, so a run whose records were dropped still answers its request
  // and the client can go on to the next.
  if (code == 3 && !intermediatePass_) publishResult();
}

void CEmbroideryStitchProcessor::publishProgress() {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    traceLine(TCSI::eTraceInfo,
              "Publishing recalculation progress - " + std::to_string(progressPercent_) + " %");
  }
  sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataProgress(requestId_, progressPercent_));
}

void CEmbroideryStitchProcessor::publishResult() {
  traceLine(TCSI::eTraceInfo, "Publishing recalculation progress - 100%");
  sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataProgress(requestId_, 100));
  progressPercent_ = 0;
  MSBI::TEbyStitchDataPtr result = output_;
  if (gOutOfMemory.load() && !result.isNull()) {
    // A path cut short by the latch would replace the design's stitches.
    traceLine(TCSI::eTraceError,
              "Not enough Memory! The recalculation result of request " + std::to_string(requestId_) +
                  " carries no stitch data.");
    result = MSBI::TEbyStitchDataPtr();
  }
  traceLine(TCSI::eTraceInfo, "Publishing recalculation result.");
  sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(requestId_, result));
  // With output_ null, addStitch stores nothing more.
  output_ = MSBI::TEbyStitchDataPtr();
}

}  // namespace ESP
