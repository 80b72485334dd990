// Test support: a list of text entries that any thread may add to, read by
// the test thread: what handlers, managers and callbacks saw, in order.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vyxtest {

class CStringLog {
 public:
  void add(std::string s) {
    std::lock_guard lk(m_);
    entries_.push_back(std::move(s));
  }
  std::vector<std::string> entries() {
    std::lock_guard lk(m_);
    return entries_;
  }
  // The entries so far, leaving the log empty.
  std::vector<std::string> take() {
    std::lock_guard lk(m_);
    return std::exchange(entries_, {});
  }
  // The entries that start with the prefix, in order.
  std::vector<std::string> with(const std::string& prefix) {
    std::lock_guard lk(m_);
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    }
    return out;
  }
  // The entries that end with the suffix, in order.
  std::vector<std::string> ending(const std::string& suffix) {
    std::lock_guard lk(m_);
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      if (e.size() >= suffix.size() &&
          e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
        out.push_back(e);
      }
    }
    return out;
  }

 private:
  std::mutex m_;
  std::vector<std::string> entries_;
};

}  // namespace vyxtest
