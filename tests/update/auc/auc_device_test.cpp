// The device jobs on directory devices: the check for files in a root
// folder, the erase of every entry, and the free space of a device.
#include "update/auc/auc_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/trace_capture.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_device_fixture.h"

namespace auc_device_test {
namespace {

using auctest::TLines;

// Each test gets its own data root, device manager and job thread from the base. take() empties
// results_, so a check sees just the reports since the last look.
class CheckForFiles : public auctest::DeviceJobs {};

// The expected reports are a whole list, so a run that reported twice would fail its row too.
struct SCheck {
  const char* what;
  std::vector<std::string> files;  // made under the device's directory
  std::vector<std::string> names;  // to find
  const char* failAt;              // a request kind that fails, or ""
  TLines expected;
};

// Reason 2 stands for a name that was not found, reason 3 for a device error. One file accounts
// for one listed name: with a.bin listed twice and a single a.bin in the root, the second name
// stays open and the run reports 2.
const SCheck kChecks[] = {
    {"no names on an empty root", {}, {}, "", {"succeeded"}},
    {"a name on an empty root", {}, {"a.bin"}, "", {"failed 2"}},
    {"every name found", {"a.bin", "b.xml", "c.bin"}, {"c.bin", "a.bin"}, "", {"succeeded"}},
    {"a name only in a subfolder", {"Sub/a.bin", "b.xml"}, {"a.bin"}, "", {"failed 2"}},
    {"another letter case", {"A.BIN"}, {"a.bin"}, "", {"failed 2"}},
    {"a name twice, its file once", {"a.bin"}, {"a.bin", "a.bin"}, "", {"failed 2"}},
    {"a name twice, its file found by both", {"a.bin", "b.bin"}, {"a.bin", "b.bin"}, "", {"succeeded"}},
    {"the catalog fails to open", {"a.bin"}, {"a.bin"}, "open", {"failed 3"}},
};

TEST_F(CheckForFiles, FindsOnlyTheRootsOwnEntriesAndEmptiesItsListAfterEachRun) {
  auctest::CFailingDevice& device = addDevice("PC_CARD");
  AUC::CAUCDeviceCheckForFiles job(&thread_);
  // One job serves all rows, so a name left over would spoil the next row. If a.bin of the second
  // row stayed listed, the third would look for a.bin twice, find it once and report 2 instead of
  // success.
  for (const SCheck& c : kChecks) {
    std::filesystem::remove_all(root_->file("PC_CARD"));
    std::filesystem::create_directories(root_->file("PC_CARD"));
    for (const std::string& file : c.files) makeFile("PC_CARD/" + file);
    // failAt does not put the device's count of matching requests back. Rows with an empty kind
    // never move it, so the one "open" row still fails its first open; a second such row on this
    // device would need count 2.
    device.failAt(c.failAt, 1);
    for (const std::string& name : c.names) job.addFileName(name.c_str());
    job.start("PC_CARD", &results_);
    oxf::VirtualClock::drain();
    EXPECT_EQ(results_.take(), c.expected) << c.what;
    EXPECT_TRUE(job.getFileNames().empty()) << c.what;
    device.failAt("", 0);
  }
}

TEST_F(CheckForFiles, TracesEachNodeItVisitsAndTheDeviceError) {
  auctest::CFailingDevice& device = addDevice("PC_CARD");
  makeFile("PC_CARD/a.bin");
  AUC::CAUCDeviceCheckForFiles job(&thread_);
  // The visit lines come at info level, so the level is raised before the run and put back at the
  // end.
  AUC::getTraceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  job.addFileName("a.bin");
  job.start("PC_CARD", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(trace.count("deviceNotificationReiveDevice();", TCSI::eTraceInfo), 1u);
  EXPECT_EQ(trace.count("visitFolder( '\\');", TCSI::eTraceInfo), 1u);
  EXPECT_EQ(trace.count("visitEntry( 'a.bin');", TCSI::eTraceInfo), 1u);
  // The first run's open was not counted, as no kind was chosen then, so count 1 hits this run's
  // open. No name is listed now: without the error the run would succeed.
  device.failAt("open", 1);
  job.start("PC_CARD", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  EXPECT_EQ(trace.count("Logic Device Error received!", TCSI::eTraceError), 1u);
  AUC::getTraceSource().resetLevel();
}

TEST_F(CheckForFiles, ADeviceThatNoOneHasIsAnotherFailure) {
  AUC::CAUCDeviceCheckForFiles job(&thread_);
  job.addFileName("a.bin");
  job.start("PC_CARD", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  EXPECT_TRUE(job.getFileNames().empty());
}

// ---- erase ----

class Erase : public auctest::DeviceJobs {};

TEST_F(Erase, AnEmptyDeviceIsSentNoDeletion) {
  addDevice("Personal");
  std::filesystem::create_directories(root_->file("Personal/A/B"));
  AUC::CAUCDeviceErase job(&thread_);
  job.start("Personal", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(requests(), TLines{"open"});
}

// That a1 goes before c1 shows that a folder's own entries are deleted before those of its
// subfolder.
TEST_F(Erase, DeletesEveryEntryRootFirstThenTheFolderFoundLastAndKeepsTheFolders) {
  addDevice("Personal");
  for (const char* file : {"r1", "A/a1", "A/C/c1", "B/b1", "B/b2"}) makeFile(std::string("Personal/") + file);
  AUC::CAUCDeviceErase job(&thread_);
  job.start("Personal", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  // The root lists A and B in this order: B is found last and goes first.
  EXPECT_EQ(requests(), (TLines{"open", "delete r1", "delete b1", "delete b2", "delete a1", "delete c1"}));
  for (const char* folder : {"A", "A/C", "B"}) {
    EXPECT_TRUE(std::filesystem::is_directory(root_->file(std::string("Personal/") + folder))) << folder;
  }
  for (const char* file : {"r1", "A/a1", "A/C/c1", "B/b1", "B/b2"}) {
    EXPECT_FALSE(root_->exists(std::string("Personal/") + file)) << file;
  }
}

TEST_F(Erase, AnErrorMidWayIsReportedOnceAndKeepsTheRest) {
  auctest::CFailingDevice& device = addDevice("MyDesign");
  for (const char* file : {"a", "b", "c"}) makeFile(std::string("MyDesign/") + file);
  device.failAt("delete", 2);
  AUC::CAUCDeviceErase job(&thread_);
  job.start("MyDesign", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  // The device logs "error" instead of carrying the second deletion out, so b stays, and c is
  // never asked for.
  EXPECT_EQ(requests(), (TLines{"open", "delete a", "delete b", "error"}));
  EXPECT_FALSE(root_->exists("MyDesign/a"));
  EXPECT_TRUE(root_->exists("MyDesign/b"));
  EXPECT_TRUE(root_->exists("MyDesign/c"));
  // The next run begins afresh.
  device.failAt("", 0);
  job.start("MyDesign", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(requests(), (TLines{"open", "delete b", "delete c"}));
}

// ---- free space ----

class FreeSpace : public auctest::DeviceJobs {};

TEST_F(FreeSpace, IsTheDevicesOwnAndMinusOneForAnUnknownName) {
  auctest::CFailingDevice& device = addDevice("PC_CARD");
  AUC::CAUCDeviceGetFreeSpace job(&thread_);
  job.start("NoSuchDevice", &results_);
  oxf::VirtualClock::drain();
  ASSERT_EQ(results_.take(), TLines{"value"});
  // take() gives just the word "value"; the number is in values_, which take() does not empty,
  // hence back(). An unknown device yields the value -1, not a failure.
  EXPECT_EQ(results_.values_.back(), -1.0F);
  job.start("PC_CARD", &results_);
  oxf::VirtualClock::drain();
  ASSERT_EQ(results_.take(), TLines{"value"});
  EXPECT_GT(results_.values_.back(), 0.0F);
  // The disk is shared with other programs: its free bytes move a little.
  const double free = device.getFreeSpace();
  EXPECT_NEAR(results_.values_.back(), free, free * 0.01);
  // The device logs openCatalog but not getFreeSpace, so an empty log shows that no catalog was
  // opened.
  EXPECT_EQ(requests(), TLines{}) << "the catalog is not opened";
}

}  // namespace
}  // namespace auc_device_test
