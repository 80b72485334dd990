/*
 * Runs a small state machine that decides which measured length deltas count and adds those to the
 * segment being recorded. Activation, deactivation and values are handled inside the caller's
 * call, while the segment enter and exit requests are queued. A substate of activeLMS either
 * answers an event with a transition, whose action may call updateLMSValue(), or passes it up to
 * activeLMS. updateLMSValue() first writes the delta to the recorded pattern and segment, then
 * lets followSegment() move those indexes towards the processor's position. The instance must
 * exist before a request is made, and the countdown used by followSegment() is shared by the whole
 * process.
 */
#include "sewing/execution/swc/swc_lms_updater.h"

#include <string>
#include <utility>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_info.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/out_operation.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcLmsUpdaterSource = "swc/defaultconfig/cswclmsupdater";
constexpr const char* kName = "CSwcLMSUpdater";

// The events taken at once, inside the caller's call.
constexpr oxf::OMEventId toSwcActivateLms_id = 31000;
constexpr oxf::OMEventId toSwcDeactivateLms_id = 31001;
constexpr oxf::OMEventId toSwcUpdateLMSValue_id = 31002;

// Holds the delta in its own smart pointer, so the parameter stays readable as long as the event
// exists. The handlers cast to this class after comparing nothing but the id, so no other event
// class may use toSwcUpdateLMSValue_id.
class toSwcUpdateLMSValue final : public oxf::OMEvent {
 public:
  explicit toSwcUpdateLMSValue(PARI::TParameterConstPtr delta)
      : OMEvent(toSwcUpdateLMSValue_id), myDelta(std::move(delta)) {}
  const PARI::TParameterConstPtr& getDelta() const { return myDelta; }

 private:
  PARI::TParameterConstPtr myDelta;
};

// Returns a reference to the pointer, so that createInstance() and deleteInstance() can write the
// one static through it; null means that no instance exists.
CSwcLMSUpdater*& theInstance() {
  static CSwcLMSUpdater* instance = nullptr;
  return instance;
}

// Process-wide, like the instance, but outliving it.
std::int32_t& segmentCountdown() {
  static std::int32_t countdown = 1;
  return countdown;
}

void traceInfo(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

std::string floatText(float value) { return helpers::formatGeneral(static_cast<double>(value)); }

// A parameter without a value reads as 0.0F, so a zero in the trace can also mean that there was
// nothing to read.
float floatOf(const PARI::TParameterConstPtr& parameter) {
  return hasValue(parameter) ? parameter->getValue(PARI::TEMP, true)->getFloat() : 0.0F;
}

template <class TEvent>
void queueTo(CSwcLMSUpdater& updater) {
  // One pending event is enough: a second enter request made before the first is taken adds
  // nothing to the queue.
  if (TEvent::getUsedCount() != 0) return;
  auto* event = new TEvent();
  // An accepted event belongs to the queue and must not be touched here again; a refused one is
  // still owned here and has to be deleted.
  if (!updater.send(event)) {
    delete event;
    TCSI::assertThat(false, kSwcLmsUpdaterSource);
  }
}

}  // namespace

// ---- states ----

class CSwcLMSUpdater::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcLMSUpdater& owner) : OMComponentState(owner, kName) {}
};

namespace {

// `inactiveLMS` and `activeLMS` trace their entry and exit.
class CTracedState {
 protected:
  static void traceEntry(const char* state) {
    traceInfo(std::string("EnterExitScope  CSwcLMSUpdater  >>> on entry >>>  ") + state);
  }
  static void traceExit(const char* state) {
    traceInfo(std::string("EnterExitScope  CSwcLMSUpdater  <<< on exit <<<  ") + state);
  }
};

}  // namespace

// Consumes every event and reacts to the activation alone, so values and segment events that
// arrive before it leave the recorded indexes untouched.
class CSwcLMSUpdater::CInactive final : public oxf::OMLeafState, CTracedState {
 public:
  CInactive(CSwcLMSUpdater& owner, oxf::OMOrState& parent) : OMLeafState("inactiveLMS", parent), owner_(owner) {}

 protected:
  void entry() override { traceEntry("inactiveLMS"); }
  void exit() override { traceExit("inactiveLMS"); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcLMSUpdater& owner_;
};

// Gets the events its substates return as not consumed. That is how a deactivation works from each
// of them without a line in their handlers, and why a second activation has no effect.
class CSwcLMSUpdater::CActive final : public oxf::OMOrState, CTracedState {
 public:
  CActive(CSwcLMSUpdater& owner, oxf::OMOrState& parent) : OMOrState("activeLMS", parent), owner_(owner) {}

 protected:
  void entry() override { traceEntry("activeLMS"); }
  void exit() override { traceExit("activeLMS"); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (ev.getId() == toSwcDeactivateLms_id) return owner_.transition(*owner_.itsInactive);
    return oxf::eEventConsumed;
  }

 private:
  CSwcLMSUpdater& owner_;
};

// Groups the two substates outside a recordable segment and adds no handler. Events they do not
// take have to get through to activeLMS, or a deactivation would be lost here.
class CSwcLMSUpdater::CNonRecordable final : public oxf::OMOrState {
 public:
  CNonRecordable(oxf::OMOrState& parent) : OMOrState("nonRecordableSegment", parent) {}
};

class CSwcLMSUpdater::CIdle final : public oxf::OMLeafState {
 public:
  CIdle(CSwcLMSUpdater& owner, oxf::OMOrState& parent) : OMLeafState("idle", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcLMSUpdater& owner_;
};

// Entered on leaving a recordable segment, with the recorded indexes kept, because one more value
// is still to be added. That value leads to idle, so a second one is dropped.
class CSwcLMSUpdater::CLastValueConsumed final : public oxf::OMLeafState {
 public:
  CLastValueConsumed(CSwcLMSUpdater& owner, oxf::OMOrState& parent)
      : OMLeafState("lastLMSValueConsumed", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcLMSUpdater& owner_;
};

// The first value leads on to additionalLMSValue. An exit event that comes before it is not
// handled here, so the machine goes on waiting.
class CSwcLMSUpdater::CWaitingOnFirstValue final : public oxf::OMLeafState {
 public:
  CWaitingOnFirstValue(CSwcLMSUpdater& owner, oxf::OMOrState& parent)
      : OMLeafState("waitingOnFirstLMSValue", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcLMSUpdater& owner_;
};

// Takes every further value through a transition to itself, until an exit event or a deactivation
// ends it.
class CSwcLMSUpdater::CAdditionalValue final : public oxf::OMLeafState {
 public:
  CAdditionalValue(CSwcLMSUpdater& owner, oxf::OMOrState& parent)
      : OMLeafState("additionalLMSValue", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (ev.getId() == toSwcUpdateLMSValue_id) {
      // The action captures this local by reference, so it must have run by the time transition()
      // returns; an action kept for later would read a dead object.
      const PARI::TParameterConstPtr delta = static_cast<toSwcUpdateLMSValue&>(ev).getDelta();
      return owner_.transition(*this, [this, &delta] { owner_.updateLMSValue(delta); });
    }
    if (ev.isTypeOf(evSwcExitRecordableSegment_id)) {
      return owner_.transition(*owner_.itsLastValueConsumed,
                               [] { traceInfo(" ******* ExitRecordableSegment *******"); });
    }
    return oxf::eEventNotConsumed;
  }

 private:
  CSwcLMSUpdater& owner_;
};

oxf::TakeEventStatus CSwcLMSUpdater::CInactive::handle(oxf::OMEvent& ev) {
  if (ev.getId() == toSwcActivateLms_id) return owner_.transition(*owner_.itsActive);
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CSwcLMSUpdater::CIdle::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSwcEnterRecordableSegment_id)) return oxf::eEventNotConsumed;
  return owner_.transition(*owner_.itsWaitingOnFirstValue, [this] {
    // Only the way in from idle forgets the indexes. Values are then skipped until followSegment()
    // has set both of them again.
    owner_.resetSegmentIndexes();
    traceInfo(" ******* EnterRecordableSegment *******");
  });
}

oxf::TakeEventStatus CSwcLMSUpdater::CLastValueConsumed::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSwcEnterRecordableSegment_id)) {
    // The next segment began before the closing value came. The indexes are kept, so the coming
    // values still go to the old segment until followSegment() switches.
    return owner_.transition(*owner_.itsWaitingOnFirstValue,
                             [] { traceInfo(" ******* EnterRecordableSegment *******"); });
  }
  if (ev.getId() != toSwcUpdateLMSValue_id) return oxf::eEventNotConsumed;
  const PARI::TParameterConstPtr delta = static_cast<toSwcUpdateLMSValue&>(ev).getDelta();
  return owner_.transition(*owner_.itsIdle, [this, &delta] {
    owner_.updateLMSValue(delta);
    traceInfo(" ******* UpdateLMS *******");
  });
}

oxf::TakeEventStatus CSwcLMSUpdater::CWaitingOnFirstValue::handle(oxf::OMEvent& ev) {
  if (ev.getId() != toSwcUpdateLMSValue_id) return oxf::eEventNotConsumed;
  const PARI::TParameterConstPtr delta = static_cast<toSwcUpdateLMSValue&>(ev).getDelta();
  return owner_.transition(*owner_.itsAdditionalValue, [this, &delta] {
    owner_.updateLMSValue(delta);
    traceInfo(" ******* UpdateLMS *******");
  });
}

// ---- life cycle ----

CSwcLMSUpdater::CSwcLMSUpdater(oxf::OMThread* thread)
    : OMReactive(thread),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsInactive(std::make_unique<CInactive>(*this, *itsRoot)),
      itsActive(std::make_unique<CActive>(*this, *itsRoot)),
      itsNonRecordable(std::make_unique<CNonRecordable>(*itsActive)),
      itsIdle(std::make_unique<CIdle>(*this, *itsNonRecordable)),
      itsLastValueConsumed(std::make_unique<CLastValueConsumed>(*this, *itsNonRecordable)),
      itsWaitingOnFirstValue(std::make_unique<CWaitingOnFirstValue>(*this, *itsActive)),
      itsAdditionalValue(std::make_unique<CAdditionalValue>(*this, *itsActive)) {}

// Defined here because the unique_ptr members need the complete state classes to delete them.
// Members are destroyed in reverse order of declaration, so each substate goes before the parent
// it was built with.
CSwcLMSUpdater::~CSwcLMSUpdater() = default;

void CSwcLMSUpdater::createInstance(oxf::OMThread* thread) {
  if (theInstance() != nullptr) return;
  // Stored before the start, so that code reached from startBehavior() can already use
  // getInstance(). A failed start keeps the instance.
  theInstance() = new CSwcLMSUpdater(thread);
  if (!theInstance()->startBehavior()) traceLine(TCSI::eTraceWarning, " CSwcLMSUpdater::startBehavior() failed !!!");
}

void CSwcLMSUpdater::deleteInstance() {
  // Deleting null does nothing, so this may be called without an instance; the null stored
  // afterwards lets createInstance() build a new one.
  delete theInstance();
  theInstance() = nullptr;
}

CSwcLMSUpdater* CSwcLMSUpdater::getInstance() {
  TCSI::assertThat(theInstance() != nullptr, kSwcLmsUpdaterSource);
  return theInstance();
}

bool CSwcLMSUpdater::hasInstance() { return theInstance() != nullptr; }

std::int32_t CSwcLMSUpdater::getSegmentCountdown() { return segmentCountdown(); }
void CSwcLMSUpdater::setSegmentCountdown(std::int32_t countdown) { segmentCountdown() = countdown; }

bool CSwcLMSUpdater::isInInactiveLMS() const { return isIn(*itsInactive); }
bool CSwcLMSUpdater::isInActiveLMS() const { return isIn(*itsActive); }
bool CSwcLMSUpdater::isInIdle() const { return isIn(*itsIdle); }
bool CSwcLMSUpdater::isInLastLMSValueConsumed() const { return isIn(*itsLastValueConsumed); }
bool CSwcLMSUpdater::isInWaitingOnFirstLMSValue() const { return isIn(*itsWaitingOnFirstValue); }
bool CSwcLMSUpdater::isInAdditionalLMSValue() const { return isIn(*itsAdditionalValue); }

// ---- requests ----

void CSwcLMSUpdater::activate() {
  // Can live on the stack because it is taken inside the call, whereas queueTo() has to allocate
  // an event that outlasts its caller.
  oxf::OMEvent event(toSwcActivateLms_id);
  (void)takeTrigger(event);
}

void CSwcLMSUpdater::deactivate() {
  oxf::OMEvent event(toSwcDeactivateLms_id);
  (void)takeTrigger(event);
}

void CSwcLMSUpdater::enterRecordableSegment() { queueTo<evSwcEnterRecordableSegment>(*this); }
void CSwcLMSUpdater::exitRecordableSegment() { queueTo<evSwcExitRecordableSegment>(*this); }

void CSwcLMSUpdater::requestUpdateLMSValue(const PARI::TParameterConstPtr& delta) {
  toSwcUpdateLMSValue event(delta);
  (void)takeTrigger(event);
}

void CSwcLMSUpdater::resetSegmentIndexes() {
  // The countdown is left alone. If it is still 0 from an earlier change, the first value after
  // the reset already completes the switch.
  myRecordedPatternIndex = -1;
  myRecordedSegmentIndex = -1;
}

// ---- recording ----

void CSwcLMSUpdater::updateLMSValue(const PARI::TParameterConstPtr& delta) {
  // A negative index means that there is no segment to record into yet. The delta is traced and
  // then lost, not kept for later.
  if (myRecordedPatternIndex < 0 || myRecordedSegmentIndex < 0) {
    traceInfo("LMS-Delta " + floatText(floatOf(delta)) + "mm   NOT Updated   NOT Updated   NOT Updated " +
              " C0 / P" + std::to_string(myRecordedPatternIndex) + " / S" +
              std::to_string(myRecordedSegmentIndex));
  } else {
    addToRecordedSegment(delta);
  }
  // Needed for dropped values too: this step brings the indexes out of -1, so without it no later
  // value would ever be added.
  followSegment();
}

void CSwcLMSUpdater::addToRecordedSegment(const PARI::TParameterConstPtr& delta) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  // Without a processor or a delta the value is dropped silently; the caller still goes on to
  // followSegment().
  if (processor == nullptr || delta.isNull()) return;
  const std::int32_t id = delta->getId();
  const PARI::TParameterConstPtr fetched =
      processor->getParameter(id, myRecordedPatternIndex, myRecordedSegmentIndex, -1, false);
  if (fetched.isNull()) {
    traceNamed(TCSI::eTraceWarning, "Parameter ", id, " not supported by ControlLink");
    return;
  }
  TCSI::assertThat(fetched->getId() == id, kSwcLmsUpdaterSource);
  // Needed only for the old-value trace line at the end.
  const float oldValue = floatOf(fetched);
  PARI::TParameterPtr updated;
  // Combines the link's present value with the delta: 120.0 mm and a delta of 2.5 mm give 122.5 mm
  // to write.
  relative2Abslolut(updated, fetched, delta, false);
  // Uses the same pattern, segment and -1 as the read above, so the sum is written back to the
  // element it was computed from.
  const USPI::CElementScope scope(myRecordedPatternIndex, myRecordedSegmentIndex, -1);
  if (!processor->setControlLinkValue(updated, &scope, true, true, false, PARI::TEMP)) {
    traceLine(TCSI::eTraceWarning, std::string("setControlLinkValueAt( ") + fetched->getName() +
                                       " )  failed  ControlLink returned false");
    return;
  }
  // The recording is done at this point and the rest only traces. Returning here saves a second
  // read from the processor and the building of the texts.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  // Read back from the processor, so the first trace line shows what the link now holds, while the
  // last one shows the value computed here.
  const PARI::TParameterConstPtr reread =
      processor->getParameter(id, myRecordedPatternIndex, myRecordedSegmentIndex, -1, false);
  const std::string recorded =
      " |  0  |  " + std::to_string(myRecordedPatternIndex) + "  |  " + std::to_string(myRecordedSegmentIndex);
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  // The processor may already be ahead of the recorded segment, so the trace gives both positions.
  getCurrentElementIndexes(&pattern, &segment, &action);
  traceInfo(std::string("CSwcLMSUpdater::updateLMSValue()  Parameter ") + fetched->getName() + " = " +
            floatText(floatOf(reread)) + " at seg. " + std::to_string(myRecordedSegmentIndex));
  traceInfo(
      "CSwcLMSUpdater::updateLMSValue                                                 |  C  |  P  |  S  |  A  |");
  traceInfo(
      "CSwcLMSUpdater::updateLMSValue()                                         ------|-----|-----|-----|-----|");
  traceInfo("CSwcLMSUpdater::updateLMSValue()   ---> hier stehen wir gerade mit nähen |  0  |  " +
            std::to_string(pattern) + "  |  " + std::to_string(segment) + "  |  " + std::to_string(action));
  traceInfo("CSwcLMSUpdater::updateLMSValue()               LMS-OldValue auf position" + recorded + "  " +
            floatText(oldValue) + "mm");
  traceInfo("CSwcLMSUpdater::updateLMSValue()               LMS-Delta (neues delta)  " + recorded + "  " +
            floatText(floatOf(delta)) + "mm");
  traceInfo("CSwcLMSUpdater::updateLMSValue()               LMS-NewValue updated on  " + recorded + "  " +
            floatText(floatOf(updated)) + "mm");
}

// Example with recorded segment 3 and countdown 1: the first value that finds the processor in
// segment 4 lowers the countdown to 0 and keeps 3. The second has the measurement of segment 3
// updated, stores 4 and sets the countdown to 1. Leaving -1 works the same way, so after a reset
// with countdown 1 two values are skipped and the third is the first to be added.
void CSwcLMSUpdater::followSegment() {
  // An index that the call below does not fill stays -1, which updateLMSValue() treats as having
  // no segment.
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  getCurrentElementIndexes(&pattern, &segment, &action);
  myRecordedPatternIndex = pattern;
  if (segment == myRecordedSegmentIndex) return;
  if (segmentCountdown() > 0) {
    --segmentCountdown();
    return;
  }
  // Must come before the recorded segment index is moved, because it passes the segment being
  // left. Without a processor the call is skipped, yet the index still moves.
  if (USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor()) {
    processor->updateSegmentLengthMeasurement(myRecordedPatternIndex, myRecordedSegmentIndex);
  }
  myRecordedSegmentIndex = segment;
  segmentCountdown() = 1;
}

}  // namespace SWC
