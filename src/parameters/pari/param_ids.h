// The ids of the machine parameters, by key, for the code that names a
// parameter directly. Only the ids that code outside the parameters package
// reads so far are listed; the catalogue brings the rest.
#pragma once

#include <cstdint>

namespace PARI {

// The kind of a stitch pattern (a long).
inline constexpr std::int32_t SEW_PATTERN_TYPE = 59;

}  // namespace PARI
