// The action that deletes the user's personal sewing programs: the stored
// stitch combinations (catalog "MyCombination") and the personal stitch
// programs (catalog "Personal"). It asks nothing itself; the setup window
// confirms first.
//
// The action follows the application scope of a reset to factory values
// (`setAppScope`: 8 sewing, 4 embroidery, 12 both; 12 until set): it deletes
// only for 8 and 12. Then the stored combinations are deleted with their
// folders when the setup has been activated in this process
// (`setupActivated`), else only their thumbnails are taken away; the
// personal programs are deleted with their folders. A missing catalog is
// skipped. The catalogs delete on their own statecharts after `execute`
// returned; the action does not wait.
//
// A thing of the setup sub-application: `create` takes a reference on the
// action, `terminate` gives it back.
//
// Threads: the UI window thread only.
#pragma once

#include <atomic>
#include <cstdint>

#include "parameters/pari/param_observer_registry.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICUtil {
class CUIStorageDeviceCatalog;
}  // namespace UICUtil

namespace UICStp {

// Set when the machine's setup sub-application activates; false at program
// start, and nothing clears it.
inline std::atomic<bool> setupActivated{false};

class CUIActionStpDeletePersonalSewingProgram final : public UICI::IUIThing,
                                                      public UICI::IUIAction,
                                                      public PARI::IAppScope {
 public:
  static constexpr std::int32_t kScopeSewing = 8;
  static constexpr std::int32_t kScopeBoth = 12;

  // Neither catalog is owned; either may be null.
  CUIActionStpDeletePersonalSewingProgram(UICUtil::CUIStorageDeviceCatalog* personal,
                                          UICUtil::CUIStorageDeviceCatalog* myCombination);

  using UICI::IUIAction::execute;
  // The value is not used.
  void execute(float value) override;
  // Keeps the scope; what `getAppScope` answers stays the base's.
  void setAppScope(std::int32_t scope) override { appScope_ = scope; }
  // The scope the next `execute` follows.
  std::int32_t getScopeSet() const noexcept { return appScope_; }

  bool create() override;
  bool resolveRelations() override { return true; }
  void terminate() override;

 private:
  std::int32_t appScope_ = kScopeBoth;
  UICUtil::CUIStorageDeviceCatalog* const myCombination_;
  UICUtil::CUIStorageDeviceCatalog* const personal_;
};

}  // namespace UICStp
