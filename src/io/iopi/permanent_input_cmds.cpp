#include "io/iopi/permanent_input_cmds.h"

#include <limits>
#include <utility>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace IOPI {
namespace {

constexpr const char* kReceiverSource = "iopi/defaultconfig/cinterruptreceiver";

// The given thread, else the calling thread's (which the thread manager
// asserts to be one of its working threads).
oxf::OMThread* receiverThread(oxf::OMThread* given) {
  oxf::OMThread* const thread = given != nullptr ? given : THM::CThreadMgr::instance().getCurrentThread();
  TCSI::assertThat(thread != &oxf::OMThread::getMainThread(), kReceiverSource);
  return thread;
}

}  // namespace

// --- shared ---

ACmdIOPPermanentInput::ACmdIOPPermanentInput(std::string name, std::string variable,
                                             std::string pollingTimeMs)
    : Name(std::move(name)), Variable(std::move(variable)), PollingTimeMs(std::move(pollingTimeMs)) {}

ACmdIOPPermanentInput::~ACmdIOPPermanentInput() {
  stopListening();
  MSGI::CMsgTimerReceiver::stop();
}

void ACmdIOPPermanentInput::stopListening() {
  CMDI::CVariableContext* const variables = getVariableContext(false);
  if (variables != nullptr) variables->removeChangedCB(this);
}

void ACmdIOPPermanentInput::onAbort() {
  stopListening();
  MSGI::CMsgTimerReceiver::stop();
  running_ = false;
}

bool ACmdIOPPermanentInput::readPollingPeriod(std::int32_t& period, bool& fromVariable) {
  CMDI::CVariableContext* const variables = getVariableContext(false);
  fromVariable = variables != nullptr && variables->getIntValue(PollingTimeMs, period);
  if (fromVariable) {
    variables->addChangedCB(this);
    return true;
  }
  std::int64_t number = 0;
  const char* const text = PollingTimeMs.c_str();
  if (helpers::scanSigned(text, text + PollingTimeMs.size(), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), number) == 0) {
    failWith("PollingTimeMs-Variable: " + PollingTimeMs + " not defined!");
    return false;
  }
  period = static_cast<std::int32_t>(number);
  return true;
}

bool ACmdIOPPermanentInput::startPolling(std::int32_t periodMs) {
  if (periodMs > kLongestPeriodMs) {
    traceMessage("PollingTimeMs " + std::to_string(periodMs) + " is longer than 655350 ms",
                 TCSI::eTraceError);
    return false;
  }
  MSGI::CMsgTimerReceiver::stop();
  startCyclic(static_cast<std::uint32_t>(periodMs));
  return true;
}

void ACmdIOPPermanentInput::failWith(const std::string& text) {
  traceMessage(text, TCSI::eTraceError);
  notifyFailed();
}

void ACmdIOPPermanentInput::failInvalidInput() {
  failWith("Invalid IOP-Input " + Name + " or failed to read");
}

// --- interrupt receiver ---

CCmdIOPInputToVariablePermanently::CInterruptReceiver::CInterruptReceiver(
    CCmdIOPInputToVariablePermanently& owner, oxf::OMThread* thread)
    : OMReactive(receiverThread(thread)), owner_(owner) {
  TCSI::assertThat(startBehavior(), kReceiverSource);
}

void CCmdIOPInputToVariablePermanently::CInterruptReceiver::onInterrupt() {
  TCSI::assertThat(interrupt_.post(*this), kReceiverSource);
}

oxf::TakeEventStatus CCmdIOPInputToVariablePermanently::CInterruptReceiver::inRunning(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evIOPIOnInterrupt_id)) return oxf::eEventNotConsumed;
  interrupt_.taken();
  return transition(running_, [this] { (void)owner_.readInput(); });
}

// --- copy ---

CCmdIOPInputToVariablePermanently::~CCmdIOPInputToVariablePermanently() { stopInterruptMode(); }

void CCmdIOPInputToVariablePermanently::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "Variable", Variable);
  describeValue(context, "PollingTimeMs", PollingTimeMs);
}

void CCmdIOPInputToVariablePermanently::onInitialize() {
  if (digital_ != nullptr || analog_ != nullptr || position_ != nullptr || speed_ != nullptr) return;
  IIOPoint* const point = findRegisteredIOPoint(Name);
  if ((digital_ = castToDigitalInput(point)) == nullptr && (analog_ = castToAnalogInput(point)) == nullptr &&
      (position_ = castToMachinePosition(point)) == nullptr &&
      (speed_ = castToSpeedMeasuring(point)) == nullptr) {
    return;
  }
  (void)point->initialize();
  (void)point->activate();
}

bool CCmdIOPInputToVariablePermanently::readInput() {
  std::uint32_t value = 0;
  if (digital_ != nullptr) {
    std::int32_t raw = 0;
    if (!digital_->getValue(raw)) return false;
    value = static_cast<std::uint32_t>(raw);
  } else if (analog_ != nullptr) {
    if (!analog_->getValue(value, 1)) return false;
  } else if (position_ != nullptr) {
    std::int32_t raw = 0;
    if (!position_->getPosition(raw)) return false;
    value = static_cast<std::uint32_t>(raw);
  } else if (speed_ != nullptr) {
    // Nothing implements it; whatever it answers counts as read.
    bool flag = false;
    (void)speed_->getSpeed(value, flag);
  } else {
    return false;
  }
  getVariableContext(true)->setValue(Variable, static_cast<double>(value));
  return true;
}

void CCmdIOPInputToVariablePermanently::doExecute() {
  if (running_) {
    notifySuccessful();
    return;
  }
  running_ = true;
  if (!readInput()) {
    failInvalidInput();
    return;
  }
  std::int32_t period = 0;
  bool fromVariable = false;
  if (!readPollingPeriod(period, fromVariable)) return;
  if (period > 0) {
    if (!startPolling(period)) {
      notifyFailed();
      return;
    }
  } else if (period < 0) {
    startInterruptMode();
  } else {
    notifyFailed();
    return;
  }
  notifySuccessful();
}

void CCmdIOPInputToVariablePermanently::onVariableChanged(const std::string& name, double value) {
  if (!isPollingChange(name)) return;
  MSGI::CMsgTimerReceiver::stop();
  if (value > 0) {
    stopInterruptMode();
    (void)startPolling(helpers::truncateToInt32(value));
  } else if (value < 0) {
    startInterruptMode();
  }
}

void CCmdIOPInputToVariablePermanently::onAbort() {
  ACmdIOPPermanentInput::onAbort();
  stopInterruptMode();
}

void CCmdIOPInputToVariablePermanently::startInterruptMode() {
  if (digital_ == nullptr || receiver_ != nullptr) return;
  receiver_ = std::make_unique<CInterruptReceiver>(*this, getSession()->getThread());
  if (!digital_->setInterruptCB(receiver_.get())) receiver_.reset();
}

void CCmdIOPInputToVariablePermanently::stopInterruptMode() {
  if (receiver_ == nullptr) return;
  if (digital_ != nullptr) (void)digital_->removeInterruptCB(receiver_.get());
  receiver_.reset();
}

// --- tie ---

void CCmdIOPInputTiesVariablePermanently::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "Variable", Variable);
  describeValue(context, "PollingTimeMs", PollingTimeMs);
  describeValue(context, "InitialValue", InitialValue);
  describeValue(context, "RangeMin", RangeMin);
  describeValue(context, "RangeMax", RangeMax);
}

void CCmdIOPInputTiesVariablePermanently::onInitialize() {
  if (digital_ != nullptr || analog_ != nullptr || position_ != nullptr) return;
  IIOPoint* const point = findRegisteredIOPoint(Name);
  if ((digital_ = castToDigitalInput(point)) == nullptr && (analog_ = castToAnalogInput(point)) == nullptr &&
      (position_ = castToMachinePosition(point)) == nullptr) {
    return;
  }
  (void)point->initialize();
  (void)point->activate();
  if (position_ != nullptr) {
    rawMin_ = 0;
    rawMax_ = kShaftPositions - 1;
    return;
  }
  INumericIOPoint* const numeric = castToNumericIOPoint(point);
  rawMin_ = numeric->getRangeMin();
  rawMax_ = numeric->getRangeMax();
}

bool CCmdIOPInputTiesVariablePermanently::readRaw(std::int32_t& value) {
  if (digital_ != nullptr) return digital_->getValue(value);
  if (analog_ != nullptr) {
    std::uint32_t raw = 0;
    if (!analog_->getValue(raw, 3)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }
  if (position_ != nullptr) return position_->getPosition(value);
  return false;
}

void CCmdIOPInputTiesVariablePermanently::update() {
  std::int32_t value = 0;
  if (!readRaw(value)) return;
  if (value != lastRaw_) {
    const std::int64_t span = std::int64_t{rawMax_} + 1 - rawMin_;
    std::int64_t change = std::int64_t{value} - lastRaw_;
    // The shorter way round the range; a range that is none takes the plain
    // difference.
    if (span > 0) {
      if (change < 0) change += span;
      if (change > span / 2) change -= span;
    }
    InitialValue += static_cast<double>(change);
    if (RangeMax < InitialValue) {
      InitialValue = RangeMax;
    } else if (InitialValue < RangeMin) {
      InitialValue = RangeMin;
    }
  }
  getVariableContext(true)->setValue(Variable, InitialValue);
  lastRaw_ = value;
}

void CCmdIOPInputTiesVariablePermanently::doExecute() {
  if (running_) {
    notifySuccessful();
    return;
  }
  running_ = true;
  if (!readRaw(lastRaw_)) {
    failInvalidInput();
    return;
  }
  update();
  std::int32_t period = 0;
  bool fromVariable = false;
  if (!readPollingPeriod(period, fromVariable)) return;
  if (period > 0 && !startPolling(period) && !fromVariable) {
    notifyFailed();
    return;
  }
  notifySuccessful();
}

void CCmdIOPInputTiesVariablePermanently::onVariableChanged(const std::string& name, double value) {
  if (!isPollingChange(name)) return;
  MSGI::CMsgTimerReceiver::stop();
  if (value > 0) (void)startPolling(helpers::truncateToInt32(value));
}

}  // namespace IOPI
