// The four tasks of the update controller, one per task sub mode. A task
// keeps no state of its own: what it must remember lives in the controller
// (the failed-restore count, the box id) or, for the restore after an
// update, in the process-wide flag that its no-stick box was shown.
#pragma once

#include "update/auc/automatic_update_controller.h"

namespace AUC {

// What the tasks share: the back pointer, the flag and the steps every
// task's answers are made of.
class CTaskShared {
 public:
  static bool noMemoryStickShown() noexcept;

 protected:
  explicit CTaskShared(CAutomaticUpdateController* controller);
  static void setNoMemoryStickShown() noexcept;
  void respond(std::int32_t response);
  // The save run, or with `restore` the restore run, reporting to the
  // controller.
  void startRun(bool restore);
  void startAgain();
  void restartLater();
  CAUCMessageBox& messageBox();
  std::uint32_t& failedRestores();
  void storeConfiguration(bool showInvalidFiles);

 private:
  CAutomaticUpdateController& controller_;
};

// The tasks of sub modes 20 and 21, which answer the service test: running
// at the start, passed at the end, failed when the box is not answered 0.
class CServiceTask : public CAutomaticUpdateController::ITask, protected CTaskShared {
 public:
  void onStartMode() override {}
  void onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) override;
  void onTaskSucceeded() override;
  void startTask() override;
  // The copy's own outcome: passed when it went through, failed otherwise.
  void onModeLeft(bool succeeded) override;

 protected:
  CServiceTask(CAutomaticUpdateController* controller, bool restore)
      : CTaskShared(controller), restore_(restore) {}

 private:
  const bool restore_;
};

// Sub mode 20; the base of 137's.
class CAutomaticUpdateController::CSavingUserSettings : public CServiceTask {
 public:
  explicit CSavingUserSettings(CAutomaticUpdateController* controller) : CServiceTask(controller, false) {}
  void onTaskFailed(std::int32_t reason) override;
};

// Sub mode 137: its success asks for the update and restarts instead of
// answering.
class CAutomaticUpdateController::CSavingUserSettingsForAutomaticUpdate final : public CSavingUserSettings {
 public:
  explicit CSavingUserSettingsForAutomaticUpdate(CAutomaticUpdateController* controller)
      : CSavingUserSettings(controller) {}
  void onTaskSucceeded() override;
  // Failed whatever the copy did: the update it was for is not asked for.
  void onModeLeft(bool succeeded) override;
};

class CAutomaticUpdateController::CRestoringUserSettings final : public CServiceTask {
 public:
  explicit CRestoringUserSettings(CAutomaticUpdateController* controller) : CServiceTask(controller, true) {}
  void onTaskFailed(std::int32_t reason) override;
};

class CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate final
    : public CAutomaticUpdateController::ITask,
      protected CTaskShared {
 public:
  explicit CRestoringUserSettingsForAutomaticUpdate(CAutomaticUpdateController* controller)
      : CTaskShared(controller) {}
  // The restore starts by itself when its mode starts.
  void onStartMode() override;
  void onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) override;
  void onTaskFailed(std::int32_t reason) override;
  void onTaskSucceeded() override;
  void startTask() override;
  // Nothing: the run started by itself and said "running" to nobody, and
  // what it leaves undone is asked for again at the next start.
  void onModeLeft(bool /*succeeded*/) override {}

 private:
  void giveUp();
};

}  // namespace AUC
