#include "stitchprogram/processor/rez/argument_map.h"

namespace REZ {

void CArgumentMap::add(const TArgumentPtr& argument) {
  if (argument.isNull()) return;
  entries_.insert_or_assign(argument->getName(), argument);
}

void CArgumentMap::remove(const std::string& name) { entries_.erase(name); }

TArgumentPtr CArgumentMap::find(const char* name) const {
  return name != nullptr ? find(std::string(name)) : TArgumentPtr();
}

TArgumentPtr CArgumentMap::find(const std::string& name) const {
  const auto entry = entries_.find(name);
  return entry != entries_.end() ? entry->second : TArgumentPtr();
}

void CArgumentMap::assignFrom(const CArgumentMap& other) {
  if (&other == this) return;
  for (auto& [name, argument] : entries_) {
    const auto taken = other.entries_.find(name);
    if (taken != other.entries_.end()) argument = taken->second;
  }
}

bool CArgumentMap::insert(const std::string& name, const TArgumentPtr& argument) {
  return entries_.emplace(name, argument).second;
}

}  // namespace REZ
