// The embroidery stitch processor: recalculates the stitch data of one
// design for a new size, for one recalculation request.
//
// It runs the path calculation module over the request's stitch data on a
// task thread of its own ("WSP"), in passes of at most a factor of 3 per
// axis (the module takes no more): a factor of 7.5 runs as 3 and then 2.5,
// and the output of a pass is the input of the next. It feeds the module
// the input records, collects the records the module writes, publishes the
// progress on the message bus in steps of 10 % while the first pass reads,
// and at the end record of the last pass 100 % and then the result.
//
// A request without stitch data is answered at once, when the processor is
// made, by a result without stitch data.
//
// Memory: the output is checked against the exception manager's low-memory
// flag every 1001 records. Once it is low, a latch stays set for the rest of
// the program: every later output record of every processor is dropped, and
// a last pass that ends with the latch set publishes its result without
// stitch data, so that the design keeps its own stitches instead of taking a
// truncated path.
//
// Threads and life: the bus client makes the processor, starts its task and
// keeps a counted reference; `run` holds one more while it works, so the
// processor goes with the later of the two. `run` and both provider
// operations run on the task thread; `requestStop`, `getRequestId` and
// `getState` are asked from the client's thread (the flag and the state are
// atomic). The module's working record is process-wide, and so are the
// jump-after-stop latch and the output counter used here: only one
// processor may run at a time, which the bus client sees to. The latch and
// the counter are reset at the start of every run, so that nothing leaks
// from one request into the next.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "core/msbi/eby_stitch_data.h"
#include "designs/esp/esp_data_provider.h"
#include "system/thm/run_once_task.h"

namespace ESP {

// The module entry the passes call; `calculateStitchPath` unless a test
// puts its own in (see `CEmbroideryStitchProcessor::setPathEntry`).
using TPathEntry = void (*)(float scaleX, float scaleY, float lengthFactor, float maximumLength,
                            IEspDataProvider* provider);

class CEmbroideryStitchProcessor final : public THM::CRunOnceTask, public IEspDataProvider {
 public:
  static constexpr const char* kTaskName = "WSP";
  // The largest factor one pass of the module applies.
  static constexpr float kMaxScalePerPass = 3.0f;

  enum EState : std::int32_t { eCreated = 0, eRunning = 1, eFinished = 2 };

  // Without input stitch data the result (no stitch data) is sent at once.
  CEmbroideryStitchProcessor(std::int32_t requestId, const MSBI::TEbyStitchDataPtr& input,
                             float scaleX, float scaleY, float lengthFactor, float maximumLength);

  std::int32_t getRequestId() const noexcept { return requestId_; }
  std::int32_t getState() const noexcept { return state_.load(); }
  // Any thread: the task stops at its next input or output record, and
  // publishes nothing more.
  void requestStop() noexcept { stopRequested_.store(true); }

  // IEspDataProvider, for the module on the task thread.
  bool getNextStitch(int& dx, int& dy, int codes[5]) override;
  void addStitch(const int& dx, const int& dy, const int& code) override;

  // Replaces the module entry of every processor; null puts the module back.
  static void setPathEntry(TPathEntry entry) noexcept;

 protected:
  void run() override;

 private:
  ~CEmbroideryStitchProcessor() override = default;

  void publishProgress();
  void publishResult();

  std::atomic<bool> stopRequested_{false};
  std::int32_t progressPercent_ = 0;
  bool intermediatePass_ = false;
  MSBI::TEbyStitchDataPtr input_;
  MSBI::TEbyStitchDataPtr output_;
  std::uint32_t countdown_ = 0;
  std::uint32_t progressStep_ = 1;
  const float scaleX_;
  const float scaleY_;
  const std::int32_t requestId_;
  const float maximumLength_;
  std::atomic<std::int32_t> state_{eCreated};
  const float lengthFactor_;
  std::uint32_t inputIndex_ = 0;
};

using TEmbroideryStitchProcessorPtr = MMU::CRcPtr<CEmbroideryStitchProcessor>;

namespace detail {
// Clears the out-of-memory latch, which otherwise lives as long as the
// program (tests start each case without it).
void clearOutOfMemoryLatch() noexcept;
bool isOutOfMemoryLatched() noexcept;
}  // namespace detail

}  // namespace ESP
