// `IElementPosition`: the read-only view of where the processor stands in
// the element tree while it turns actions into stitch commands.
//
// The command creator asks it whether the current action opens or closes a
// segment or pattern, to decide where securing and concatenation stitches
// go. The processor's command iterator is its one implementation and defines
// what "last" and "break" mean; indexes are -1 where there is none.
#pragma once

#include <cstdint>

namespace REZ {

class IElementPosition {
 public:
  virtual ~IElementPosition() = default;

  // ---- in slot order ----
  // The break code at the position, 0 for none (the first argument is not
  // read; a silent call traces nothing).
  virtual std::int32_t isBreakEP(std::int32_t unused, bool silent) const = 0;
  // Writes the current pattern, segment and action indexes and returns the
  // action index.
  virtual std::int32_t getPosition(std::int32_t& pattern, std::int32_t& segment,
                                   std::int32_t& action) const = 0;
  virtual bool isFirstAction() const = 0;
  virtual bool isLastAction(bool finalize, bool silent) const = 0;
  // The one rule the interface states itself.
  virtual bool isSecondActionOfFirstSegment() const { return isFirstSegment() && isSecondAction(); }
  virtual bool isFirstPattern() const = 0;
  virtual bool isLastPattern() const = 0;
  // First in sewing order: the last one when the pattern is sewn in reverse.
  virtual bool isFirstSegment() const = 0;
  virtual bool isLastSegment(bool silent) const = 0;
  virtual bool isSecondAction() const = 0;
};

}  // namespace REZ
