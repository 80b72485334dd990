// The factory of script commands: every package registers a creator under
// each command's class name before the system's threads start; scripts then
// create their commands by that name.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "scripts/cmdi/cmd.h"

namespace CMDI {

class ICmdFactory {
 public:
  using TCreator = ICmd* (*)();

  // Enters the creator under the class name (a later one replaces it).
  void registerCreator(const std::string& className, TCreator creator);
  // A new command of that class, or null when no creator is registered.
  std::unique_ptr<ICmd> create(const std::string& className) const;
  bool isRegistered(const std::string& className) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, TCreator> creators_;
};

// The process's command factory, made on first use.
ICmdFactory& getCmdFactory();

}  // namespace CMDI
