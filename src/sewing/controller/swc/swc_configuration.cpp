/*
 * Hands the configuration's members to the streamer by expanding the key list, and checks at
 * compile time that the list is as long as the header declares.
 */
#include "sewing/controller/swc/swc_configuration.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace SWC {

namespace {

// Each key becomes `+1`, so a list of two keys would give 0 +1 +1 = 2. Keys without a getter count
// too, since they are also stored.
#define SWC_CONFIGURATION_COUNT(type, key, initial) +1
constexpr int kDescribed = 0 SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_COUNT, SWC_CONFIGURATION_COUNT);
#undef SWC_CONFIGURATION_COUNT
// Adding or removing a key stops the build until `kAttributeCount` is changed to match.
static_assert(kDescribed == CSwcConfiguration::kAttributeCount);

}  // namespace

CSwcConfiguration::CSwcConfiguration() = default;

void CSwcConfiguration::describe(SERI::ISerContext& context) {
// The key's spelling becomes the stored name: `ScalingDelayTime` is described as
// "ScalingDelayTime" and bound to `myScalingDelayTime`. The braces let every expansion reuse the
// name `attribute`, which lives only until its `addSimple` returns.
#define SWC_CONFIGURATION_DESCRIBE(type, key, initial)                 \
  {                                                                   \
    SERI::CSimpleAttribute<type> attribute(#key, &my##key);           \
    context.addSimple(attribute);                                     \
  }
  SWC_CONFIGURATION_KEYS(SWC_CONFIGURATION_DESCRIBE, SWC_CONFIGURATION_DESCRIBE)
#undef SWC_CONFIGURATION_DESCRIBE
}

}  // namespace SWC
