// Property descriptions: the text that tells a user what a property of the
// element model is for, looked up by its parameter id.
//
// The texts the system registers are feature descriptions. Each is a series
// of feature blocks, every line ending in CR LF; a block names the feature
// (code and title), the level of the element tree it works on, the
// properties that switch it on, those that link it to the processor's
// control inputs and those in which it reports its state. The element
// default factory owns the one table of the process and fills it when it is
// made; an id without a text answers the table's default text.
//
// No lock: the table is filled during start-up and read afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace REZ {

class IPropertyDescriptionTable {
 public:
  virtual ~IPropertyDescriptionTable() = default;
  // The text of the property, or the default text when it has none.
  virtual const std::string& getPropertyDescription(std::int32_t id) const = 0;
};

class CDefaultPropertyDescriptionTable final : public IPropertyDescriptionTable {
 public:
  static constexpr const char* kNoDescription = "(no description available for this property)";

  CDefaultPropertyDescriptionTable() : defaultText_(kNoDescription) {}

  const std::string& getPropertyDescription(std::int32_t id) const override;
  // A copy of the text (none reads as the empty text), in place of any text
  // the id had: the last one wins.
  void setPropertyDescription(std::int32_t id, const char* text);
  // How many ids have a text of their own.
  std::int32_t size() const noexcept { return static_cast<std::int32_t>(texts_.size()); }

 private:
  std::map<std::int32_t, std::string> texts_;
  const std::string defaultText_;
};

}  // namespace REZ
