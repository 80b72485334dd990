#include "ui/sewing/uicsew/win_threadwise.h"

#include "system/tcsi/assertion.h"

namespace UICSew {

namespace {

IUICSewWinThreadwise::IFactory*& factorySlot() noexcept {
  static IUICSewWinThreadwise::IFactory* factory = nullptr;
  return factory;
}

}  // namespace

void IUICSewWinThreadwise::setFactory(IFactory* factory) {
  TCSI::assertThat(factorySlot() == nullptr, kAssertSource);
  factorySlot() = factory;
}

void IUICSewWinThreadwise::destroyFactory() {
  TCSI::assertThat(factorySlot() != nullptr, kAssertSource);
  delete factorySlot();
  factorySlot() = nullptr;
}

void IUICSewWinThreadwise::create(CUICSewThreadwise* model) {
  TCSI::assertThat(factorySlot() != nullptr, kAssertSource);
  factorySlot()->create(model);
}

}  // namespace UICSew
