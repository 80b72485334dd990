#include "scripts/cmdi/cmd_factory.h"

namespace CMDI {

void ICmdFactory::registerCreator(const std::string& className, TCreator creator) {
  std::lock_guard lk(mutex_);
  creators_[className] = creator;
}

std::unique_ptr<ICmd> ICmdFactory::create(const std::string& className) const {
  TCreator creator = nullptr;
  {
    std::lock_guard lk(mutex_);
    auto it = creators_.find(className);
    if (it != creators_.end()) creator = it->second;
  }
  return std::unique_ptr<ICmd>(creator != nullptr ? creator() : nullptr);
}

bool ICmdFactory::isRegistered(const std::string& className) const {
  std::lock_guard lk(mutex_);
  return creators_.count(className) != 0;
}

ICmdFactory& getCmdFactory() {
  static ICmdFactory factory;
  return factory;
}

}  // namespace CMDI
