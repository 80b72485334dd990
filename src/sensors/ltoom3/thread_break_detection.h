// The thread-break detection of the bobbin thread: at every forward entry
// of the upper shaft into the window "LTO_ObservingTrigger" it takes one
// stitch: the bobbin's rotation since the previous stitch, the fabric's
// movement in X (needle position X, or the hoop) and Y (the hoop, plus the
// feed of fabric feed Y or of the stitch regulator) and the needle bar's
// clutch, and hands them to its detectors in their order. The first that
// answers true ends the observation: the run-out goes to the exception
// manager as `CVYX_ThreadRunOut` "Error LTO", and the detection waits until
// it is restarted.
//
// After every restart the first stitches (the ignore count the lower thread
// observer chooses by run mode) are evaluated without effect, so that the
// detectors settle; an ignore count of 0 counts as 1. While threadless
// stitching (parameter 440) is on no stitch is evaluated; while the thread
// tension (300) is below 0.05 the X movement counts as none.
//
// States: Working {Ignoring, Detecting {Ok, NoMoreThread}}, Deinitialized.
// The detection is its own stored configuration ("ThreadBreakDetection",
// the attribute of the observer's "LowerThreadObserver") and the factory of
// its detectors.
//
// Threads: it is made on the observer's thread (never the main thread) and
// everything runs there: its receivers, the stitch (a triggered operation
// inside the window receiver's call) and its queued events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "axes/ffyi/ffy_messages.h"
#include "axes/npxi/npx_messages.h"
#include "embroidery/ebyi/eby_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/om_state.h"
#include "regulator/asli/asl_messages.h"
#include "sensors/ltoom3/bobbin.h"
#include "sensors/ltoom3/thread_break_detectors.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace LTOOM3 {

using toUMSPositionChanged_CThreadBreakDetection_Event = SYM::TTriggeredEvent<31000>;

// The detection's stored values: the three ignore counts, the bobbin and
// the detectors (owned), and the factory of the detectors.
class CThreadBreakDetectionValues : public SERI::IComplexTypeFactory {
 public:
  CThreadBreakDetectionValues() = default;
  // Deletes the detectors.
  ~CThreadBreakDetectionValues() override;
  CThreadBreakDetectionValues(const CThreadBreakDetectionValues&) = delete;
  CThreadBreakDetectionValues& operator=(const CThreadBreakDetectionValues&) = delete;

  // "SewingIgnoreStitches", "EmbroideryIgnoreStitches", "KlvIgnoreStitches"
  // (mandatory), "Bobbin" (mandatory), "ThreadBreakDetectors".
  void describeValues(SERI::ISerContext& context);
  // A detector of the two classes; another name is a fault of the stored
  // data: traced, none.
  SERI::IComplexType* create(const std::string& className) override;

  CBobbin& getBobbin() noexcept { return bobbin_; }
  const std::vector<IThreadBreakDetector*>& getDetectors() const noexcept { return detectors_; }
  // Takes the detector (tests and made configurations).
  void addDetector(IThreadBreakDetector* detector) { detectors_.push_back(detector); }

  std::uint32_t SewingIgnoreStitches = 0;
  std::uint32_t EmbroideryIgnoreStitches = 0;
  std::uint32_t KlvIgnoreStitches = 0;

 protected:
  CBobbin bobbin_;
  std::vector<IThreadBreakDetector*> detectors_;
};

// The stored form alone, without a statechart or a thread: what the
// configuration's checks and the stored-record reader work on.
class CThreadBreakDetectionRecord final : public SERI::IComplexType, public CThreadBreakDetectionValues {
 public:
  const char* getClassName() const override { return "ThreadBreakDetection"; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}
};

class CThreadBreakDetection final : public SERI::IComplexType,
                                    public CThreadBreakDetectionValues,
                                    public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                    public TCSI::CObservableReactive,
                                    public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                                    public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver,
                                    public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver,
                                    public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver {
 public:
  static constexpr const char* kClassName = "ThreadBreakDetection";
  static constexpr const char* kWindowName = "LTO_ObservingTrigger";
  static constexpr float kMinThreadTension = 0.05F;

  // On the observer's thread (asserts that it is not the main thread).
  explicit CThreadBreakDetection(oxf::OMThread* thread);
  // Asserts that the detection is deinitialised (when it was started).
  ~CThreadBreakDetection() override;

  // The bobbin with the token; asserts that a detector is configured;
  // starts the statechart (a fatal error on the token when it does not).
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  // Queues `evLTODeInit` with the token: the token goes when it is taken.
  void deinitialize(SYMI::TConfirmationTokenPtr token);
  // Queues `evLTOReset`: the ignored stitches count again.
  void restart();
  // Subscribes to the window (true) or leaves it.
  void observeWindow(bool on);
  void useSewingIgnoreStitches() noexcept { ignoreCount_ = SewingIgnoreStitches; }
  void useEmbroideryIgnoreStitches() noexcept { ignoreCount_ = EmbroideryIgnoreStitches; }
  void useKlvIgnoreStitches() noexcept { ignoreCount_ = KlvIgnoreStitches; }
  // The exception manager is there to report to.
  static bool checkRelations();

  // One stitch: the detectors' verdict (false while threadless stitching).
  bool evaluateStitch();

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override;
  void onMessage(NPXI::CMsgNPXStateChanged& message) override;
  void onMessage(FFYI::CMsgFFYWorkFeedStateChanged& message) override;
  void onMessage(ASLI::CMsgASLSetStitchLength& message) override;

  std::uint32_t getIgnoreCount() const noexcept { return ignoreCount_; }
  std::uint32_t getStitchCounter() const noexcept { return stitchCounter_; }
  float getFeed() const noexcept { return feed_; }
  float getDeltaX() const noexcept { return deltaX_; }
  float getDeltaY() const noexcept { return deltaY_; }
  // The innermost active state's name ("CThreadBreakDetection_Ok"), "" before
  // the start; any thread may ask.
  const char* getActiveLeafName() const noexcept;
  bool isDeinitialized() const noexcept { return deinitialized_.isActive(); }

 private:
  using TLeafState = SYM::TChartLeaf<CThreadBreakDetection>;
  using TOrState = SYM::TChartComposite<CThreadBreakDetection>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIgnoring(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDetecting(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOk(oxf::OMEvent& ev);
  void enterIgnoring();
  void enterNoMoreThread();

  std::uint32_t ignoreCount_ = 0;
  std::uint32_t stitchCounter_ = 0;
  float feed_ = 0.0F;
  float deltaX_ = 0.0F;
  float deltaY_ = 0.0F;

  oxf::OMComponentState root_{*this, "CThreadBreakDetection"};
  TOrState working_{*this, "Working", root_, &CThreadBreakDetection::onWorking};
  TLeafState ignoring_{*this, "Ignoring", working_, &CThreadBreakDetection::onIgnoring,
                       &CThreadBreakDetection::enterIgnoring};
  TOrState detecting_{*this, "Detecting", working_, &CThreadBreakDetection::onDetecting};
  TLeafState ok_{*this, "Ok", detecting_, &CThreadBreakDetection::onOk};
  TLeafState noMoreThread_{*this, "NoMoreThread", detecting_, nullptr, &CThreadBreakDetection::enterNoMoreThread};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

namespace detail {
// The hoop's and the needle's last positions, which outlive every
// detection, back to 0 (for tests, which run many in one process).
void forgetLastPositions();
}  // namespace detail

}  // namespace LTOOM3
