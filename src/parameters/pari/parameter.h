// Parameters: the machine's numbered settings, and what is known of each id.
//
// Every `CParameter` object counts itself under its id for as long as it
// lives, so that a report of an exhausted memory pool can name the ids that
// hold unusually many objects. The count table covers the ids 0-641; an id
// outside that range is neither counted nor answered (its count is 0), so a
// wrong id can never reach memory beyond the table. Counting is atomic:
// parameter objects are made and dropped on every subsystem's thread.
#pragma once

#include <cstdint>

namespace PARI {

// Ids 0 … 641 have a count.
inline constexpr std::int32_t kCountedParameterIds = 642;

class CParameter {
 public:
  explicit CParameter(std::int32_t id) noexcept;
  // A copy is one more live object of the same id.
  CParameter(const CParameter& other) noexcept;
  CParameter& operator=(const CParameter&) = delete;
  ~CParameter();

  std::int32_t getId() const noexcept { return id_; }

  // The number of live parameter objects of the id; 0 for an id outside
  // the count table.
  static std::int32_t getInstanceCount(std::int32_t id) noexcept;

 private:
  std::int32_t id_;
};

// The names of the parameter ids.
class CParamInfo {
 public:
  // The parameter's name, "UNDEF" for an id that is not known.
  static const char* getName(std::int32_t id) noexcept;
};

}  // namespace PARI
