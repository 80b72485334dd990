/*
 * Feeds outside values into operand trees through a shared parameter and passes change notices on
 * to observers. Evaluation and notification are separate paths: getValue goes straight to the
 * parameter, while notify walks the observer list and hands out just the id. Adding and removing
 * edit that same list, even in the middle of a round. Both directions of serialization end in a
 * refusal, reading through the stream's state and writing through a failed base operation.
 */
#include "stitchprogram/processor/rez/control_link.h"

#include <algorithm>

#include "serialization/seri/streamer.h"
#include "serialization/seri/streaming_error.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "system/tcsi/assertion.h"

namespace REZ {

SERI::IInputStreamer& CControlLink::read(SERI::IInputStreamer& streamer) {
  // A stream that has already failed keeps its first error state and gets no second report.
  if (streamer.getState() != SERI::eStateOk) return streamer;
  traceLine(TCSI::eTraceError, std::string(getClassName()) +
                                   ": control links are never stored; the stored stitch "
                                   "program is refused");
  streamer.setState(SERI::eStateBadFormat);
  SERI::CStreamingError::reportBadFormat(streamer.getPosition(), getClassName());
  return streamer;
}

void CControlLink::describe(SERI::ISerContext& /*context*/) {
  failBaseOperation("CControlLink::describe()  base class does nothing", kAssertSource);
}

void CControlLink::addControlLinkObserver(IControlLinkObserver* observer) {
  if (observer == nullptr) return;
  // Removing first keeps the entries unique: adding A to (A, B) gives (B, A).
  removeControlLinkObserver(observer);
  observers_.push_back(observer);
}

bool CControlLink::getValue(double* value) const {
  if (value == nullptr) return false;
  *value = 0.0;
  // What `hasParameterValue` tests (an empty value is none), read once.
  const PARI::CVariant* current =
      parameter_.isNull() ? nullptr : parameter_->getValue(PARI::TEMP, true);
  if (current == nullptr || (!current->isBool() && !current->isNumeric())) return false;
  *value = current->getDouble();
  return true;
}

TOperandPtr CControlLink::makeCopy() const { return TOperandPtr(new CControlLink(parameter_)); }

void CControlLink::notify() {
  if (parameter_.isNull()) return;
  // Read once before the round, so an observer that calls setParameter does not change the id the
  // remaining ones receive.
  const auto id = static_cast<std::uint32_t>(parameter_->getId());
  // A snapshot, so that an observer may leave during the round; one that
  // has left is not called.
  const std::vector<IControlLinkObserver*> round = observers_;
  for (IControlLinkObserver* observer : round) {
    // Checked against the live list: if A removes B during a round over (A, B, C), C is still
    // called. An observer added meanwhile waits for the next notify.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
    observer->onControlLinkChanged(id);
  }
}

void CControlLink::removeControlLinkObserver(IControlLinkObserver* observer) {
  const auto found = std::find(observers_.begin(), observers_.end(), observer);
  if (found != observers_.end()) observers_.erase(found);
}

bool CControlLink::setInitialParameter(const PARI::TParameterPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  initialParameter_ = PARI::CParameter::clone(parameter.get());
  return true;
}

void CMachineControlLink::describe(SERI::ISerContext& /*context*/) {
  failBaseOperation("CMachineControlLink::describe()   warum speichern - latebullshitevening...",
                    kAssertSource);
}

TOperandPtr CMachineControlLink::makeCopy() const {
  // Without this override a copy would fall back to a plain CControlLink and lose its operation
  // type. The factory pointer is not carried over.
  return TOperandPtr(new CMachineControlLink(getParameter()));
}

}  // namespace REZ
