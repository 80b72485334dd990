// Condition checking's manager: its thread-owner values, what it owns from
// creation to termination, and the reading of the stored condition sets
// over the real persistence manager (the factory's sets, damaged or
// missing ones, unknown item names); with the factory's sets it answers the
// sets of the drive and of the shaft control.
#include "machine/ccv/ccv_mgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ccv_fixture.h"
#include "machine/ccv/ccv_msg_handler.h"
#include "machine/ccv/condition_servers.h"
#include "machine/ccv/condition_sets.h"
#include "machine/ccv/sewing_tool_handlers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/real_persistence.h"
#include "support/trace_capture.h"

namespace ccv_mgr_test {
namespace {

std::string factorySets() {
  std::ifstream in(vyxtest::factoryDir() + "/CCV/CCV_ConditionSets1.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string storedSets(const std::string& entries) {
  return "<root>\n<CCV_ConditionSets ID=\"1\">\n<ConditionSets>\n" + entries +
         "</ConditionSets>\n</CCV_ConditionSets>\n</root>\n";
}

std::string entry(const std::string& name, const std::string& conditions) {
  return "<e><Key>" + name + "</Key><Value v=\"ConditionSet\"><Conditions>" + conditions +
         "</Conditions></Value></e>\n";
}

class ConditionCheckingManager : public ccvtest::CheckingRuntime {
 protected:
  void SetUp() override {
    ccvtest::CheckingRuntime::SetUp();
    // The manager's handler answers here.
    ccv_->run([this] { handler_.reset(); });
    manager_ = std::make_unique<CCV::CCCVMGR>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    root_.emplace();
    persistence_.emplace();
  }
  void TearDown() override {
    runner_->run([this] { manager_->doTerminate(); });
    runner_.reset();
    oxf::VirtualClock::drain();
    manager_.reset();
    persistence_.reset();
    root_.reset();
    ccvtest::CheckingRuntime::TearDown();
  }
  // Creates, reads the configuration with the stored object (none when
  // empty) and resolves; answers the reading's result.
  bool read(const std::string& stored, const char* catalogClass = "CCV_ConditionSets", bool start = true) {
    persistence_->writeCatalog(1807, catalogClass, "MachineConfig.oba", catalogClass);
    if (!stored.empty()) root_->write(std::string(catalogClass) + "1.xml", stored);
    if (start) persistence_->start();
    bool result = false;
    runner_->run([&] {
      manager_->doCreateSubSystem();
      result = manager_->doReadConfiguration();
      EXPECT_TRUE(manager_->doResolveRelations());
    });
    return result;
  }

  std::unique_ptr<CCV::CCCVMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  std::optional<vyxtest::CDataRoot> root_;
  std::optional<vyxtest::CRealPersistence> persistence_;
};

TEST_F(ConditionCheckingManager, IsTheThreadOwnerCCVOfPriorityTwenty) {
  EXPECT_STREQ(manager_->getName(), "CCV");
  EXPECT_EQ(manager_->getDefaultPriority(), 20u);
}

TEST_F(ConditionCheckingManager, OwnsItsServersSetsAndHandlersFromCreationToTermination) {
  const auto owned = [this] {
    return std::vector<bool>{manager_->getConditionServers() != nullptr, manager_->getConditionSets() != nullptr,
                             manager_->getMsgHandler() != nullptr,       manager_->getSewingToolHandler() != nullptr,
                             manager_->getStitchplateLoader() != nullptr, manager_->getNeedleLoader() != nullptr,
                             manager_->getThreadlessHandler() != nullptr};
  };
  EXPECT_EQ(owned(), std::vector<bool>(7, false));
  runner_->run([this] { manager_->doCreateSubSystem(); });
  EXPECT_EQ(owned(), std::vector<bool>(7, true));
  EXPECT_EQ(manager_->getConditionServers()->getServers().size(), 15u);
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(owned(), std::vector<bool>(7, false));
}

TEST_F(ConditionCheckingManager, ItsServersAnswerTheSetsThatNameTheirItems) {
  ASSERT_TRUE(read(storedSets(entry("Sew", "<e>FeedDogRaised</e><e>PresserFootLowered</e>") +
                              entry("Cut", "<e>CutToolsClearance</e>"))));
  // Created without values: the parameter items are not fulfilled, the tool
  // items not yet published (fulfilled until they are).
  steps({"A check Sew", "A check Cut"});
  EXPECT_EQ(client_->results.take(), (ccvtest::Lines{"Sew=0", "Cut=1"}));
  // The feed dog raised, the presser foot lowered, a foot that is no cutting foot.
  ui_->run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    for (auto [id, value] : {std::pair{PARI::VYX_FEED_DOG_IS_UP, new PARI::CVariant(true)},
                             std::pair{PARI::VYX_PRESSER_FOOT_IS_UP, new PARI::CVariant(false)},
                             std::pair{PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("5MM")}}) {
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    }
  });
  steps({"A check Sew", "A check Cut"});
  EXPECT_EQ(client_->results.take(), (ccvtest::Lines{"Sew=1", "Cut=0"}));
}

TEST_F(ConditionCheckingManager, TheReadingOfTheSetsDecidesTheConfiguration) {
  struct SCase {
    const char* name;
    std::string stored;
    const char* catalogClass;
    bool persistence;
    bool read;
    std::size_t sets;
    const char* line;
  };
  const std::string stranger = entry("Sew", "<e>FeedDogRaised</e><e>FeedDogIsUp</e><e>PresserFootLowered</e>");
  for (const SCase& c : {
           SCase{"two sets", storedSets(entry("A", "<e>False</e>") + entry("B", "")), "CCV_ConditionSets", true,
                 true, 2, nullptr},
           SCase{"an empty map", storedSets(""), "CCV_ConditionSets", true, true, 0, nullptr},
           SCase{"an unknown item name", storedSets(stranger), "CCV_ConditionSets", true, false, 1,
                 "ConditionSets are containing invalid Condition-Strings!"},
           SCase{"a damaged object", "<root>\n<CCV_ConditionSets ID=\"1\">\n<ConditionSets>\n", "CCV_ConditionSets",
                 true, false, 0, "Failed to load CCV Conditionsets"},
           SCase{"a value of another class", storedSets("<e><Key>A</Key><Value v=\"CWhiteListEntry\"></Value></e>\n"),
                 "CCV_ConditionSets", true, false, 0, "Failed to load CCV Conditionsets"},
           SCase{"no stored object", "", "CCV_ConditionSets", true, false, 0, "Failed to load CCV Conditionsets"},
           SCase{"class not in the catalog", "", "ModeChangeWhiteList", true, false, 0,
                 "Failed to load CCV Conditionsets"},
           SCase{"no persistence manager", storedSets(""), "CCV_ConditionSets", false, false, 0,
                 "Failed to load CCV Conditionsets"},
       }) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(read(c.stored, c.catalogClass, c.persistence), c.read);
    EXPECT_EQ(manager_->getConditionSets()->getConditionSets().size(), c.sets);
    if (c.line != nullptr) {
      EXPECT_EQ(trace.count(c.line), 1u);
    }
    EXPECT_EQ(trace.count("Unknown Condition: FeedDogIsUp"), c.stored.find("FeedDogIsUp") != std::string::npos ? 1u : 0u);
  }
}

TEST_F(ConditionCheckingManager, TheFactorySetsAnswerTheDriveAndTheShaftControl) {
  const std::string stored = factorySets();
  ASSERT_FALSE(stored.empty());
  ASSERT_TRUE(read(stored));
  for (const char* name : {"UMS", "USC_Default", "USC_Kickback", "EBY_InitialCheckPigmotoolMode",
                           "LMS_ButtonHoleCalibration", "SWC_SewingMode", "SWC_KLVMode",
                           "SWC_ServiceBalanceAdjustmentMode", "SWC_PunchingMode"}) {
    EXPECT_NE(manager_->getConditionSets()->findConditionSet(name), nullptr) << name;
  }
  vyxtest::CTraceCapture trace;
  // The drive's set watches its one item, the blocked drive.
  steps({"A assert UMS", "A check USC_Default", "pub 37 F", "cancel 37", "pub 37 T"});
  EXPECT_EQ(client_->results.take(), (ccvtest::Lines{"UMS=1", "USC_Default=1", "UMS=0", "UMS=1"}));
  EXPECT_EQ(user_->violated.take(), ccvtest::Lines{"37"});
  EXPECT_EQ(trace.count("is not configured"), 0u);
}

}  // namespace
}  // namespace ccv_mgr_test
