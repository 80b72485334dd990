/*
 * Checks the lookup that gives a pool's capacity for a class name, both at compile time through
 * static assertions and at run time over a list of samples. Names with a row get that row's
 * capacity and others fall back to the default. The near-miss test makes sure that a name must
 * match in full.
 */
#include "core/mmu/pool_capacities.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace pool_capacities_test {
namespace {

// The pooled classes ask at compile time.
static_assert(MMU::poolCapacity("CVariant") == 40000);
static_assert(MMU::poolCapacity("Simulation CTrack::CHistory") == 50000);
static_assert(MMU::poolCapacity("CMsgValue") == MMU::kDefaultPoolCapacity);

// The capacity is unsigned because values such as 50000 would not fit a signed 16-bit number.
struct SCapacityCase {
  std::string_view name;
  std::uint16_t capacity;
};

// Samples from several rows of the table, and names it does not list.
constexpr std::array<SCapacityCase, 22> kCases = {{
    {"evPALShutDown", 4},
    {"evPALxchangeObject", 4},
    {"CMsgPDCCalibrationDone", 12},
    {"evSDDgetKnownDevices", 16},
    {"CUIFHTMLPanel", 16},
    {"evEXMRegister", 32},
    {"evEXMUnregister", 32},
    {"evTCSConnectionFailed", 32},
    {"evEXMIException", 32},
    {"evTCSDrain", 60},
    {"evEXMPropagate", 64},
    {"evEXMDrainTrace", 64},
    {"CPegMessage", 500},
    {"CLinkNode", 500},
    {"CParameter", 25000},
    {"evMSGIReceive", 50000},
    {"CMsgPFEItemValueChanged", 50000},
    {"CMsgValue", 8},
    {"CMsgTimer", 8},
    {"CMsgSRCTestCommand", 8},
    {"evTCSMonitorSent", 8},
    {"NoSuchClass", 8},
}};

TEST(PoolCapacities, ListedNamesGetTheirRowAndOthersTheDefault) {
  for (const SCapacityCase& c : kCases) {
    EXPECT_EQ(MMU::poolCapacity(c.name), c.capacity) << c.name;
  }
}

TEST(PoolCapacities, NamesMatchWholeAndExactly) {
  // One letter short, one too many, other case, and a leading space. The exact name gives 60, so a
  // prefix or case-blind match would show up as 60 instead of the default 8.
  constexpr std::array<std::string_view, 4> kNearMisses = {"evTCSDrai", "evTCSDrainX", "evtcsdrain",
                                                           " evTCSDrain"};
  for (std::string_view name : kNearMisses) {
    EXPECT_EQ(MMU::poolCapacity(name), MMU::kDefaultPoolCapacity) << name;
  }
}

}  // namespace
}  // namespace pool_capacities_test
