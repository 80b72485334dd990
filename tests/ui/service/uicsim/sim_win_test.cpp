// The simulation panel's window base: every model and action it makes is new
// and uncounted and does what its class does, the fabric picture is the
// application's, and the track recorder is made once and let go with the
// window base.
#include "ui/service/uicsim/sim_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim_fixture.h"
#include "support/settings_file.h"
#include "ui/service/uicsim/sim_actions.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsim/sim_context_help.h"
#include "ui/service/uicsim/sim_item_model.h"
#include "ui/service/uicsim/sim_key_led.h"
#include "ui/service/uicsim/sim_track_mgr.h"

namespace sim_win_test {
namespace {

using Lines = std::vector<std::string>;

// What the panel's window adds: nothing to close, no tree.
class CTestSimWin final : public UICSim::CUISimWin {
 public:
  using CUISimWin::CUISimWin;
  void close() override {}
  const char* getName() const override { return "test panel"; }
  peg::PegThing* getRootWindow() const override { return nullptr; }
  peg::PegThing* getDesktop() const override { return nullptr; }
};

// The window gets a raw pointer to the application, so the application is made and created first
// and destroyed last. Both are made and destroyed through ui_, not on the test's own thread.
class SimWin : public uicsimtest::SimRuntime {
 protected:
  // The two items whose changes the action test expects in the log: the plain one, and the key
  // sense item that a key action sets beside its bus message.
  std::vector<std::string> emulatorInputs() const override { return {"Item", UICSim::kKeySenseItem}; }
  void SetUp() override {
    SimRuntime::SetUp();
    // Set up before the application and the window and removed after both, so neither runs outside
    // the temporary settings.
    settings_ = std::make_unique<vyxtest::CSettingsFile>();
    app_ = makeOn<UICSim::CUISimulation>(*ui_);
    onUi([&] { (void)app_->create(); });
    win_ = makeOn<CTestSimWin>(*ui_, app_.get());
  }
  void TearDown() override {
    ui_->run([&] {
      win_.reset();
      app_.reset();
    });
    settings_.reset();
    SimRuntime::TearDown();
  }
  // Takes the new object's first reference and answers whether it was 0.
  template <class T>
  static bool fresh(T* made, MMU::CRcPtr<T>& into) {
    // The count has to be read before the assignment below, which takes the first reference and
    // would make it 1. A null result answers false without being dereferenced.
    const bool uncounted = made != nullptr && made->getRefCount() == 0;
    into = made;
    return uncounted;
  }

  std::unique_ptr<vyxtest::CSettingsFile> settings_;
  std::unique_ptr<UICSim::CUISimulation> app_;
  std::unique_ptr<CTestSimWin> win_;
};

TEST_F(SimWin, MakesNewActionsThatDoWhatTheirClassesDo) {
  // These six outlive the block that makes them because they are executed later, one at a time.
  // The terminate and copy actions are local to that block: they are checked for being new and
  // dropped without being run.
  MMU::CRcPtr<UICSim::CUISimActionChangePFEItemValue> change;
  MMU::CRcPtr<UICSim::CUISimActionPressedChangePFEItemValue> pressedChange;
  MMU::CRcPtr<UICSim::CUISimActionKey> press;
  MMU::CRcPtr<UICSim::CUISimActionKey> release;
  MMU::CRcPtr<UICSim::CUISimActionEncoder> knob;
  MMU::CRcPtr<UICSim::CUISimActionSavePFEItemValues> save;
  onUi([&] {
    MMU::CRcPtr<UICSim::CUISimActionTerminate> terminate;
    MMU::CRcPtr<UICSim::CUISimWin::CActionCopyScreenToClipboard> copy;
    EXPECT_TRUE(fresh(win_->createActionChangePFEItemValue("Item", 2.0), change));
    EXPECT_TRUE(fresh(win_->createActionPressedChangePFEItemValue("Item", 3.0), pressedChange));
    EXPECT_TRUE(fresh(win_->createActionKey(3, true), press));
    EXPECT_TRUE(fresh(win_->createActionKey(3, false), release));
    EXPECT_TRUE(fresh(win_->createActionEncoder(1, -5), knob));
    EXPECT_TRUE(fresh(win_->createActionSavePFEItemValues(), save));
    EXPECT_TRUE(fresh(win_->createActionTerminate(), terminate));
    EXPECT_TRUE(fresh(win_->createActionCopyScreenToClipboard(), copy));
  });
  // Each action alone: the bus's messages come after the emulator's.
  const struct {
    // A step pairs one execution with the exact log lines it must leave. The key actions leave
    // two: pressing key 3 first sets the key sense item to 1, then sends "pressed 3"; releasing it
    // sets 0, then sends "released 3".
    std::function<void()> run;
    Lines heard;
  } steps[] = {
      {[&] { change->execute(static_cast<peg::PegThing*>(nullptr)); }, {"change Item 2"}},
      {[&] { pressedChange->executeAt(nullptr, 0, 0); }, {"change Item 3"}},
      {[&] { press->executeAt(nullptr, 0, 0); }, {"change SCKeySenseActive 1", "pressed 3"}},
      {[&] { release->executeAt(nullptr, 0, 0); }, {"change SCKeySenseActive 0", "released 3"}},
      {[&] { knob->execute(static_cast<peg::PegThing*>(nullptr)); }, {"turned 1 -5"}},
      {[&] { save->execute(static_cast<peg::PegThing*>(nullptr)); }, {"save"}},
  };
  // The log is taken after each step, so a line too many or too few is reported at the step that
  // caused it and does not spill into the next.
  for (const auto& step : steps) {
    onUi(step.run);
    EXPECT_EQ(log_.take(), step.heard);
  }
  // The references are dropped here, on the UI thread and while the window still exists; left to
  // the end of the test body they would go on the test's thread.
  ui_->run([&] {
    change.release();
    pressedChange.release();
    press.release();
    release.release();
    knob.release();
    save.release();
  });
}

TEST_F(SimWin, MakesNewModelsForTheirWidgets) {
  // Announced in a turn of its own, before the models are made. The arguments after the name are
  // value 3.0, factor 0.5 and the range -2 to 8, so the model displays 3.0 * 0.5 = 1.5.
  onUi([&] { emulator_->announce("Item", 3.0, 0.5, -2.0, 8.0); });
  onUi([&] {
    MMU::CRcPtr<UIF::CUIFValueModel> item;
    MMU::CRcPtr<UIF::CUIFValueModel> dial;
    MMU::CRcPtr<UICSim::CUISimModelKeyLED> led;
    MMU::CRcPtr<UICSim::CUISimModelContextHelp> help;
    EXPECT_TRUE(fresh(win_->createModelPFEItem("Item", 0), item));
    // The second argument decides about the picture: with 0 the model has no bitmap provider, with
    // 1 it has one, though both follow the same item.
    EXPECT_TRUE(fresh(win_->createModelPFEItem("Item", 1), dial));
    EXPECT_TRUE(fresh(win_->createModelKeyLED(4), led));
    EXPECT_TRUE(fresh(win_->createModelContextHelp(), help));
    EXPECT_FLOAT_EQ(item->getDisplayValue(), 1.5f);
    EXPECT_EQ(item->getBitmapProvider(), nullptr);
    EXPECT_NE(dial->getBitmapProvider(), nullptr);
    EXPECT_FALSE(led->isSelected());
  });
}

TEST_F(SimWin, HandsOutTheApplicationsFabricAndOneTrackRecorder) {
  onUi([&] {
    ASSERT_NE(win_->getFabricObserver(), nullptr);
    // The window must hand on the application's own observer; a second one would pass the null
    // check above but not this comparison.
    EXPECT_EQ(win_->getFabricObserver(), app_->getFabricObserver());
    EXPECT_EQ(win_->getFabricModel(), app_->getFabricObserver()->getFabricModel());
    EXPECT_EQ(win_->getFabricModel(), win_->getFabricModel());
    UICSim::CUICSimTrackMgr* const tracks = win_->getTrackManager();
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(win_->getTrackManager(), tracks);
    // The count of 1 is the window base's own reference: getTrackManager lends the pointer without
    // counting, so a caller that keeps it must add a reference, as is done next.
    EXPECT_EQ(tracks->getRefCount(), 1);
    // A widget's reference outlives the window base's.
    tracks->addRef();
  });
  UICSim::CUICSimTrackMgr* tracks = nullptr;
  onUi([&] { tracks = win_->getTrackManager(); });
  // Destroying the window takes the count from 2 to 1. TearDown resets win_ again, which does
  // nothing on an empty pointer.
  ui_->run([&] { win_.reset(); });
  onUi([&] {
    EXPECT_EQ(tracks->getRefCount(), 1);
    // The test's reference is the last one, so this release has to balance the addRef above or the
    // recorder would outlive the test.
    tracks->release();
  });
}

TEST_F(SimWin, WithoutAnApplicationThereIsNoFabric) {
  // A null application is a valid argument: the fabric getters answer null instead of reaching
  // through it.
  auto alone = makeOn<CTestSimWin>(*ui_, nullptr);
  onUi([&] {
    EXPECT_EQ(alone->getFabricObserver(), nullptr);
    EXPECT_EQ(alone->getFabricModel(), nullptr);
  });
  ui_->run([&] { alone.reset(); });
}

}  // namespace
}  // namespace sim_win_test
