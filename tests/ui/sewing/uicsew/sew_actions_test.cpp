// The sewing screen's buttons: the stitch-settings messages they send to
// the sewing controller, the control events they post, the sewing-advice
// button, and the start-up check for a message bus.
#include "ui/sewing/uicsew/sew_actions.h"

#include <gtest/gtest.h>

#include "sew_control_fixture.h"
#include "support/system_runtime.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/sewing/uicsew/win_threadwise.h"

namespace sew_actions_test {
namespace {

using vyxtest::CLineCapture;
using vyxtest::CRunner;
using vyxtest::ChannelRuntime;
using vyxtest::SewControlTest;

using Lines = std::vector<std::string>;
using State = UICSew::CUICSewControl::EState;

// Counts the requests to show the sewing-advice window.
class CAdviceWindows final : public UICSew::IUICSewWinThreadwise::IFactory {
 public:
  // Keeps a reference, not a copy: the vector belongs to the test and has to outlive the factory,
  // which the test ends with destroyFactory() while the vector is still in scope.
  explicit CAdviceWindows(std::vector<UICSew::CUICSewThreadwise*>& shown) : shown_(shown) {}
  void create(UICSew::CUICSewThreadwise* model) override { shown_.push_back(model); }

 private:
  std::vector<UICSew::CUICSewThreadwise*>& shown_;
};

class SewActions : public SewControlTest {
 public:
  // Makes the action as the sub-application does, presses it and lets it go.
  template <class A, class... Args>
  void press(Args... args) {
    // The job captures the arguments by reference, so it has to finish before press returns. A
    // failed ASSERT_TRUE leaves only this lambda: the action is then neither executed nor
    // terminated, and the calling test goes on to its next check. No delete follows terminate(),
    // and the pointer is not used after it.
    onControl([&] {
      auto* action = new A(args...);
      ASSERT_TRUE(action->create());
      EXPECT_TRUE(action->resolveRelations());
      action->execute(0.0F);
      action->terminate();
    });
  }
};

TEST_F(SewActions, TheStitchSettingButtonsSendTheirRequests) {
  press<UICSew::CUIActionSewResetStitchSettings>();
  // The expected list holds just the line of the latest press, so a button that sent twice, or a
  // line left over from the press before, would fail here.
  EXPECT_EQ(listener_.take(), (Lines{"reset 1 1"}));
  press<UICSew::CUIActionSewSaveStitchSettings>();
  EXPECT_EQ(listener_.take(), (Lines{"save settings"}));
  press<UICSew::CUIActionSewRewindToStart>();
  EXPECT_EQ(listener_.take(), (Lines{"rewind"}));
}

TEST_F(SewActions, ClearingTheSettingsCoversAllPatternsOnlyWhileAllAreSelected) {
  struct SCase {
    const char* name;
    bool model;
    bool all;
    const char* sent;
  };
  // The second number of the request is 0 only where the model exists and all patterns are
  // selected. In the last row `all` is true as well, so the 1 expected there can come only from
  // the missing model.
  constexpr SCase cases[] = {{"one selected", true, false, "reset 2 1"},
                             {"all selected", true, true, "reset 2 0"},
                             {"no combination yet", false, true, "reset 2 1"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    preview_.selectAll(c.all);
    if (!c.model) preview_.withoutAllSelectedModel();
    press<UICSew::CUIActionSewClearStitchSettings>(control_);
    EXPECT_EQ(listener_.take(), (Lines{c.sent}));
  }
  // Without any preview the action falls back to the request it sends for a single selected
  // pattern.
  control_->setCombinationPreview(nullptr);
  press<UICSew::CUIActionSewClearStitchSettings>(control_);
  EXPECT_EQ(listener_.take(), (Lines{"reset 2 1"}));
}

TEST_F(SewActions, TheControlButtonsPostTheControlsEvents) {
  using namespace UICSew;
  struct SStep {
    std::function<void()> press;
    State after;
  };
  // The rows build on one another: each button is pressed in the state that the row before left
  // behind, so reordering them changes what is tested.
  const SStep steps[] = {
      {[this] { press<CUIActionSewModeLoadNewCombination>(control_); }, State::eLoadSave},
      {[this] { press<CUIActionSewRemovePatternFromPersonalProgram>(control_); }, State::eDeleteCombination},
      {[this] { press<CUIActionSewModeOverwriteCombination>(control_); }, State::eOverwriteCombination},
      {[this] { press<CUIActionSewModeDeleteCombination>(control_); }, State::eEmptyCombination},
      {[this] { press<CUIActionSewEscape>(control_); }, State::eSelectOrRemovePattern},
      {[this] { press<CUIActionSewRemovePattern>(control_); }, State::eWaitCombinationChanged},
  };
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
  for (const SStep& step : steps) {
    step.press();
    EXPECT_EQ(control_->getState(), step.after);
  }
  // The table leaves the control in eWaitCombinationChanged; the escape and the step of the
  // virtual clock come before the next button is pressed.
  preview_.patterns(2);
  onControl([this] { control_->postEscape(); });
  oxf::VirtualClock::advance(800);
  press<CUIActionSewRemoveAllPatterns>(control_);
  // Only the newest call is compared, because the rows above drive the same preview. Removing all
  // shows up as a single call with -1 in the place of a pattern index.
  EXPECT_EQ(preview_.calls.back(), "remove -1");
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  showPractical();
  touch("2");
  press<CUIActionSewAddPatternToPersonalProgram>(control_);
  // Adding a program starts by asking the device for a unique name; what the log holds after that
  // is not compared.
  EXPECT_EQ(log("Personal").front(), "makeUniqueName");
}

TEST_F(SewActions, TheAdviceButtonDoesNothingWhileTheSafetyCircuitIsActive) {
  std::vector<UICSew::CUICSewThreadwise*> shown;
  UICSew::IUICSewWinThreadwise::setFactory(new CAdviceWindows(shown));
  auto* advice = new UICSew::CUICSewThreadwise(control_);
  ASSERT_TRUE(advice->create());
  press<UICSew::CUIActionSewShowThreadwise>(advice);
  EXPECT_EQ(shown, (std::vector<UICSew::CUICSewThreadwise*>{advice}));
  // The count stays at 1 while the circuit is active and reaches 2 with the next press after it,
  // so the blocked press is dropped and not made up for later.
  safety(true);
  press<UICSew::CUIActionSewShowThreadwise>(advice);
  EXPECT_EQ(shown.size(), 1U);
  safety(false);
  press<UICSew::CUIActionSewShowThreadwise>(advice);
  EXPECT_EQ(shown.size(), 2U);
  UICSew::IUICSewWinThreadwise::destroyFactory();
  advice->terminate();
}

// Without a message bus every button fails its start-up check with a line
// that names it, and a message button sends nothing.
using SewActionsWithoutBus = ChannelRuntime;

TEST_F(SewActionsWithoutBus, TheStartUpCheckNamesTheAction) {
  CLineCapture trace;
  CRunner& win = thread("UI", 10);
  // The control is made on `win` and also destroyed there at the end, while that thread still
  // runs.
  std::unique_ptr<UICSew::CUICSewControl> control = makeOn<UICSew::CUICSewControl>(win);
  UICSew::CUIActionSewEscape escape(control.get());
  UICSew::CUIActionSewRewindToStart rewind;
  UICSew::CUIActionSewResetStitchSettings reset;
  EXPECT_FALSE(escape.resolveRelations());
  EXPECT_FALSE(rewind.resolveRelations());
  EXPECT_FALSE(reset.resolveRelations());
  // Pressed although its check failed: the call has to return with no bus to send on.
  rewind.execute(0.0F);
  // The escape button reports under CUIActionSewControl, while the two message buttons report
  // under their own class names.
  EXPECT_TRUE(trace.has("UICSew/FatalError/Default> CUIActionSewControl: no MSBI::IMsgBusMGR available!"))
      << ::testing::PrintToString(trace.lines());
  EXPECT_TRUE(trace.has("UICSew/FatalError/Default> CUIActionSewRewindToStart: no MSBI::IMsgBusMGR available!"));
  EXPECT_TRUE(trace.has("UICSew/FatalError/Default> CUIActionSewResetStitchSettings: no MSBI::IMsgBusMGR available!"));
  win.run([&] { control.reset(); });
}

}  // namespace
}  // namespace sew_actions_test
