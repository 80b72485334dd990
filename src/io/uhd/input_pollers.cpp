/*
 * Watches one input point through a statechart and a cyclic timer and reports its value to a
 * callback. The calls start, stop and deinitialize post events; the state handlers turn these into
 * transitions, and entering or leaving Running switches the point and the timer on and off. A
 * timeout calls the virtual poll, where the digital and the analog poller differ in what counts as
 * a change. Both keep the value last reported in an atomic, which is the reference for the next
 * comparison and what getLastValue returns.
 */
#include "io/uhd/input_pollers.h"

#include "io/uhd/uhd_events.h"
#include "io/uhd/uhd_trace.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace UHD {
namespace {

// The timer period of a polling rate: its low 16 bits, in milliseconds.
constexpr std::uint32_t periodOf(std::uint32_t pollingRate) noexcept { return pollingRate & 0xFFFFu; }

// |a - b|, the difference taken as a signed 32-bit value.
constexpr std::uint32_t distance(std::uint32_t a, std::uint32_t b) noexcept {
  // The subtraction wraps, and the sign of the wrapped result tells which value is larger: 100 and
  // 106 give 0xFFFFFFFA, negative as a signed value, and negating it gives 6. Values on either
  // side of the wrap count as close, so 2 and 0xFFFFFFFF are 3 apart.
  const std::uint32_t difference = a - b;
  return static_cast<std::int32_t>(difference) < 0 ? 0u - difference : difference;
}

}  // namespace

// --- shared ---

AInputPoller::AInputPoller(const char* className, std::uint32_t pollingRate, IInputPollerCB* callback,
                           IOPI::IIOPoint* input, oxf::OMThread* thread)
    : OMReactive(thread),
      pollingRate_(pollingRate),
      input_(input),
      callback_(callback),
      root_(*this, className) {
  TCSI::assertThat(thread != nullptr && input != nullptr && callback != nullptr, kSource);
}

// Leaving Running stops the poll timer, so a poller that has reached Deinitialized no longer has
// one running that could expire on a deleted object.
AInputPoller::~AInputPoller() { TCSI::assertThat(deinitialized_.isActive(), kSource); }

std::string AInputPoller::checkSettings() const {
  if (pollingRate_ == 0) return "PollingRate 0 gives no polling period";
  return {};
}

void AInputPoller::doInitialize(SYMI::TConfirmationTokenPtr token) {
  const std::string fault = checkSettings();
  // Set before the statechart starts, because inIdle reads it to decide whether a start may lead
  // to Running.
  pollable_ = fault.empty();
  if (!pollable_ && isTraceEnabled(TCSI::eTraceError)) {
    openLine(TCSI::eTraceError)->writeCString(getClassName()).writeCString(": ").writeString(fault);
  }
  const bool initialized = input_->initialize();
  // Runs even when the settings or the input were refused; without a started statechart the poller
  // could not reach Deinitialized, which the destructor insists on.
  const bool started = startBehavior();
  if (!pollable_ || !initialized || !started) token->confirmFatalError();
}

void AInputPoller::post(oxf::OMEvent* ev) {
  // A successful send hands the event over, so it is deleted here only after a refusal.
  if (send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kSource, __LINE__);
}

void AInputPoller::start() { post(new evUHDStart()); }

void AInputPoller::stop() { post(new evUHDStop()); }

void AInputPoller::deinitialize(SYMI::TConfirmationTokenPtr token) {
  post(new evUHDDeinit(std::move(token)));
}

void AInputPoller::deinitializeHere() {
  if (deinitialized_.isActive()) return;
  // The event lives on the stack and carries an empty token, so it has to be handled before this
  // method returns. takeTrigger does that, while post would leave a pointer to it in the queue.
  evUHDDeinit deinit{SYMI::TConfirmationTokenPtr()};
  (void)takeTrigger(deinit);
}

oxf::TakeEventStatus AInputPoller::inWorking(oxf::OMEvent& ev) {
  // Serves Idle and Running alike, as neither consumes this event itself. Coming from Running, the
  // transition also runs stopPolling.
  if (!ev.isTypeOf(evUHDDeinit_id)) return oxf::eEventNotConsumed;
  return transition(deinitialized_);
}

oxf::TakeEventStatus AInputPoller::inIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evUHDStart_id)) return oxf::eEventNotConsumed;
  // Settings that were refused never poll.
  if (!pollable_) return oxf::eEventConsumed;
  return transition(running_);
}

oxf::TakeEventStatus AInputPoller::inRunning(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evUHDStop_id)) return oxf::eEventNotConsumed;
  return transition(idle_);
}

void AInputPoller::startPolling() {
  (void)input_->activate();
  // The first value is stored and reported before the timer starts, so the first poll already has
  // a reported value to compare with.
  readLastValue();
  callback_->onInputChanged(lastValueForReport());
  startCyclic(periodOf(pollingRate_));
}

void AInputPoller::stopPolling() {
  // Qualified because the poller's own stop would only post another stop event and leave the timer
  // running.
  MSGI::CMsgTimerReceiver::stop();
  (void)input_->deactivate();
}

void AInputPoller::onTimeout(MSGI::CMsgTimer& /*message*/) { poll(); }

// --- digital ---

CDigitalInputPoller::CDigitalInputPoller(IInputPollerCB* cb, IOPI::IDigitalInput* input,
                                         oxf::OMThread* thread)
    : CDigitalInputPoller(0, cb, input, thread) {}

CDigitalInputPoller::CDigitalInputPoller(std::uint32_t pollingRate, IInputPollerCB* cb,
                                         IOPI::IDigitalInput* input, oxf::OMThread* thread)
    : AInputPoller("CDigitalInputPoller", pollingRate, cb, input, thread), input_(input) {}

void CDigitalInputPoller::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> rate("PollingRate", &pollingRate_);
  context.addSimple(rate);
}

bool CDigitalInputPoller::readInput(std::int32_t& value) { return input_->getValue(value); }

void CDigitalInputPoller::readLastValue() {
  std::int32_t value = 0;
  TCSI::assertThat(readInput(value), kSource);
  lastValue_.store(value);
}

void CDigitalInputPoller::poll() {
  std::int32_t value = 0;
  TCSI::assertThat(readInput(value), kSource);
  if (value == lastValue_.load()) return;
  // Stored before the callback runs, so a callback that asks getLastValue gets the value it is
  // being told about.
  lastValue_.store(value);
  callback().onInputChanged(value);
}

// --- analog ---

CAnalogInputPoller::CAnalogInputPoller(std::uint32_t pollingRate, std::uint16_t filterCount,
                                       std::uint32_t discriminator, IInputPollerCB* cb,
                                       IOPI::IAnalogInput* input, oxf::OMThread* thread)
    : AInputPoller("CAnalogInputPoller", pollingRate, cb, input, thread),
      discriminator_(discriminator),
      filterCount_(filterCount),
      input_(input) {}

CAnalogInputPoller::CAnalogInputPoller(IInputPollerCB* cb, IOPI::IAnalogInput* input, oxf::OMThread* thread)
    : CAnalogInputPoller(0, 0, 0, cb, input, thread) {}

void CAnalogInputPoller::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> rate("PollingRate", &pollingRate_);
  context.addSimple(rate);
  SERI::CSimpleAttribute<std::uint16_t> filter("FilterCount", &filterCount_);
  context.addSimple(filter);
  SERI::CSimpleAttribute<std::uint32_t> discriminator("Discriminator", &discriminator_);
  context.addSimple(discriminator);
}

std::string CAnalogInputPoller::checkSettings() const {
  std::string fault = AInputPoller::checkSettings();
  // Checked even when the polling rate was already refused, so one trace line names both faults,
  // joined by a comma.
  if (filterCount_ == 0 || filterCount_ > kMaxFilterCount) {
    if (!fault.empty()) fault += ", ";
    fault += "FilterCount " + std::to_string(filterCount_) + " outside 1 to 10";
  }
  return fault;
}

std::uint32_t CAnalogInputPoller::readInput() {
  std::uint32_t value = 0;
  TCSI::assertThat(input_->getValue(value, filterCount_), kSource);
  return value;
}

void CAnalogInputPoller::readLastValue() { lastValue_.store(readInput()); }

void CAnalogInputPoller::poll() {
  const std::uint32_t value = readInput();
  // Compares with the value last reported, not the one last read. With a Discriminator of 5 and
  // 100 reported, readings of 103 and 105 are dropped and 106 is reported and becomes the new
  // reference; with 0, every change is reported.
  if (distance(lastValue_.load(), value) <= discriminator_) return;
  lastValue_.store(value);
  callback().onInputChanged(static_cast<std::int32_t>(value));
}

}  // namespace UHD
