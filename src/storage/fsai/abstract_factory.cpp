/*
 * Keeps the process's one factory in an atomic slot: installing fills it only while it is empty,
 * and destroying empties it before the factory's destructor runs.
 */
#include "storage/fsai/abstract_factory.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace FSAI {
namespace {
std::atomic<IAbstractFactory*> gFactory{nullptr};
}

void IAbstractFactory::setInstance(IAbstractFactory* factory) {
  IAbstractFactory* expected = nullptr;
  TCSI::assertThat(gFactory.compare_exchange_strong(expected, factory),
                   "fsai/defaultconfig/iabstractfactory");
}

void IAbstractFactory::destroyInstance() { delete gFactory.exchange(nullptr); }

IAbstractFactory* getFileAccessFactory() noexcept { return gFactory.load(); }

}  // namespace FSAI
