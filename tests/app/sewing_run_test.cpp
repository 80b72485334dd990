// One run of the whole system on virtual time with the real sewing controller
// manager, from start-up to Sewing and back to an orderly end: the sewing
// screens load a combination of real stitch patterns by bus message, the main
// drive's start is confirmed through its before-start vote, stitch
// snapshots reach the bus (switched on in the data root's configuration),
// and a pattern's size changed twice shows in the snapshots.
#include <gtest/gtest.h>

#include <atomic>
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
#include "parameters/pari/param_messages.h"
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
#include "sewing/execution/swc/swc_main_drive_composition.h"
#include "maindrive/umsi/start_msgs.h"
#include "sewing_screens.h"
#include "start_up_run.h"
#include "stored_program_reader.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "storage/sddi/device_catalog_io.h"
#include "support/msg_bus_runtime.h"
#include "support/stream_forms.h"

namespace sewing_run_test {
namespace {

using oxf::VirtualClock;

// Counts the confirmed before-start votes.
class COkWatcher final : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver {
 public:
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { ++count; }
  std::atomic<int> count{0};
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

// The pattern as the storage devices hand it out: read from its stored form,
// so that its segments keep their stitches as designed.
REZ::TElementPtr asStored(const REZ::TElementPtr& pattern) {
  const REZ::TElementPtr read(new REZ::CPattern(0.0F, 0.0F));
  const std::string stored = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, *pattern);
  EXPECT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, stored, *read),
            SERI::eStateOk);
  read->connectTree();
  return read;
}

// The length (Y extent, in snapshot units) of pattern `index` of the
// snapshot.
std::int32_t lengthOf(const MSBI::TSewCombinationPtr& combination, std::size_t index) {
  MSBI::CSewCombinationStitches::TIterator it = combination->getFirstPattern();
  MSBI::TSewPatternPtr pattern;
  for (std::size_t i = 0; i <= index; ++i) {
    if (!combination->nextPattern(it, pattern)) return -1;
  }
  std::int32_t width = 0;
  std::int32_t length = 0;
  pattern->getExtent(width, length);
  return length;
}

class SewingRun : public apptest::StartUpRun {
 protected:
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
  static USPI::IUniversalSewingProcessor* sewingProcessor() {
    return USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor();
  }
  // Runs the start-up into Sewing with the snapshots on and a listener on the
  // bus, and loads the program as the sewing screens do.
  void startSewingWith(const REZ::TElementPtr& program, vyxtest::CSnapshotListener& screens) {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    screens.subscribe(0);
    bus().send(new MSBI::CMsgSewLoadNewCombination(
        SDDI::TCatalogReaderPtr(new apptest::CStoredProgramReader(program, 17))));
    VirtualClock::drain();
  }
  // Lets the periods of the snapshot's publishing pass.
  static void letPeriodsPass(int periods) {
    for (int period = 0; period < periods; ++period) {
      VirtualClock::advance(333);
      VirtualClock::drain();
    }
  }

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
      SDDI::TCatalogReaderPtr(new apptest::CStoredProgramReader(program, 17))));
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

  ASSERT_NE(dynamic_cast<SWC::CSwcMainDriveComposition*>(sewing->getItsCSwcMainDrive()), nullptr);
  // The main drive votes before its start: the start is confirmed.
  std::unique_ptr<COkWatcher> confirmations;
  onSewingThread([&] { confirmations = std::make_unique<COkWatcher>(); });
  onSewingThread([&] { sewing->getItsCSwcMainDrive()->onImmediatelyBeforeStart(1); });
  EXPECT_EQ(confirmations->count.load(), 1);
  onSewingThread([&] { confirmations.reset(); });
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

// The sewer changes the size of the pattern twice. Each time the snapshot
// shown is stretched at once by the ratio of the new size to the size it
// shows, and after the reselection the pattern rebuilt for the new size is
// shown: a second change must not stretch the rebuilt pattern by the whole
// size again.
//
// A size is rebuilt by the elongation-and-density editor, which the
// machine's model chooses; without a model, only while no welcome text is
// known. The start publishes the factory's welcome text, and nothing in the
// emulator publishes a model, so the run says which machine it is: one that
// sizes its patterns by elongation and density.
TEST_F(SewingRun, EachSizeChangeShowsThePatternAtTheSizeAskedFor) {
  constexpr std::int32_t kModelSizingByElongationAndDensity = 1;
  const REZ::TElementPtr pattern = zigzag("zigzag", 9);
  pattern->setProperty(PARI::TParameterPtr(new PARI::CParameter(
      PARI::SEW_ELONGATION_SIZE_FACTOR, new PARI::CVariant(1.0F), new PARI::CVariant(0.1F),
      new PARI::CVariant(1000.0F))));
  const REZ::TElementPtr program(new REZ::CCombination(0.0F, 0.0F));
  program->setTitle("one zigzag");
  program->addChild(asStored(pattern));
  vyxtest::CSnapshotListener screens("sewing screens");
  startSewingWith(program, screens);
  ASSERT_FALSE(PARI::getLastParameterChanged(PARI::VYX_WELCOME_TEXT).isNull())
      << "the start publishes the welcome text of the set MAC";
  onSewingThread([&] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender model;
    (void)model.send(PARI::TParameterConstPtr(new PARI::CParameter(
        PARI::VYX_MODEL, new PARI::CVariant(kModelSizingByElongationAndDensity))));
  });
  letPeriodsPass(2);
  ASSERT_FALSE(screens.snapshots().empty()) << "no snapshot on the bus";
  const std::int32_t natural = lengthOf(screens.snapshots().back().combination, 0);
  ASSERT_GT(natural, 0);

  std::int32_t shown = natural;
  float shownSize = 1.0F;
  for (const float size : {1.5F, 2.0F}) {
    screens.clear();
    bool set = false;
    onSewingThread([&] {
      // The needle stands in the pattern whose size the sewer changes.
      ASSERT_TRUE(sewingProcessor()->rewind(0, 0, 0, false));
      set = sewingProcessor()->setControlLinkValue(
          PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_ELONGATION_SIZE_FACTOR,
                                                   new PARI::CVariant(size))),
          nullptr, true, true, false, PARI::TEMP);
    });
    ASSERT_TRUE(set) << size;
    VirtualClock::drain();
    const auto stretched = screens.snapshots();
    ASSERT_FALSE(stretched.empty()) << "no stretched snapshot for " << size;
    EXPECT_NEAR(lengthOf(stretched.front().combination, 0), shown * size / shownSize, 2)
        << "the snapshot stretched at once for " << size;

    letPeriodsPass(2);
    shown = lengthOf(screens.snapshots().back().combination, 0);
    // The rebuild places its stitches anew; it may lose less than a stitch.
    EXPECT_NEAR(shown, natural * size, 1000 * size) << "the pattern rebuilt for " << size;
    shownSize = size;
  }

  screens.unsubscribe();
  runner_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

TEST_F(SewingRun, AStitchEditorDrawingLoadsAsTheCombinationToSew) {
  using UICSew::CUIStitchEditor;
  // Three points across the needle range, the last a triple stitch.
  auto* first = new CUIStitchEditor::CPoint(0, 0, 0);
  first->next = new CUIStitchEditor::CPoint(1500, 2000, 0);
  first->next->next = new CUIStitchEditor::CPoint(-1000, 4000, CUIStitchEditor::CPoint::ePointTriple);
  SDDI::TCatalogReaderPtr reader(new CUIStitchEditor::CUSPReader(first));
  first->destroyChain();
  vyxtest::CSnapshotListener screens("sewing screens");
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  screens.subscribe(0);
  bus().send(new MSBI::CMsgSewLoadNewCombination(reader));
  VirtualClock::drain();
  std::string title;
  onSewingThread([&] {
    USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->getCombinationTitle(title);
  });
  EXPECT_NE(title.find("Created by embedded Seamcraft"), std::string::npos) << title;
  letPeriodsPass(2);
  const auto snapshots = screens.snapshots();
  ASSERT_FALSE(snapshots.empty()) << "no snapshot on the bus";
  ASSERT_FALSE(snapshots.back().combination.isNull());
  EXPECT_EQ(snapshots.back().combination->getPatternCount(), 1);
  // The drawing runs 4 mm along and 2.5 mm across.
  std::int32_t width = 0;
  std::int32_t length = 0;
  MSBI::CSewCombinationStitches::TIterator it = snapshots.back().combination->getFirstPattern();
  MSBI::TSewPatternPtr pattern;
  ASSERT_TRUE(snapshots.back().combination->nextPattern(it, pattern));
  pattern->getExtent(width, length);
  EXPECT_EQ(length, 4000);
  EXPECT_EQ(width, 2500);
  screens.unsubscribe();
  runner_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

}  // namespace
}  // namespace sewing_run_test
