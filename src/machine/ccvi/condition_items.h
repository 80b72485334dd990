// The fixed table of the 67 condition item names: an item's number is its
// place in the table, 0 ("UNDEFINED") standing for no item.
#pragma once

#include <cstdint>
#include <string>

namespace CCVI {

inline constexpr std::int32_t kConditionItemCount = 67;
// The item that says whether an embroidery module is attached.
inline constexpr std::int32_t kAttachEmbroideryModule = 5;

// The item number of the name (exact, case-sensitive); 0 for a name that is
// not in the table, "UNDEFINED" among them.
std::int32_t getConditionItemId(const std::string& name);
// The name of the item (0 to 66); "" outside.
const char* getConditionItemName(std::int32_t item);

}  // namespace CCVI
