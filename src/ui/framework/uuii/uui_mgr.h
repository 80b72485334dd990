// The interface of the screen's manager ("UUI"), which owns the window
// thread, as other packages reach it; and the window manager that the
// screen window asks, the default one until the UI installs its own.
#pragma once

#include <memory>

#include "system/symi/sub_system_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"

namespace oxf {
class OMThread;
}

namespace UUII {

class IUUIMGR : public SYMI::ISubSystemMGR {
 public:
  // Name "UUIWin"; the kit's presentation manager is the root. The desktop
  // is the developer's desktop window when the screen window opened one
  // (VYX_DEVELOPER_WINDOW=1), else there is none.
  class CDefaultWindowManager final : public IUUIWindowManager {
   public:
    const char* getName() const override { return "UUIWin"; }
    peg::PegThing* getRootWindow() const override;
    peg::PegThing* getDesktop() const override;
  };

  ~IUUIMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void registerInstance(IUUIMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IUUIMGR* instance();
  // The manager or null, without a relation report.
  static IUUIMGR* peekInstance() noexcept;

  // The installed window manager, else the default one (made on the first
  // call and kept). Window thread only.
  IUUIWindowManager* getWindowManager();
  // Installs another window manager (not owned); null goes back to the
  // default. Window thread only.
  void setWindowManager(IUUIWindowManager* manager) noexcept { windowManager_ = manager; }
  // Back to the default when the manager is the installed one (a window
  // manager that goes).
  void forgetWindowManager(const IUUIWindowManager* manager) noexcept {
    if (windowManager_ == manager) windowManager_ = nullptr;
  }

  // The window thread.
  virtual oxf::OMThread* getWinThread() = 0;

 private:
  std::unique_ptr<CDefaultWindowManager> ownedWindowManager_;
  IUUIWindowManager* windowManager_ = nullptr;
};

}  // namespace UUII
