/*
 * Checks the key state model and its factory, the colour palette, the run mode model and the
 * lifetime of value models in a thing tree. Key states are sent from the "UI" runner and drained,
 * so a model has its new state once the key helper returns. The fixture owns the factory and one
 * reference to each kept model; the palette and run mode tests call their models directly.
 */
#include "ui/util/uicutil/small_models.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/stored_key_code_map.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/widget_fixture.h"

namespace small_models_test {
namespace {

using UICUtil::CUIModelKeyState;

struct SNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// Key states sent on the channel reach models made on the screen thread.
class KeyStateModel : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
  }
  void TearDown() override {
    // The models listen on the screen thread, so callbacks and references are given up there. The
    // factory is null once a container has deleted it, and deleting null does nothing.
    ui_->run([this] {
      for (CUIModelKeyState* model : models_) {
        model->removeCallback(&notes);
        model->release();
      }
      models_.clear();
      delete factory_;
    });
    ChannelRuntime::TearDown();
  }
  // Every model a test makes should pass through here: it takes the reference that TearDown
  // returns and links the shared note counter.
  CUIModelKeyState& keep(CUIModelKeyState* model) {
    model->addRef();
    model->addCallback(&notes);
    models_.push_back(model);
    return *model;
  }
  void key(std::int32_t code, bool pressed) {
    ui_->run([&] {
      KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;
      sender.send(code, pressed);
    });
    // The message is only queued by the send; after the drain the caller can check the models at
    // once.
    oxf::VirtualClock::drain();
  }

  vyxtest::CRunner* ui_ = nullptr;
  CUIModelKeyState::CUIModelKeyStateFactory* factory_ = new CUIModelKeyState::CUIModelKeyStateFactory();
  std::vector<CUIModelKeyState*> models_;
  SNotes notes;
};

TEST_F(KeyStateModel, AModelForACodeIsSelectedWhileItsKeyIsDown) {
  CUIModelKeyState* made = nullptr;
  ui_->run([&] { made = factory_->createForKeyCode(12); });
  CUIModelKeyState& model = keep(made);
  EXPECT_TRUE(model.isEnabled());
  EXPECT_FALSE(model.isSelected());
  key(13, true);
  EXPECT_EQ(notes.count, 0) << "another key";
  key(12, true);
  EXPECT_TRUE(model.isSelected());
  key(12, false);
  EXPECT_FALSE(model.isSelected());
  EXPECT_EQ(notes.count, 2);
}

TEST_F(KeyStateModel, AModelForAFunctionListensToItsFirstKeyOrToNone) {
  vyxtest::CKeyCodeMapStore store;
  // Function 7 has two keys, function 8 is in the map without a key, and function 9 is not in it
  // at all. The last two must end up alike, disabled and deaf.
  store.set({{.function = 7, .keys = {21, 22}}, {.function = 8, .keys = {}}});
  CUIModelKeyState* mapped = nullptr;
  CUIModelKeyState* empty = nullptr;
  CUIModelKeyState* unknown = nullptr;
  ui_->run([&] {
    mapped = factory_->createForFunction(7);
    empty = factory_->createForFunction(8);
    unknown = factory_->createForFunction(9);
  });
  keep(mapped);
  keep(empty);
  keep(unknown);
  EXPECT_EQ(mapped->getKeyCode(), 21);
  EXPECT_TRUE(mapped->isEnabled());
  EXPECT_FALSE(empty->isEnabled());
  EXPECT_FALSE(unknown->isEnabled());
  key(21, true);
  // Code 0 is what an unset key code might look like, so pressing it shows that models without a
  // key do not take it for theirs.
  key(0, true);
  EXPECT_TRUE(mapped->isSelected());
  EXPECT_FALSE(empty->isSelected()) << "an unmapped function never listens, not even to code 0";
  EXPECT_FALSE(unknown->isSelected());
  // Key 21 is still down; if the second key counted too, this release would clear the selection.
  key(22, false);
  EXPECT_TRUE(mapped->isSelected()) << "only the first key counts";
  key(21, false);
  key(0, false);
}

TEST_F(KeyStateModel, TheFactoryKeepsTheThreadOfItsBehaviour) {
  EXPECT_FALSE(factory_->startBehavior(nullptr));
  // As a behaviour of a window's container: its phases reach it there, and
  // the container's termination deletes it.
  UICI::CUIThingContainer window;
  // From here on the container owns the factory.
  window.addThing(factory_);
  EXPECT_EQ(window.getBehaviors(), std::vector<UICI::IUIBehavior*>{factory_});
  EXPECT_TRUE(window.resolveRelations());
  EXPECT_TRUE(window.startBehavior(ui_->getReactiveThread()));
  EXPECT_EQ(factory_->getThread(), ui_->getReactiveThread());
  ui_->run([&] {
    window.terminate();
    // The container has deleted the factory in terminate, so the pointer is cleared to keep
    // TearDown from deleting it a second time.
    factory_ = nullptr;
  });
  EXPECT_TRUE(window.getThings().empty());
}

class ColorPalette : public uiftest::CWidgetTest {};

TEST_F(ColorPalette, TheCellsShowTheColourValuesRowByRowAndShareTheirBorders) {
  struct Case {
    peg::PegRect area;
    int cellWidth;
    int cellHeight;
  };
  // A cell is a sixteenth of the area with both edges counted, cut to whole pixels: 0 to 479 is
  // 480 wide and gives 30, 10 to 24 is 15 wide and gives 0. In that narrow area all cells of a row
  // share one x.
  constexpr std::array<Case, 3> cases{{
      {peg::PegRect(0, 0, 479, 271), 30, 17},
      {peg::PegRect(10, 20, 24, 51), 0, 2},
      {peg::PegRect(5, 5, 36, 36), 2, 2},
  }};
  for (const Case& c : cases) {
    MMU::CRcPtr<UICUtil::CUIModel332ColorPalette> palette(new UICUtil::CUIModel332ColorPalette);
    peg::PegThing thing(c.area);
    screen->drawn.clear();
    palette->getBitmapProvider()->drawMissing(&thing);
    ASSERT_EQ(screen->drawn.size(), 256u);
    for (std::size_t value = 0; value < 256; ++value) {
      const uiftest::SDrawn& cell = screen->drawn[value];
      // Value 37 is column 5 of row 2. In the first area its cell starts at x = 150, y = 34 and
      // ends at 180, 51, where the cells to its right and below begin.
      const int x = c.area.left + static_cast<int>(value % 16) * c.cellWidth;
      const int y = c.area.top + static_cast<int>(value / 16) * c.cellHeight;
      EXPECT_EQ(cell.kind, uiftest::SDrawn::eRectangle);
      EXPECT_EQ(cell.rect.left, x) << value;
      EXPECT_EQ(cell.rect.top, y) << value;
      EXPECT_EQ(cell.rect.right, x + c.cellWidth) << value;
      EXPECT_EQ(cell.rect.bottom, y + c.cellHeight) << value;
      EXPECT_EQ(cell.color.background, value);
      EXPECT_EQ(cell.color.foreground, 0u);
      EXPECT_EQ(cell.width, 1);
    }
    EXPECT_EQ(palette->getBitmapProvider()->getBitmap(), nullptr);
  }
}

TEST(RunModeModel, OnlyANewRunModeIsNotified) {
  MMU::CRcPtr<UICUtil::CUIModelSYMRunMode> model(new UICUtil::CUIModelSYMRunMode);
  SNotes notes;
  model->addCallback(&notes);
  EXPECT_EQ(model->getValue(), 0.0f);
  // Mode 0 is the value the model starts with, so setting it is no change. Of the two calls with 2
  // below, only the first one counts.
  model->setRunMode(0);
  EXPECT_EQ(notes.count, 0);
  model->setRunMode(2);
  model->setRunMode(2);
  EXPECT_EQ(model->getValue(), 2.0f);
  EXPECT_EQ(notes.count, 1);
  model->removeCallback(&notes);
}

TEST(ValueModel, TheThingTreeHoldsOneReferenceFromCreationToTermination) {
  auto* value = new UICUtil::CUIModelValue;
  auto* mode = new UICUtil::CUIModelSYMRunMode;
  UICI::CUIThingContainer tree;
  tree.addThing(value);
  tree.addThing(mode);
  EXPECT_TRUE(tree.getBehaviors().empty()) << "things, not behaviours";
  EXPECT_TRUE(tree.create());
  // This second reference keeps the value model alive past terminate. The mode model has no such
  // reference and must not be touched afterwards.
  value->addRef();
  tree.terminate();
  // The maximum has to allow 1 before the value is set.
  value->setMax(1);
  value->setValue(1);
  EXPECT_EQ(value->getValue(), 1.0f) << "alive while another holds it";
  value->release();
}

}  // namespace
}  // namespace small_models_test
