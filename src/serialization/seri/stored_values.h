// A class's stored values as the stored object they are: a plain struct of
// values with `describeValues`, stored as object 1 under a class name, without
// the active object that holds those values in the running machine (whose
// statechart needs a framework thread). For reading and checking a stored
// object on its own.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"

namespace SERI {

template <class TValues>
class TStoredValues final : public IComplexType, public TValues {
 public:
  explicit TStoredValues(const char* className) : className_(className) {}
  const char* getClassName() const override { return className_; }
  void describe(ISerContext& context) override { this->describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

 private:
  const char* className_;
};

}  // namespace SERI
