/*
 * Publishes pedal readings and checks how two models present them: one as a position with a text,
 * the other as a selection for kick-back. Both take the same published value, but only while they
 * are bound by initialize. Each test publishes, then reads both models on the screen thread as one
 * summary line and compares the number of change callbacks.
 */
#include "ui/service/uicsrc/foot_control_models.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/framework/uif/text_provider.h"
#include "ui/sewing/uicsew/sew_models_fixture.h"

namespace foot_control_models_test {
namespace {

using UICSrc::CUICSrcModelFootControlKickBack;
using UICSrc::CUICSrcModelFootControlPosition;

class ServiceFootControl : public sewtest::SewModels {
 protected:
  void SetUp() override {
    SewModels::SetUp();
    position_ = makeThing<CUICSrcModelFootControlPosition>();
    kickBack_ = makeThing<CUICSrcModelFootControlKickBack>();
    onScreen([&] {
      position_->addCallback(&positionChanges_);
      kickBack_->addCallback(&kickBackChanges_);
    });
  }
  void TearDown() override {
    // The callbacks are members of this fixture, so they are taken off before the models are
    // terminated.
    onScreen([&] {
      position_->removeCallback(&positionChanges_);
      kickBack_->removeCallback(&kickBackChanges_);
    });
    terminate(position_);
    terminate(kickBack_);
    SewModels::TearDown();
  }
  void bind(bool on) {
    onScreen([&] {
      if (on) {
        position_->initialize({});
        kickBack_->initialize({});
      } else {
        position_->deinitialize({});
        kickBack_->deinitialize({});
      }
    });
  }
  void pedal(std::int32_t percent) {
    // The lowest value of the range is -1, the kick-back reading, and 100 is the maximum a bound
    // position model reports.
    publish(CUICSrcModelFootControlPosition::kPositionId,
            sewtest::SValue<std::int32_t>{percent, std::int32_t{0}, std::int32_t{-1}, std::int32_t{100}});
  }
  // "<value> '<text>' <kick-back selected> max <max>", the text "-" when none.
  std::string shown() {
    std::string line;
    onScreen([&] {
      UIF::IUIFTextProvider* text = position_->getTextProvider();
      line = std::to_string(static_cast<int>(position_->getValue())) + " '" +
             (text != nullptr ? std::string(text->getText()) : std::string("-")) + "' " +
             (kickBack_->isSelected() ? "kicked" : "down") + " max " +
             std::to_string(static_cast<int>(position_->getMax()));
    });
    return line;
  }

  CUICSrcModelFootControlPosition* position_ = nullptr;
  CUICSrcModelFootControlKickBack* kickBack_ = nullptr;
  sewtest::CChanges positionChanges_;
  sewtest::CChanges kickBackChanges_;
};

TEST_F(ServiceFootControl, ThePositionNeverGoesBelowZeroAndTheKickBackIsSelectedBelowIt) {
  bind(true);
  struct Row {
    std::int32_t published;
    const char* shown;
  };
  // Both -1 and 0 give position 0; only the missing text and the kick-back selection tell them
  // apart.
  const Row rows[] = {{37, "37 '37' down max 100"}, {-1, "0 '-' kicked max 100"}, {0, "0 '0' down max 100"}};
  int changes = 0;
  for (const Row& row : rows) {
    pedal(row.published);
    ++changes;
    EXPECT_EQ(shown(), row.shown) << row.published;
    EXPECT_EQ(positionChanges_.count, changes) << row.published;
    EXPECT_EQ(kickBackChanges_.count, changes) << row.published;
  }
}

TEST_F(ServiceFootControl, OnlyBetweenInitializeAndDeinitializeAreTheModelsBound) {
  // Published while nothing is bound, so the models keep their empty state with maximum 0.
  pedal(-1);
  EXPECT_EQ(shown(), "0 '-' down max 0");
  bind(true);
  bind(true);
  // The -1 published earlier is picked up on binding, without a new reading.
  EXPECT_EQ(shown(), "0 '-' kicked max 100");
  pedal(55);
  // Neither the early reading nor the two binds count as a change, and the second bind does not
  // double the notification.
  EXPECT_EQ(positionChanges_.count, 1) << "one adapter, one notification";
  bind(false);
  pedal(-1);
  // Unbinding puts the models back to the empty state instead of keeping 55, and the later -1
  // reaches neither of them.
  EXPECT_EQ(shown(), "0 '-' down max 0");
  EXPECT_EQ(positionChanges_.count, 1);
  EXPECT_EQ(kickBackChanges_.count, 1);
}

}  // namespace
}  // namespace foot_control_models_test
