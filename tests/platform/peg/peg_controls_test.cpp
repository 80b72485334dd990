// The kit's plain controls: what a button, a list, a notebook and a string
// do with the pointer and the keys, and which signals they send.
#include "platform/peg/peg_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/peg/peg_fixture.h"

namespace peg_controls_test {
namespace {

using pegtest::KitTest;

peg::PegMessage pointer(std::uint16_t type, int x, int y, peg::PegThing* to) {
  peg::PegMessage m(type, to);
  m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  return m;
}

// The signals waiting in the queue, as (id, n).
std::vector<std::pair<int, int>> signalsIn(const std::vector<peg::PegMessage>& messages) {
  std::vector<std::pair<int, int>> out;
  for (const auto& m : messages) {
    if (m.type >= peg::eMsgFirstSignal && m.type < peg::eMsgFirstUser) {
      out.emplace_back((m.type - peg::eMsgFirstSignal) / 16, (m.type - peg::eMsgFirstSignal) % 16);
    }
  }
  return out;
}

class PegControls : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    window = new pegtest::Probe(peg::PegRect(0, 0, 319, 239));
    pm->add(window);
    (void)drainQueue();
  }
  pegtest::Probe* window = nullptr;
};

TEST_F(PegControls, AButtonSignalsAClickOnlyWhenReleasedOverItself) {
  auto* button = new peg::PegTextButton(peg::PegRect(10, 10, 89, 39), "Go", 7);
  window->add(button);
  const struct {
    int releaseX;
    bool clicked;
  } cases[] = {{50, true}, {200, false}};
  for (const auto& c : cases) {
    button->message(pointer(peg::eMsgLButtonDown, 50, 20, button));
    EXPECT_TRUE(button->isPressed());
    button->message(pointer(peg::eMsgLButtonUp, c.releaseX, 20, button));
    EXPECT_FALSE(button->isPressed());
    const std::vector<std::pair<int, int>> clicked = {{7, peg::eSignalClicked}};
    const std::vector<std::pair<int, int>> none;
    EXPECT_EQ(signalsIn(drainQueue()), c.clicked ? clicked : none) << c.releaseX;
  }
}

TEST_F(PegControls, AListCountsItsRowsWithoutItsScrollBarAndSelectsTheRowClicked) {
  auto* list = new peg::PegVertList(peg::PegRect(0, 0, 199, 100), 2);
  for (int i = 0; i < 20; ++i)
    list->add(new peg::PegPrompt(peg::PegRect(0, 0, 100, 20), std::to_string(i).c_str(), i + 1, 0xA041));
  window->add(list);
  // The scroll bar is a child of the list's own, ahead of the rows.
  ASSERT_NE(list->first(), nullptr);
  EXPECT_NE(list->first()->status() & peg::eStatusNonClient, 0);
  const std::vector<peg::PegThing*> rows = list->rows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0]->id(), 1);
  EXPECT_EQ(list->rowsPerPage(), 4);
  // Rows are as wide as the list less the scroll bar, stacked from its top.
  EXPECT_EQ(rows[1]->real(), peg::PegRect(1, 22, 199 - 1 - peg::PegVertList::kScrollBarWidth, 42));

  list->message(pointer(peg::eMsgLButtonDown, 20, 30, rows[1]));
  EXPECT_EQ(list->selected(), rows[1]);
  EXPECT_TRUE(static_cast<peg::PegPrompt*>(rows[1])->isSelected());
  EXPECT_EQ(signalsIn(drainQueue()), (std::vector<std::pair<int, int>>{{2, peg::eSignalSelect}}));

  // A click below the thumb shows the next page; the rows move up.
  peg::PegThing* bar = list->first();
  list->first()->message(pointer(peg::eMsgLButtonDown, bar->real().left + 2, bar->real().bottom - 2, bar));
  EXPECT_EQ(list->firstShown(), 4);
  EXPECT_EQ(rows[4]->real().top, 1);
  // Selecting a row off the page brings it into view, without a signal.
  list->select(rows[19]);
  EXPECT_EQ(list->firstShown(), 16);
  EXPECT_FALSE(static_cast<peg::PegPrompt*>(rows[1])->isSelected());
  EXPECT_TRUE(signalsIn(drainQueue()).empty());
}

TEST_F(PegControls, ARowThatGoesIsNoLongerSelectedAndTheRowsShownStayWithinThoseLeft) {
  const struct {
    bool deleted;  // else removed
    int selected;
    int gone;
    int selectedAfter;  // -1: none
    int firstAfter;
  } cases[] = {
      {false, 9, 9, -1, 5},
      {true, 9, 9, -1, 5},
      {false, 5, 0, 5, 2},
      {true, 5, 0, 5, 2},
  };
  for (const auto& c : cases) {
    auto* list = new peg::PegVertList(peg::PegRect(0, 0, 199, 100), 2);
    for (int i = 0; i < 10; ++i) list->add(new peg::PegPrompt(peg::PegRect(0, 0, 100, 20), "", i + 1, 0xA041));
    window->add(list);
    const std::vector<peg::PegThing*> rows = list->rows();
    list->select(rows[c.selected]);
    if (c.deleted) {
      delete rows[c.gone];
    } else {
      EXPECT_EQ(list->remove(rows[c.gone]), rows[c.gone]);
      delete rows[c.gone];
    }
    const std::string what = std::string(c.deleted ? "deleted " : "removed ") + std::to_string(c.gone);
    EXPECT_EQ(list->selected(), c.selectedAfter < 0 ? nullptr : rows[c.selectedAfter]) << what;
    EXPECT_EQ(list->firstShown(), c.firstAfter) << what;
    const std::vector<peg::PegThing*> left = list->rows();
    ASSERT_EQ(left.size(), 9u) << what;
    EXPECT_EQ(left[static_cast<std::size_t>(list->firstShown())]->real().top, list->client().top) << what;
    window->destroy(list);
    (void)drainQueue();
  }
}

TEST_F(PegControls, AScrollBarShorterThanTheLeastThumbPagesFromEitherEnd) {
  // Rows of one pixel, six to a page, in a list whose bar leaves four rows
  // of pixels for its thumb.
  auto* list = new peg::PegVertList(peg::PegRect(0, 0, 199, 7), 2);
  for (int i = 0; i < 20; ++i) list->add(new peg::PegPrompt(peg::PegRect(0, 0, 100, 0), "", i + 1, 0xA000));
  window->add(list);
  ASSERT_EQ(list->rowsPerPage(), 6);
  peg::PegThing* bar = list->first();
  ASSERT_NE(bar->status() & peg::eStatusNonClient, 0);
  const int x = bar->real().left + 2;
  // A click on the bar's last row is below the thumb on the first page, one
  // on its first row above the thumb on the last page.
  bar->message(pointer(peg::eMsgLButtonDown, x, bar->real().bottom, bar));
  EXPECT_EQ(list->firstShown(), 6);
  list->scrollTo(14);
  ASSERT_EQ(list->firstShown(), 14);
  bar->message(pointer(peg::eMsgLButtonDown, x, bar->real().top, bar));
  EXPECT_EQ(list->firstShown(), 8);
}

TEST_F(PegControls, ANotebookHoldsOnlyTheShownPageAsAChildAndSwitchesByItsTabs) {
  auto* book = new peg::PegNotebook(peg::PegRect(0, 0, 319, 239), 32, 0x0500, 3);
  peg::PegThing* pages[3];
  for (int i = 0; i < 3; ++i) {
    pages[i] = new peg::PegThing(peg::PegRect(4, 25, 315, 235));
    book->setPageClient(i, pages[i]);
  }
  window->add(book);
  EXPECT_EQ(pages[0]->parent(), book);
  EXPECT_TRUE(pages[0]->isShown());
  EXPECT_EQ(pages[2]->parent(), nullptr);

  const peg::PegRect tab = book->tabRect(2);
  book->message(pointer(peg::eMsgLButtonDown, tab.left + 3, tab.top + 3, book));
  EXPECT_EQ(book->currentPage(), 2);
  EXPECT_EQ(pages[2]->parent(), book);
  EXPECT_TRUE(pages[2]->isShown());
  EXPECT_EQ(pages[0]->parent(), nullptr);
  EXPECT_FALSE(pages[0]->isShown());
  EXPECT_EQ(signalsIn(drainQueue()), (std::vector<std::pair<int, int>>{{32, peg::eSignalPageSelect}}));
  // The tab of the page shown already changes nothing.
  book->message(pointer(peg::eMsgLButtonDown, tab.left + 3, tab.top + 3, book));
  EXPECT_TRUE(signalsIn(drainQueue()).empty());
}

TEST_F(PegControls, AnEditableStringTakesTheKeysOnceClickedAndAPlainOneNone) {
  const struct {
    std::uint32_t style;
    const char* after;
  } cases[] = {{0xA108, "1.5"}, {0xA008, "7"}};
  for (const auto& c : cases) {
    auto* field = new peg::PegString(peg::PegRect(10, 10, 60, 30), "7", 3, c.style);
    window->add(field);
    field->message(pointer(peg::eMsgLButtonDown, 20, 20, field));
    for (const int key : {8, int{'1'}, int{'.'}, int{'5'}, 0x01}) {
      peg::PegMessage m(peg::eMsgKeyDown, field);
      m.setValue(static_cast<std::int16_t>(key));
      field->message(m);
    }
    EXPECT_EQ(field->dataSet(), c.after) << c.style;
    window->destroy(field);
    (void)drainQueue();
  }
}

TEST_F(PegControls, AStringNotShownTakesAKeyWithoutDrawing) {
  peg::PegString field(peg::PegRect(10, 10, 60, 30), "7", 3);
  screen->shown.clear();
  peg::PegMessage m(peg::eMsgKeyDown, &field);
  m.setValue('5');
  field.message(m);
  EXPECT_EQ(field.dataSet(), "75");
  EXPECT_TRUE(screen->shown.empty());
}

}  // namespace
}  // namespace peg_controls_test
