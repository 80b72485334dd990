/*
 * Collects movement from the axis, feed and regulator messages and turns it into one verdict per
 * stitch. The message handlers only store values in `feed_`, `deltaX_` and `deltaY_`; the window
 * message triggers the statechart, whose active state calls `evaluateStitch`, and that uses the
 * movement up. Ignoring drops the verdict, Ok acts on it, and NoMoreThread evaluates nothing more.
 * `initialize` must run before stitches can count, and a started detection has to reach
 * Deinitialized before it is destroyed.
 */
#include "sensors/ltoom3/thread_break_detection.h"

#include "axes/nbci/nbc_messages.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace LTOOM3 {
namespace {

constexpr const char* kSource = "ltoom3/defaultconfig/cthreadbreakdetection";

// The hoop's last position (as the hoop status gives it) and the needle's
// last position X in mm: they outlive a detection, as the axes do.
struct SLastPositions {
  // Hoop positions are kept as received, in tenths of the unit used for the movement, while the
  // needle's is already converted to mm.
  std::int32_t hoopX = 0;
  std::int32_t hoopY = 0;
  float needleX = 0.0F;
};

SLastPositions& lastPositions() {
  static SLastPositions positions;
  return positions;
}

template <class V>
void describeValue(SERI::ISerContext& context, const char* name, V& member) {
  SERI::CSimpleAttribute<V> attribute(name, &member);
  context.addSimple(attribute);
}

// The value last published for the id, when it has one.
const PARI::CVariant* lastPublished(std::int32_t id, PARI::TParameterConstPtr& keep) {
  // The caller's `keep` holds the parameter the returned pointer comes from, so the pointer may be
  // used only until `keep` is reassigned or goes out of scope.
  keep = PARI::getLastParameterChanged(id);
  return PARI::hasParameterValue(keep, PARI::TEMP, true) ? keep->getValue(PARI::TEMP, true) : nullptr;
}

bool isNeedleBarDeclutched() {
  const MSGI::TMessageRef<NBCI::CMsgNBCStateChanged> last = NBCI::CMsgNBCStateChanged::getLastMessage();
  // Until a first state message has arrived the needle bar counts as clutched.
  return !last.isNull() && !last->isClutched();
}

}  // namespace

namespace detail {
void forgetLastPositions() { lastPositions() = SLastPositions(); }
}  // namespace detail

CThreadBreakDetection::CThreadBreakDetection(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
}

CThreadBreakDetection::~CThreadBreakDetection() {
  TCSI::assertThat(!isBehaviorStarted() || deinitialized_.isActive(), kSource);
}

CThreadBreakDetectionValues::~CThreadBreakDetectionValues() {
  for (IThreadBreakDetector* detector : detectors_) delete detector;
}

void CThreadBreakDetectionValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "SewingIgnoreStitches", SewingIgnoreStitches);
  describeValue(context, "EmbroideryIgnoreStitches", EmbroideryIgnoreStitches);
  describeValue(context, "KlvIgnoreStitches", KlvIgnoreStitches);
  SERI::CComplexAttribute bobbin("Bobbin", &bobbin_);
  context.addComplex(bobbin);
  // This object is passed as the factory too, so stored detectors are made by `create` from their
  // class names.
  SERI::CComplexCollection<IThreadBreakDetector> detectors("ThreadBreakDetectors", &detectors_, this);
  context.addCollection(detectors);
}

SERI::IComplexType* CThreadBreakDetectionValues::create(const std::string& className) {
  if (className == CTBDBrisko::kClassName) return new CTBDBrisko();
  if (className == CTBDQuendal::kClassName) return new CTBDQuendal();
  if (isTraceEnabled(TCSI::eTraceError)) {
    openTraceLine(TCSI::eTraceError)
        ->writeCString("ThreadBreakDetectors: the class '")
        .writeString(className)
        .writeCString("' is no thread-break detector");
  }
  return nullptr;
}

// ---------------------------------------------------------------- life cycle

void CThreadBreakDetection::initialize(const SYMI::TConfirmationTokenPtr& token) {
  // The bobbin comes before the statechart, because entering Ignoring synchronises it.
  bobbin_.initialize(token);
  TCSI::assertThat(!detectors_.empty(), kSource);
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CThreadBreakDetection::deinitialize(SYMI::TConfirmationTokenPtr token) {
  LTOOM3::post(*this, new evLTODeInit(std::move(token)));
}

void CThreadBreakDetection::restart() { LTOOM3::post(*this, new evLTOReset()); }

void CThreadBreakDetection::observeWindow(bool on) {
  if (on) {
    registerWindow(kWindowName, 0);
  } else {
    unregisterWindow(kWindowName);
  }
}

bool CThreadBreakDetection::checkRelations() { return EXMI::IExmMGR::instance() != nullptr; }

const char* CThreadBreakDetection::getActiveLeafName() const noexcept {
  // Only leaves are listed, so an active Working or Detecting shows up as the leaf inside it.
  for (const oxf::OMState* state : {static_cast<const oxf::OMState*>(&ignoring_), static_cast<const oxf::OMState*>(&ok_),
                                    static_cast<const oxf::OMState*>(&noMoreThread_),
                                    static_cast<const oxf::OMState*>(&deinitialized_)}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

// ---------------------------------------------------------------- messages

void CThreadBreakDetection::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  // Leaving the window, or passing it in another direction, is no stitch.
  if (!message.isInWindow() || message.getDirection() != 1) return;
  SYM::takeTriggered<toUMSPositionChanged_CThreadBreakDetection_Event>(*this);
}

void CThreadBreakDetection::onMessage(FFYI::CMsgFFYWorkFeedStateChanged& message) {
  const std::optional<double> mm = message.getWorkFeedMm();
  // A message without a value keeps the previous feed, which is added again at every evaluated
  // stitch.
  if (mm) feed_ = static_cast<float>(*mm);
}

void CThreadBreakDetection::onMessage(ASLI::CMsgASLSetStitchLength& message) {
  feed_ = static_cast<float>(message.StitchLength / 1000U);
}

void CThreadBreakDetection::onMessage(NPXI::CMsgNPXStateChanged& message) {
  const std::optional<std::int32_t> steps = message.getLastPositionSteps();
  if (!steps) return;
  const std::optional<float> mm = NPXI::CMsgNPXStateChanged::convertStepsToMm(*steps);
  if (!mm) return;
  // Movement is the new position minus the last, so 2.0 to 3.5 mm gives 1.5; the very first
  // message is measured from 0.
  deltaX_ = *mm - lastPositions().needleX;
  lastPositions().needleX = *mm;
}

void CThreadBreakDetection::onMessage(EBYI::CMsgEBYHoopStatus& message) {
  // Messages with another moving status leave the last position alone, so the next difference
  // spans the whole move.
  if (message.getMovingStatus() != 0) return;
  SLastPositions& last = lastPositions();
  const auto difference = [](std::int32_t before, std::int32_t now) {
    // Before minus now, in tenths: 120 to 95 gives 2.5. The subtraction is done in 64 bits, so
    // that two far apart 32-bit positions cannot overflow.
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(before) - now) / 10.0);
  };
  deltaX_ = difference(last.hoopX, message.getPosInHoopX());
  deltaY_ = difference(last.hoopY, message.getPosInHoopY());
  last.hoopX = message.getPosInHoopX();
  last.hoopY = message.getPosInHoopY();
}

// ---------------------------------------------------------------- the stitch

bool CThreadBreakDetection::evaluateStitch() {
  PARI::TParameterConstPtr keep;
  if (const PARI::CVariant* threadless = lastPublished(PARI::VYX_THREADLESS_STITCHING, keep);
      threadless != nullptr && threadless->getBool()) {
    // Leaves before the movement is cleared and before the feed is added, so what has been
    // collected waits for the next evaluated stitch.
    return false;
  }
  const std::int32_t increments = bobbin_.getIncrements();
  const bool declutched = isNeedleBarDeclutched();
  // The feed comes on top of the hoop's movement: 2.5 from the hoop and a feed of 2.0 make 4.5.
  deltaY_ += feed_;
  if (const PARI::CVariant* tension = lastPublished(PARI::VYX_THREAD_TENSION, keep);
      tension != nullptr && tension->getFloat() < kMinThreadTension) {
    // Applies only when a tension has been published; without one the X movement stays.
    deltaX_ = 0.0F;
  }
  bool result = false;
  for (IThreadBreakDetector* detector : detectors_) {
    result = detector->detect(increments, deltaX_, deltaY_, declutched);
    // Detectors after the one that answers true do not see this stitch.
    if (result) break;
  }
  // Cleared whatever the verdict, so movement is not counted for two stitches; `feed_` stays, as
  // it is a rate per stitch.
  deltaX_ = 0.0F;
  deltaY_ = 0.0F;
  return result;
}

// ---------------------------------------------------------------- states

oxf::TakeEventStatus CThreadBreakDetection::onWorking(oxf::OMEvent& ev) {
  // Handled in the outer state, so the detection can be ended from Ignoring, Ok and NoMoreThread
  // alike.
  if (!ev.isTypeOf(evLTODeInit_id)) return oxf::eEventNotConsumed;
  // The token goes with the event; this ends the manager's phase.
  return transition(deinitialized_, [&] { static_cast<evLTODeInit&>(ev).dropToken(); });
}

oxf::TakeEventStatus CThreadBreakDetection::onIgnoring(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evLTOReset_id)) return transition(ignoring_);
  if (!ev.isTypeOf(toUMSPositionChanged_CThreadBreakDetection_Event::kId)) return oxf::eEventNotConsumed;
  // With an ignore count of 3 the first two stitches stay here (1 < 3, 2 < 3) and the third moves
  // on (3 < 3 fails). Adding 1 on the left, rather than subtracting it on the right, keeps an
  // unsigned count of 0 from wrapping round.
  if (stitchCounter_ + 1U < ignoreCount_) {
    ++stitchCounter_;
    (void)evaluateStitch();
    return oxf::eEventConsumed;
  }
  ++stitchCounter_;
  // The last ignored stitch is still evaluated, during the transition, and its verdict dropped;
  // the first one that counts is the next, taken in Ok.
  return transition(detecting_, [this] { (void)evaluateStitch(); });
}

oxf::TakeEventStatus CThreadBreakDetection::onDetecting(oxf::OMEvent& ev) {
  // Sitting in Detecting, this serves Ok and NoMoreThread, and is the only way from a reported
  // run-out back to observing.
  if (ev.isTypeOf(evLTOReset_id)) return transition(ignoring_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CThreadBreakDetection::onOk(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toUMSPositionChanged_CThreadBreakDetection_Event::kId)) return oxf::eEventNotConsumed;
  if (evaluateStitch()) return transition(noMoreThread_);
  return oxf::eEventConsumed;
}

void CThreadBreakDetection::enterIgnoring() {
  // The counter, the bobbin's reference and the detectors start anew together, so no verdict after
  // a restart rests on stitches from before it.
  stitchCounter_ = 0;
  bobbin_.synchronize();
  for (IThreadBreakDetector* detector : detectors_) detector->reset();
}

void CThreadBreakDetection::enterNoMoreThread() {
  if (isTraceEnabled(TCSI::eTraceError)) openTraceLine(TCSI::eTraceError)->writeCString("Thread run  out!");
  // Raised on entry, and since NoMoreThread handles no stitches, a run-out is reported once until
  // the next restart.
  EXMI::raise(new EXMI::CVYX_ThreadRunOut("Error LTO"));
}

}  // namespace LTOOM3
