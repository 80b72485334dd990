#include "serialization/seri/global_factory.h"

#include "serialization/seri/trace.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {
constexpr const char* kSource = "seri/defaultconfig/cglobalfactory";
}

CGlobalFactory::CRegistrar::CRegistrar(const char* className, TCreator creator) {
  TCSI::assertThat(className != nullptr && creator != nullptr, kSource);
  CGlobalFactory::getInstance().registerCreator(className, creator);
}

CGlobalFactory& CGlobalFactory::getInstance() {
  static CGlobalFactory instance;
  return instance;
}

void CGlobalFactory::registerCreator(const std::string& className, TCreator creator) {
  TCSI::assertThat(creator != nullptr, kSource);
  const bool added = creators_.emplace(className, creator).second;
  TCSI::assertThat(added, kSource);
}

IComplexType* CGlobalFactory::create(const std::string& className) {
  const auto found = creators_.find(className);
  if (found != creators_.end()) return found->second();
  traceLine(TCSI::eTraceError,
            "SERI::CGlobalFactory: no class creator registered for class: " + className);
  return nullptr;
}

}  // namespace SERI
