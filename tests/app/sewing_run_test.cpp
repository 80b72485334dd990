// One run of the whole system on virtual time with the real sewing controller
// manager, from start-up to Sewing and back to an orderly end: the sewing
// screens load a combination of real stitch patterns by bus message, the main
// drive's start is confirmed through the recording main drive, and stitch
// snapshots reach the bus (switched on in the data root's configuration).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_mode_changer.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "sewing/execution/swc/swc_main_drive.h"
#include "start_up_run.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "storage/sddi/device_catalog_io.h"
#include "support/msg_bus_runtime.h"

namespace {

using oxf::VirtualClock;

// Hands its stitch program to the element tree packer it is asked to fill,
// as a catalogue entry of the storage devices does.
class CStoredProgramReader final : public SDDI::CDeviceCatalogReader {
 public:
  CStoredProgramReader(REZ::TElementPtr program, std::uint16_t id) : program_(std::move(program)), id_(id) {}
  bool read(SERI::ISerializable& object) override {
    auto* packer = dynamic_cast<REZ::IElementTreePacker*>(&object);
    if (packer == nullptr) return false;
    packer->setCombination(program_);
    packer->setObjectId(id_);
    return true;
  }

 private:
  REZ::TElementPtr program_;
  std::uint16_t id_;
};

// A pattern of one segment that sews a zigzag of `stitches` stitches.
REZ::TElementPtr zigzag(const std::string& title, int stitches) {
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->setTitle(title);
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (int i = 0; i < stitches; ++i) {
    segment->addChild(REZ::TElementPtr(new REZ::CAction(i % 2 == 0 ? 1.5F : -1.5F, 1.0F, 0)));
  }
  pattern->addChild(segment);
  return pattern;
}

class SewingRun : public apptest::StartUpRun {
 protected:
  // The factory keeps the snapshots off; the sewing screens of this run want
  // them.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    const std::string name = "SWC/SwcConfiguration1.xml";
    std::string text = root.read(name);
    const std::string off = "<WantGetSnapShot>0 </WantGetSnapShot>";
    const std::size_t at = text.find(off);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, off.size(), "<WantGetSnapShot>1 </WantGetSnapShot>");
    root.write(name, text);
  }
  void TearDown() override {
    runner_.reset();
    SWC::CSwcExecutionJournal::clear();
    SWC::traceSource().resetLevel();
    StartUpRun::TearDown();
  }

  // Runs the job on the sewing controller's thread and lets the process
  // come to rest.
  void onSewingThread(std::function<void()> job) {
    if (!runner_) runner_ = std::make_unique<vyxtest::CRunner>(SWCI::getSewingControllerThread());
    runner_->run(std::move(job));
  }
  SWC::ISewingController* controller() {
    auto* manager = dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::instance());
    if (manager == nullptr || manager->getItsCSwcModeChanger() == nullptr) return nullptr;
    return manager->getItsCSwcModeChanger()->getItsCSewingController();
  }
  static MSBI::IMsgBus& bus() { return *MSBI::IMsgBusMGR::instance()->getBus(); }

  std::unique_ptr<vyxtest::CRunner> runner_;
};

TEST_F(SewingRun, LoadsACombinationByBusMessageConfirmsTheStartAndSendsSnapshots) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  const SWCI::ISewingControllerMGR* manager = SWCI::ISewingControllerMGR::instance();
  ASSERT_NE(dynamic_cast<const SWC::CSewingControllerMGR*>(manager), nullptr)
      << "the real manager runs the sewing controller";
  EXPECT_TRUE(manager->isSewingModeActive());
  EXPECT_FALSE(manager->isSewingSilent());
  SWC::ISewingController* const sewing = controller();
  ASSERT_NE(sewing, nullptr);
  bool snapshotsWanted = false;
  onSewingThread([&] { snapshotsWanted = sewing->getItsCSwcConfiguration()->getWantGetSnapShot(); });
  ASSERT_TRUE(snapshotsWanted) << "the configuration is read from the data root";

  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CSnapshotListener screens("sewing screens");
  screens.subscribe(0);
  SWC::CSwcExecutionJournal::clearLines();

  // The sewing screens load a combination of two patterns from the catalogue.
  const REZ::TElementPtr program(new REZ::CCombination(0.0F, 0.0F));
  program->setTitle("two zigzags");
  program->addChild(zigzag("narrow", 4));
  program->addChild(zigzag("wide", 6));
  bus().send(new MSBI::CMsgSewLoadNewCombination(
      SDDI::TCatalogReaderPtr(new CStoredProgramReader(program, 17))));
  VirtualClock::drain();
  EXPECT_TRUE(capture_->has(" Combination changed due to \"MsgSewLoadNewCombination\""));
  std::string title;
  std::uint16_t objectId = 0;
  onSewingThread([&] {
    USPI::IUniversalSewingProcessor* processor =
        USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor();
    processor->getCombinationTitle(title);
    objectId = processor->getCombinationObjectId();
  });
  EXPECT_EQ(title, "two zigzags");
  EXPECT_EQ(objectId, 17);

  // Snapshots of the loaded combination reach the bus with the periods.
  for (int period = 0; period < 4; ++period) {
    VirtualClock::advance(333);
    VirtualClock::drain();
  }
  const auto snapshots = screens.snapshots();
  ASSERT_FALSE(snapshots.empty()) << "no snapshot on the bus";
  const auto& last = snapshots.back();
  ASSERT_FALSE(last.combination.isNull());
  EXPECT_EQ(last.combination->getPatternCount(), 2);

  // The main drive votes before its start: the start is confirmed.
  onSewingThread([&] { sewing->getItsCSwcMainDrive()->onImmediatelyBeforeStart(1); });
  EXPECT_EQ(SWC::CSwcExecutionJournal::linesStartingWith("CSwcMainDrive::doConfirmReadyForStart("),
            std::vector<std::string>{"CSwcMainDrive::doConfirmReadyForStart(1)"});
  // The drive runs and stops again before the run ends.
  onSewingThread([&] {
    sewing->getItsCSwcMainDrive()->onMainDriveStarted();
    sewing->getItsCSwcMainDrive()->onMainDriveStopped();
  });

  screens.unsubscribe();
  runner_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

}  // namespace
