/*
 * Keeps the screen size and gives access to the screen's manager and its window manager. The size
 * is one atomic word outside any object, so all window managers report the same one. The manager
 * itself lives in a slot that registerInstance fills and the two lookups read.
 */
#include "ui/framework/uuii/uui_mgr.h"

#include <atomic>

#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_presentation_manager.h"
#include "system/sym/manager_slot.h"

namespace UUII {
namespace {

using TSlot = SYM::TManagerSlot<IUUIMGR>;

// Width and height in one word, so that any thread reads a whole size.
std::atomic<std::uint32_t> gScreenSize{(320u << 16) | 240u};

}  // namespace

void IUUIWindowManager::getScreenSize(int& width, int& height) const {
  const std::uint32_t size = gScreenSize.load(std::memory_order_acquire);
  width = static_cast<int>(size >> 16);
  height = static_cast<int>(size & 0xFFFFu);
}

void IUUIWindowManager::setScreenSize(int width, int height) noexcept {
  // The masks keep each number in its own half of the word: a height of 70000 is stored as 4464
  // and does not spill into the width.
  gScreenSize.store((static_cast<std::uint32_t>(width & 0xFFFF) << 16) |
                        static_cast<std::uint32_t>(height & 0xFFFF),
                    std::memory_order_release);
}

peg::PegThing* IUUIMGR::CDefaultWindowManager::getRootWindow() const {
  return peg::PegThing::presentation();
}
peg::PegThing* IUUIMGR::CDefaultWindowManager::getDesktop() const { return peg::PegDesktop::current(); }

IUUIMGR::~IUUIMGR() = default;

void IUUIMGR::registerInstance(IUUIMGR* manager) {
  TSlot::install(manager, "uuiwin32/defaultconfig/iuuimgr");
}
IUUIMGR* IUUIMGR::instance() { return TSlot::get(); }
IUUIMGR* IUUIMGR::peekInstance() noexcept { return TSlot::peek(); }

IUUIWindowManager* IUUIMGR::getWindowManager() {
  if (windowManager_ != nullptr) return windowManager_;
  // The default is kept while another manager is installed, so going back to it yields the same
  // object.
  if (!ownedWindowManager_) ownedWindowManager_ = std::make_unique<CDefaultWindowManager>();
  return ownedWindowManager_.get();
}

}  // namespace UUII
