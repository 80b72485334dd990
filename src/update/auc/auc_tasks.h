// The four tasks of the update controller, one per task sub mode. A task
// keeps no state of its own: what it must remember lives in the controller
// (the failed-restore count, the box id) or, for the restore after an
// update, in the process-wide flag that its no-stick box was shown.
#pragma once

#include "update/auc/automatic_update_controller.h"

namespace AUC {

// What the tasks share: the back pointer and the flag.
class CTaskShared {
 public:
  static bool noMemoryStickShown() noexcept;

 protected:
  explicit CTaskShared(CAutomaticUpdateController* controller);
  static void setNoMemoryStickShown() noexcept;
  CAutomaticUpdateController& controller_;
};

// Sub mode 20 and, with `forUpdate`, 137 (whose success asks for the update
// and restarts instead of answering).
class CAutomaticUpdateController::CSavingUserSettings : public ITask, protected CTaskShared {
 public:
  explicit CSavingUserSettings(CAutomaticUpdateController* controller) : CTaskShared(controller) {}
  void onStartMode() override {}
  void onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) override;
  void onTaskFailed(std::int32_t reason) override;
  void onTaskSucceeded() override;
  void startTask() override;
};

class CAutomaticUpdateController::CSavingUserSettingsForAutomaticUpdate final : public CSavingUserSettings {
 public:
  explicit CSavingUserSettingsForAutomaticUpdate(CAutomaticUpdateController* controller)
      : CSavingUserSettings(controller) {}
  void onTaskSucceeded() override;
};

class CAutomaticUpdateController::CRestoringUserSettings final : public ITask, protected CTaskShared {
 public:
  explicit CRestoringUserSettings(CAutomaticUpdateController* controller) : CTaskShared(controller) {}
  void onStartMode() override {}
  void onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) override;
  void onTaskFailed(std::int32_t reason) override;
  void onTaskSucceeded() override;
  void startTask() override;
};

class CAutomaticUpdateController::CRestoringUserSettingsForAutomaticUpdate final : public ITask,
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

 private:
  void giveUp();
};

}  // namespace AUC
