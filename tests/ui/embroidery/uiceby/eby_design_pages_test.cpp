// The embroidery control's pages of the designs' own work: the state table
// alone (state, input and facts to the next state and its page), then the
// control on its test bed with the card's sample designs: a new design in
// place of the designs in the hoop, an added one, saving into the folder
// the window shows, deleting stored designs, the stitch settings and the
// thread chart; and the hoop moves of the position checks and of the
// threading position.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "eby_designs_fixture.h"
#include "support/string_log.h"
#include "embroidery/ebyi/eby_messages.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace eby_design_pages_test {
namespace {

using UICEby::EEbyInput;
using UICEby::EEbyState;
using UICEby::SEbyFacts;

// Checks the control's design pages at two levels. The table tests feed a state, an input and a
// set of facts straight to the transition rules, with facts in which the hoop and the fit are in
// order and the design count and a running recalculation vary. The fixture's tests drive a real
// control on its window thread, by posted events or a direct choice of a design, and then compare
// the state name, the page number, the loaded design ids, the files on the card and the hoop moves
// heard. Their steps build on one another, since each event is judged in the state the last one
// left.
SEbyFacts factsWith(std::int32_t designs, bool recalculating = false) {
  SEbyFacts facts;
  facts.designs = designs;
  facts.hoopAttached = true;
  facts.hoopSensorsOk = true;
  facts.designsFitIntoHoop = true;
  facts.recalculating = recalculating;
  facts.startStitchInHoop = true;
  return facts;
}

TEST(EbyDesignPagesTable, EachPageOfTheDesignsLeadsWhereItsButtonsSay) {
  const SEbyFacts one = factsWith(1);
  const SEbyFacts none = factsWith(0);
  // A design is loaded and a recalculation runs. This fact alone splits the OK of the stitch
  // settings: with one it leads to eEditDesign and page 6, with busy to eApply and page 21.
  const SEbyFacts busy = factsWith(1, true);
  using S = EEbyState;
  using I = EEbyInput;
  // A row reads: name, state, input, facts, next state, page. A next state of nullopt means the
  // input is refused, and the page is then that of the state it stays in: escape in eSaving stays
  // on page 3. Loading and saving take two rows, one into the working state and one for its
  // outcome, so a failed load goes from eNewDesign back to eNewDesignSelect.
  const vyxtest::SEbyRoadCase cases[] = {
      // A new design.
      {"new design", S::eEditDesign, I::eNewDesign, one, S::eNewDesignSelect, 0},
      {"its design chosen", S::eNewDesignSelect, I::eDesignChosen, one, S::eNewDesign, 28},
      {"the new design loaded", S::eNewDesign, I::eDesignsChanged, one, S::eEditDesign, 6},
      {"the new design did not load", S::eNewDesign, I::eDesignNotLoaded, one, S::eNewDesignSelect, 0},
      {"escape keeps the designs", S::eNewDesignSelect, I::eEscape, one, S::eEditDesign, 6},
      {"by its number", S::eNewDesignSelect, I::eSelectDesignByNumber, one, S::eNewDesignFindByNumber, 1},
      {"the number's design chosen", S::eNewDesignFindByNumber, I::eDesignChosen, one, S::eNewDesign, 28},
      {"escape from the number", S::eNewDesignFindByNumber, I::eEscape, one, S::eNewDesignSelect, 0},
      {"delete while choosing", S::eNewDesignSelect, I::eDeleteDesign, one, S::eCreateDesignDeleteDesign, 4},
      // An added design.
      {"add a design", S::eEditDesign, I::eAddDesign, one, S::eSelect, 0},
      {"a design chosen", S::eSelect, I::eDesignChosen, none, S::eAddDesign, 28},
      {"by number, chosen", S::eFindByNumber, I::eDesignChosen, none, S::eAddDesign, 28},
      {"the added design loaded", S::eAddDesign, I::eDesignsChanged, one, S::eEditDesign, 6},
      {"the added design did not load", S::eAddDesign, I::eDesignNotLoaded, none, S::eSelect, 0},
      {"escape back to the designs", S::eSelect, I::eEscape, one, S::eEditDesign, 6},
      // Saving.
      {"save", S::eEditDesign, I::eSaveDesign, one, S::eSaveDesign, 2},
      {"the tile pressed", S::eSaveDesign, I::eSaveDesign, one, S::eSaving, 3},
      {"saved", S::eSaving, I::eSaved, one, S::eEditDesign, 6},
      {"not saved", S::eSaving, I::eSaveFailed, one, S::eSaveDesign, 2},
      {"escape from saving", S::eSaveDesign, I::eEscape, one, S::eEditDesign, 6},
      // Deleting.
      {"delete from the designs", S::eEditDesign, I::eDeleteDesign, one, S::eCreateDesignDeleteDesign, 4},
      {"a design deleted", S::eCreateDesignDeleteDesign, I::eDesignChosen, one, S::eCreateDesignDeleteDesign, 4},
      {"escape from deleting", S::eCreateDesignDeleteDesign, I::eEscape, one, S::eEditDesign, 6},
      {"delete from the selection", S::eSelect, I::eDeleteDesign, none, S::eDeleteDesign, 5},
      {"one deleted there", S::eDeleteDesign, I::eDesignChosen, none, S::eDeleteDesign, 5},
      {"its cancel", S::eDeleteDesign, I::eEditDesign, none, S::eSelect, 0},
      // The stitch settings and the thread chart.
      {"stitch settings", S::eEditDesign, I::eChangeStitchSettings, one, S::eChange, 24},
      {"OK without a recalculation", S::eChange, I::eOK, one, S::eEditDesign, 6},
      {"OK with one", S::eChange, I::eOK, busy, S::eApply, 21},
      {"the recalculation ends", S::eApply, I::eRecalculationEnded, one, S::eEditDesign, 6},
      {"escape drops them", S::eChange, I::eEscape, one, S::eEditDesign, 6},
      {"thread chart", S::eEditDesign, I::eChangeThreadBrand, one, S::eChangeThreadBrand, 22},
      {"escape from the chart", S::eChangeThreadBrand, I::eEscape, one, S::eEditDesign, 6},
      {"the designs went", S::eChangeThreadBrand, I::eDesignsChanged, none, S::eSelect, 0},
      // Refused: the state and its page stay.
      {"escape while saving", S::eSaving, I::eEscape, one, std::nullopt, 3},
      {"OK on the save page", S::eSaveDesign, I::eOK, one, std::nullopt, 2},
      {"a design chosen while saving", S::eSaveDesign, I::eDesignChosen, one, std::nullopt, 2},
      {"a design chosen while editing", S::eEditDesign, I::eDesignChosen, one, std::nullopt, 6},
      {"escape while applying", S::eApply, I::eEscape, busy, std::nullopt, 21},
      {"escape from select without designs", S::eSelect, I::eEscape, none, std::nullopt, 0},
      {"new design from the stitch-out", S::eStitchStopped, I::eNewDesign, one, std::nullopt, 7},
      {"save from the selection", S::eSelect, I::eSaveDesign, none, std::nullopt, 0},
  };
  vyxtest::expectRoad(cases);
}

TEST(EbyDesignPagesTable, ASaveTakesTheNextNumberAfterTheFolderHighest) {
  using Names = std::vector<std::string>;
  // The next number is the highest found plus one, and gaps are not filled: 1, 1, 7 and 3 give 8,
  // though 2 is free. Upper and lower case count alike, as mydesign7.EXP shows, and the .inf
  // beside an .exp merely repeats its number. Names with no number after MyDesign, or with another
  // stem, count for nothing, so such a folder starts at 1.
  const std::pair<Names, std::string> cases[] = {
      {{}, "MyDesign1.exp"},
      {{"SQUARE.EXP", "ROSE.INF"}, "MyDesign1.exp"},
      {{"MyDesign1.exp", "MyDesign1.inf", "mydesign7.EXP", "MyDesign3.exp"}, "MyDesign8.exp"},
      {{"MyDesignX.exp", "MyDesign.exp"}, "MyDesign1.exp"},
  };
  for (const auto& [names, next] : cases) {
    EXPECT_EQ(UICEby::CUICEbyControl::nextDesignName(names), next) << names.size();
  }
}

// What the control asks of the module, heard on the window thread.
class CMoveListener final : public EBYI::CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionReceiver,
                            public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver {
 public:
  // The base is given the thread on which the messages are to be delivered, so the listener must
  // be made after the window thread exists and be gone before it ends.
  explicit CMoveListener(oxf::OMThread* thread) : MSGI::IMsgReceiverThread(thread) {}
  void onMessage(EBYI::CMsgEBYMoveHoopToPosition& message) override {
    // Coordinates are logged as "x,y" and a defined position as "defined id". Both kinds share one
    // log, so a test sees them in the order they came and an unexpected move of either kind shows
    // up.
    heard_.add(std::to_string(message.getPositionX()) + "," + std::to_string(message.getPositionY()));
  }
  void onMessage(EBYI::CMsgEBYMoveToDefinedPosition& message) override {
    heard_.add("defined " + std::to_string(message.getPositionId()));
  }
  std::vector<std::string> take() { return heard_.take(); }

 private:
  vyxtest::CStringLog heard_;
};

// Adds to the designs' fixture a listener for hoop moves and short ways to choose designs and read
// back what is loaded. The control and the design manager are reached through onControl, and
// results come back through captured references, which works because the call has run by the time
// it returns.
class EbyDesignPages : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    // The last hoop status is kept beyond the test that sent it, and attachLargeHoop() sends one.
    // It is dropped before the base sets up, so that nothing made there starts with an earlier
    // test's hoop.
    MSGI::TLastMessage<EBYI::CMsgEBYHoopStatus>::forget();
    EbyDesignsTest::SetUp();
    // This comes after the base's SetUp because it needs windowThread_. TearDown goes the other
    // way round and removes the listener on the same thread before the base takes that thread
    // down.
    onWindow([this] { moves_ = std::make_unique<CMoveListener>(windowThread_); });
  }
  void TearDown() override {
    onWindow([this] { moves_.reset(); });
    EbyDesignsTest::TearDown();
  }
  // Hands the path to the control and returns its answer. What a choice does depends on the state:
  // it loads on the selection pages, deletes on the deletion pages and is refused while editing.
  // False means that the file was not there or that the state takes no design.
  bool choose(const std::string& path) {
    bool taken = false;
    onControl([&](UICEby::CUICEbyControl& control) { taken = control.chooseDesign(path); });
    return taken;
  }
  // Lists the loaded designs' ids in the iterator's order. Comparing two such lists tells whether
  // the same designs are still there, which a count alone cannot.
  std::vector<std::int32_t> designIds() {
    std::vector<std::int32_t> ids;
    onControl([&](UICEby::CUICEbyControl&) {
      UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
      // The access object is held in a local for the length of the loop, because the iterator is
      // reached through it on each pass. A null from next() ends the walk, so with nothing loaded
      // the list is empty.
      const UEPI::TDesignIteratorAccess walk = combined->getDesignIterator();
      while (UEPI::IDesign* const design = walk.get()->next()) ids.push_back(design->getDesignId());
    });
    return ids;
  }
  void attachLargeHoop() {
    onWindow([] {
      EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
      (void)sender.send(10, 1, 0, 0, true, true);
    });
  }
  // The names in the folder of the data root, for a failure's message.
  std::string listing(const std::string& folder) const {
    // The names come in no fixed order, each after a space. Where this is streamed into an
    // expectation it runs just when that expectation fails, so a passing test does not read the
    // folder.
    std::string names;
    for (const auto& file : std::filesystem::directory_iterator(root_->file(folder))) {
      names += " " + file.path().filename().string();
    }
    return names;
  }
  std::unique_ptr<CMoveListener> moves_;
};

TEST_F(EbyDesignPages, ANewDesignTakesThePlaceOfTheDesignsOnlyOnceItHasLoaded) {
  load("EBY_PC_CARD/SQUARE.EXP");
  const std::vector<std::int32_t> square = designIds();
  ASSERT_EQ(square.size(), 1u);
  post(new UICEby::evUICEbyNewDesign());
  EXPECT_EQ(state(), "newDesign_select");
  EXPECT_EQ(status().page, 0);
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "editDesign") << "escape keeps the square";
  EXPECT_EQ(designIds(), square);

  post(new UICEby::evUICEbyNewDesign());
  // The failed choice passes through the loading state and returns to the selection within this
  // call. The square must still carry its old id afterwards, which shows that the old designs are
  // not cleared before the new one has loaded.
  EXPECT_FALSE(choose("EBY_PC_CARD/NOTTHERE.EXP"));
  EXPECT_EQ(state(), "newDesign_select") << "back to the choice";
  EXPECT_EQ(designIds(), square) << "the square stays while nothing took its place";
  EXPECT_TRUE(traced("there is no file <NOTTHERE.EXP>"));

  EXPECT_TRUE(choose("EBY_PC_CARD/BLOCK_FONT.EXP"));
  EXPECT_EQ(state(), "editDesign");
  const std::vector<std::int32_t> now = designIds();
  ASSERT_EQ(now.size(), 1u) << "the new design alone";
  // A count of one would also hold if the square had stayed and the new design been dropped, so
  // the ids are compared too.
  EXPECT_NE(now.front(), square.front());
}

TEST_F(EbyDesignPages, AnAddedDesignComesAfterTheLastAndADesignChosenWhileEditingIsRefused) {
  // Nothing is loaded beforehand, so the control is still on its first selection. The call covers
  // both steps of the table, eSelect to eAddDesign and on to eEditDesign once the design is in.
  EXPECT_TRUE(choose("EBY_PC_CARD/SQUARE.EXP"));
  EXPECT_EQ(state(), "editDesign") << "the first design chosen on the selection";
  EXPECT_FALSE(choose("EBY_PC_CARD/BLOCK_FONT.EXP"));
  EXPECT_EQ(designIds().size(), 1u) << "no page of the editing takes a design";
  EXPECT_TRUE(traced("a design chosen is not taken in editDesign"));

  // The same file that was just refused is taken after this event, because the state is now
  // select. The count goes from 1 to 2, as adding keeps the first design.
  post(new UICEby::evUICEbyAddDesign());
  EXPECT_EQ(state(), "select");
  EXPECT_TRUE(choose("EBY_PC_CARD/BLOCK_FONT.EXP"));
  EXPECT_EQ(state(), "editDesign");
  EXPECT_EQ(designIds().size(), 2u);
}

TEST_F(EbyDesignPages, TheSavePageWritesTheDesignsIntoTheFolderShownUnderTheNextFreeName) {
  load("EBY_PC_CARD/SQUARE.EXP");
  onControl([](UICEby::CUICEbyControl& control) { control.setShownFolder("EBY_PC_CARD"); });
  // Each pass needs the event twice: the first opens the save page, the second writes and returns
  // to the editing, where the next pass can begin. The first pass finds no numbered name and takes
  // 1; the second finds the 1 just written and takes 2.
  for (const char* name : {"MyDesign1.exp", "MyDesign2.exp"}) {
    post(new UICEby::evUICEbySaveDesign());
    EXPECT_EQ(state(), "saveDesign");
    EXPECT_EQ(status().page, 2);
    post(new UICEby::evUICEbySaveDesign());
    EXPECT_EQ(state(), "editDesign") << name;
    EXPECT_TRUE(root_->exists(std::string("EBY_PC_CARD/") + name)) << name << listing("EBY_PC_CARD");
  }
  EXPECT_TRUE(root_->exists("EBY_PC_CARD/MyDesign1.inf")) << "the colours beside it";
  EXPECT_FALSE(root_->exists("EBY_PC_CARD/MyDesign3.exp")) << listing("EBY_PC_CARD");
  // The comparison is of length, not of content: a square saved without changes must take as many
  // bytes as the file it came from.
  EXPECT_EQ(root_->read("EBY_PC_CARD/MyDesign1.exp").size(), root_->read("EBY_PC_CARD/SQUARE.EXP").size())
      << "the square as it was loaded";

  // The shown folder is read when saving, so pointing it at one that does not exist makes the
  // second event below fail. The state then falls back from the saving to the save page, and
  // escape is still needed to reach the editing.
  onControl([](UICEby::CUICEbyControl& control) { control.setShownFolder("EBY_PC_CARD/GONE"); });
  post(new UICEby::evUICEbySaveDesign());
  post(new UICEby::evUICEbySaveDesign());
  EXPECT_EQ(state(), "saveDesign") << "a failed save stays on its page";
  EXPECT_TRUE(traced("there is no folder <GONE>"));
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "editDesign");
}

TEST_F(EbyDesignPages, ADesignChosenOnADeletionPageIsDeletedWithItsColoursAndThePageStays) {
  // The test deletes a pair of files it wrote itself, so SQUARE.EXP is still there to be loaded in
  // the second half.
  root_->write("EBY_PC_CARD/OLD.EXP", vyxtest::exampleFile("square.exp"));
  root_->write("EBY_PC_CARD/OLD.INF", vyxtest::exampleFile("square.inf"));
  post(new UICEby::evUICEbyDeleteDesign());
  EXPECT_EQ(state(), "deleteDesign");
  EXPECT_EQ(status().page, 5);
  // True here means deleted, not loaded. The page takes the next choice at once, so choosing the
  // same path again below reaches the missing file and gives false.
  EXPECT_TRUE(choose("EBY_PC_CARD/OLD.EXP"));
  EXPECT_EQ(state(), "deleteDesign") << "more may be deleted";
  EXPECT_FALSE(root_->exists("EBY_PC_CARD/OLD.EXP"));
  EXPECT_FALSE(root_->exists("EBY_PC_CARD/OLD.INF"));
  EXPECT_TRUE(designIds().empty()) << "a deleted design is not loaded";
  EXPECT_FALSE(choose("EBY_PC_CARD/OLD.EXP"));
  EXPECT_TRUE(traced("there is no file <OLD.EXP>"));
  post(new UICEby::evUICEbyEditDesign());
  EXPECT_EQ(state(), "select") << "its cancel";

  // With a design loaded the control is in the editing, and the same delete event now leads to the
  // other deletion page, 4 instead of 5. That page is left by escape to the designs, where page 5
  // was left by evUICEbyEditDesign to the selection.
  load("EBY_PC_CARD/SQUARE.EXP");
  post(new UICEby::evUICEbyDeleteDesign());
  EXPECT_EQ(state(), "createDesign_deleteDesign");
  EXPECT_EQ(status().page, 4);
  EXPECT_TRUE(choose("EBY_PC_CARD/BLOCK_FONT.EXP"));
  EXPECT_FALSE(root_->exists("EBY_PC_CARD/BLOCK_FONT.EXP"));
  EXPECT_EQ(designIds().size(), 1u) << "the designs in the hoop stay";
  post(new UICEby::evUICEbyEscape());
  EXPECT_EQ(state(), "editDesign");
}

TEST_F(EbyDesignPages, TheStitchSettingsAndTheThreadChartReturnToTheEditing) {
  load("EBY_PC_CARD/SQUARE.EXP");
  // The event is held as a function that makes it, so the object comes into being when its step is
  // posted and not when the table is built.
  struct SStep {
    std::function<oxf::OMEvent*()> event;
    const char* state;
    int page;
  };
  const SStep steps[] = {{[] { return new UICEby::evUICEbyChangeStitchSettings(); }, "change", 24},
                         {[] { return new UICEby::evUICEbyOK(); }, "editDesign", 6},
                         {[] { return new UICEby::evUICEbyChangeStitchSettings(); }, "change", 24},
                         {[] { return new UICEby::evUICEbyEscape(); }, "editDesign", 6},
                         {[] { return new UICEby::evUICEbyChangeThreadBrand(); }, "changeThreadBrand", 22},
                         {[] { return new UICEby::evUICEbyEscape(); }, "editDesign", 6}};
  // The order of the steps matters: every second one returns to editDesign, from which the next
  // page is opened. OK goes straight back to page 6 because no setting was changed and so no
  // recalculation has to be waited for.
  for (const SStep& step : steps) {
    post(step.event());
    EXPECT_EQ(state(), step.state);
    EXPECT_EQ(status().page, step.page) << step.state;
  }
}

TEST_F(EbyDesignPages, ThePositionChecksMoveTheHoopToTheDesignsPointsAndThreadingToTheCentre) {
  load("EBY_PC_CARD/SQUARE.EXP");
  attachLargeHoop();
  post(new UICEby::evUICEbyStitchOut());
  // The checks below start from this state, so the test ends here if the control does not reach
  // it.
  ASSERT_EQ(state(), "stitchStopped");
  // Entering the stitch-out must not move the hoop by itself; otherwise its moves would be counted
  // to the first check.
  EXPECT_TRUE(moves_->take().empty());
  // Each check lists the moves it must cause, in order. Top is the larger y, so top left is 0,400,
  // and the centre is half of 400 both ways, 200,200. The outline takes five moves for four
  // corners: from the top left by way of the top right, bottom right and bottom left back to where
  // it began.
  struct SCheck {
    std::function<oxf::OMEvent*()> event;
    std::vector<std::string> moves;
  };
  // The square lies from 0,0 to 400,400.
  const SCheck checks[] = {
      {[] { return new UICEby::evUICEbyCheckDesignTopLeft(); }, {"0,400"}},
      {[] { return new UICEby::evUICEbyCheckDesignTopRight(); }, {"400,400"}},
      {[] { return new UICEby::evUICEbyCheckDesignBottomLeft(); }, {"0,0"}},
      {[] { return new UICEby::evUICEbyCheckDesignBottomRight(); }, {"400,0"}},
      {[] { return new UICEby::evUICEbyCheckDesignCenter(); }, {"200,200"}},
      {[] { return new UICEby::evUICEbyCheckDesignOutline(); }, {"0,400", "400,400", "400,0", "0,0", "0,400"}},
  };
  // The first check is posted in stitchStopped and the others in checkDesignPositions, so this
  // also shows that one check may follow another without an escape between them. Taking the log in
  // each pass keeps the moves of one check apart from the next.
  for (const SCheck& check : checks) {
    post(check.event());
    EXPECT_EQ(state(), "checkDesignPositions");
    EXPECT_EQ(moves_->take(), check.moves);
  }
  // Escape leaves the position checks first, and the threading move is then posted from the state
  // it leads to.
  post(new UICEby::evUICEbyEscape());
  post(new UICEby::evUICEbyMoveHoopToThreadingPosition());
  EXPECT_EQ(state(), "threadingPosition");
  // The threading position is asked for by its id, not by coordinates, so it does not depend on
  // the design that is loaded.
  EXPECT_EQ(moves_->take(), (std::vector<std::string>{"defined 2"}));
  post(new UICEby::evUICEbyCheckDesignTopLeft());
  EXPECT_EQ(state(), "threadingPosition");
  EXPECT_TRUE(moves_->take().empty()) << "a check refused moves nothing";
}

}  // namespace
}  // namespace eby_design_pages_test
