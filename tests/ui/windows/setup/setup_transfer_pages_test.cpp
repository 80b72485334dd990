// The update and settings transfer pages and the entry pages on the setup
// window's bed: the items of the update page, each transfer's start half a
// second after its page shows, its progress and the way back to the
// update page, the start and stop of the update software page; the entry
// deck by sub mode, the memory stick transfer's animation and the home
// page's buttons; each page against its reviewed picture.
#include "ui/windows/setup/setup_transfer_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/setup/setup_window_bed.h"

namespace setup_transfer_pages_test {
namespace {

using setupwindowtest::SetupWithDevices;
using setupwindowtest::eEntryDeck;
using setupwindowtest::eRestoreProgress;
using setupwindowtest::eSaveProgress;
using setupwindowtest::eSetupDeck;
using setupwindowtest::eTransferAnimation;
using setupwindowtest::eUploadProgress;

// The items' centres on the transfer pages.
constexpr int kUpdateX = 62 + 8 + 62;
constexpr int kUpdateY = 99 + 32 + 37;
constexpr int kSaveX = 266 + 6 + 75;
constexpr int kSaveY = 99 + 22 + 25;
constexpr int kRestoreX = kSaveX;
constexpr int kRestoreY = 99 + 77 + 25;
// The progress mark of each transfer page, by its card in the deck.
struct SProgress {
  std::int32_t card;
  std::int32_t subMode;
  std::int32_t key;
  int x;
  int y;
  int itemX;
  int itemY;
};
constexpr SProgress kSave{14, 20, eSaveProgress, 266 + 156 + 20, 99 + 22 + 25, kSaveX, kSaveY};
constexpr SProgress kRestore{15, 21, eRestoreProgress, 266 + 156 + 20, 99 + 77 + 25, kRestoreX, kRestoreY};
constexpr SProgress kUpload{16, 137, eUploadProgress, 62 + 136 + 20, 99 + 45 + 25, kUpdateX, kUpdateY};

class SetupTransferPages : public SetupWithDevices {
 protected:
  // Published as the owners publish them, to the parameters' adapters.
  using WindowBed::publish;

  void openUpdatePage() {
    showMode(1);
    touch(105 + 35, 177 + 35);
    ASSERT_EQ(shownCard(eSetupDeck), 13);
    (void)sent();
    (void)busSent();
  }
  // The page opened from the update page, the machine in its sub mode.
  void openTransfer(const SProgress& page) {
    openUpdatePage();
    touch(page.itemX, page.itemY);
    ASSERT_EQ(shownCard(eSetupDeck), page.card);
    EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/" + std::to_string(page.subMode)});
    enterSubMode(page.subMode);
  }
  // As the sub-application enters the sub mode the page asked for.
  void enterSubMode(std::int32_t subMode) {
    onUi([&] { component_->showMode(3, subMode); });
    settle();
  }
};

const std::vector<std::string> kStart{"MsgSrcCommand 0"};
const std::vector<std::string> kStop{"MsgSrcCommand 2"};

TEST_F(SetupTransferPages, TheUpdatePageShowsTheVersionsAndItsItemsOpenTheTransferPages) {
  publish(PARI::VYX_SW_VERSION_TEXT, std::string("V1.2.3"));
  publish(PARI::VYX_DATA_VERSION_TEXT, std::string(""));
  openUpdatePage();
  EXPECT_EQ(helpAt(kUpdateX, kUpdateY), "w4709");
  EXPECT_EQ(helpAt(62 + 100, 99 + 140), "w4789") << "the update box";
  EXPECT_EQ(helpAt(266 + 180, 99 + 140), "w4789") << "the transfer box";
  for (const SProgress* page : {&kSave, &kRestore, &kUpload}) {
    SCOPED_TRACE(page->card);
    showSetupCard(13);
    (void)sent();
    touch(page->itemX, page->itemY);
    EXPECT_EQ(shownCard(eSetupDeck), page->card);
    EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/" + std::to_string(page->subMode)});
  }
  touch(4 + 26, 102 + 47);
  EXPECT_EQ(shownCard(eSetupDeck), 0) << "the back button to the menu";
  EXPECT_TRUE(busSent().empty()) << "the update page starts nothing";
}

// Every transfer page: nothing before half a second, then the start once;
// the progress deck follows the state; the result's mark shows for its
// time and then the update page is back.
TEST_F(SetupTransferPages, EachTransferStartsHalfASecondAfterItsPageShowsAndReturnsToTheUpdatePageAfterItsResult) {
  struct SCase {
    const SProgress* page;
    std::int32_t result;
    int shownTicks;
  };
  const SCase cases[] = {{&kSave, 3, 24}, {&kSave, 4, 40}, {&kRestore, 3, 24},
                         {&kRestore, 4, 40}, {&kUpload, 3, 24}, {&kUpload, 4, 40}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.page->card) + " to " + std::to_string(c.result));
    openTransfer(*c.page);
    EXPECT_EQ(shownCard(c.page->key), 0);
    tick(9);
    EXPECT_TRUE(busSent().empty());
    tick(1);
    EXPECT_EQ(busSent(), kStart) << "500 ms after the page showed";
    tick(40);
    EXPECT_TRUE(busSent().empty()) << "once per showing";
    for (const std::int32_t state : {1, 2, 1}) {
      respond(state);
      EXPECT_EQ(shownCard(c.page->key), state);
      EXPECT_EQ(shownAt(c.page->x, c.page->y), vyxtest::uiTestColour("HOURGLASS_SMALL"));
    }
    respond(c.result);
    EXPECT_EQ(shownCard(c.page->key), c.result);
    EXPECT_EQ(shownAt(c.page->x, c.page->y), vyxtest::uiTestColour(c.result == 3 ? "OK" : "ESC"));
    tick(c.shownTicks - 1);
    EXPECT_EQ(shownCard(eSetupDeck), c.page->card);
    tick(1);
    EXPECT_EQ(shownCard(eSetupDeck), 13) << "the update page after the result's time";
    EXPECT_TRUE(busSent().empty());
    EXPECT_TRUE(sent().empty()) << "the update page asks for no sub mode";
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

TEST_F(SetupTransferPages, ATouchOfTheResultMarkReturnsAtOnceAndLeavingAPageStopsNothingAndReentryStartsANewRun) {
  openTransfer(kSave);
  tick(10);
  EXPECT_EQ(busSent(), kStart);
  respond(3);
  touch(kSave.x, kSave.y);
  EXPECT_EQ(shownCard(eSetupDeck), 13) << "the OK mark touched";
  tick(40);
  EXPECT_EQ(shownCard(eSetupDeck), 13) << "the mark's timer stopped as it hid";
  touch(kSaveX, kSaveY);
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/20"});
  EXPECT_EQ(shownCard(kSave.key), 3) << "the earlier result until the sub mode is entered";
  enterSubMode(20);
  EXPECT_EQ(shownCard(kSave.key), 0);
  tick(10);
  EXPECT_EQ(busSent(), kStart) << "a new run";
  respond(1);
  touch(4 + 26, 102 + 47);
  EXPECT_EQ(shownCard(eSetupDeck), 0);
  tick(50);
  EXPECT_TRUE(busSent().empty()) << "leaving sends no stop";
}

// A touch of the update item (update software page) or of the page's own
// item (save, restore) while the transfer runs.
TEST_F(SetupTransferPages, OnlyTheUpdateSoftwareItemStopsARunningTransferTheOthersReselectTheirPage) {
  struct SCase {
    const SProgress* page;
    std::vector<std::string> sent;
  };
  const SCase cases[] = {{&kUpload, kStop}, {&kSave, {}}, {&kRestore, {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.page->card);
    openTransfer(*c.page);
    tick(10);
    EXPECT_EQ(busSent(), kStart);
    respond(1);
    touch(c.page->itemX, c.page->itemY);
    EXPECT_EQ(busSent(), c.sent);
    EXPECT_EQ(shownCard(eSetupDeck), c.page->card);
    EXPECT_EQ(shownCard(c.page->key), 1);
    EXPECT_TRUE(sent().empty()) << "reselecting the page asks for nothing";
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
  openTransfer(kUpload);
  respond(4);
  EXPECT_TRUE(busSent().empty());
  touch(kUpdateX, kUpdateY);
  EXPECT_EQ(busSent(), kStart) << "touched while nothing runs, the update item starts";
}

// ---- the entry pages ----

TEST_F(SetupTransferPages, TheEntryDeckFollowsTheSubMode) {
  // Each card by what shows at the home page's sewing button: the stick
  // transfer's machine, the button, the menu's audio tile, the save page's
  // update box.
  struct SCase {
    std::int32_t subMode;
    std::int32_t card;
    const char* help;
    const char* shown;
  };
  const SCase cases[] = {{22, 1, "", "MACHINE"},                 {158, 2, "w4925", "SELECTSEWSINGLEMODE"},
                         {1, 0, "w4611", "BUTTON60NORMAL"},        {20, 0, "w4789", "DIALOG"},
                         {158, 2, "w4925", "SELECTSEWSINGLEMODE"}, {22, 1, "", "MACHINE"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.subMode);
    showMode(c.subMode);
    if (c.subMode == 20) showSetupCard(14);
    EXPECT_EQ(shownCard(eEntryDeck), c.card);
    EXPECT_EQ(helpAt(166 + 30, 91 + 45), c.help);
    EXPECT_EQ(shownAt(166 + 30, 91 + 45), vyxtest::uiTestColour(c.shown));
  }
}

TEST_F(SetupTransferPages, TheStickTransferDotJumpsBetweenTheStickAndTheMachineEveryTwentyFourTicks) {
  // The dot's centres in the animation at (125, 120).
  const int y = 120 + 32 + 4;
  const int atStick = 125 + 143 + 4;
  const int atMachine = 125 + 92 + 4;
  showMode(22);
  EXPECT_EQ(shownAt(231 + 15, 66 + 21), vyxtest::uiTestColour("HOURGLASS_SMALL"));
  struct SStep {
    int ticks;
    int card;
  };
  for (const SStep& step : {SStep{0, 0}, SStep{23, 0}, SStep{1, 1}, SStep{23, 1}, SStep{1, 0}}) {
    SCOPED_TRACE(step.ticks);
    tick(step.ticks);
    EXPECT_EQ(shownCard(eTransferAnimation), step.card);
    EXPECT_EQ(shownAt(step.card == 0 ? atStick : atMachine, y), 0x0000FFu) << "the blue dot";
    EXPECT_NE(shownAt(step.card == 0 ? atMachine : atStick, y), 0x0000FFu);
  }
}

TEST_F(SetupTransferPages, TheHomePageAsksForSewingOrEmbroideryFromTheirStartOrTheRunModeBefore) {
  struct SCase {
    int x;
    int y;
    const char* help;
    std::vector<std::string> sent;
    std::vector<std::string> bus;
  };
  const SCase cases[] = {{166 + 30, 91 + 45, "w4925", {"mode 0/0"}, {}},
                         {267 + 30, 91 + 45, "w0100", {"mode 1/0"}, {}},
                         {7 + 23, 105 + 41, "w4861", {}, {"MsgEnterPreviousRunMode"}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.help);
    showMode(158);
    ASSERT_EQ(shownCard(eEntryDeck), 2);
    (void)sent();
    (void)busSent();
    EXPECT_EQ(helpAt(c.x, c.y), c.help);
    touch(c.x, c.y);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(busSent(), c.bus);
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

// ---- the pictures ----

TEST_F(SetupTransferPages, EachPageAgainstItsReviewedPicture) {
  publish(PARI::VYX_SW_VERSION_TEXT, std::string("V1.2.3"));
  publish(PARI::VYX_BOOTLOADER_VERSION, std::string("B7"));
  publish(PARI::VYX_DATA_VERSION_TEXT, std::string("D42"));
  openUpdatePage();
  EXPECT_TRUE(screenMatches("setup_update.png"));
  onUi([&] { window_->destroyWidgets(); });
  openTransfer(kSave);
  EXPECT_TRUE(screenMatches("setup_save_0.png"));
  tick(10);
  respond(1);
  EXPECT_TRUE(screenMatches("setup_save_1.png"));
  respond(3);
  EXPECT_TRUE(screenMatches("setup_save_3.png"));
  onUi([&] { window_->destroyWidgets(); });
  openTransfer(kRestore);
  EXPECT_TRUE(screenMatches("setup_restore.png"));
  onUi([&] { window_->destroyWidgets(); });
  openTransfer(kUpload);
  tick(10);
  respond(1);
  EXPECT_TRUE(screenMatches("setup_upload.png"));
  onUi([&] { window_->destroyWidgets(); });
  showMode(22);
  EXPECT_TRUE(screenMatches("setup_stick_transfer.png"));
  onUi([&] { window_->destroyWidgets(); });
  showMode(158);
  EXPECT_TRUE(screenMatches("setup_home.png"));
}

}  // namespace
}  // namespace setup_transfer_pages_test
