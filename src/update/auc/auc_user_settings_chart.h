// What the save and the restore chart have in common: a run started by
// `start` and reported to the caller once, the job reports and the medium's
// failure turned into queued events, and the reactions of their outer
// states.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "embroidery/emfi/emf_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_device.h"
#include "update/auci/task_result.h"

namespace AUC {

class CAUCUserSettingsChart : public oxf::OMReactive,
                              public AUCI::IAUCTaskResult,
                              public EMFI::IMediumNotificationCB {
 public:
  // Starts a run whose outcome goes to the callback (not null); only while
  // idle. Answers true.
  bool start(AUCI::IAUCTaskResult* callback);

  // ---- the jobs' reports: queued to the chart ----
  void taskFailed(std::int32_t reason) override;
  void taskSucceeded() override;
  // ---- the medium: a failure during a run ends it with reason 1 ----
  void onMediumFailure() override;

 protected:
  // `source` names the chart in assertion reports.
  CAUCUserSettingsChart(oxf::OMThread* thread, const char* source);

  template <class TJob>
  std::unique_ptr<TJob> makeJob() {
    std::unique_ptr<TJob> job(new (std::nothrow) TJob(getReactiveThread()));
    TCSI::assertThat(job != nullptr, source_);
    return job;
  }
  void queue(oxf::OMEvent* ev);

  // The outermost state: a start or a report that reaches it is a
  // programming error.
  oxf::TakeEventStatus onInitialized(oxf::OMEvent& ev);
  // From idle, a start enters the run.
  oxf::TakeEventStatus startRun(oxf::OMEvent& ev, oxf::OMState& run);
  // The run's entry and exit: the medium's notifications are heard in
  // between.
  void registerMedium();
  void unregisterMedium();
  // A result that no step took ends the run: the run is left first, the
  // caller hears the outcome, then idle is entered.
  oxf::TakeEventStatus endRun(oxf::OMEvent& ev, oxf::OMState& idle);
  // A step's success leads to the next step.
  oxf::TakeEventStatus onSucceededGoTo(oxf::OMEvent& ev, oxf::OMState& next);
  // Starts the job on the personal designs with the embroidery subsystem;
  // passes at once without it.
  void startOnDesigns(CAUCDevice& job);

  const char* const source_;
  bool behaviourStarted_ = false;
  AUCI::IAUCTaskResult* caller_ = nullptr;
};

}  // namespace AUC
