// The layer pages: the bare layer-finished page, and the colour-layer page
// with its design in stop-layer mode, its list of layers five at a time,
// the kind picture of the selected layer and the buttons that show other
// pages by number; the screens against their reviewed pictures.
#include "ui/windows/embroidery/layer_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/uif/value_model.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace layer_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::kitChildren;

constexpr std::size_t kLayersCard = 27;

class EbyLayerPages : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
  }
  // The numbers the list's rows show, top down; "-" for a row without a
  // layer.
  std::vector<std::string> listed() {
    std::vector<std::string> numbers;
    onWindow([&] {
      UIF::CUIFList* list = nullptr;
      for (peg::PegThing* child : kitChildren(cardOf(mainDeck(), kLayersCard))) {
        if (list == nullptr) list = dynamic_cast<UIF::CUIFList*>(child);
      }
      ASSERT_NE(list, nullptr);
      for (peg::PegThing* row : kitChildren(list)) {
        UIF::CUIFPresentationModel* model = dynamic_cast<UIF::CUIFWidget*>(row)->getModel();
        UIF::IUIFTextProvider* label = model != nullptr ? model->getLabelTextProvider() : nullptr;
        numbers.push_back(label != nullptr ? label->getText() : "-");
      }
    });
    return numbers;
  }
  float stopLayerMode() {
    float mode = -1.0f;
    onWindow([&] { mode = win_->getCombinedDesign()->getModelStopLayerMode()->getValue(); });
    return mode;
  }
  float page() {
    float value = -1.0f;
    onWindow([&] { value = app_->getControl()->getValue(); });
    return value;
  }
};

using Listed = std::vector<std::string>;

// Four squares of two layers each: the first five, then the rest; the
// earlier-rows control back to the first five.
TEST_F(EbyLayerPages, TheListShowsFiveLayersAndItsControlsMoveItByFive) {
  for (const char* design : {"EBY_PC_CARD/D01.EXP", "EBY_PC_CARD/D02.EXP", "EBY_PC_CARD/D03.EXP", "EBY_PC_CARD/D04.EXP"}) {
    load(design);
  }
  settle();
  onWindow([&] { win_->getCombinedDesign()->getModelStopLayerMode()->setValue(0.0f); });
  showPage(30);
  EXPECT_EQ(stopLayerMode(), 1.0f) << "showing the page turns the stop-layer mode on";
  EXPECT_EQ(listed(), (Listed{"1", "2", "3", "4", "5"}));
  touch(396, 169);
  EXPECT_EQ(listed(), (Listed{"6", "7", "8", "-", "-"}));
  touch(396, 103);
  EXPECT_EQ(listed(), (Listed{"1", "2", "3", "4", "5"}));
}

TEST_F(EbyLayerPages, TheFolderAndChartButtonsShowTheirPagesByNumber) {
  load("EBY_PC_CARD/D01.EXP");
  for (const auto& [x, y, number] : std::vector<std::tuple<int, int, float>>{{452, 38, 31}, {396, 28, 22}}) {
    showPage(30);
    touch(x, y);
    EXPECT_EQ(page(), number);
  }
}

// The kind deck shows the card of the kind's value: a picture for the
// kinds 0 to 9, none for a kind without one.
TEST_F(EbyLayerPages, TheKindDeckShowsTheKindsPictureAndNoneForAKindWithout) {
  onWindow([&] {
    UIF::CUIFCardDeck* kinds = nullptr;
    for (peg::PegThing* child : kitChildren(cardOf(mainDeck(), kLayersCard))) {
      if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(child)) kinds = deck;
    }
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->getCardCount(), 10u);
    MMU::CRcPtr<UIF::CUIFDefaultValueModel> kind(new UIF::CUIFDefaultValueModel());
    kind->setMax(100.0f);
    kinds->setModel(kind.get());
    for (const auto& [value, card] : std::vector<std::pair<float, int>>{{0, 0}, {6, 6}, {9, 9}, {12, -1}}) {
      SCOPED_TRACE(value);
      kind->setValue(value);
      kinds->onModelChanged();
      const UIF::CUIFWidget* shown = kinds->getCurrentWidget();
      EXPECT_EQ(shown != nullptr ? static_cast<int>(shown->getValueFloat()) : -1, card);
    }
  });
}

TEST_F(EbyLayerPages, TheScreensLookAsReviewed) {
  load("EBY_PC_CARD/D01.EXP");
  showPage(13);
  EXPECT_TRUE(screenMatches("emb_p13.png"));
  showPage(30);
  EXPECT_TRUE(screenMatches("emb_p30.png"));
}

}  // namespace
}  // namespace layer_pages_test
