/*
 * Answers lookups with a reference to the stored text or the default one, never a copy; a text's
 * reference lasts until its id is set again.
 */
#include "stitchprogram/model/rez/property_description_table.h"

namespace REZ {

const std::string& CDefaultPropertyDescriptionTable::getPropertyDescription(std::int32_t id) const {
  const auto found = texts_.find(id);
  return found != texts_.end() ? found->second : defaultText_;
}

void CDefaultPropertyDescriptionTable::setPropertyDescription(std::int32_t id, const char* text) {
  texts_.erase(id);
  texts_.emplace(id, text != nullptr ? text : "");
}

}  // namespace REZ
