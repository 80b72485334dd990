#include "system/thm/thread_owner_config.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "serialization/seri/text_file.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/trace_capture.h"

namespace {

// One entry of the file.
std::string entry(const char* name, const char* priority, const char* shareable,
                  const char* stackSize, const char* queueSize) {
  return std::string("<e><Key>") + name + "</Key>\r\n<Value v=\"THM::ConfigurationItem\">\r\n" +
         "<Priority>" + priority + " </Priority>\r\n<Shareable>" + shareable +
         " </Shareable>\r\n<StackSize>" + stackSize + " </StackSize>\r\n<EventQueueSize>" +
         queueSize + " </EventQueueSize>\r\n</Value>\r\n</e>\r\n";
}

std::string document(const std::string& entries) {
  return "<root>\r\n<ThreadOwnerConfiguration ID=\"1\">\r\n<SubsystemConfiguration>\r\n" + entries +
         "</SubsystemConfiguration>\r\n</ThreadOwnerConfiguration>\r\n</root>\r\n";
}

// A data root in a fresh folder, reached through the system's file access.
class ThreadOwnerConfiguration : public ::testing::Test {
 protected:
  ThreadOwnerConfiguration() {
    osl::setDataRoot(root_.path());
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
  }
  ~ThreadOwnerConfiguration() override {
    FSAI::IAbstractFactory::destroyInstance();
    osl::setDataRoot("");
  }

  void place(const std::string& relative, const std::string& text) {
    osl_test::writeText(root_ / relative, text);
  }

  osl_test::CTempDir root_;
  THM::TConfiguration configuration_;
};

constexpr const char* kInVFolder = "VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml";

TEST_F(ThreadOwnerConfiguration, OwnerGetsItsConfiguredPriorityStackAndQueue) {
  place(kInVFolder,
        document(entry("EXM", "5", "1", "4096", "200") + entry("MSB", "12", "0", "0", "50")));
  ASSERT_TRUE(THM::loadThreadOwnerConfiguration(configuration_));
  const THM::CConfigurationItem& exm =
      THM::getOwnerConfigurationItem(configuration_, "EXM", 25, true, 0);
  EXPECT_TRUE(exm.isConfigured());
  EXPECT_EQ(exm.getPriority(), 5u);
  EXPECT_EQ(exm.getStackSize(), 4096u);
  EXPECT_EQ(exm.getEventQueueSize(), 200u);
  EXPECT_FALSE(exm.isShareable());  // the file says true; no item is ever shareable
  EXPECT_EQ(exm.getWindowsPriority(), 2);
  EXPECT_EQ(configuration_.at("MSB")->getEventQueueSize(), 50u);
  // Found outside the data root: now also in it.
  EXPECT_EQ(osl_test::readText(root_ / "ThreadOwnerData.xml"),
            osl_test::readText(root_ / kInVFolder));
}

TEST_F(ThreadOwnerConfiguration, OwnersWithoutAnEntryGetTheirDefaultsAndAreReported) {
  place("PC_CARD/AppData/ThreadOwnerData.xml", document(entry("EXM", "5", "0", "0", "100")));
  ASSERT_TRUE(THM::loadThreadOwnerConfiguration(configuration_));
  THM::getOwnerConfigurationItem(configuration_, "EXM", 9, false, 0);
  const THM::CConfigurationItem& uic =
      THM::getOwnerConfigurationItem(configuration_, "UIC", 30, true, 0);
  const THM::CConfigurationItem& pla =
      THM::getOwnerConfigurationItem(configuration_, "PLA", 20, false, 9192);
  EXPECT_FALSE(uic.isConfigured());
  EXPECT_EQ(uic.getPriority(), 30u);
  EXPECT_FALSE(uic.isShareable());
  EXPECT_EQ(uic.getEventQueueSize(), 100u);
  EXPECT_EQ(pla.getStackSize(), 9192u);
  std::string text;
  EXPECT_TRUE(THM::makeConfigurationReport(configuration_, true, text));
  EXPECT_EQ(text, "Following Thread-Owners have no configuration:\n    - PLA\n    - UIC");
}

TEST_F(ThreadOwnerConfiguration, FileThatConfiguresEveryOwnerReportsNobody) {
  place("ThreadOwnerData.xml",
        document(entry("EXM", "5", "0", "0", "100") + entry("TCS", "30", "0", "0", "100")));
  ASSERT_TRUE(THM::loadThreadOwnerConfiguration(configuration_));
  THM::getOwnerConfigurationItem(configuration_, "TCS", 1, false, 0);
  std::string text;
  EXPECT_FALSE(THM::makeConfigurationReport(configuration_, true, text));
  EXPECT_EQ(text, "Following Thread-Owners have no configuration:");
  EXPECT_EQ(configuration_.at("TCS")->getPriority(), 30u);
}

TEST_F(ThreadOwnerConfiguration, MissingFileLeavesEveryOwnerWithItsDefaults) {
  EXPECT_FALSE(THM::loadThreadOwnerConfiguration(configuration_));
  EXPECT_TRUE(configuration_.empty());
  const THM::CConfigurationItem& exm =
      THM::getOwnerConfigurationItem(configuration_, "EXM", 5, false, 0);
  EXPECT_EQ(exm.getWindowsPriority(), 2);
  EXPECT_EQ(exm.getEventQueueSize(), 100u);
  EXPECT_EQ(exm.getStackSize(), 0u);
  std::string text;
  EXPECT_TRUE(THM::makeConfigurationReport(configuration_, false, text));
  EXPECT_EQ(text, "Configuration file 'ThreadOwnerData.xml' not found");
}

TEST_F(ThreadOwnerConfiguration, DamagedFileIsTakenNotAtAll) {
  struct Case {
    const char* label;
    std::string text;
  };
  const std::array<Case, 4> cases{{
      {"priority not a number",
       document(entry("EXM", "5", "0", "0", "100") + entry("MSB", "high", "0", "0", "100"))},
      {"unknown class",
       document("<e><Key>EXM</Key><Value v=\"THM::Elsewhere\"><Priority>5</Priority>"
                "<Shareable>0</Shareable><StackSize>0</StackSize>"
                "<EventQueueSize>100</EventQueueSize></Value></e>")},
      {"missing element",
       document("<e><Key>EXM</Key><Value "
                "v=\"THM::ConfigurationItem\"><Priority>5</Priority></Value></e>")},
      {"does not parse", "<root><ThreadOwnerConfiguration ID=\"1\">"},
  }};
  vyxtest::CTraceCapture trace;
  for (const Case& c : cases) {
    place("ThreadOwnerData.xml", c.text);
    THM::TConfiguration configuration;
    EXPECT_TRUE(THM::loadThreadOwnerConfiguration(configuration)) << c.label;
    EXPECT_TRUE(configuration.empty()) << c.label;
    THM::getOwnerConfigurationItem(configuration, "EXM", 9, false, 0);
    std::string report;
    EXPECT_TRUE(THM::makeConfigurationReport(configuration, true, report)) << c.label;
    EXPECT_EQ(report, "Following Thread-Owners have no configuration:\n    - EXM") << c.label;
  }
}

TEST_F(ThreadOwnerConfiguration, FileWrittenByTheSystemReadsBack) {
  {
    THM::CConfigurationLoader::TItems items{
        {"SPD", new THM::CConfigurationItem(12, true, true, 65536, 300)},
        {"WSP", new THM::CConfigurationItem(27, false, true, 0, 100)}};
    THM::CConfigurationLoader loader(&items);
    {
      SERI::CTextFileOutput output(0, THM::kConfigurationFile, SERI::eFormatByName);
      output.doWriteObject(loader);
      EXPECT_EQ(output.getState(), SERI::eStateOk);
    }
    for (auto& [name, item] : items) delete item;
  }
  const std::string written = osl_test::readText(root_ / "ThreadOwnerData.xml");
  EXPECT_NE(written.find("<Shareable>0 </Shareable>"), std::string::npos);
  EXPECT_EQ(written.find("<Shareable>1"), std::string::npos);
  ASSERT_TRUE(THM::loadThreadOwnerConfiguration(configuration_));
  ASSERT_EQ(configuration_.size(), 2u);
  EXPECT_EQ(configuration_.at("SPD")->getStackSize(), 65536u);
  EXPECT_EQ(configuration_.at("SPD")->getEventQueueSize(), 300u);
  EXPECT_EQ(configuration_.at("WSP")->getWindowsPriority(), -1);
}

}  // namespace
