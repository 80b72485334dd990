// The variables of a script session: named doubles that commands set and
// read. Any thread may use them.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace CMDI {

class CVariableContext {
 public:
  // Sets or creates the variable.
  void setValue(const std::string& name, double value);
  // False when the variable does not exist.
  bool getValue(const std::string& name, double& value) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, double> values_;
};

}  // namespace CMDI
