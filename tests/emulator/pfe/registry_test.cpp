// Stored node values: read back over the configured value at the next build,
// under the node's full name, written when the item values are saved, and
// a stored value of the wrong form reported and left alone.
#include "emulator/pfe/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "emulator/pfei/item_messages.h"
#include "network_fixture.h"

namespace registry_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders

constexpr const char* kNodeKey = "Software\\Orvanel\\Vyx\\PFE\\Expressions\\";

void store(const std::string& fullName, std::uint32_t type, const void* data, std::uint32_t size) {
  auto key = osl::CSettingsStore::processStore().openKey(kNodeKey + fullName);
  ASSERT_TRUE(key);
  ASSERT_EQ(key->setValue("Value", type, data, size), osl::eSettingOk);
}

double stored(const std::string& fullName) {
  auto key = osl::CSettingsStore::processStore().openKey(kNodeKey + fullName);
  double value = -1.0;
  std::uint32_t type = 0;
  std::uint32_t size = sizeof value;
  EXPECT_EQ(key->queryValue("Value", type, &value, size), osl::eSettingOk);
  EXPECT_EQ(type, osl::eSettingBinary);
  EXPECT_EQ(size, sizeof value);
  return value;
}

std::string rotor(const char* initial) {
  return node("Rotor", attribute("InitialValue", "Float", initial), entry("Input", constant("0")));
}

std::string clutch(const char* initial) {
  return node("Clutch",
              attribute("InitialValue", "Float", initial) + attribute("MinValue", "Float", "0") +
                  attribute("MaxValue", "Float", "0"),
              entry("InputDeclutch", constant("0")) + entry("InputValue", constant("0")));
}

class StoredValues : public NetworkRuntime {};

TEST_F(StoredValues, WithoutAStoredValueTheConfiguredOneHolds) {
  build(network(entry("Drum", rotor("0.25"))));
  EXPECT_EQ(at("Drum").getCachedValue(), 0.25);
  double unchanged = 0.5;
  at("Drum").loadPersistentValue(unchanged);
  EXPECT_EQ(unchanged, 0.5);
}

TEST_F(StoredValues, ABuildWithoutStoredValuesLeavesTheStoreUnwritten) {
  // Every node with a kept value looks it up at the build; a node that never
  // stored one must not cost a write of the whole store (thousands of items
  // would make the start grow with their square).
  std::string entries;
  for (int i = 0; i < 50; ++i) entries += entry("Drum" + std::to_string(i), rotor("0.25"));
  build(network(entries));
  EXPECT_EQ(at("Drum49").getCachedValue(), 0.25);
  EXPECT_FALSE(std::filesystem::exists(settings_.folder() + "/settings.reg"));
}

TEST_F(StoredValues, AStoredValueReplacesTheConfiguredOneUnderTheFullName) {
  const double drum = 0.75;
  const double wheel = 0.125;
  store("Drum", osl::eSettingBinary, &drum, sizeof drum);
  store("Sum.SummandA", osl::eSettingBinary, &wheel, sizeof wheel);
  build(network(entry("Drum", rotor("0.25")) +
                entry("Sum", node("Addition", "", entry("SummandA", clutch("0.5")) +
                                                      entry("SummandB", constant("0"))))));
  EXPECT_EQ(at("Drum").getCachedValue(), 0.75);
  EXPECT_EQ(at("Sum").getCachedValue(), 0.125);
}

TEST_F(StoredValues, SavingTheItemValuesStoresTheClutchAndRotorPositions) {
  build(network(entry("Drum", rotor("0.25")) + entry("Wheel", clutch("0.5"))));
  MSGI::startMessageDelivery();
  auto saver = makeOn<PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender>(*pfe_);
  pfe_->run([&] { saver->send(); });
  EXPECT_EQ(stored("Drum"), 0.25);
  EXPECT_EQ(stored("Wheel"), 0.5);
  build(network(entry("Drum", rotor("0")) + entry("Wheel", clutch("0"))));
  EXPECT_EQ(at("Drum").getCachedValue(), 0.25);
  EXPECT_EQ(at("Wheel").getCachedValue(), 0.5);
  pfe_->run([&] { saver.reset(); });
}

TEST_F(StoredValues, AStoredValueOfAnotherFormIsReportedAndNotUsed) {
  const std::uint32_t dword = 7;
  const float single = 0.5f;
  store("Drum", osl::eSettingDword, &dword, sizeof dword);
  store("Wheel", osl::eSettingBinary, &single, sizeof single);
  build(network(entry("Drum", rotor("0.25")) + entry("Wheel", clutch("0.5"))));
  EXPECT_EQ(at("Drum").getCachedValue(), 0.25);
  EXPECT_EQ(at("Wheel").getCachedValue(), 0.5);
  EXPECT_TRUE(lines_.has("stored value 'Value' of 'PFE\\Expressions\\Drum' is not an 8-byte "
                         "binary double (type 4, 4 bytes); it is not used"));
  EXPECT_TRUE(lines_.has("stored value 'Value' of 'PFE\\Expressions\\Wheel' is not an 8-byte "
                         "binary double (type 3, 4 bytes); it is not used"));
}

}  // namespace
}  // namespace registry_test
