// The sewing controller's stored configuration: the switches, time-outs,
// resolutions, tolerances, output and window names and thread-tension offset
// tables that the sewing controller and stitch execution read.
//
// It is read once: the sewing controller makes it with the defaults, has the
// persistence manager fill it from the object store under its class name
// while the configuration is read, and from then on every user only reads it
// through the getters (there are no setters). It has no states and no thread
// of its own: a plain stored object owned by the sewing controller.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"
#include "sewing/controller/swc/swc_configuration_keys.h"

namespace SWC {

class CSwcConfiguration final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "SWC::CSwcConfiguration";
  static constexpr std::uint16_t kObjectId = 1;
  // How many keys `describe` hands to the streamer.
  static constexpr int kAttributeCount = 99;

  // Every key at its default; object id 1.
  CSwcConfiguration();

  // Reads and writes through `IComplexType`'s cycle.
  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return kClassName; }
  // Every key, in the order of the stored form.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

#define SWC_CONFIGURATION_GETTER(type, key, initial) \
  type get##key() const { return my##key; }
#define SWC_CONFIGURATION_NO_GETTER(type, key, initial)
  SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_GETTER, SWC_CONFIGURATION_NO_GETTER)
#undef SWC_CONFIGURATION_GETTER
#undef SWC_CONFIGURATION_NO_GETTER

 private:
#define SWC_CONFIGURATION_MEMBER(type, key, initial) type my##key = initial;
  SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_MEMBER, SWC_CONFIGURATION_MEMBER)
#undef SWC_CONFIGURATION_MEMBER
  std::uint16_t objectId_ = kObjectId;
};

}  // namespace SWC
