// The design list over the real design manager: its range, rows and texts
// with one, two and three designs; touching a row selects its design and
// touching the selected one runs the pending edit action, which a newer
// registration replaces; a row is pressed while its design is selected and
// transformed; each row's thumbnail shows its own design (the row −1 the
// whole hoop).
#include "ui/embroidery/uiceby/eby_design_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"
#include "ui/framework/uif/panel.h"

namespace eby_design_stack_test {
namespace {

using UICEby::CUICEbyModelDesignStack;

// The factory's large rectangular hoop, 2600 x 4000 (0.1 mm).
constexpr std::int32_t kHoop = 10;

// Counts its runs.
class CCountingAction final : public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  void execute(float /*value*/) override { ++runs; }
  int runs = 0;
};

class EbyDesignStack : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    EbyDesignsTest::SetUp();
    onWindow([this] {
      designs_->setHoopType(kHoop);
      stack_ = new CUICEbyModelDesignStack(*designs_);
      other_ = new CUICEbyModelDesignStack(*designs_);
    });
  }
  void TearDown() override {
    onWindow([this] {
      stack_ = nullptr;
      other_ = nullptr;
    });
    EbyDesignsTest::TearDown();
  }
  // Loads the squares, each moved 500 to the right of the one before.
  void loadSquares(int count) {
    for (int i = 0; i < count; ++i) {
      load("EBY_PC_CARD/SQUARE.EXP");
      refresh();
      onWindow([&] { designs_->transform(1, 500.0 * i); });
    }
  }
  // Runs the design list's edit registration of the action.
  void registerEdit(CUICEbyModelDesignStack& stack, CCountingAction* edit) {
    MMU::CRcPtr<UICI::IUIAction> registration(stack.createActionEditDesign(edit));
    onWindow([&] { registration->execute(0.0F); });
  }
  CUICEbyModelDesignStack::CModelDesign* row(std::int32_t index) {
    return dynamic_cast<CUICEbyModelDesignStack::CModelDesign*>(stack_->getModelForValue(static_cast<float>(index)));
  }

  MMU::CRcPtr<CUICEbyModelDesignStack> stack_;
  MMU::CRcPtr<CUICEbyModelDesignStack> other_;
};

TEST_F(EbyDesignStack, TheRangeRowsAndTextsFollowTheDesigns) {
  struct SDesigns {
    int count;
    float minimum;
    float maximum;
    // The texts of the rows from the minimum to the maximum.
    std::vector<std::string> texts;
  };
  const std::array kCounts = {SDesigns{0, 0, -1, {}}, SDesigns{1, 0, 0, {""}}, SDesigns{2, -1, 1, {"", "1", "2"}},
                              SDesigns{3, -1, 2, {"", "1", "2", "3"}}};
  for (const SDesigns& expected : kCounts) {
    SCOPED_TRACE(expected.count);
    onControl([](UICEby::CUICEbyControl& control) { control.clearDesigns(); });
    oxf::VirtualClock::advance(500);
    refresh();
    loadSquares(expected.count);
    EXPECT_FLOAT_EQ(stack_->getMin(), expected.minimum);
    EXPECT_FLOAT_EQ(stack_->getMax(), expected.maximum);
    EXPECT_FLOAT_EQ(stack_->getValue(), static_cast<float>(expected.count - 1)) << "the last loaded is selected";
    EXPECT_EQ(stack_->getModelForValue(expected.maximum + 1), nullptr);
    EXPECT_EQ(stack_->getModelForValue(expected.minimum - 1), nullptr);
    for (std::size_t i = 0; i < expected.texts.size(); ++i) {
      const auto index = static_cast<std::int32_t>(expected.minimum) + static_cast<std::int32_t>(i);
      SCOPED_TRACE(index);
      CUICEbyModelDesignStack::CModelDesign* const design = row(index);
      ASSERT_NE(design, nullptr);
      EXPECT_EQ(design->getIndex(), index);
      EXPECT_STREQ(design->getTextProvider()->getText(), expected.texts[i].c_str());
      EXPECT_EQ(design->isSelected(), index == expected.count - 1);
      EXPECT_TRUE(design->isVisible());
    }
    // The limits are the designs'.
    onWindow([&] {
      stack_->setMin(5.0F);
      stack_->setMax(-7.0F);
    });
    EXPECT_FLOAT_EQ(stack_->getMax(), expected.maximum);
  }
}

TEST_F(EbyDesignStack, TouchingTheSelectedDesignRunsThePendingEditActionWhichANewerOneReplaces) {
  loadSquares(3);
  MMU::CRcPtr<CCountingAction> first(new CCountingAction());
  MMU::CRcPtr<CCountingAction> newer(new CCountingAction());
  // Nothing is registered yet: touching the selected design does nothing.
  onWindow([&] { stack_->setValue(2.0F); });
  EXPECT_FLOAT_EQ(stack_->getValue(), 2.0F);

  registerEdit(*stack_, first.get());
  EXPECT_EQ(first->runs, 0) << "registering runs nothing";
  onWindow([&] { stack_->setValue(0.0F); });
  EXPECT_FLOAT_EQ(stack_->getValue(), 0.0F) << "another design is selected";
  EXPECT_TRUE(row(0)->isSelected());
  EXPECT_FALSE(row(2)->isSelected());
  EXPECT_EQ(first->runs, 0) << "selecting another design does not edit";
  onWindow([&] { stack_->setValue(0.0F); });
  EXPECT_EQ(first->runs, 1) << "the selected design touched again";

  // Registered through another list, it replaces the first for all lists.
  registerEdit(*other_, newer.get());
  onWindow([&] { stack_->setValue(0.0F); });
  EXPECT_EQ(first->runs, 1);
  EXPECT_EQ(newer->runs, 1);

  // The row of all designs: no single design is selected.
  onWindow([&] { stack_->setValue(-1.0F); });
  EXPECT_FLOAT_EQ(stack_->getValue(), -1.0F);
  EXPECT_TRUE(row(-1)->isSelected());
  EXPECT_FALSE(row(0)->isSelected());
  EXPECT_EQ(newer->runs, 1);
  // A design beyond the list is refused.
  onWindow([&] { stack_->setValue(3.0F); });
  EXPECT_FLOAT_EQ(stack_->getValue(), -1.0F);
}

TEST_F(EbyDesignStack, ARowIsPressedWhileItsDesignIsSelectedAndTransformed) {
  loadSquares(2);
  // The second square was moved when it came, the first was not.
  EXPECT_TRUE(row(1)->isPressed());
  onWindow([&] { stack_->setValue(0.0F); });
  EXPECT_FALSE(row(0)->isPressed()) << "as loaded";
  EXPECT_FALSE(row(1)->isPressed()) << "not selected";
  struct SChange {
    std::int32_t kind;
    double amount;
  };
  // A turn, a mirror and a density off its default each count.
  for (const SChange change : {SChange{6, 90.0}, SChange{14, 1.0}, SChange{18, 150.0}}) {
    SCOPED_TRACE(change.kind);
    onControl([](UICEby::CUICEbyControl& control) { control.clearDesigns(); });
    oxf::VirtualClock::advance(500);
    loadSquares(1);
    EXPECT_FALSE(row(0)->isPressed());
    onWindow([&] { designs_->transform(change.kind, change.amount); });
    oxf::VirtualClock::advance(500);
    EXPECT_TRUE(row(0)->isPressed());
  }
}

TEST_F(EbyDesignStack, EachThumbnailShowsItsOwnDesignAndTheFirstRowTheHoop) {
  loadSquares(2);
  onWindow([&] {
    peg::L32Screen screen(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setScreen(&screen);
    UIF::CUIFPanel widget(10, 10, 100, 60, nullptr, 0, 0);
    struct SThumb {
      std::int32_t row;
      // The design rectangle that must fill the widget's width or height.
      double left, bottom, right, top;
    };
    // The squares: 0..400 and 500..900 wide; the hoop 2600 x 4000.
    for (const SThumb thumb : {SThumb{0, 0, 0, 400, 400}, SThumb{1, 500, 0, 900, 400}, SThumb{-1, 0, 0, 2600, 4000}}) {
      SCOPED_TRACE(thumb.row);
      const UICEby::SDrawerMapping mapping = row(thumb.row)->getThumbnail()->mappingFor(&widget);
      double x1 = 0.0;
      double y1 = 0.0;
      double x2 = 0.0;
      double y2 = 0.0;
      mapping.toScreen(thumb.left, thumb.bottom, x1, y1);
      mapping.toScreen(thumb.right, thumb.top, x2, y2);
      const peg::PegRect area = widget.real();
      EXPECT_GE(std::min(x1, x2), area.left);
      EXPECT_LE(std::max(x1, x2), area.right);
      EXPECT_GE(std::min(y1, y2), area.top);
      EXPECT_LE(std::max(y1, y2), area.bottom);
      // Fitted: within a few pixels of the widget's height (the smaller side).
      EXPECT_NEAR(std::fabs(y2 - y1), area.bottom - area.top, 8.0);
      EXPECT_NEAR((x1 + x2) / 2.0, (area.left + area.right) / 2.0, 1.0) << "centred";
    }
    peg::PegThing::setScreen(nullptr);
  });
}

}  // namespace
}  // namespace eby_design_stack_test
