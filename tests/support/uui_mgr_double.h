// Test support: the window thread's manager, kept in its slot (not
// registered with the system manager) for as long as it lives, answering the
// thread it is given. With a root window it also installs itself as the
// window manager: a root of the machine's screen size (or of the rectangle
// it is given) that is not on a screen until a test adds it to one, so
// windows are built into it but not drawn; or it answers the root of a
// test's screen. It offers a desktop
// only when a test gives it one.
#pragma once

#include <memory>

#include "platform/peg/peg_thing.h"
#include "system/sym/manager_slot.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"

namespace vyxtest {

class CUUIMGRDouble final : public UUII::IUUIMGR, public UUII::IUUIWindowManager {
 public:
  explicit CUUIMGRDouble(oxf::OMThread* thread, bool withRootWindow = false) : thread_(thread) {
    SYM::TManagerSlot<UUII::IUUIMGR>::keep(this, "test");
    if (withRootWindow) {
      root_ = std::make_unique<peg::PegThing>(peg::PegRect{0, 0, 479, 271});
      setWindowManager(this);
    }
  }
  // The root at a place of its own.
  CUUIMGRDouble(oxf::OMThread* thread, const peg::PegRect& rootRect) : thread_(thread) {
    SYM::TManagerSlot<UUII::IUUIMGR>::keep(this, "test");
    root_ = std::make_unique<peg::PegThing>(rootRect);
    setWindowManager(this);
  }
  // The root a test's screen shows (not owned).
  CUUIMGRDouble(oxf::OMThread* thread, peg::PegThing& root) : thread_(thread), shownRoot_(&root) {
    SYM::TManagerSlot<UUII::IUUIMGR>::keep(this, "test");
    setWindowManager(this);
  }
  ~CUUIMGRDouble() override { SYM::TManagerSlot<UUII::IUUIMGR>::clear(this); }
  const char* getName() const override { return "UUI"; }
  unsigned getDefaultPriority() const override { return 30; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}
  oxf::OMThread* getWinThread() override { return thread_; }
  peg::PegThing* getRootWindow() const override { return shownRoot_ != nullptr ? shownRoot_ : root_.get(); }
  peg::PegThing* getDesktop() const override { return desktop_; }
  // Not owned; null: none.
  void setDesktop(peg::PegThing* desktop) noexcept { desktop_ = desktop; }

 private:
  oxf::OMThread* const thread_;
  std::unique_ptr<peg::PegThing> root_;
  peg::PegThing* shownRoot_ = nullptr;
  peg::PegThing* desktop_ = nullptr;
};

}  // namespace vyxtest
