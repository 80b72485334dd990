/*
 * Turns the calls of jobs, callers and the medium into queued events, so that a run moves on only
 * when its own chart handles them. A start leads from idle into the run, a success leads from step
 * to step, and a result no step takes reaches endRun, which tells the stored caller. The caller is
 * replaced at each start, so a run must have ended before the next one begins.
 */
#include "update/auc/auc_user_settings_chart.h"

#include "update/auc/auc_events.h"
#include "update/auc/auc_settings_files.h"

namespace AUC {

CAUCUserSettingsChart::CAUCUserSettingsChart(oxf::OMThread* thread, const char* source)
    : OMReactive(thread), source_(source) {}

bool CAUCUserSettingsChart::start(AUCI::IAUCTaskResult* callback) {
  TCSI::assertThat(callback != nullptr, source_);
  if (!behaviourStarted_) {
    TCSI::assertThat(startBehavior(), source_);
    behaviourStarted_ = true;
  }
  // Set before the event is queued, because the chart may handle the start as soon as it is sent.
  caller_ = callback;
  queue(new evAUCTaskStart());
  return true;
}

void CAUCUserSettingsChart::taskFailed(std::int32_t reason) { queue(new evAUCTaskFailed(reason)); }
void CAUCUserSettingsChart::taskSucceeded() { queue(new evAUCTaskSucceeded()); }
void CAUCUserSettingsChart::onMediumFailure() { queue(new evAUCTaskFailed(AUCI::eAUCNoMemoryStick)); }

void CAUCUserSettingsChart::queue(oxf::OMEvent* ev) {
  const bool taken = send(ev);
  // A refused event still belongs to this method, so it is freed here before the refusal is
  // asserted.
  if (!taken) delete ev;
  TCSI::assertThat(taken, source_);
}

oxf::TakeEventStatus CAUCUserSettingsChart::onInitialized(oxf::OMEvent& ev) {
  if (evAUCTaskStart::isTypeOf(ev) || evAUCTaskSucceeded::isTypeOf(ev) || evAUCTaskFailed::isTypeOf(ev)) {
    TCSI::assertionFailed(source_, __LINE__);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CAUCUserSettingsChart::startRun(oxf::OMEvent& ev, oxf::OMState& run) {
  if (!evAUCTaskStart::isTypeOf(ev)) return oxf::eEventNotConsumed;
  return transition(run);
}

void CAUCUserSettingsChart::registerMedium() {
  if (EMFI::IEmfMGR* media = EMFI::IEmfMGR::getInstance()) media->registerMediumNotification(this);
}

void CAUCUserSettingsChart::unregisterMedium() {
  if (EMFI::IEmfMGR* media = EMFI::IEmfMGR::getInstance()) media->unregisterMediumNotification(this);
}

oxf::TakeEventStatus CAUCUserSettingsChart::endRun(oxf::OMEvent& ev, oxf::OMState& idle) {
  if (evAUCTaskSucceeded::isTypeOf(ev)) {
    return transition(idle, [this] { caller_->taskSucceeded(); });
  }
  if (evAUCTaskFailed::isTypeOf(ev)) {
    const std::int32_t reason = static_cast<evAUCTaskFailed&>(ev).getArgument();
    return transition(idle, [this, reason] { caller_->taskFailed(reason); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CAUCUserSettingsChart::onSucceededGoTo(oxf::OMEvent& ev, oxf::OMState& next) {
  // A failure is left unconsumed on purpose, so that it reaches endRun and ends the run with its
  // reason.
  if (!evAUCTaskSucceeded::isTypeOf(ev)) return oxf::eEventNotConsumed;
  return transition(next);
}

void CAUCUserSettingsChart::startOnDesigns(CAUCDevice& job) {
  if (hasEmbroiderySubsystem()) {
    job.start(kDesignDevice, this);
  } else {
    // Queued like a real job's report, so the step moves on by the same reaction whether or not a
    // job ran.
    queue(new evAUCTaskSucceeded());
  }
}

}  // namespace AUC
