/*
 * Checks that vyxtest::installedCopyName gives a stable name for an unchanged factory folder and
 * install script, and another name once either changes. Each test starts from a fresh tree on
 * disk, and the changes within a test build on one another, so a name is compared with the one
 * taken at the step it follows from.
 */
#include "support/factory_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace installed_copy_name_test {
namespace {

// A factory folder of two files and a sub-folder, and an install script,
// in a temporary folder of the test's own.
class InstalledCopyName : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-copy-name-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the path is kept in folder_ only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    factory_ = folder_ + "/factory";
    script_ = folder_ + "/install.sh";
    std::filesystem::create_directories(factory_ + "/SWC");
    write(factory_ + "/Network1.xml", "<network/>");
    write(factory_ + "/SWC/Configuration1.xml", "<object/>");
    write(script_, "#!/bin/sh\n");
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
    // doesn't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next name() reads the tree.
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  // The file as it was but changed a second later, as an edit leaves it.
  static void touchLater(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
  }
  std::string name() const { return vyxtest::installedCopyName(factory_, script_); }

  std::string folder_;
  std::string factory_;
  std::string script_;
};

TEST_F(InstalledCopyName, TheSameFilesGiveTheSameNameOfSixteenHexDigits) {
  const std::string first = name();
  EXPECT_EQ(first.size(), 16U);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_EQ(name(), first);
}

TEST_F(InstalledCopyName, AFileChangedAddedOrRemovedGivesAnotherName) {
  const std::string first = name();
  // The text grows from 9 to 15 bytes, so the size differs even if both writes get the same file
  // time.
  write(factory_ + "/SWC/Configuration1.xml", "<object a='1'/>");
  const std::string resized = name();
  EXPECT_NE(resized, first) << "a file of another size";
  touchLater(factory_ + "/Network1.xml");
  const std::string touched = name();
  EXPECT_NE(touched, resized) << "a file changed later";
  write(factory_ + "/SWC/Configuration2.xml", "<object/>");
  const std::string added = name();
  EXPECT_NE(added, touched) << "a file added";
  std::filesystem::remove(factory_ + "/SWC/Configuration2.xml");
  // Adding and removing the file changes the time of SWC itself, so this also requires that folder
  // times don't enter the name.
  EXPECT_EQ(name(), touched) << "the added file removed again";
  std::filesystem::create_directories(factory_ + "/EBY");
  EXPECT_NE(name(), touched) << "a folder added";
}

TEST_F(InstalledCopyName, AChangedInstallStepGivesAnotherName) {
  const std::string first = name();
  touchLater(script_);
  EXPECT_NE(name(), first);
}

}  // namespace
}  // namespace installed_copy_name_test
