// `CCommandList`: stitch commands in sewing order, as the processor hands
// them to the stitch supply and as the command creator keeps its securing
// stitches.
//
// Copying a list copies its commands (each one cloned), so a copy never
// shares a command whose values the other holder may still change; moving
// and appending share the command itself.
#pragma once

#include <cstddef>
#include <list>

#include "stitchprogram/processor/rez/command.h"

namespace REZ {

class CCommandList {
 public:
  using TCommands = std::list<RcCommandPtr>;
  using const_iterator = TCommands::const_iterator;

  CCommandList() = default;
  CCommandList(const CCommandList& other) { assign(other); }
  CCommandList(CCommandList&&) noexcept = default;
  CCommandList& operator=(const CCommandList& other) {
    if (this != &other) assign(other);
    return *this;
  }
  CCommandList& operator=(CCommandList&&) noexcept = default;
  ~CCommandList() = default;

  // Empties the list, then appends a clone of every command of the other
  // list in order (none stays none).
  void assign(const CCommandList& other);
  void append(const RcCommandPtr& command) { commands_.push_back(command); }
  void prepend(const RcCommandPtr& command) { commands_.push_front(command); }
  // Releases every command.
  void clear() noexcept { commands_.clear(); }

  // The first command; none for an empty list.
  RcCommandPtr first() const { return commands_.empty() ? RcCommandPtr() : commands_.front(); }
  std::size_t size() const noexcept { return commands_.size(); }
  bool empty() const noexcept { return commands_.empty(); }
  const_iterator begin() const noexcept { return commands_.begin(); }
  const_iterator end() const noexcept { return commands_.end(); }

 private:
  TCommands commands_;
};

}  // namespace REZ
