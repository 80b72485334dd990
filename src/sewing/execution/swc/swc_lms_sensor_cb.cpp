/*
 * Runs a statechart with the leaves inactive, active and waiting for a foot, and turns sensor
 * counts into lengths for the operations registry. Requests and sensor messages become events:
 * those built on the stack go through takeTrigger inside the call, those made by queueTo are
 * queued to the object itself. The leaves decide what an event does, and their transition actions
 * call switchOn, setLMSActive or calcLMSValue on the owner. Both conversions, counts to
 * millimetres and back, read the published resolution again first and share myResolution, which
 * stays above 0.
 */
#include "sewing/execution/swc/swc_lms_sensor_cb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcLmsSensorCbSource = "swc/defaultconfig/cswclmssensorcb";
constexpr const char* kName = "CSwcLMSSensorCB";

// The events taken at once, inside the caller's call.
constexpr oxf::OMEventId toLMSSensorValueChanged_id = 31000;
constexpr oxf::OMEventId toSwcLmsSensorOff_id = 31001;
constexpr oxf::OMEventId toSwcLmsSensorOn_id = 31002;

// Carries one measurement into the statechart. It is built on the caller's stack, so nothing may
// keep a pointer or reference to it after takeTrigger returns.
class toLMSSensorValueChanged final : public oxf::OMEvent {
 public:
  toLMSSensorValueChanged(std::int32_t value, bool absolute)
      : OMEvent(toLMSSensorValueChanged_id), myValue(value), myAbsolute(absolute) {}
  std::int32_t getValue() const { return myValue; }
  bool getAbsolute() const { return myAbsolute; }

 private:
  std::int32_t myValue;
  bool myAbsolute;
};

void traceInfo(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

// Queues the event to the callback itself unless one of its class is
// pending; answers whether it was queued. A refused queueing is an
// assertion failure.
template <class TEvent>
bool queueTo(oxf::OMReactive& reactive) {
  // The count belongs to the event class, not to the receiver, so a pending event of this class
  // blocks a second one whichever object it was sent to.
  if (TEvent::getUsedCount() != 0) return false;
  auto* event = new TEvent();
  if (!reactive.send(event)) {
    // After a refusal the event still belongs to this function; after a successful send it must
    // not be touched here.
    delete event;
    TCSI::assertThat(false, kSwcLmsSensorCbSource);
  }
  return true;
}

}  // namespace

// ---- states ----

class CSwcLMSSensorCB::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcLMSSensorCB& owner) : OMComponentState(owner, kName) {}
};

// Parent of the three leaves and the end of the line for events they do not consume. A second
// switch-on while active, a sensor value while inactive or a foot signal while nobody waits all
// end here and change nothing.
class CSwcLMSSensorCB::CWorking final : public oxf::OMOrState {
 public:
  explicit CWorking(oxf::OMOrState& parent) : OMOrState("working", parent) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& /*ev*/) override { return oxf::eEventConsumed; }
};

namespace {

// A leaf of `working` that traces its entry and exit.
class CTracedLeaf : public oxf::OMLeafState {
 public:
  // Only the pointer to the name is kept, so the name must outlive the state; the leaves pass
  // string literals.
  CTracedLeaf(const char* name, oxf::OMOrState& parent) : OMLeafState(name, parent), name_(name) {}

 protected:
  void entry() override { traceInfo(std::string("EnterExitScope  CSwcLMSSensorCB  >>> on enter >>>  ") + name_); }
  void exit() override { traceInfo(std::string("EnterExitScope  CSwcLMSSensorCB  <<< on exit <<<  ") + name_); }

 private:
  const char* name_;
};

}  // namespace

class CSwcLMSSensorCB::CInactive final : public CTracedLeaf {
 public:
  CInactive(CSwcLMSSensorCB& owner, oxf::OMOrState& parent) : CTracedLeaf("inactive", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcLMSSensorCB& owner_;
};

// The one leaf that turns sensor values into lengths. Both ways in, from inactive and from
// waiting, run switchOn, and the way out undoes it, so sensor, clock and updater change together
// with this state.
class CSwcLMSSensorCB::CActive final : public CTracedLeaf {
 public:
  CActive(CSwcLMSSensorCB& owner, oxf::OMOrState& parent) : CTracedLeaf("active", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (ev.getId() == toSwcLmsSensorOff_id) {
      // The sensor gets its message first, then the clock stops waiting and the updater stops.
      // Without the second step the stitch clock would go on expecting values from a sensor that
      // is switched off.
      return owner_.transition(*owner_.itsInactive, [this] {
        (void)owner_.CMsgLMSActivateSender::send(false);
        owner_.setLMSActive(false, false);
      });
    }
    // The id check is what makes the static_cast below valid, since only toLMSSensorValueChanged
    // is made with this id.
    if (ev.getId() != toLMSSensorValueChanged_id) return oxf::eEventNotConsumed;
    const auto& value = static_cast<toLMSSensorValueChanged&>(ev);
    // A transition from active to itself: the state stays the same and the measurement is worked
    // out as the transition's action. The lambda holds a reference to the event, so it must run
    // before this handler returns.
    return owner_.transition(*this, [this, &value] {
      traceInfo("EnterExitScope  toLMSSensorValueChanged");
      owner_.calcLMSValue(value.getValue(), value.getAbsolute());
    });
  }

 private:
  CSwcLMSSensorCB& owner_;
};

// Entered when a switch-on finds no suitable foot. Nothing is switched on while waiting, so
// leaving for inactive needs no action.
class CSwcLMSSensorCB::CWaitForFoot final : public CTracedLeaf {
 public:
  CWaitForFoot(CSwcLMSSensorCB& owner, oxf::OMOrState& parent)
      : CTracedLeaf("waitForLmsPresserFootNotification", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // A suitable foot mounted while waiting switches the sensor on as well.
    if (ev.getId() == toSwcLmsSensorOn_id || ev.isTypeOf(evSwcLmsPresserFootIsPossibleSignaled_id)) {
      return owner_.transition(*owner_.itsActive, [this] { owner_.switchOn(); });
    }
    if (ev.getId() == toSwcLmsSensorOff_id) return owner_.transition(*owner_.itsInactive);
    return oxf::eEventNotConsumed;
  }

 private:
  CSwcLMSSensorCB& owner_;
};

// Defined after the other leaves because a transition needs its target's complete type, and
// CInactive and CActive refer to each other.
oxf::TakeEventStatus CSwcLMSSensorCB::CInactive::handle(oxf::OMEvent& ev) {
  if (ev.getId() == toSwcLmsSensorOn_id) return owner_.transition(*owner_.itsActive, [this] { owner_.switchOn(); });
  if (ev.isTypeOf(evSwcWaitForLmsPresserFootIsPossible_id)) return owner_.transition(*owner_.itsWaitForFoot);
  return oxf::eEventNotConsumed;
}

// ---- life cycle ----

CSwcLMSSensorCB::CSwcLMSSensorCB(ISewingController* controller, oxf::OMThread* thread)
    : OMReactive(thread),
      itsISewingController(controller),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsWorking(std::make_unique<CWorking>(*itsRoot)),
      itsInactive(std::make_unique<CInactive>(*this, *itsWorking)),
      itsActive(std::make_unique<CActive>(*this, *itsWorking)),
      itsWaitForFoot(std::make_unique<CWaitForFoot>(*this, *itsWorking)) {
  // The actions use the controller without checking it again, so it must be present and must
  // outlive this object.
  TCSI::assertThat(controller != nullptr, kSwcLmsSensorCbSource);
  // The sensor's values are taken on the statechart's thread.
  if (thread != nullptr) setThread(thread);
}

// Defined here because the unique_ptr members need the complete state classes. Members go in
// reverse order of declaration, so the leaves are destroyed before working, and working before the
// root they refer to.
CSwcLMSSensorCB::~CSwcLMSSensorCB() = default;

bool CSwcLMSSensorCB::startBehavior() {
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, " CSwcLMSSensorCB::startBehavior() failed !!!");
  return false;
}

void CSwcLMSSensorCB::reservedOperation() { TCSI::assertThat(false, kSwcLmsSensorCbSource); }

bool CSwcLMSSensorCB::isInInactive() const { return isIn(*itsInactive); }
bool CSwcLMSSensorCB::isInActive() const { return isIn(*itsActive); }
bool CSwcLMSSensorCB::isInWaitForLmsPresserFootNotification() const { return isIn(*itsWaitForFoot); }

// ---- requests ----

void CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor() {
  // The foot is asked for at each request. With a suitable one the object has handled the
  // switch-on when this call returns; otherwise the move to waiting happens later, when the queued
  // event is taken.
  if (isLmsPresserFootSuitable()) {
    oxf::OMEvent on(toSwcLmsSensorOn_id);
    (void)takeTrigger(on);
    traceInfo("EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> toSwcLmsSensorOn()");
    return;
  }
  // queueTo makes the same check; it is made here as well so that the trace can tell a queued
  // request from a dropped one and name the count.
  const std::int32_t pending = static_cast<std::int32_t>(evSwcWaitForLmsPresserFootIsPossible::getUsedCount());
  if (pending == 0) {
    traceInfo(
        "EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> "
        "GEN(evSwcWaitForLmsPresserFootIsPossible())");
    (void)queueTo<evSwcWaitForLmsPresserFootIsPossible>(*this);
    return;
  }
  traceInfo(
      "EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> failed "
      "GEN(evSwcWaitForLmsPresserFootIsPossible()) because "
      "evSwcWaitForLmsPresserFootIsPossible::getNrOfInstances() = " +
      std::to_string(pending));
}

void CSwcLMSSensorCB::receiveEvSwcDeActivateLmsSensor() {
  oxf::OMEvent off(toSwcLmsSensorOff_id);
  (void)takeTrigger(off);
  traceInfo("EnterExitScope   OnOffLmsSensor   CSwcLMSSensorCB::receiveEvSwcDeActivateLmsSensor()  ---> toSwcLmsSensorOff()");
}

void CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled() {
  const std::int32_t pending = static_cast<std::int32_t>(evSwcLmsPresserFootIsPossibleSignaled::getUsedCount());
  // One pending signal is enough, as the event carries no data; further ones are traced and
  // dropped.
  if (pending != 0) {
    traceInfo(
        "EnterExitScope   CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled()  ---> failed "
        "GEN(evSwcLmsPresserFootIsPossibleSignaled()) because "
        "evSwcLmsPresserFootIsPossibleSignaled::getNrOfInstances() = " +
        std::to_string(pending));
    return;
  }
  traceInfo(
      "EnterExitScope   CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled()  --> "
      "GEN(evSwcLmsPresserFootIsPossibleSignaled())");
  (void)queueTo<evSwcLmsPresserFootIsPossibleSignaled>(*this);
}

void CSwcLMSSensorCB::reportLMSValue(std::int32_t counts) {
  toLMSSensorValueChanged value(counts, false);
  (void)takeTrigger(value);
}

// The message carries a delta, so it is passed on as a relative value, just as reportLMSValue
// does.
void CSwcLMSSensorCB::onMessage(LMSI::CMsgLMSValueChanged& message) {
  toLMSSensorValueChanged value(message.getDelta(), false);
  (void)takeTrigger(value);
}

// ---- actions ----

void CSwcLMSSensorCB::switchOn() {
  (void)CMsgLMSActivateSender::send(true);
  setLMSActive(true, true);
}

// With active false the wait flag has no effect: the controller is told not to wait in either
// case. The updater is reached through getInstance, so it is not owned here.
void CSwcLMSSensorCB::setLMSActive(bool active, bool wait) {
  (void)itsISewingController->setMyWaitForLMS(active && wait);
  if (active) {
    CSwcLMSUpdater::getInstance()->activate();
  } else {
    CSwcLMSUpdater::getInstance()->deactivate();
  }
}

// Called before each conversion, so a newly published resolution counts from the next one. If
// nothing usable is published, myResolution keeps its value. A published value of 0 or less is
// traced again at every conversion until it is replaced.
void CSwcLMSSensorCB::refreshResolution() {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::SEW_LMS_TOOL_RESOLUTION);
  if (!hasValue(published)) return;
  const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
  if (!value->isNumeric()) return;
  // A count has a length: a resolution of 0 or less would divide by zero or
  // turn the direction round, so the last usable one is kept.
  const std::int32_t resolution = value->getLong();
  if (resolution > 0) {
    myResolution = resolution;
    return;
  }
  traceLine(TCSI::eTraceError, "CSwcLMSSensorCB::refreshResolution()  SEW_LMS_TOOL_RESOLUTION = " +
                                   std::to_string(resolution) + " ignored, kept " + std::to_string(myResolution));
}

// Example at resolution 333: 10 mm gives 10000 micrometres and 30 counts; -1 mm gives -1000 and -3
// counts, as the division cuts towards zero.
std::int32_t CSwcLMSSensorCB::convertMmToCounts(float mm) {
  refreshResolution();
  // Micrometres, truncated; lengths beyond what a long holds end at its
  // limits instead of overflowing.
  const float micrometres = mm * 1000.0F;
  // NaN would pass through the clamp, and converting it to an integer is undefined, so it counts
  // as no length.
  if (std::isnan(micrometres)) return 0;
  // The upper limit is the largest float below 2^31. 2147483647 has no exact float and would round
  // up to 2^31, which no longer fits the integer. The division that follows is defined because the
  // resolution is above 0.
  const float clamped = std::clamp(micrometres, -2147483648.0F, 2147483520.0F);
  return static_cast<std::int32_t>(clamped) / myResolution;
}

// Example: 3 counts at resolution 333 are 999 micrometres, published as 0.999 mm; -3 counts give
// -0.999 mm. The registry gets the length before the controller is told that a value arrived, so
// whoever is woken finds the new length already handed over.
void CSwcLMSSensorCB::calcLMSValue(std::int32_t counts, bool absolute) {
  refreshResolution();
  // Counts times micrometres per count, held wide so that no count overflows.
  const std::int64_t micrometres = std::int64_t{counts} * myResolution;
  // The division is done in double, so rounding to float happens once, at the end.
  const float length = static_cast<float>(static_cast<double>(micrometres) / 1000.0);
  traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, "coord CSwcLMSSensorCB::calcLMSValue( aValue = ", counts,
             "  aAbsolut = ", absolute, " )  ====> NewLmsValue = ", length, "mm");
  const PARI::TParameterConstPtr currentLength(
      new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(length)));
  // Until setOperations has been called there is no registry: the length is then only traced, but
  // the controller is still told that a value arrived.
  if (itsCSwcOperations != nullptr) {
    if (absolute) {
      itsCSwcOperations->notifyParameterChanged(currentLength);
    } else {
      itsCSwcOperations->notifyParameterChangeRequest(currentLength);
    }
  }
  traceParts(TCSI::eTraceInfo, TCSI::eKindDefault,
             "coord CSwcLMSSensorCB::calcLMSValue()  pLmsCurrentLength->getConstValue()->getFloat() = ",
             currentLength->getValue(PARI::TEMP, true)->getFloat(), "mm");
  (void)itsISewingController->valueFromLMSReceived();
}

}  // namespace SWC
