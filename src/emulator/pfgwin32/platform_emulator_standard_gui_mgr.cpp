#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"

#include <atomic>

#include "platform/os/settings_store.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace PFGWin32 {
namespace {
constexpr const char* kSource = "pfgwin32/defaultconfig/cplatformemulatorstandardguimgr";
std::atomic<CPlatformEmulatorStandardGuiMGR*> gInstance{nullptr};
}  // namespace

bool readDisplayItemsSetting() {
  std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(kSettingsKey);
  if (!key) return false;
  std::uint32_t value = 0;
  if (key->readDword(kDisplayItemsValue, value) != osl::eSettingOk) {
    (void)key->writeDword(kDisplayItemsValue, 0);
    return false;
  }
  return value != 0;
}

void hideOwnWindows() {}

void CPlatformEmulatorStandardGuiMGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  if (!readDisplayItemsSetting()) return;
  gInstance.store(new CPlatformEmulatorStandardGuiMGR());
}

void CPlatformEmulatorStandardGuiMGR::destroyInstance() { delete gInstance.exchange(nullptr); }

CPlatformEmulatorStandardGuiMGR* CPlatformEmulatorStandardGuiMGR::getInstance() noexcept {
  return gInstance.load();
}

CPlatformEmulatorStandardGuiMGR::CPlatformEmulatorStandardGuiMGR() {
  THM::CThreadMgr::instance().registerThreadOwner(&owner_);
}

CPlatformEmulatorStandardGuiMGR::~CPlatformEmulatorStandardGuiMGR() {
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
}

}  // namespace PFGWin32
