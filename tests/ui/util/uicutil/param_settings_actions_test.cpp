/*
 * Checks which orders the settings actions send, and in which sequence. A test hands ordersOf a
 * job for the screen thread, and a COrders recorder writes parameter messages and bus messages as
 * short texts into one list, so a single comparison covers content and order across both channels.
 * Values are put in place beforehand by publish, which only remembers them and so leaves no text
 * in the list. The actions run through create, resolveRelations, execute and terminate, either one
 * by one or through clickThrough.
 */
#include "ui/util/uicutil/param_settings_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "ui/util/uicutil/bus_recorder.h"

namespace param_settings_actions_test {
namespace {

using UICUtil::CUIActionSaveRestoreParams;

// Every order to the parameter owners, in arrival order, as text.
class COrders final : public uicutiltest::CSeen,
                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                      public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver {
 public:
  explicit COrders(const std::vector<std::int32_t>& ids) {
    // Change requests are received only for the ids given here. With an empty list the recorder
    // still notes save, clear, reset and bus messages, but no change.
    for (std::int32_t id : ids) CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    seen.push_back("change " + std::to_string(parameter->getId()) + "=" +
                   std::to_string(parameter->getValue(PARI::TEMP, true)->getLong()));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override {
    seen.push_back("clear " + std::to_string(message.getLayer()));
  }
  void onMessage(PARI::CMsgPARResetParameterToFactory& message) override {
    seen.push_back("reset " + std::to_string(message.getAppScope()));
  }
};

class UIParamSettings : public uicutiltest::CBusRuntime {
 protected:
  static void publish(std::int32_t id, std::int32_t value) {
    // The default is 0 and the value goes into the TEMP layer above it, so a test can tell the
    // published value from the default.
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0}));
    parameter->setTemp(new PARI::CVariant(value));
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  // The orders and bus messages that the job on the screen thread gives.
  std::vector<std::string> ordersOf(const std::function<void()>& job, const std::vector<std::int32_t>& ids = {}) {
    // The recorder is passed as a function that makes it, so seenAfter decides when it comes into
    // being. Capturing ids and job by reference is fine because the result is complete before
    // ordersOf returns.
    return seenAfter([&] { return std::make_unique<COrders>(ids); }, job);
  }
};

TEST_F(UIParamSettings, RestoreSendsTheSnapshotOfTheLastSaveInItsOrder) {
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 5);
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, 6);
  const std::vector<std::int32_t> ids{PARI::EBY_MODULE_CORRECTION_OFFSET_X, PARI::EBY_MODULE_CORRECTION_OFFSET_Y};
  std::unique_ptr<UICI::CUIParameters> cache;
  CUIActionSaveRestoreParams* snapshot = nullptr;
  MMU::CRcPtr<UICI::IUIAction> saveBoth;
  MMU::CRcPtr<UICI::IUIAction> saveOne;
  MMU::CRcPtr<UICI::IUIAction> restore;
  ui_->run([&] {
    cache = std::make_unique<UICI::CUIParameters>();
    snapshot = new CUIActionSaveRestoreParams(cache.get());
    EXPECT_TRUE(snapshot->create());
    // One action saves both ids and the other only the second, yet both write to the same
    // snapshot, and the restore action reads from it.
    saveBoth = MMU::CRcPtr<UICI::IUIAction>(snapshot->createSaveAction(ids[0], ids[1]));
    saveOne = MMU::CRcPtr<UICI::IUIAction>(snapshot->createSaveAction(ids[1]));
    restore = MMU::CRcPtr<UICI::IUIAction>(snapshot->createRestoreAction());
  });
  EXPECT_TRUE(ordersOf([&] { restore->execute(0.0f); }, ids).empty()) << "restore before any save";

  EXPECT_TRUE(ordersOf([&] { saveBoth->execute(0.0f); }, ids).empty()) << "a save sends nothing";
  // The live values change after the save. The restore must therefore send 5 and 6 from the
  // snapshot, and 50 and 60 would show that it read the current values.
  publish(ids[0], 50);
  publish(ids[1], 60);
  // 133 and 134 are the numbers of the X and Y offset ids. The expected texts spell them out, so
  // they must follow if the ids are renumbered.
  const std::vector<std::string> twice{"change 133=5", "change 134=6", "change 133=5", "change 134=6"};
  EXPECT_EQ(ordersOf(
                [&] {
                  restore->execute(0.0f);
                  restore->execute(0.0f);
                },
                ids),
            twice)
      << "the saved values in the saved order, as often as restored; no store order";

  // This save takes the value that is current now, 60 for the Y offset, and drops the X entry of
  // the earlier save.
  EXPECT_TRUE(ordersOf([&] { saveOne->execute(0.0f); }, ids).empty());
  EXPECT_EQ(ordersOf([&] { restore->execute(0.0f); }, ids), std::vector<std::string>{"change 134=60"})
      << "a second save with fewer ids replaces the snapshot";

  ui_->run([&] {
    // The X offset is saved with its current 50, while the brightness was never published in this
    // test. Its place in the snapshot is kept with a null pointer, so the saved list has as many
    // entries as the ids asked for.
    snapshot->save({PARI::EBY_MODULE_CORRECTION_OFFSET_X, PARI::VYX_DISPLAY_BRIGHTNESS});
    ASSERT_EQ(snapshot->getSaved().size(), 2u);
    EXPECT_TRUE(snapshot->getSaved()[1].isNull()) << "an id never published is saved as none";
  });
  EXPECT_EQ(ordersOf([&] { restore->execute(0.0f); }, ids), std::vector<std::string>{"change 133=50"})
      << "and skipped by restore";
  ui_->run([&] {
    // The order follows who uses whom: the actions work on the snapshot and go first, the snapshot
    // is ended next, and the cache it was given a pointer to goes last.
    saveBoth = {};
    saveOne = {};
    restore = {};
    snapshot->terminate();
    cache.reset();
  });
}

TEST_F(UIParamSettings, ANullCacheOrOwnerIsAnAssertionFailure) {
  ui_->run([] {
    const char* const source = "uicutil/defaultconfig/cuiactionsaverestoreparams";
    // The nested save and restore actions report the same source name as the snapshot class, so
    // one expected text serves for all three.
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIActionSaveRestoreParams snapshot(nullptr); }), source);
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIActionSaveRestoreParams::CActionSave save({1}, nullptr); }), source);
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIActionSaveRestoreParams::CActionRestore restore(nullptr); }),
              source);
  });
}

// Runs a settings action through its life cycle with one click.
template <class TAction>
void clickThrough(TAction* action) {
  // This reference keeps the action alive through terminate and releases it when the function
  // ends. The caller must pass a fresh action and not use it afterwards.
  MMU::CRcPtr<UICI::IUIAction> held(action);
  EXPECT_TRUE(action->create());
  EXPECT_TRUE(action->resolveRelations());
  action->execute(0.0f);
  action->terminate();
}

TEST_F(UIParamSettings, ResetClearApplyAndRevertSendTheirOrders) {
  struct Case {
    const char* what;
    // Each click makes its own action when it runs, because clickThrough ends the action's life.
    std::function<void()> click;
    std::vector<std::string> expected;
  };
  // The scopes combine as bits, and 12 is 8 plus 4. The stitch settings message goes along where 8
  // is contained, so 8 and 12 send it after the reset order while 4 and 16 send the order alone.
  // Reverting clears layer 2 before layer 1 and saves last.
  const std::array<Case, 7> cases{{
      {"reset scope 4", [] { clickThrough(new UICUtil::CUIActionParamResetAllToFactory(4)); }, {"reset 4"}},
      {"reset scope 16", [] { clickThrough(new UICUtil::CUIActionParamResetAllToFactory(16)); }, {"reset 16"}},
      {"reset scope 8",
       [] { clickThrough(new UICUtil::CUIActionParamResetAllToFactory(8)); },
       {"reset 8", "bus MsgSewResetStitchSettings"}},
      {"reset scope 12",
       [] { clickThrough(new UICUtil::CUIActionParamResetAllToFactory(12)); },
       {"reset 12", "bus MsgSewResetStitchSettings"}},
      {"clear USER", [] { clickThrough(new UICUtil::CUIActionParamClearSettings(1)); }, {"clear 1"}},
      {"apply and save", [] { clickThrough(new UICUtil::CUIActionParamApplyAndSave); }, {"save"}},
      {"revert and save",
       [] { clickThrough(new UICUtil::CUIActionParamRevertAndSave); },
       {"clear 2", "clear 1", "save"}},
  }};
  for (const Case& c : cases) EXPECT_EQ(ordersOf(c.click), c.expected) << c.what;
}

TEST_F(UIParamSettings, TheStitchSettingsResetAsksForTheTempLayer) {
  std::vector<std::pair<std::int32_t, std::int32_t>> resets;
  // The recorded texts carry only the name of a bus message, so this hook reads the numbers from
  // the message itself.
  bus_.onSend = [&](MSBI::IMsg& msg) {
    if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&msg)) {
      resets.emplace_back(reset->getLayer(), reset->getSecondValue());
    }
  };
  (void)ordersOf([] { clickThrough(new UICUtil::CUIActionParamResetAllToFactory(8)); });
  // Exactly one message is expected, with layer 2 and second value 1.
  EXPECT_EQ(resets, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}}));
}

// A scope target that keeps what it is told.
class CScopeTarget final : public PARI::IAppScope {
 public:
  // Repeated scopes are kept as well, so a test can check the very first call and the latest one.
  void setAppScope(std::int32_t scope) override { told.push_back(scope); }
  std::vector<std::int32_t> told;
};

// Counts its runs; its scope comes from the model as well.
class CCountingAction final : public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  void execute(float) override { ++runs; }
  int runs = 0;
};

TEST_F(UIParamSettings, TheResetModelMapsPositionsToScopesAndHandsThemOn) {
  CScopeTarget target;
  CCountingAction* extra = nullptr;
  UICUtil::CUIModelResetToFactory* model = nullptr;
  // The counter lives in the test and the callback only refers to it, so it can be read between
  // the calls to the screen thread.
  int notified = 0;
  struct CCount final : UIF::CUIFModelCB {
    explicit CCount(int& n) : n_(n) {}
    void onModelChanged() override { ++n_; }
    int& n_;
  };
  std::unique_ptr<CCount> count;
  MMU::CRcPtr<UIF::IUIFActionCB> button;
  ui_->run([&] {
    extra = new CCountingAction;
    model = new UICUtil::CUIModelResetToFactory(12, extra, &target);
    count = std::make_unique<CCount>(notified);
    model->addCallback(count.get());
    EXPECT_TRUE(model->create());
    button = MMU::CRcPtr<UIF::IUIFActionCB>(model->getAction());
    // The positions 0, 1 and 2 stand for the scopes 8, 4 and 12, so the starting scope 12 shows as
    // 2.
    EXPECT_EQ(model->getValue(), 2.0f);
    EXPECT_EQ(target.told, std::vector<std::int32_t>{12}) << "create hands the scope on";
    // The default of -1 lies outside the range 0 to 2, so it matches no position.
    EXPECT_EQ(model->getDefault(), -1.0f);
    EXPECT_EQ(model->getMin(), 0.0f);
    EXPECT_EQ(model->getMax(), 2.0f);
  });
  struct Case {
    float position;
    std::int32_t scope;
    float value;
  };
  // 5.0 is beyond the range and ends at the last position, 2. 1.9 is cut to 1 and not rounded to
  // 2, so it gives scope 4. The last case repeats the one before to show that an unchanged
  // position still notifies.
  constexpr std::array<Case, 5> cases{{{0.0f, 8, 0.0f}, {1.0f, 4, 1.0f}, {5.0f, 12, 2.0f}, {1.9f, 4, 1.0f},
                                       {1.0f, 4, 1.0f}}};
  for (const Case& c : cases) {
    const int before = notified;
    ui_->run([&] { model->setValue(c.position); });
    EXPECT_EQ(model->getScope(), c.scope) << c.position;
    EXPECT_EQ(model->getValue(), c.value) << c.position;
    EXPECT_EQ(target.told.back(), c.scope) << c.position;
    EXPECT_EQ(notified, before + 1) << "each set notifies, also an unchanged one";
  }
  // The last case left the model at position 1, hence scope 4, although the model was built with
  // 12.
  EXPECT_EQ(ordersOf([&] { button->execute(nullptr); }), std::vector<std::string>{"reset 4"})
      << "the button resets the chosen scope";
  EXPECT_EQ(extra->runs, 1) << "after the extra action";
  ui_->run([&] {
    model->removeCallback(count.get());
    model->terminate();
    button = {};
  });
}

TEST_F(UIParamSettings, WithoutAnExtraActionTheButtonIsTheResetItself) {
  UICUtil::CUIModelResetToFactory* model = nullptr;
  MMU::CRcPtr<UIF::IUIFActionCB> button;
  ui_->run([&] {
    model = new UICUtil::CUIModelResetToFactory(8, nullptr, nullptr);
    // The action comes into being in create, so a caller that asks earlier gets null.
    EXPECT_EQ(model->getAction(), nullptr) << "none before create";
    EXPECT_TRUE(model->create());
    button = MMU::CRcPtr<UIF::IUIFActionCB>(model->getAction());
    // With no extra action there is nothing to chain, so the button is the reset action and no
    // wrapper around it. The null scope target is accepted as well.
    EXPECT_NE(dynamic_cast<UICUtil::CUIActionParamResetAllToFactory*>(button.get()), nullptr);
    EXPECT_EQ(model->getValue(), 0.0f);
  });
  EXPECT_EQ(ordersOf([&] { button->execute(nullptr); }),
            (std::vector<std::string>{"reset 8", "bus MsgSewResetStitchSettings"}));
  ui_->run([&] {
    model->terminate();
    button = {};
  });
}

TEST_F(UIParamSettings, WithoutABusTheActionsTraceAndRefuse) {
  // The actions look for the bus in resolveRelations, so emptying the slot before that call is
  // enough to make them refuse.
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::clear(&bus_);
  vyxtest::CTraceCapture capture;
  ui_->run([] {
    MMU::CRcPtr<UICUtil::CUIActionParamClearSettings> clear(new UICUtil::CUIActionParamClearSettings(2));
    MMU::CRcPtr<UICUtil::CUIActionEnterInitialMode> enter(new UICUtil::CUIActionEnterInitialMode);
    EXPECT_FALSE(clear->resolveRelations());
    EXPECT_FALSE(enter->resolveRelations());
  });
  // The lines follow the order of the two calls. The clear action reports under
  // CUIActionParamSettings and the other under CUIActionMsg, not under their own names.
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "UICUtil/FatalError/Default> CUIActionParamSettings: no MSBI::IMsgBusMGR available!",
                               "UICUtil/FatalError/Default> CUIActionMsg: no MSBI::IMsgBusMGR available!"}));
  // The fixture had filled this slot, so the test puts the bus back before it ends.
  SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(&bus_, "test");
}

TEST_F(UIParamSettings, EnterInitialModePostsItsBusMessage) {
  EXPECT_EQ(ordersOf([] { clickThrough(new UICUtil::CUIActionEnterInitialMode); }),
            std::vector<std::string>{"bus MsgEnterInitialMode"});
}

}  // namespace
}  // namespace param_settings_actions_test
