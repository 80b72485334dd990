// The trace levels of all sources as the host monitor changes them, and the
// names of sources by hash (for decoding the log). Works on the process-wide
// trace-source list, always under its lock.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/bti/typed_writer.h"

namespace TCS {

class CTraceLevelControl {
 public:
  // The name of the first listed source with that hash; "???" when none.
  std::string getSourceName(std::uint32_t hash) const;
  // Every source back to its default level.
  void resetAllLevels();
  // The first listed source with that hash gets the level; none: nothing.
  void setSourceLevel(std::uint32_t hash, std::int32_t level);
  void setAllLevels(std::int32_t level);
  // For every source in list order: hash, name, current level.
  void writeSourceList(BTI::ITypedWriter& writer) const;
};

}  // namespace TCS
