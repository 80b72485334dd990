// `CArgumentMap`: the named arguments of one edit command, or the ones a
// caller hands to a command.
//
// At most one argument per name, kept in byte-wise order of the names; the
// map holds one reference on each. Arguments are shared between maps, never
// copied: `assignFrom` makes this map refer to the other map's objects, so a
// change of one is seen through the other. That is how a caller fills a
// command: only names the command already holds are taken over, so a caller
// cannot give a command an argument it does not know.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "stitchprogram/processor/rez/argument.h"

namespace REZ {

class CArgumentMap {
 public:
  using TEntries = std::map<std::string, TArgumentPtr>;
  using const_iterator = TEntries::const_iterator;

  CArgumentMap() = default;
  CArgumentMap(const CArgumentMap&) = default;
  CArgumentMap& operator=(const CArgumentMap&) = default;
  ~CArgumentMap() = default;

  // Under the argument's name, in place of an argument of that name; none
  // is ignored.
  void add(const TArgumentPtr& argument);
  // Nothing when the name is absent.
  void remove(const std::string& name);
  // The argument of the name, or none.
  TArgumentPtr find(const char* name) const;
  TArgumentPtr find(const std::string& name) const;
  bool contains(const std::string& name) const { return !find(name).isNull(); }
  // For every name both maps hold, the other map's argument (the same
  // object) in place of this map's; nothing else changes.
  void assignFrom(const CArgumentMap& other);
  // The plain insertion of an ordered map: an entry of the name that is
  // already there stays. False then.
  bool insert(const std::string& name, const TArgumentPtr& argument);
  void clear() { entries_.clear(); }

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

 private:
  TEntries entries_;
};

}  // namespace REZ
