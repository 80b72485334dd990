// The embroidery manager takes the module variant's objects through the life
// cycle: made and installed when it is created, configuration and relations
// asked of both the module command manager and the feed, the feed
// initialised and prepared for termination, the module objects deleted and
// the feed and hoop ended.
#include "embroidery/eby/embroidery_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/eby_design_fixture.h"
#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "support/phase_recorder.h"
#include "support/trace_capture.h"

namespace {

using Texts = std::vector<std::string>;

// A module command manager that records what it is asked and makes test
// objects: a feed on the given thread and the shared hoop object.
class CRecordingModuleMgr final : public EMMCmd::IModuleCmdMgr {
 public:
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* thread) override {
    calls.push_back("design");
    feed = new vyxtest::feed::CTestFeed(thread);
    feed->readAnswer = feedAnswer;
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
    return resolveAnswer;
  }
  Texts calls;
  vyxtest::feed::CTestFeed* feed = nullptr;
  bool readAnswer = true;
  bool feedAnswer = true;
  bool resolveAnswer = true;
};

class EmbroideryManager : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    module = new CRecordingModuleMgr();
    EMMCmd::IModuleCmdMgr::setInstance(module);
    runner->run([&] {
      manager = std::make_unique<EBY::CEmbroideryMGR>();
      manager->setThread(runner->getReactiveThread());
    });
  }
  void tearDownObjects() override {
    manager->doTerminate();
    manager->setThread(nullptr);
    manager.reset();
    EMMCmd::IModuleCmdMgr::destroyInstance();
  }
  CRecordingModuleMgr* module = nullptr;
  std::unique_ptr<EBY::CEmbroideryMGR> manager;
};

TEST_F(EmbroideryManager, CreationMakesAndInstallsTheModuleObjects) {
  runner->run([&] { manager->doCreateSubSystem(); });
  EXPECT_EQ(module->calls, (Texts{"module objects", "design", "hoop"}));
  EXPECT_EQ(EBYI::IEbyDesign::getInstance(), module->feed);
  EXPECT_NE(dynamic_cast<EMMCmd::CEbyHoop*>(EBYI::IEbyHoop::getInstance()), nullptr);
  runner->run([&] { manager->doTerminate(); });
  EXPECT_EQ(EBYI::IEbyDesign::getInstance(), nullptr);
  EXPECT_EQ(EBYI::IEbyHoop::getInstance(), nullptr);
}

TEST_F(EmbroideryManager, AFailedConfigurationIsTracedAndTheStartGoesOn) {
  struct SCase {
    const char* name;
    bool module;
    bool feed;
    bool traced;
  };
  const SCase cases[] = {
      {"both read", true, true, false},
      {"the module's list fails", false, true, true},
      {"the feed's configuration fails", true, false, true},
  };
  store.objects[{"CSpeedStitchLength", 1}] =
      "<root>\n<CSpeedStitchLength ID=\"1\">\n<HoopID>0</HoopID>\n<SectorID>0</SectorID>\n<TableID>0</TableID>\n"
      "<StartAt>0</StartAt>\n<SpeedStitchLength>\n</SpeedStitchLength>\n</CSpeedStitchLength>\n</root>\n";
  runner->run([&] { manager->doCreateSubSystem(); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    module->calls.clear();
    module->readAnswer = c.module;
    module->feed->readAnswer = c.feed;
    vyxtest::CTraceCapture trace;
    bool answer = false;
    runner->run([&] { answer = manager->doReadConfiguration(); });
    EXPECT_TRUE(answer);
    EXPECT_EQ(module->calls, Texts{"read"}) << "the feed is asked after the module either way";
    EXPECT_EQ(trace.count(EBY::CEmbroideryMGR::kConfigurationFailed, TCSI::eTraceError), c.traced ? 1U : 0U);
  }
}

TEST_F(EmbroideryManager, RelationsNeedTheFeedAndTheModule) {
  runner->run([&] { manager->doCreateSubSystem(); });
  bool answer = false;
  runner->run([&] { answer = manager->doResolveRelations(); });
  EXPECT_TRUE(answer);
  module->resolveAnswer = false;
  runner->run([&] { answer = manager->doResolveRelations(); });
  EXPECT_FALSE(answer);
}

TEST_F(EmbroideryManager, WithoutAModuleCommandManagerNothingIsMade) {
  EMMCmd::IModuleCmdMgr::destroyInstance();
  bool read = false;
  runner->run([&] {
    manager->doCreateSubSystem();
    read = manager->doReadConfiguration() && manager->doResolveRelations();
  });
  EXPECT_TRUE(read);
  EXPECT_EQ(EBYI::IEbyDesign::getInstance(), nullptr);
  EXPECT_EQ(EBYI::IEbyHoop::getInstance(), nullptr);
}

TEST_F(EmbroideryManager, TerminationPreparesTheFeedAndDeletesTheModuleObjects) {
  runner->run([&] { manager->doCreateSubSystem(); });
  vyxtest::CPhaseRecorder phase;
  module->calls.clear();
  runner->run([&] { manager->doPrepareTerminate(phase.token()); });
  EXPECT_EQ(module->calls, Texts{"delete module objects"});
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
}

}  // namespace
