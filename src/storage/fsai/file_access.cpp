#include "storage/fsai/file_access.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace FSAI {
namespace {
// Set before the system's threads start and cleared after they end.
std::atomic<IAbstractFactory*> gFactory{nullptr};
}  // namespace

void IAbstractFactory::setInstance(IAbstractFactory* factory) {
  TCSI::assertThat(factory != nullptr && gFactory.load() == nullptr,
                   "fsai/defaultconfig/iabstractfactory");
  gFactory.store(factory);
}

void IAbstractFactory::destroyInstance() { delete gFactory.exchange(nullptr); }

IAbstractFactory* getFileAccessFactory() noexcept { return gFactory.load(); }

}  // namespace FSAI
