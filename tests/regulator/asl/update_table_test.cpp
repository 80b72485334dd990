// The update table: the decision over the foot's versions and the table's
// releases (the first fitting newer release, not the newest), the file name
// it sets, version strings shorter than their form, the stored form read
// back, and an entry of another class left out.
#include "regulator/asl/update_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "regulator/asl/klv_versions.h"
#include "support/stream_forms.h"

namespace update_table_test {
namespace {

// A release as the update table writes it, with a separator as in "01.07". The foot's own versions
// have none, as in "0107", and the two forms are read by different functions.
struct SRelease {
  const char* application;
  const char* bootloader;
  const char* hardware;
};

// One decision: the foot's application version against the releases in table order. An empty
// fileName means that no name was set.
struct SDecision {
  const char* name;
  const char* footApplication;
  std::vector<SRelease> releases;
  bool necessary;
  const char* fileName;
};

// Keeps the foot's versions on an ASL thread of their own. The update tables are local to each
// test and get a pointer to these versions, so the versions must outlive them.
class UpdateTable : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    asl_ = &thread("ASL", 10);
    versions = makeOn<ASL::CKlvVersions>(*asl_);
  }
  void TearDown() override {
    // The versions are destroyed on the thread that made them, and before the base class takes the
    // runtime down.
    asl_->run([this] { versions.reset(); });
    ChannelRuntime::TearDown();
  }
  // Sets all three versions in one go on the ASL thread. The arguments are captured by reference,
  // so this relies on run() returning only when the call is finished.
  void foot(const std::string& application, const std::string& bootloader, const std::string& hardware) {
    asl_->run([&] {
      versions->setApplicationVersion(application);
      versions->setBootloaderVersion(bootloader);
      versions->setHardwareRevision(hardware);
    });
  }
  static void add(ASL::CUpdateTable& table, const SRelease& release) {
    auto* entry = new ASL::CKlvVersionElement();
    entry->KLVApplicationrevision = release.application;
    entry->KLVBootloaderrevision = release.bootloader;
    entry->KLVHardwarerevision = release.hardware;
    // Appended at the end, because the order of the entries decides which release is found first.
    table.Versions.push_back(entry);
  }

  std::unique_ptr<ASL::CKlvVersions> versions;

 private:
  vyxtest::CRunner* asl_ = nullptr;
};

TEST_F(UpdateTable, TheFirstFittingNewerReleaseIsChosen) {
  // Versions compare as numbers: the foot's "0104" is 104, and 01.07 gives 107, which wins over
  // 105 only because it stands first. Bootloader and hardware must be equal, not merely newer.
  // Both short cases would turn out differently if the text were read anyway: "1.5" would be newer
  // than 0, and a foot at 14 would not accept release 1.
  const std::vector<SDecision> table = {
      {"first fitting, not the nearest", "0104", {{"01.07", "01.00", "02.00"}, {"01.05", "01.00", "02.00"}}, true,
       "KLVApplication0107.hex"},
      {"equal is no update", "0104", {{"01.04", "01.00", "02.00"}}, false, ""},
      {"bootloader differs", "0104", {{"02.00", "01.01", "02.00"}}, false, ""},
      {"hardware differs", "0104", {{"02.00", "01.00", "02.01"}}, false, ""},
      {"an older one first", "0104", {{"01.03", "01.00", "02.00"}, {"01.10", "01.00", "02.00"}}, true,
       "KLVApplication0110.hex"},
      {"invalid application counts 0", "Invalid", {{"00.01", "01.00", "02.00"}}, true, "KLVApplication0001.hex"},
      {"any separator", "0104", {{"01x09", "01-00", "02/00"}}, true, "KLVApplication0109.hex"},
      {"no releases", "0104", {}, false, ""},
      {"a short release counts 0", "0000", {{"1.5", "01.00", "02.00"}}, false, ""},
      {"a short foot version counts 0", "14", {{"00.01", "01.00", "02.00"}}, true, "KLVApplication0001.hex"},
  };
  for (const SDecision& c : table) {
    SCOPED_TRACE(c.name);
    foot(c.footApplication, "0100", "0200");
    // A new table for each case, so that no file name is left over from the one before.
    ASL::CUpdateTable updates(versions.get());
    for (const SRelease& r : c.releases) add(updates, r);
    // Must come before the check of the name, since it is this call that sets it.
    EXPECT_EQ(updates.isUpdateNecessary(), c.necessary);
    EXPECT_EQ(updates.updateFileName(), c.fileName);
  }
}

// The file name is not reset when a later decision finds nothing. A caller has to go by the return
// value, as the name may belong to an earlier decision.
TEST_F(UpdateTable, AfterAClearNoDecisionFindsAnUpdateAndTheNameStays) {
  foot("0104", "0100", "0200");
  ASL::CUpdateTable updates(versions.get());
  add(updates, {"01.05", "01.00", "02.00"});
  EXPECT_TRUE(updates.isUpdateNecessary());
  updates.clearVersions();
  EXPECT_TRUE(updates.Versions.empty());
  EXPECT_FALSE(updates.isUpdateNecessary());
  // Asked a second time to show that the answer does not depend on the call before.
  EXPECT_FALSE(updates.isUpdateNecessary());
  EXPECT_EQ(updates.updateFileName(), "KLVApplication0105.hex");
}

struct SNumber {
  const char* text;
  std::int32_t foot;
  std::int32_t table;
};

TEST(UpdateTableNumbers, EachPartIsADecimalNumberAndShortStringsCount0) {
  // The foot's form takes characters 0-1 and 2-3, the table's form 0-1 and 3-4, the first part
  // times 100. So "01.04" is 104 for the table, but 100 for the foot, whose second part ".0" reads
  // as 0. A sign belongs to the first part only: "-1.02" gives -100 + 2 = -98. "0104x" is long
  // enough for the table form, where "4x" reads as 4. Fewer than four or five characters give 0.
  const std::vector<SNumber> cases = {
      {"0104", 104, 0},   {"01.04", 100, 104}, {" 1 4", 104, 0}, {"-1.02", -100, -98}, {"ab.cd", 0, 0},
      {"1", 0, 0},        {"", 0, 0},          {"0104x", 104, 104}, {"9999", 9999, 0}, {"+2.03", 200, 203},
  };
  for (const SNumber& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ASL::CUpdateTable::footVersionNumber(c.text), c.foot);
    EXPECT_EQ(ASL::CUpdateTable::tableVersionNumber(c.text), c.table);
  }
}

TEST_F(UpdateTable, TheStoredFormReadsBackAndAnEntryOfAnotherClassIsLeftOut) {
  ASL::CUpdateTable written(versions.get());
  written.Date = "2026-12-18";
  written.Updatetablerevision = "3";
  add(written, {"01.07", "01.00", "02.00"});
  add(written, {"01.05", "01.00", "02.00"});
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, written);
  ASL::CUpdateTable read(versions.get());
  EXPECT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  // An ASSERT, because the entries are accessed by index below.
  ASSERT_EQ(read.Versions.size(), 2U);
  EXPECT_EQ(read.Date, "2026-12-18");
  EXPECT_EQ(read.Updatetablerevision, "3");
  EXPECT_EQ(read.Versions[1]->KLVApplicationrevision, "01.05");
  EXPECT_EQ(read.Versions[1]->KLVHardwarerevision, "02.00");
  EXPECT_EQ(read.getObjectId(), 1);

  std::string other = text;
  // Finds the first occurrence only, so just the first entry, 01.07, is given a class name that
  // does not exist. The replacement has the same length, and the rest of the text stays untouched.
  const std::size_t at = other.find("ASL::CKlvVersionElement");
  ASSERT_NE(at, std::string::npos);
  other.replace(at, std::string("ASL::CKlvVersionElement").size(), "ASL::CKlvVersionElemenX");
  ASL::CUpdateTable partial(versions.get());
  const int state = vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, other, partial);
  // An unknown class is no read error: the state stays good and the remaining entry is still read.
  // A caller can notice the loss only by the number of entries.
  EXPECT_EQ(state, SERI::eStateOk);
  ASSERT_EQ(partial.Versions.size(), 1U);
  EXPECT_EQ(partial.Versions[0]->KLVApplicationrevision, "01.05");
}

}  // namespace
}  // namespace update_table_test
