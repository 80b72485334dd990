// The controller's save and restore runs: the two charts on its thread.
#include <memory>

#include "update/auc/auc_restore_user_settings.h"
#include "update/auc/auc_save_user_settings.h"
#include "update/auc/automatic_update_controller.h"

namespace AUC {
namespace {

// The save and restore charts of the controller, on its thread.
class CAUCUserDataCharts final : public IAUCUserDataCharts {
 public:
  explicit CAUCUserDataCharts(oxf::OMThread* thread) : restore_(thread), save_(thread) {}
  void startSave(AUCI::IAUCTaskResult* result) override { (void)save_.start(result); }
  void startRestore(AUCI::IAUCTaskResult* result) override { (void)restore_.start(result); }
  // Only the restore waits (for the stick); a save's run ends by itself.
  void stopWaiting() override { restore_.stopWaiting(); }

 private:
  CAUCRestoreUserSettings restore_;
  CAUCSaveUserSettings save_;
};

}  // namespace

std::unique_ptr<IAUCUserDataCharts> makeUserDataCharts(oxf::OMThread* thread) {
  return std::make_unique<CAUCUserDataCharts>(thread);
}

}  // namespace AUC
