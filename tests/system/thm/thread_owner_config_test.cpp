/*
 * Follows the thread owners' configuration from XML text to the settings an owner runs with. Tests
 * write a file below a temporary data root, loading turns it into a map of items by owner name and
 * a list of problem lines, and the lookup then gives an owner either its entry or an item made
 * from its defaults. Looking up an owner without an entry also records it in the map, which is
 * where the report finds the names it lists, so loading comes first, then the lookups, then the
 * report. The tests that go through tables use a fresh map and list for each case. The last test
 * goes the other way and reads back a file written by the system's own serialization.
 */
#include "system/thm/thread_owner_config.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "serialization/seri/text_file.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/trace_capture.h"
#include "system/thm/thread_mgr.h"

namespace thread_owner_config_test {
namespace {

// One entry of the file.
std::string entry(const char* name, const char* priority, const char* shareable,
                  const char* stackSize, const char* queueSize) {
  // The values are text so that a test can write what no number type would hold, such as "high".
  // The space after each value matches the form the system writes itself, as the last test shows.
  return std::string("<e><Key>") + name + "</Key>\r\n<Value v=\"THM::ConfigurationItem\">\r\n" +
         "<Priority>" + priority + " </Priority>\r\n<Shareable>" + shareable +
         " </Shareable>\r\n<StackSize>" + stackSize + " </StackSize>\r\n<EventQueueSize>" +
         queueSize + " </EventQueueSize>\r\n</Value>\r\n</e>\r\n";
}

// Takes any number of entries already joined into one string and puts the surrounding elements
// around them.
std::string document(const std::string& entries) {
  return "<root>\r\n<ThreadOwnerConfiguration ID=\"1\">\r\n<SubsystemConfiguration>\r\n" + entries +
         "</SubsystemConfiguration>\r\n</ThreadOwnerConfiguration>\r\n</root>\r\n";
}

// A data root in a fresh folder, reached through the system's file access.
class ThreadOwnerConfiguration : public ::testing::Test {
 protected:
  // The members exist before this body runs, so the temporary folder is already there when its
  // path becomes the data root.
  ThreadOwnerConfiguration() {
    osl::setDataRoot(root_.path());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
  }
  // The destructor body runs before the members go, so the file access and the data root are given
  // up while the folder still exists.
  ~ThreadOwnerConfiguration() override {
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
  }

  // The relative path decides in which of the searched places the file stands: the data root
  // itself or one of the folders below it.
  void place(const std::string& relative, const std::string& text) {
    osl_test::writeText(root_ / relative, text);
  }
  // The result tells whether a file was found, not whether it could be used: a damaged file also
  // gives true, with a problem line and an empty map.
  bool load() { return THM::loadThreadOwnerConfiguration(configuration_, problems_); }

  osl_test::CTempDir root_;
  THM::TConfiguration configuration_;
  std::vector<std::string> problems_;
};

// One of the places searched besides the data root itself. A file found here is also copied into
// the root.
constexpr const char* kInVFolder = "VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml";

TEST_F(ThreadOwnerConfiguration, OwnerGetsItsConfiguredPriorityStackAndQueue) {
  place(kInVFolder,
        document(entry("EXM", "5", "1", "4096", "200") + entry("MSB", "12", "0", "0", "50")));
  ASSERT_TRUE(load());
  // The defaults passed here, priority 25 and stack 0, differ from the entry's 5 and 4096, so the
  // checks below can only pass with the values of the file.
  const THM::CConfigurationItem& exm =
      THM::getOwnerConfigurationItem(configuration_, "EXM", 25, true, 0);
  EXPECT_TRUE(exm.isConfigured());
  EXPECT_EQ(exm.getPriority(), 5u);
  EXPECT_EQ(exm.getStackSize(), 4096u);
  EXPECT_EQ(exm.getEventQueueSize(), 200u);
  EXPECT_FALSE(exm.isShareable());  // the file says true; no item is ever shareable
  EXPECT_EQ(exm.getWindowsPriority(), 2);
  // MSB is in the map right after loading, without any lookup. Entries do not wait for their
  // owner.
  EXPECT_EQ(configuration_.at("MSB")->getEventQueueSize(), 50u);
  EXPECT_TRUE(problems_.empty());
  // Found outside the data root: now also in it.
  EXPECT_EQ(osl_test::readText(root_ / "ThreadOwnerData.xml"),
            osl_test::readText(root_ / kInVFolder));
}

TEST_F(ThreadOwnerConfiguration, OwnersWithoutAnEntryGetTheirDefaultsAndAreReported) {
  place("PC_CARD/AppData/ThreadOwnerData.xml", document(entry("EXM", "5", "0", "0", "100")));
  ASSERT_TRUE(load());
  // EXM has an entry, so its default of 9 is not used and it does not turn up in the report.
  THM::getOwnerConfigurationItem(configuration_, "EXM", 9, false, 0);
  const THM::CConfigurationItem& uic =
      THM::getOwnerConfigurationItem(configuration_, "UIC", 30, true, 0);
  const THM::CConfigurationItem& pla =
      THM::getOwnerConfigurationItem(configuration_, "PLA", 20, false, 9192);
  EXPECT_FALSE(uic.isConfigured());
  EXPECT_EQ(uic.getPriority(), 30u);
  // The flag was passed as true for this owner; default items are not shareable either.
  EXPECT_FALSE(uic.isShareable());
  EXPECT_EQ(uic.getEventQueueSize(), 100u);
  EXPECT_EQ(pla.getStackSize(), 9192u);
  std::string text;
  // The second argument says that a file was loaded, so the report lists owners instead of naming
  // a missing file.
  EXPECT_TRUE(THM::makeConfigurationReport(configuration_, true, text));
  // PLA comes before UIC although UIC was looked up first: the names are listed in alphabetical
  // order.
  EXPECT_EQ(text, "Following Thread-Owners have no configuration:\n    - PLA\n    - UIC");
}

TEST_F(ThreadOwnerConfiguration, FileThatConfiguresEveryOwnerReportsNobody) {
  place("ThreadOwnerData.xml",
        document(entry("EXM", "5", "0", "0", "100") + entry("TCS", "30", "0", "0", "100")));
  ASSERT_TRUE(load());
  THM::getOwnerConfigurationItem(configuration_, "TCS", 1, false, 0);
  std::string text;
  // The result is false because nobody lacks an entry, yet the text still receives its heading. A
  // caller has to go by the result, not by whether the text is empty.
  EXPECT_FALSE(THM::makeConfigurationReport(configuration_, true, text));
  EXPECT_EQ(text, "Following Thread-Owners have no configuration:");
  // The entry's 30 wins over the default of 1 passed to the lookup.
  EXPECT_EQ(configuration_.at("TCS")->getPriority(), 30u);
}

TEST_F(ThreadOwnerConfiguration, MissingFileLeavesEveryOwnerWithItsDefaults) {
  EXPECT_FALSE(load());
  EXPECT_TRUE(configuration_.empty());
  // A missing file is no problem in this sense: the list stays empty, and only the report speaks
  // of it.
  EXPECT_TRUE(problems_.empty());
  const THM::CConfigurationItem& exm =
      THM::getOwnerConfigurationItem(configuration_, "EXM", 5, false, 0);
  EXPECT_EQ(exm.getWindowsPriority(), 2);
  EXPECT_EQ(exm.getEventQueueSize(), 100u);
  EXPECT_EQ(exm.getStackSize(), 0u);
  std::string text;
  // With false for the loaded file the report names the missing file and does not list EXM,
  // although EXM runs on its defaults.
  EXPECT_TRUE(THM::makeConfigurationReport(configuration_, false, text));
  EXPECT_EQ(text, "Configuration file 'ThreadOwnerData.xml' not found");
}

TEST_F(ThreadOwnerConfiguration, DamagedFileIsTakenNotAtAllAndReportedWithItsFault) {
  struct Case {
    const char* label;
    std::string text;
    const char* fault;
  };
  // In the first case the entry of EXM is sound and only MSB is wrong, which shows that one
  // unreadable value costs the whole file. In the last case the text is 39 bytes long, so the
  // position in the fault is the end of the text.
  const std::array<Case, 4> cases{{
      {"priority not a number",
       document(entry("EXM", "5", "0", "0", "100") + entry("MSB", "high", "0", "0", "100")),
       "CXMLENV2ObjStreamer failed to read the number of: Priority"},
      {"unknown class",
       document("<e><Key>EXM</Key><Value v=\"THM::Elsewhere\"><Priority>5</Priority>"
                "<Shareable>0</Shareable><StackSize>0</StackSize>"
                "<EventQueueSize>100</EventQueueSize></Value></e>"),
       "CXMLENV2ObjStreamer failed create CComplexAttribute: Value"},
      {"missing element",
       document("<e><Key>EXM</Key><Value "
                "v=\"THM::ConfigurationItem\"><Priority>5</Priority></Value></e>"),
       "CXMLENV2ObjStreamer failed to parse ISimpleAttribute: Shareable"},
      {"does not parse", "<root><ThreadOwnerConfiguration ID=\"1\">",
       "the text ends inside the element ThreadOwnerConfiguration at line 1, byte 39"},
  }};
  vyxtest::CTraceCapture trace;
  for (const Case& c : cases) {
    // Overwrites the file of the case before, in the data root itself.
    place("ThreadOwnerData.xml", c.text);
    THM::TConfiguration configuration;
    std::vector<std::string> problems;
    // Still true, since the file was found. What went wrong is told by the problem line alone.
    EXPECT_TRUE(THM::loadThreadOwnerConfiguration(configuration, problems)) << c.label;
    EXPECT_TRUE(configuration.empty()) << c.label;
    EXPECT_EQ(problems, std::vector<std::string>{std::string("ThreadOwnerData.xml is damaged and "
                                                             "not used (") +
                                                 c.fault + "), every owner keeps its defaults"})
        << c.label;
    // The lookup puts EXM into the empty map with its defaults. Without it the report would have
    // no owner to list.
    THM::getOwnerConfigurationItem(configuration, "EXM", 9, false, 0);
    std::string report;
    EXPECT_TRUE(THM::makeConfigurationReport(configuration, true, report)) << c.label;
    EXPECT_EQ(report, "Following Thread-Owners have no configuration:\n    - EXM") << c.label;
  }
}

TEST_F(ThreadOwnerConfiguration, ValuesOutsideTheirRangesAreRefusedAndTheOwnerKeepsItsDefaults) {
  struct Case {
    const char* key;
    const char* text;  // as it stands in the file
    const char* read;  // as the report names it, as written ("" when taken)
  };
  // Each range is tried at both of its ends and just outside them. The large and negative values
  // would be confused in 32 bits, where -1 and 4294967295 are the same pattern, so the line has to
  // name the value as it was written. The last case is read as hexadecimal, is below 10, and is
  // named without the spaces around it.
  static constexpr std::array<Case, 22> cases{{
      {"Priority", "0", ""},
      {"Priority", "31", ""},
      {"Priority", "32", "32 is outside 0-31"},
      {"Priority", "-1", "-1 is outside 0-31"},
      {"Priority", "4294967295", "4294967295 is outside 0-31"},
      {"StackSize", "0", ""},
      {"StackSize", "100", ""},
      {"StackSize", "16777216", ""},
      {"StackSize", "16777217", "16777217 is outside 0-16777216"},
      {"StackSize", "4000000000", "4000000000 is outside 0-16777216"},
      {"StackSize", "-4096", "-4096 is outside 0-16777216"},
      {"EventQueueSize", "10", ""},
      {"EventQueueSize", "100000", ""},
      {"EventQueueSize", "0", "0 is outside 10-100000"},
      {"EventQueueSize", "1", "1 is outside 10-100000"},
      {"EventQueueSize", "9", "9 is outside 10-100000"},
      {"EventQueueSize", "100001", "100001 is outside 10-100000"},
      {"EventQueueSize", "100000000", "100000000 is outside 10-100000"},
      {"EventQueueSize", "2147483648", "2147483648 is outside 10-100000"},
      {"EventQueueSize", "4000000000", "4000000000 is outside 10-100000"},
      {"EventQueueSize", "-1", "-1 is outside 10-100000"},
      {"EventQueueSize", " 0x7 ", "0x7 is outside 10-100000"},
  }};
  for (const Case& c : cases) {
    const std::string key = c.key;
    // Only the value under test changes. The other two stay at 5, 0 or 200, which are all within
    // their ranges, so a problem line can come from nothing else.
    const char* priority = key == "Priority" ? c.text : "5";
    const char* stack = key == "StackSize" ? c.text : "0";
    const char* queue = key == "EventQueueSize" ? c.text : "200";
    place("ThreadOwnerData.xml", document(entry("EXM", priority, "0", stack, queue) +
                                          entry("MSB", "12", "0", "0", "50")));
    THM::TConfiguration configuration;
    std::vector<std::string> problems;
    ASSERT_TRUE(THM::loadThreadOwnerConfiguration(configuration, problems));
    const std::string label = key + " " + c.text;
    // The other entry is taken either way.
    ASSERT_EQ(configuration.count("MSB"), 1u) << label;
    // at() throws for a key that is not there, hence the assertion on the count before it.
    EXPECT_EQ(configuration.at("MSB")->getEventQueueSize(), 50u) << label;
    // An empty expectation marks a value that is taken: no problem line, and the entry is in the
    // map.
    if (*c.read == '\0') {
      EXPECT_TRUE(problems.empty()) << label;
      EXPECT_EQ(configuration.count("EXM"), 1u) << label;
      continue;
    }
    EXPECT_EQ(problems, std::vector<std::string>{"ThreadOwnerData.xml: EXM " + key + " " + c.read +
                                                 ", EXM keeps its defaults"})
        << label;
    // One value out of range keeps the whole entry out of the map, not only that value.
    EXPECT_EQ(configuration.count("EXM"), 0u) << label;
    // This lookup adds EXM with its defaults. The file's queue size is never 100 in these cases,
    // so the 100 checked below shows that nothing of the refused entry was kept.
    const THM::CConfigurationItem& exm =
        THM::getOwnerConfigurationItem(configuration, "EXM", 5, false, 0);
    EXPECT_FALSE(exm.isConfigured()) << label;
    EXPECT_EQ(exm.getPriority(), 5u) << label;
    EXPECT_EQ(exm.getStackSize(), 0u) << label;
    EXPECT_EQ(exm.getEventQueueSize(), 100u) << label;
  }
}

TEST_F(ThreadOwnerConfiguration, EveryValueOutsideItsRangeGetsALineOfItsOwn) {
  place("ThreadOwnerData.xml", document(entry("EXM", "40", "0", "0", "0")));
  ASSERT_TRUE(load());
  // Checking does not stop at the first bad value of an entry: 40 and 0 get a line each, the
  // priority first. The stack size of 0 is within its range and gets none.
  EXPECT_EQ(problems_, (std::vector<std::string>{
                           "ThreadOwnerData.xml: EXM Priority 40 is outside 0-31, EXM keeps its "
                           "defaults",
                           "ThreadOwnerData.xml: EXM EventQueueSize 0 is outside 10-100000, EXM "
                           "keeps its defaults"}));
  EXPECT_TRUE(configuration_.empty());
}

TEST_F(ThreadOwnerConfiguration, FileWrittenByTheSystemReadsBack) {
  {
    // The items are created and deleted by the test; the loader is only handed a pointer to the
    // map. SPD is built with both flags true so that the written file can show what becomes of
    // sharing.
    THM::CConfigurationLoader::TItems items{
        {"SPD", new THM::CConfigurationItem(12, true, true, 65536, 300)},
        {"WSP", new THM::CConfigurationItem(27, false, true, 0, 100)}};
    THM::CConfigurationLoader loader(&items);
    {
      // The stream lives in a block of its own, so it is gone before the file is read back.
      SERI::CTextFileOutput output(0, THM::kConfigurationFile, SERI::eFormatByName);
      output.doWriteObject(loader);
      EXPECT_EQ(output.getState(), SERI::eStateOk);
    }
    for (auto& [name, item] : items) delete item;
  }
  const std::string written = osl_test::readText(root_ / "ThreadOwnerData.xml");
  // Each item is written as not shareable, and the search for a 1 finds nothing, not even for SPD.
  EXPECT_NE(written.find("<Shareable>0 </Shareable>"), std::string::npos);
  EXPECT_EQ(written.find("<Shareable>1"), std::string::npos);
  ASSERT_TRUE(load());
  ASSERT_EQ(configuration_.size(), 2u);
  EXPECT_EQ(configuration_.at("SPD")->getStackSize(), 65536u);
  EXPECT_EQ(configuration_.at("SPD")->getEventQueueSize(), 300u);
  // The 27 comes back from the file and maps to level -1, as it would for a file written by hand.
  EXPECT_EQ(configuration_.at("WSP")->getWindowsPriority(), -1);
}

}  // namespace
}  // namespace thread_owner_config_test
