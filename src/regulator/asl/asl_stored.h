// What the regulator's stored objects share: the class name they are stored
// and created under, their object id, and one way to hand a mandatory simple
// attribute to the serializer.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace ASL {

class CAslStored : public SERI::IComplexType {
 public:
  explicit CAslStored(const char* className, std::uint16_t objectId = 0) noexcept
      : className_(className), objectId_(objectId) {}

  const char* getClassName() const override { return className_; }
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  using SERI::IComplexType::read;
  using SERI::IComplexType::write;

 protected:
  // The member as the mandatory simple attribute of that name.
  template <class T>
  static void add(SERI::ISerContext& context, const char* name, T& member) {
    SERI::CSimpleAttribute<T> attribute(name, &member);
    context.addSimple(attribute);
  }

 private:
  const char* const className_;
  std::uint16_t objectId_;
};

}  // namespace ASL
