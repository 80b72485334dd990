/*
 * Drives a CUIFList of four rows over a model from 0 to 9 and checks which entries the rows show,
 * which row is selected and how the two scroll controls stand. A new model value makes the list
 * scroll by itself, while the controls and the scroll calls move the offset and leave the value
 * alone. The entry on a row is offset plus row, so the value 9 is reached at offset 6. Options,
 * range and scroll step can be set before the first show, which brings the full update.
 */
#include "ui/framework/uif/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/peg/peg_window.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget_fixture.h"

namespace list_test {
namespace {

using UIF::CUIFActionButton;
using UIF::CUIFDefaultValueModel;
using UIF::CUIFList;

using uiftest::make;

// A shown window, a list of four rows over a model from 0 to 9 and the two
// scroll controls beside it. The list is shown only by `show`.
class CListTest : public uiftest::CWidgetTest {
 protected:
  // The base runs first because the window is added to its pm. The list gets the model here but
  // stays out of the window, so a test can still change options or the range before the first full
  // update.
  void SetUp() override {
    CWidgetTest::SetUp();
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    model = make(new CUIFDefaultValueModel());
    model->setMin(0.0f);
    model->setMax(9.0f);
    list = new CUIFList(10, 10, 200, 160, model.get(), 4, 0);
    for (int r = 0; r < 4; ++r) {
      rows.push_back(new CUIFActionButton(0, static_cast<std::int16_t>(r * 40), 200, 40, 0, 0));
      list->addItem(rows.back());
    }
    up = new CUIFActionButton(300, 10, 40, 40, 0, 0);
    down = new CUIFActionButton(300, 60, 40, 40, 0, 0);
    window->add(up, false);
    window->add(down, false);
    list->setScrollUpButton(up);
    list->setScrollDownButton(down);
  }
  void TearDown() override {
    // The global options are static and outlive the fixture; a bit left set would change the list
    // of the next test.
    CUIFList::setGlobalOption(CUIFList::kOptionKeepControls | CUIFList::kOptionStepPastLast, false);
    CWidgetTest::TearDown();
  }
  void show() { window->add(list, false); }
  void hide() { (void)window->remove(list, false); }
  // The rows whose model is selected.
  std::vector<int> selectedRows() {
    // Gives row numbers, not entries: entry 6 at offset 3 is row 3. A row beyond the maximum has
    // no model, hence the null check.
    std::vector<int> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r]->getModel() != nullptr && rows[r]->getModel()->isSelected()) out.push_back(static_cast<int>(r));
    }
    return out;
  }
  bool controlShown(CUIFActionButton* c) { return c->getModel()->isVisible(); }
  bool controlEnabled(CUIFActionButton* c) { return c->getModel()->isEnabled(); }

  peg::PegWindow* window = nullptr;
  MMU::CRcPtr<CUIFDefaultValueModel> model;
  CUIFList* list = nullptr;
  std::vector<CUIFActionButton*> rows;
  CUIFActionButton* up = nullptr;
  CUIFActionButton* down = nullptr;
};

// --- scrolling the selection into view ---------------------------------------------

using UIFListSelection = CListTest;

TEST_F(UIFListSelection, TheFirstShowDisplaysTheFirstEntriesAndSelectsTheValue) {
  EXPECT_TRUE(list->isShowPending());
  show();
  EXPECT_FALSE(list->isShowPending());
  EXPECT_EQ(list->getFirstIndex(), 0);
  EXPECT_EQ(selectedRows(), (std::vector<int>{0}));
  for (CUIFActionButton* row : rows) EXPECT_NE(row->getModel(), nullptr);
  EXPECT_TRUE(controlShown(up));
  // The up control raises the offset, so it is enabled at offset 0; the down control lowers it and
  // has nowhere to go.
  EXPECT_TRUE(controlEnabled(up));
  EXPECT_FALSE(controlEnabled(down));
  EXPECT_EQ(list->getKind(), UIF::CUIFWidget::eKindList);
  EXPECT_NE(list->status() & CUIFList::kStatusFlag, 0);
}

TEST_F(UIFListSelection, AValueBelowTheWindowScrollsOneStepAtATimeUntilItIsOnTheLastRow) {
  show();
  model->setValue(6.0f);
  EXPECT_EQ(list->getOffset(), 3);  // entries 3 to 6
  EXPECT_EQ(selectedRows(), (std::vector<int>{3}));
  EXPECT_TRUE(controlEnabled(up));
  EXPECT_TRUE(controlEnabled(down));
  model->setValue(1.0f);
  // Scrolling back stops as soon as entry 1 is in view, which puts it on the first row.
  EXPECT_EQ(list->getOffset(), 1);
  EXPECT_EQ(selectedRows(), (std::vector<int>{0}));
}

TEST_F(UIFListSelection, OptionBitTwoScrollsOneStepPastTheLastRow) {
  list->setOption(CUIFList::kOptionStepPastLast, true);
  show();
  model->setValue(6.0f);
  // One step more than the 3 needed: the rows show entries 4 to 7, and entry 6 is on row 2.
  EXPECT_EQ(list->getOffset(), 4);
  EXPECT_EQ(selectedRows(), (std::vector<int>{2}));
}

TEST_F(UIFListSelection, FixedRowsStayAtTheMinimumOnEveryUpdateAndShowNoRowForAValueBeyondThem) {
  list->setOption(CUIFList::kOptionFixedRows, true);
  show();
  list->scrollForward();
  ASSERT_EQ(list->getOffset(), 1) << "the controls still move it";
  const struct {
    float value;
    std::vector<int> selected;
  } cases[] = {{2.0f, {2}}, {6.0f, {}}, {9.0f, {}}, {3.0f, {3}}, {0.0f, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    model->setValue(c.value);
    // The first change also takes back the step made by scrollForward. With the rows fixed on
    // entries 0 to 3, the values 6 and 9 select none.
    EXPECT_EQ(list->getOffset(), 0);
    EXPECT_EQ(list->getFirstIndex(), 0);
    EXPECT_EQ(selectedRows(), c.selected);
  }
  // A hidden change, then the show's full update.
  hide();
  model->setValue(8.0f);
  show();
  EXPECT_EQ(list->getOffset(), 0);
  EXPECT_EQ(selectedRows(), (std::vector<int>{}));
}

TEST_F(UIFListSelection, AModelChangeWhileHiddenKeepsTheRowsAndTheNextShowScrolls) {
  show();
  model->setValue(6.0f);
  ASSERT_EQ(list->getOffset(), 3);
  hide();
  std::vector<UIF::CUIFPresentationModel*> before;
  for (CUIFActionButton* row : rows) before.push_back(row->getModel());
  // While hidden, the change puts the offset back to 0 but leaves the row models as they were. The
  // next show scrolls until entry 9 is on the last row: 9 - 3 = 6.
  model->setValue(9.0f);
  EXPECT_TRUE(list->isShowPending());
  EXPECT_EQ(list->getOffset(), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r]->getModel(), before[r]);
  show();
  EXPECT_EQ(list->getOffset(), 6);
  EXPECT_EQ(selectedRows(), (std::vector<int>{3}));
}

TEST_F(UIFListSelection, TouchingARowSelectsItsEntryButNotBeyondTheMaximum) {
  model->setMax(5.0f);
  show();
  model->setValue(5.0f);
  ASSERT_EQ(list->getOffset(), 2);  // rows show 2..5
  // At offset 2, row 1 stands for entry 3. The value is read after dispatchAll, which lets the
  // click take effect.
  rows[1]->click();
  dispatchAll();
  EXPECT_FLOAT_EQ(model->getValue(), 3.0f);
  model->setMax(4.0f);  // the last row now shows entry 5, beyond the maximum
  EXPECT_EQ(rows[3]->getModel(), nullptr);
  EXPECT_NE(rows[2]->getModel(), nullptr);
  // A row whose entry lies beyond the maximum changes nothing when touched.
  MMU::CRcPtr<CUIFList::CListItem> beyond(new CUIFList::CListItem(list, rows[0], 7));
  beyond->execute(nullptr);
  EXPECT_FLOAT_EQ(model->getValue(), 3.0f);
}

TEST_F(UIFListSelection, AScrollStepAboveTheRowCountAssertsAtTheFullUpdate) {
  // The setter accepts a step of 5 for four rows; the check comes with the show, so the catcher
  // must exist before that call.
  list->setScrollStep(5);
  vyxtest::CAssertionCatcher catcher;
  EXPECT_THROW(show(), vyxtest::CAssertionReport);
}

// --- scroll controls and page text ------------------------------------------------

using UIFListScrolling = CListTest;

TEST_F(UIFListScrolling, TheControlsScrollWithoutChangingTheValue) {
  show();
  up->click();
  dispatchAll();
  EXPECT_EQ(list->getOffset(), 1);
  EXPECT_TRUE(selectedRows().empty());  // entry 0 out of view
  EXPECT_FLOAT_EQ(model->getValue(), 0.0f);
  down->click();
  dispatchAll();
  EXPECT_EQ(list->getOffset(), 0);
  EXPECT_FALSE(controlEnabled(down));
}

TEST_F(UIFListScrolling, ScrollingBackBelowTheMinimumEndsAtOffsetZero) {
  list->setScrollStep(3);
  show();
  list->scrollForward();
  list->setScrollStep(1);
  list->scrollBack();
  ASSERT_EQ(list->getOffset(), 2);
  list->setScrollStep(3);
  // 2 - 3 would be -1, so the offset is held at 0.
  list->scrollBack();
  EXPECT_EQ(list->getOffset(), 0);
}

TEST_F(UIFListScrolling, ThePageTextCountsPagesOfRows) {
  show();
  UIF::CUIFSimpleTextPresentationModel* text = list->getPageTextModel();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(list->getPageText(), "1 / 3");
  int changes = 0;
  struct CCounter : UIF::CUIFModelCB {
    int* n;
    void onModelChanged() override { ++*n; }
  } counter;
  counter.n = &changes;
  text->addCallback(&counter);
  // The page is offset / 4 + 1 in whole numbers, out of three pages for ten entries: offset 3
  // gives 1, offset 4 gives 2. Offset 6 shows the last entry and still gives 2.
  const std::vector<std::pair<int, std::string>> cases = {{3, "1 / 3"}, {4, "2 / 3"}, {6, "2 / 3"}, {1, "1 / 3"}};
  for (const auto& [offset, expected] : cases) {
    while (list->getOffset() < offset) list->scrollForward();
    while (list->getOffset() > offset) list->scrollBack();
    EXPECT_EQ(list->getOffset(), offset);
    EXPECT_STREQ(list->getPageText(), expected.c_str()) << "offset " << offset;
  }
  EXPECT_GT(changes, 0);
  // The counter is a local object and must leave the text model before its scope ends.
  text->removeCallback(&counter);
  EXPECT_STREQ(text->getTextProvider()->getText(), list->getPageText());
}

TEST_F(UIFListScrolling, ControlsHideWhenNotNeededUnlessOptionOneKeepsThemDisabled) {
  model->setMax(2.0f);  // three entries fit the four rows
  show();
  EXPECT_FALSE(controlShown(up));
  EXPECT_FALSE(controlShown(down));
  // Either place alone must keep the controls: the second round clears the list's own bit before
  // it sets the global one.
  for (const bool global : {false, true}) {
    SCOPED_TRACE(global ? "global word" : "own bits");
    if (global) {
      list->setOption(CUIFList::kOptionKeepControls, false);
      CUIFList::setGlobalOption(CUIFList::kOptionKeepControls, true);
    } else {
      list->setOption(CUIFList::kOptionKeepControls, true);
    }
    // The values 1 and 2 stay within the maximum; the change makes the list work out its controls
    // again under the new option.
    model->setValue(model->getValue() + 1.0f);
    EXPECT_TRUE(controlShown(up));
    EXPECT_TRUE(controlShown(down));
    EXPECT_FALSE(controlEnabled(up));
    EXPECT_FALSE(controlEnabled(down));
  }
}

// --- ownership ------------------------------------------------------------------

using UIFListOwnership = CListTest;

TEST_F(UIFListOwnership, DeletingTheListDeletesItsRowsOnceAndLeavesTheModel) {
  show();
  (void)list->getPageTextModel();
  // The list leaves the window first, so the window no longer has it as a child when it is
  // deleted.
  hide();
  delete list;  // the rows go with it as kit children
  model->setValue(3.0f);  // no observer left behind
  EXPECT_FLOAT_EQ(model->getValue(), 3.0f);
  // The controls were added to the window, not to the list, so they outlive it and keep a model.
  EXPECT_NE(up->getModel(), nullptr);
}

}  // namespace
}  // namespace list_test
