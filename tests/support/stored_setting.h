// Test support: a stored object of one long attribute "Value", with an id of
// its own and the class name it is made with ("CSetting" by default).
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace vyxtest {

class CStoredSetting final : public SERI::IComplexType {
 public:
  explicit CStoredSetting(std::string className = "CSetting") : className_(std::move(className)) {}
  const char* getClassName() const override { return className_.c_str(); }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> value("Value", &value_);
    context.addSimple(value);
  }
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

  std::int32_t value_ = 0;
  std::uint16_t id_ = 0;

 private:
  std::string className_;
};

}  // namespace vyxtest
