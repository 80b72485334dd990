// The "DisplayItems" setting: missing or unreadable it is written as 0 and
// counts as 0; any other value shows the operating items.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "emulator/pfgwin32/platform_emulator_standard_gui_mgr.h"
#include "platform/os/settings_store.h"
#include "support/settings_file.h"

namespace display_items_test {
namespace {

// Runs PFGWin32::isDisplayItemsEnabled() against a settings file and then reads back what the call
// left stored, so that both the answer and the write are checked. A test first leaves the value
// out or stores one, then asks, then looks; the key is opened anew for each access.
class DisplayItems : public ::testing::Test {
 protected:
  osl::CSettingsKey key() {
    return *osl::CSettingsStore::processStore().openKey(PFGWin32::kSettingsKey);
  }
  std::uint32_t storedDword() {
    // Starts at 99, which no test expects, so a read that leaves the variable untouched cannot
    // pass for a stored 0 or 1.
    std::uint32_t value = 99;
    EXPECT_EQ(key().readDword("DisplayItems", value), osl::eSettingOk);
    return value;
  }
  vyxtest::CSettingsFile settings_;
};

TEST_F(DisplayItems, MissingValueIsWrittenAsZeroAndHidesTheItems) {
  EXPECT_FALSE(PFGWin32::isDisplayItemsEnabled());
  EXPECT_EQ(storedDword(), 0u);
}

TEST_F(DisplayItems, NonzeroValueShowsTheItems) {
  key().writeDword("DisplayItems", 1);
  EXPECT_TRUE(PFGWin32::isDisplayItemsEnabled());
  EXPECT_EQ(storedDword(), 1u);
}

TEST_F(DisplayItems, ValueLongerThanFourBytesIsOverwrittenWithZero) {
  const std::uint8_t eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  // The first four bytes alone would read as 1, so the FALSE below shows that the length counts
  // and not just the leading bytes.
  key().setValue("DisplayItems", osl::eSettingDword, eight, sizeof(eight));
  EXPECT_FALSE(PFGWin32::isDisplayItemsEnabled());
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(key().queryValue("DisplayItems", type, nullptr, size), osl::eSettingOk);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(storedDword(), 0u);
}

}  // namespace
}  // namespace display_items_test
