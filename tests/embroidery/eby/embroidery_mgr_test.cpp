// The embroidery manager through the life cycle: what it makes, reads and
// resolves with and without its neighbours, the check of the module
// connection at calibration, and the run-mode entries.
#include "embroidery/eby/embroidery_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_value.h"
#include "embroidery/eby/eby_control.h"
#include "embroidery/eby/eby_fixture.h"
#include "embroidery/eby/eby_machine_observer.h"
#include "embroidery/eby/eby_thread_tension.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/phase_recorder.h"
#include "support/power_down_double.h"
#include "support/string_log.h"
#include "support/trace_capture.h"
#include "support/zip_archive.h"

namespace embroidery_mgr_test {
namespace {

using Texts = std::vector<std::string>;

const char* const kConfiguration =
    "<root>\n<EBYConfiguration ID=\"1\">\n<ModifyThreadTension v=\"EBY_ThreadTension\">\n"
    "<EnableModification>1 </EnableModification>\n<ModificationFactor>1.500000e+000 </ModificationFactor>\n"
    "<MaxThreadTension>7.000000e-001 </MaxThreadTension>\n"
    "<StitchesWithModifiedTension>3 </StitchesWithModifiedTension>\n"
    "</ModifyThreadTension>\n</EBYConfiguration>\n</root>\n";
const char* const kSet =
    "<root>\n<EBY ID=\"1\">\n<Content>\n<Element v=\"Parameter\">\n<ID>131 </ID>\n<Def>3.000000e-001 </Def>\n"
    "</Element>\n</Content>\n</EBY>\n</root>\n";

// A module command manager that records what it is asked and makes test
// objects: a feed on the given thread (unless told not to) and a hoop.
class CRecordingModuleMgr final : public EMMCmd::IModuleCmdMgr {
 public:
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* thread) override {
    calls.push_back("design");
    if (!makeFeed) return nullptr;
    (void)thread;
    feed = new vyxtest::eby::CFeedDouble();
    feed->readAnswer = feedReads;
    return feed;
  }
  EBYI::IEbyHoop* createEbyHoop() override {
    calls.push_back("hoop");
    return new EMMCmd::CEbyHoop();
  }
  void createModuleObjects() override { calls.push_back("module objects"); }
  void deleteModuleObjects() override { calls.push_back("delete module objects"); }
  bool doReadConfiguration() override {
    calls.push_back("read");
    return readAnswer;
  }
  bool doResolveRelations() override {
    calls.push_back("resolve");
    return true;
  }
  Texts calls;
  vyxtest::eby::CFeedDouble* feed = nullptr;
  bool makeFeed = true;
  bool readAnswer = true;
  bool feedReads = true;
};

// The names of the values that the archive's scripts send.
class CValueNames final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  void onMessage(MSGI::CMsgValue& message) override { log.add(message.Name); }
  vyxtest::CStringLog log;
};

// Whether the module was reported attached ("T") or not ("F"), in order.
class CModuleItem final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    if (m.getConditionItem() == CCVI::kAttachEmbroideryModule) log.add(m.isFulfilled() ? "T" : "F");
  }
  vyxtest::CStringLog log;
};

// A script that waits 50 ms, then sends the value of its name.
std::string announce(const char* name) {
  return vyxtest::script({vyxtest::wait("50"), vyxtest::setVariable(name, "1"),
                          {"CCmdSendVariable", vyxtest::value("Name", vyxtest::quoted(name))}});
}

class EmbroideryManager : public vyxtest::eby::EbyRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    EbyRuntime::SetUp();
    module = new CRecordingModuleMgr();
    EMMCmd::IModuleCmdMgr::setInstance(module);
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown, "test");
    store.objects[{"EBYConfiguration", 1}] = kConfiguration;
    store.objects[{"EBY", 1}] = kSet;
    runner->run([&] {
      manager = std::make_unique<EBY::CEmbroideryMGR>();
      manager->setThread(runner->getReactiveThread());
    });
  }
  void tearDownEby() override {
    manager->doTerminate();
    manager->setThread(nullptr);
    manager.reset();
    if (EMMCmd::IModuleCmdMgr::getInstance() != nullptr) EMMCmd::IModuleCmdMgr::destroyInstance();
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown);
  }

  void create() {
    runner->run([&] { manager->doCreateSubSystem(); });
  }
  bool read() {
    bool answer = false;
    runner->run([&] { answer = manager->doReadConfiguration(); });
    return answer;
  }
  bool resolve() {
    bool answer = false;
    runner->run([&] { answer = manager->doResolveRelations(); });
    return answer;
  }
  void initialize(vyxtest::CPhaseRecorder& phase) {
    runner->run([&] { manager->doInitialize(phase.token()); });
  }

  CRecordingModuleMgr* module = nullptr;
  vyxtest::CPowerDownDouble powerDown;
  std::unique_ptr<EBY::CEmbroideryMGR> manager;
};

// --- the life cycle, with and without the manager's neighbours ---

TEST_F(EmbroideryManager, TheLifeCycleWithAndWithoutItsNeighbours) {
  struct SCase {
    const char* name;
    bool moduleMgr;
    bool feed;
    bool powerDownMgr;
    bool set;
    bool configuration;
    bool moduleReads;
    bool readAnswer;
    const char* traced;
    bool observerKept;
    int fatal;
  };
  const SCase cases[] = {
      {"everything there", true, true, true, true, true, true, true, nullptr, true, 0},
      {"no module command manager", false, false, true, true, true, true, true, nullptr, true, 1},
      {"no design feed", true, false, true, true, true, true, true, nullptr, true, 1},
      {"no power-down observer manager", true, true, false, true, true, true, true, nullptr, false, 0},
      {"the set unreadable", true, true, true, false, true, true, false, EBY::CEbyControl::kNoParameterSet, true, 0},
      {"the configuration unreadable", true, true, true, true, false, true, false, EBY::CEbyControl::kNotLoaded, true,
       0},
      {"the module's configuration unreadable", true, true, true, true, true, false, true,
       EBY::CEmbroideryMGR::kConfigurationFailed, true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    runner->run([&] { manager->doTerminate(); });
    if (EMMCmd::IModuleCmdMgr::getInstance() != nullptr) EMMCmd::IModuleCmdMgr::destroyInstance();
    module = nullptr;
    if (c.moduleMgr) {
      module = new CRecordingModuleMgr();
      module->makeFeed = c.feed;
      module->readAnswer = c.moduleReads;
      module->feedReads = c.moduleReads;
      EMMCmd::IModuleCmdMgr::setInstance(module);
    }
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown);
    if (c.powerDownMgr) SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown, "test");
    store.objects.erase({"EBY", 1});
    store.objects.erase({"EBYConfiguration", 1});
    if (c.set) store.objects[{"EBY", 1}] = kSet;
    if (c.configuration) store.objects[{"EBYConfiguration", 1}] = kConfiguration;

    create();
    EXPECT_NE(manager->getControl(), nullptr);
    EXPECT_NE(manager->getEepromWriter(), nullptr);
    EXPECT_NE(manager->getMachineObserver(), nullptr);
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(read(), c.readAnswer);
    if (c.traced != nullptr) {
      EXPECT_EQ(trace.count(c.traced, TCSI::eTraceError), 1U);
    } else {
      EXPECT_EQ(trace.count("EBY/Error"), 0U);
    }
    // The module and the feed are asked only after the control has read,
    // and then always both.
    if (module != nullptr && c.feed) {
      const bool asked = c.readAnswer;
      EXPECT_EQ(std::count(module->calls.begin(), module->calls.end(), "read"), asked ? 1 : 0);
      EXPECT_EQ(std::count(module->feed->calls.begin(), module->feed->calls.end(), "read"), asked ? 1 : 0);
    }
    EXPECT_TRUE(resolve());
    EXPECT_EQ(manager->getMachineObserver() != nullptr, c.observerKept);
    vyxtest::CPhaseRecorder phase;
    initialize(phase);
    EXPECT_EQ(phase.fatal, c.fatal);
    EXPECT_EQ(phase.done, 1 - c.fatal);
  }
}

TEST_F(EmbroideryManager, TheStoredConfigurationReachesTheThreadTension) {
  create();
  ASSERT_TRUE(read());
  EBY::CEbyThreadTension* const tension = manager->getControl()->getThreadTension();
  EXPECT_TRUE(tension->EnableModification);
  EXPECT_DOUBLE_EQ(tension->ModificationFactor, 1.5);
  EXPECT_DOUBLE_EQ(tension->MaxThreadTension, 0.7);
  EXPECT_EQ(tension->StitchesWithModifiedTension, 3);
  // The set is published as its owner's.
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::EBY_THREAD_TENSION);
  ASSERT_FALSE(published.isNull());
  EXPECT_FLOAT_EQ(published->getValue(PARI::TEMP, true)->getFloat(), 0.3F);
}

TEST_F(EmbroideryManager, TerminationPreparesTheFeedAndDeletesEverything) {
  create();
  vyxtest::CPhaseRecorder phase;
  module->calls.clear();
  runner->run([&] { manager->doPrepareTerminate(phase.token()); });
  EXPECT_EQ(module->calls, Texts{"delete module objects"});
  EXPECT_EQ(phase.done, 1);
  runner->run([&] { manager->doTerminate(); });
  EXPECT_EQ(manager->getControl(), nullptr);
  EXPECT_EQ(manager->getEepromWriter(), nullptr);
  EXPECT_EQ(manager->getMachineObserver(), nullptr);
  EXPECT_EQ(EBYI::IEbyDesign::getInstance(), nullptr);
  EXPECT_EQ(EBYI::IEbyHoop::getInstance(), nullptr);
}

// --- run modes ---

TEST_F(EmbroideryManager, EveryRunModeEntryReleasesTheTokenAtOnce) {
  struct SCase {
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    bool sets;
  };
  const SCase cases[] = {{SYMI::eEmbroidery, 0, true}, {SYMI::eService, 129, true}, {SYMI::eService, 130, true},
                         {SYMI::eService, 0, false},   {SYMI::eSewing, 0, false},   {SYMI::eProductionTest, 0, false}};
  create();
  publishFloat(PARI::EBY_THREAD_TENSION, 0.5F);
  publishFloat(PARI::EBY_THREAD_TENSION_OFFSET, 0.25F);
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runMode << "/" << c.subMode);
    vyxtest::CPhaseRecorder phase;
    runner->run([&] { manager->doEnterAnyRunMode(c.runMode, c.subMode, phase.token()); });
    EXPECT_EQ(phase.done, 1);
    EXPECT_EQ(takeRequests(), c.sets ? std::vector<float>{0.75F} : std::vector<float>{});
  }
}

// --- the module connection check at calibration ---

class ModuleConnectionCheck : public EmbroideryManager {
 protected:
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    EmbroideryManager::SetUp();
    values = makeOn<CValueNames>(*runner);
    moduleItem = makeOn<CModuleItem>(*runner);
    create();
  }
  void tearDownEby() override {
    values.reset();
    moduleItem.reset();
    EmbroideryManager::tearDownEby();
  }
  void writeArchive(const std::string& check, bool withCheck = true) {
    std::vector<vyxtest::CZipMember> members = {
        {"a.xml", announce("a")}, {"_b.xml", announce("b")}, {"c.txt", announce("c")}, {"d.xml", announce("d")}};
    if (withCheck) members.emplace_back("_check_module_connection.xml", check);
    root.write("embroideryscripts.zip", vyxtest::makeZip(members));
  }
  // What the control reported of the module, once the thread has heard it.
  Texts reported() {
    Texts entries;
    runner->run([&] { entries = moduleItem->log.entries(); });
    return entries;
  }
  // The module's version as the machine published it last: "-" for none.
  static std::string moduleVersion() {
    const PARI::TParameterConstPtr version = PARI::getLastParameterChanged(PARI::EBY_MODULE_APPLICATIONVERSION);
    if (version.isNull() || version->isValueNull(PARI::TEMP, true)) return "-";
    return version->getValue(PARI::TEMP, true)->getString();
  }
  Texts sent() {
    Texts names = values->log.entries();
    std::sort(names.begin(), names.end());
    return names;
  }

  vyxtest::CDataRoot root;
  PLA::CZIPFileHandler zipFiles;
  std::unique_ptr<CValueNames> values;
  std::unique_ptr<CModuleItem> moduleItem;
};

TEST_F(ModuleConnectionCheck, APassedCheckRunsTheOtherScriptsOnceAndEndsThePhase) {
  writeArchive(vyxtest::script({vyxtest::wait("20")}));
  vyxtest::CPhaseRecorder phase;
  vyxtest::CTraceCapture trace;
  runner->run([&] { manager->doCalibrate(phase.token()); });
  EXPECT_EQ(phase.done, 0) << "the phase stays open while the check runs";
  EXPECT_TRUE(manager->getControl()->isChecking());
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(phase.done, 1);
  EXPECT_FALSE(manager->getControl()->isChecking());
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(sent(), (Texts{"a", "d"}));
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_EQ(trace.count("EBY/Error"), 0U);
  EXPECT_EQ(reported(), Texts{"T"}) << "the start-up may choose Embroidery";
  EXPECT_EQ(moduleVersion(), "-") << "the module's own script reads its version";
}

TEST_F(ModuleConnectionCheck, AFailedCheckIsTracedAndRunsNothingElse) {
  writeArchive(vyxtest::script({vyxtest::wait("20"), {"CCmdFail", ""}}));
  vyxtest::CPhaseRecorder phase;
  vyxtest::CTraceCapture trace;
  runner->run([&] { manager->doCalibrate(phase.token()); });
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_EQ(trace.count(EBY::CEbyControl::kCheckFailed, TCSI::eTraceError), 1U);
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(reported(), Texts{"F"});
  EXPECT_EQ(moduleVersion(), "") << "no module: its version row shows empty";
}

TEST_F(ModuleConnectionCheck, AMissingCheckScriptIsTracedAndEndsThePhaseAtOnce) {
  writeArchive("", false);
  vyxtest::CPhaseRecorder phase;
  vyxtest::CTraceCapture trace;
  runner->run([&] { manager->doCalibrate(phase.token()); });
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_EQ(trace.count(EBY::CEbyControl::kNoCheckScript, TCSI::eTraceError), 1U);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(reported(), Texts{"F"});
  EXPECT_EQ(moduleVersion(), "") << "no module: its version row shows empty";
}

TEST_F(ModuleConnectionCheck, WithoutAThreadForAnExecuterTheCheckIsTracedAndThePhaseEnds) {
  writeArchive(vyxtest::script({vyxtest::wait("20")}));
  vyxtest::CPhaseRecorder phase;
  vyxtest::CTraceCapture trace;
  // The test's own thread is none of the framework's.
  manager->doCalibrate(phase.token());
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(trace.count(EBY::CEbyControl::kNoExecuter, TCSI::eTraceError), 1U);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(reported(), Texts{"F"});
  EXPECT_EQ(moduleVersion(), "") << "no module: its version row shows empty";
}

}  // namespace
}  // namespace embroidery_mgr_test
