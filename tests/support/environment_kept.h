// Test support: environment variables set or cleared for one test and put
// back as they were, in the reverse order, when the holder goes.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace vyxtest {

class CEnvironmentKept {
 public:
  CEnvironmentKept() = default;
  CEnvironmentKept(const CEnvironmentKept&) = delete;
  CEnvironmentKept& operator=(const CEnvironmentKept&) = delete;
  ~CEnvironmentKept() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        ::setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        ::unsetenv(it->name.c_str());
      }
    }
  }

  // A null value clears the variable. The value it had before the first
  // change is what comes back.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  struct CSaved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<CSaved> saved_;
};

}  // namespace vyxtest
