/*
 * Drives the sewing pattern control over scripted storage devices and checks what it asks of them,
 * what it tells its listener and which state it ends in. A test shows a category, touches an entry
 * or sends a request, then compares the calls logged per device, the listener's notes ("load",
 * "save", "box ...") and the control's getters. Direct calls that act on the control run inside
 * onControl(). Where one step is to be judged alone, forget() first drops what earlier steps
 * recorded. Table rows share one control, so a row starts from the state the row before it left.
 */
#include <gtest/gtest.h>

#include "sew_control_fixture.h"

namespace sew_control_test {
namespace {

using vyxtest::SewControlTest;
using vyxtest::addEntry;
using vyxtest::bytesProperty;

using Lines = std::vector<std::string>;
using State = UICSew::CUICSewControl::EState;

// ---- start ----

TEST_F(SewControlTest, ShowingTheSewingCategoryLoadsPracticalEntryOne) {
  onControl([this] { control_->showSelection(1, false); });
  EXPECT_EQ(control_->getCategory(), 1);
  EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), "Practical");
  // The exact list also fixes the order and the number of calls: the catalog is opened once, and
  // then one reader is opened for the entry.
  EXPECT_EQ(log("Practical"), (Lines{"openCatalog", "openCatalogEntryReader 1"}));
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_EQ(loaded_.names, (Lines{"1"}));
  ASSERT_FALSE(control_->getCurrentEntry().isNull());
  EXPECT_EQ(control_->getCurrentEntry()->getName(), "1");
  EXPECT_TRUE(control_->isHistoryPending());
}

// Category 1 is already shown, so neither value of the second argument may cause another device
// call or another load. The empty lists also rely on showPractical() leaving both records cleared.
TEST_F(SewControlTest, ShowingTheSameCategoryAgainChangesNothing) {
  showPractical();
  onControl([this] { control_->showSelection(1, false); });
  onControl([this] { control_->showSelection(1, true); });
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_TRUE(log("Practical").empty());
}

TEST_F(SewControlTest, TouchingAnEntryLoadsItAndTellsTheCallbacks) {
  showPractical();
  touch("2");
  EXPECT_EQ(log("Practical"), (Lines{"openCatalogEntryReader 2"}));
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_EQ(loaded_.names, (Lines{"2"}));
}

// ---- by number ----

struct SNumberCase {
  std::int32_t number;
  bool found;
  std::int32_t category;
  const char* device;
};

// Numbers that exist on two devices prove the search order. 2 is in Practical and Buttonhole and
// ends in category 1, so Practical is searched before Buttonhole; 7 ends in category 5, so Quilt
// is searched before Decorative. A hit also moves the control to that device's category. The rows
// follow one another, so 7 is looked for while Buttonhole is shown, and the order does not depend
// on the shown category.
TEST_F(SewControlTest, APatternNumberIsSearchedInTheDevicesInOrder) {
  const SNumberCase cases[] = {
      {2, true, 1, "Practical"},   // in Practical and Buttonhole
      {8, true, 4, "Buttonhole"},
      {7, true, 5, "Quilt"},       // in Quilt and Decorative
      {9, true, 2, "Decorative"},
  };
  showPractical();
  for (const SNumberCase& c : cases) {
    bool found = false;
    onControl([&] { found = control_->selectPatternByNumber(c.number); });
    SCOPED_TRACE(c.number);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(control_->getCategory(), c.category);
    EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), c.device);
    EXPECT_STREQ(control_->getNumberText()->getText(), "");
    EXPECT_EQ(listener_.take(), (Lines{"load"}));
    EXPECT_EQ(loaded_.names.back(), std::to_string(c.number));
  }
}

TEST_F(SewControlTest, AnUnknownNumberShowsQuestionMarksAndKeepsTheCategory) {
  showPractical();
  // Starts as true so that the false checked below must come from the call.
  bool found = true;
  onControl([&] { found = control_->selectPatternByNumber(55); });
  EXPECT_FALSE(found);
  EXPECT_STREQ(control_->getNumberText()->getText(), "???");
  EXPECT_TRUE(control_->getNumberText()->isReplaceOnInput());
  // A failed search may pass through several devices, but it must end with the category and the
  // loaded pattern as they were.
  EXPECT_EQ(control_->getCategory(), 1);
  EXPECT_TRUE(listener_.take().empty());
}

// ---- categories ----

TEST_F(SewControlTest, CategoriesChooseTheStitchCatalogsDevice) {
  struct SCase {
    std::int32_t category;
    const char* device;  // the stitch catalog's device afterwards
    std::int32_t selectionType;
  };
  // The order of the rows matters. Category 6 leaves Personal as the device with type 2; 14 then
  // lays type 4 over it without a change of device, and 8 keeps that type. The second 14 asks for
  // type 4 again, which removes the overlay and brings back the 2 kept beneath it.
  const SCase cases[] = {
      // Roots without subfolders list as type 2.
      {2, "Decorative", 1}, {4, "Buttonhole", 2}, {6, "Personal", 2},
      {14, "Personal", 4},  // overlay type; no device acquired
      {8, "Personal", 4},   // only the category changes
      {14, "Personal", 2},  // again, with the screen-layout flag clear: back
  };
  showPractical();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.category);
    onControl([&] { control_->selectCategory(c.category, {}, false); });
    EXPECT_EQ(control_->getCategory(), c.category);
    EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), c.device);
    EXPECT_EQ(control_->getSelectionType(), c.selectionType);
  }
}

// File action 1 enters eSaveSingle, and there selectCategory() changes nothing: it returns the
// category that stays in force, here 1. File action 4 leaves the storing state again.
TEST_F(SewControlTest, AStoringStateRefusesACategoryChange) {
  showPractical();
  onControl([this] { control_->postFileAction(1); });
  EXPECT_EQ(control_->getState(), State::eSaveSingle);
  // Starts at 0, which is not the current category, so the 1 below must be the returned value.
  std::int32_t previous = 0;
  onControl([&] { previous = control_->selectCategory(2, {}, false); });
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(control_->getCategory(), 1);
  EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), "Practical");
  onControl([this] { control_->postFileAction(4); });
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
}

TEST_F(SewControlTest, FileActionsPostTheirEvents) {
  struct SCase {
    std::int32_t type;
    State state;
  };
  // The rows form a path through the states. 0 and 7 leave eSelectPattern as it is, 5 enters
  // eDeleteSingle and 6 returns from it, 1 enters eSaveSingle and 4 returns from it. Reordering
  // the rows would change what 6 and 4 prove.
  const SCase cases[] = {{0, State::eSelectPattern}, {7, State::eSelectPattern}, {5, State::eDeleteSingle},
                         {6, State::eSelectPattern}, {1, State::eSaveSingle},    {4, State::eSelectPattern}};
  showPractical();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    onControl([&] { control_->postFileAction(c.type); });
    EXPECT_EQ(control_->getState(), c.state);
  }
}

// Types 4 and 7 lie over an ordinary type, which is kept as the saved type. With the layout flag
// set, the rows run so: 4 over 1 gives (4, 1), 2 changes the saved type to give (4, 2), and 0
// closes the overlay to give (2, 2). Then 7 gives (7, 2), 3 gives (7, 3) and 0 gives (3, 3).
// Without the flag, a second 4 acts as a toggle and closes the overlay.
TEST_F(SewControlTest, OverlaySelectionTypesKeepTheTypeBelowThem) {
  struct SCase {
    bool layout;
    std::int32_t type;
    std::int32_t current;
    std::int32_t saved;
  };
  // From type 1 (the start).
  const SCase cases[] = {
      {false, 4, 4, 1}, {false, 4, 1, 1},  // twice without the layout flag: back
      {true, 4, 4, 1},  {true, 4, 4, 1},   // twice with it: no change
      {true, 2, 4, 2},  {true, 0, 2, 2},   // under the overlay only the saved type moves
      {true, 7, 7, 2},  {true, 3, 7, 3},  {true, 0, 3, 3},
  };
  for (const SCase& c : cases) {
    // The flag belongs to the process, not to the control, and must be set before the call whose
    // result depends on it.
    UICSew::setScreenLayoutFlag(c.layout);
    onControl([&] { control_->setSelectionType(c.type); });
    EXPECT_EQ(control_->getSelectionType(), c.current) << c.type;
    EXPECT_EQ(control_->getSavedSelectionType(), c.saved) << c.type;
  }
}

TEST_F(SewControlTest, TheCombinationHoldsAtMostSeventyPatterns) {
  // The count is the number of patterns already there: at 69 the seventieth still fits, at 70
  // nothing more does. 71 checks that a combination above the limit is refused too, and not just
  // one exactly at it.
  const std::pair<std::int32_t, bool> cases[] = {{0, true}, {69, true}, {70, false}, {71, false}};
  for (const auto& [count, can] : cases) {
    preview_.patterns(count);
    EXPECT_EQ(control_->canInsertPattern(), can) << count;
  }
}

TEST_F(SewControlTest, TheShownFolderGivesTheSelectionType) {
  struct SCase {
    std::int32_t category;
    const char* folder;
    std::int32_t selectionType;
  };
  // The same folder is listed under two categories to show which rule wins: in category 2 its name
  // gives type 6, while in category 3 the category decides and gives type 3.
  const SCase cases[] = {
      {2, "23_bannerSTITCHES", 6},  // a banner folder, whatever the case of its letters
      {2, "Plain", 2},              // no subfolders
      {3, "23_bannerSTITCHES", 3},  // the alphabets' category before the banner rule
  };
  showPractical();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.folder);
    onControl([&] { control_->selectCategory(c.category, {}, false); });
    open(c.folder);
    EXPECT_EQ(control_->getSelectionType(), c.selectionType);
  }
}

// ---- families ----

TEST_F(SewControlTest, AFamilyPatternLoadsTheMemberOfTheFamilyIndex) {
  // The index must be known before the touch, because it decides which entry is read. With index
  // 1, touching F opens m1 on PatternFamilies and nothing on Practical.
  publish(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(std::int32_t{1}));
  showPractical();
  touch("F");
  EXPECT_EQ(log("PatternFamilies"), (Lines{"openCatalogEntryReader m1"}));
  EXPECT_EQ(log("Practical"), Lines{});
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  ASSERT_FALSE(control_->getCurrentEntry().isNull());
  // The stitches come from m1, but the current entry stays the touched one, so its name is still
  // F.
  EXPECT_EQ(control_->getCurrentEntry()->getName(), "F");
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
}

// No index is published here, so there is no member to choose, and F is read from its own device
// instead.
TEST_F(SewControlTest, WithoutAFamilyIndexTheEntryItselfLoads) {
  showPractical();
  touch("F");
  EXPECT_EQ(log("PatternFamilies"), Lines{});
  EXPECT_EQ(log("Practical"), (Lines{"openCatalogEntryReader F"}));
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
}

// The published index 1 would send a pattern to PatternFamilies, as it does for F. In the personal
// category it is passed over and P is read from Personal.
TEST_F(SewControlTest, APersonalPatternAlwaysLoadsItself) {
  publish(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(std::int32_t{1}));
  showPractical();
  onControl([this] { control_->selectCategory(6, {}, false); });
  // Drops the calls made by the change of category, so that the log below holds those of the touch
  // alone.
  forget();
  touch("P");
  EXPECT_EQ(log("PatternFamilies"), Lines{});
  EXPECT_EQ(log("Personal"), (Lines{"openCatalogEntryReader P"}));
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
}

// Here nothing is touched: the published family name and the requested index together are enough
// to find m0. Once the member is found, the index can be read back from the control.
TEST_F(SewControlTest, AFamilyIndexRequestLoadsItsMember) {
  publish(PARI::SEW_PATTERN_FAMILY, new PARI::CVariant("fam"));
  showPractical();
  request(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(std::int32_t{0}));
  EXPECT_EQ(log("PatternFamilies"), (Lines{"openCatalogEntryReader m0"}));
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  ASSERT_FALSE(control_->getFamilyIndex().isNull());
  EXPECT_EQ(control_->getFamilyIndex()->getValue(PARI::TEMP, true)->getLong(), 0);
}

TEST_F(SewControlTest, AMissingFamilyMemberIsTracedAndChangesNothing) {
  publish(PARI::SEW_PATTERN_FAMILY, new PARI::CVariant("fam"));
  showPractical();
  request(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(std::int32_t{5}));
  EXPECT_TRUE(trace_.has("UICSew/Error/Default> CUICSewControl: Pattern for SEW_PATTERN_FAMILY and "
                         "SEW_PATTERN_FAMILY_INDEX not found"))
      << ::testing::PrintToString(trace_.lines());
  EXPECT_EQ(log("PatternFamilies"), Lines{});
  EXPECT_TRUE(listener_.take().empty());
  // The index is still null, so a requested index is not kept when no member is found for it.
  EXPECT_TRUE(control_->getFamilyIndex().isNull());
}

TEST_F(SewControlTest, AFamilyIndexRequestWithoutAValueChangesNothing) {
  publish(PARI::SEW_PATTERN_FAMILY, new PARI::CVariant("fam"));
  showPractical();
  // A request can carry a null value. It must be dropped before the lookup, because there is no
  // index to search with.
  request(PARI::SEW_PATTERN_FAMILY_INDEX, nullptr);
  EXPECT_EQ(log("PatternFamilies"), Lines{});
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_TRUE(control_->getFamilyIndex().isNull());
}

// ---- safety circuit and drive ----

TEST_F(SewControlTest, WhileTheSafetyCircuitIsActiveNothingLoads) {
  showPractical();
  safety(true);
  EXPECT_FALSE(control_->isSelectionEnabled());
  EXPECT_FALSE(control_->getStitchCatalog()->isEnabled());
  EXPECT_FALSE(control_->getPersonalCatalog()->isEnabled());
  EXPECT_FALSE(control_->getCombinationsCatalog()->isEnabled());
  EXPECT_EQ(control_->getDisplayedSelectionType(), 5);
  // Stands for a reader that arrives after the circuit became active, as a load begun earlier
  // could deliver it. It must be dropped here, since disabling the catalogs does not stop a reader
  // already on its way.
  onControl([this] { control_->onReceiveReader(SDDI::TCatalogReaderPtr(), control_->getCurrentEntry()); });
  EXPECT_TRUE(listener_.take().empty());
  safety(false);
  EXPECT_TRUE(control_->isSelectionEnabled());
  EXPECT_TRUE(control_->getStitchCatalog()->isEnabled());
}

// The circuit is not released with safety(false) in this test. The request itself has to enable
// selection before it searches; otherwise the load of 8 would be refused, as loads are while the
// circuit is active.
TEST_F(SewControlTest, ASelectPatternRequestReEnablesSelectionFirst) {
  showPractical();
  safety(true);
  selectNumber(8);
  EXPECT_TRUE(control_->isSelectionEnabled());
  EXPECT_EQ(control_->getCategory(), 4);
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_EQ(loaded_.names, (Lines{"8"}));
}

// A loaded pattern waits as pending while the drive runs (3) and is entered when it stops (0),
// which clears the mark. A later change, here a mirror request, makes the pattern pending again
// for the next stop.
TEST_F(SewControlTest, TheDriveStopPutsAPendingPatternIntoTheHistoryOnce) {
  showPractical();
  ASSERT_TRUE(control_->isHistoryPending());
  drive(3);
  EXPECT_TRUE(control_->isHistoryPending());
  drive(0);
  EXPECT_FALSE(control_->isHistoryPending());
  request(PARI::SEW_PATTERN_MIRROR_VERTICAL, new PARI::CVariant(true));
  EXPECT_TRUE(control_->isHistoryPending());
}

// The same request is sent twice, before and after combination mode is published, so the mode
// alone explains the different result. The mode also moves the state to eSelectOrRemovePattern,
// and leaving it restores eSelectPattern.
TEST_F(SewControlTest, MirrorRequestsMarkTheCombinationOnlyInCombinationMode) {
  showPractical();
  request(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, new PARI::CVariant(true));
  EXPECT_FALSE(control_->isCombinationModified());
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
  request(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, new PARI::CVariant(true));
  EXPECT_TRUE(control_->isCombinationModified());
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
}

// ---- personal program ----

TEST_F(SewControlTest, AddingToThePersonalProgramStoresUnderAUniqueName) {
  showPractical();
  touch("2");
  forget();
  onControl([this] { control_->addPatternToPersonalProgram(); });
  const Lines personal = log("Personal");
  ASSERT_EQ(personal.size(), 3U);
  EXPECT_EQ(personal[0], "makeUniqueName");
  // The name is generated, so just the start of the call is compared; rfind() with position 0
  // tests for a prefix.
  EXPECT_EQ(personal[1].rfind("createCatalogEntry ", 0), 0U);
  EXPECT_EQ(personal[2].rfind("openCatalogEntryWriter ", 0), 0U);
  EXPECT_EQ(listener_.take(), (Lines{"save"}));
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
  // The new entry keeps the pattern's properties.
  const std::string made = personal[1].substr(std::string("createCatalogEntry ").size());
  // The generated name is cut out of the logged call to find the new node in the device's tree.
  const MMU::CRcPtr<PCC::CCatalogNode> node = personalRoot_->findChild(made);
  ASSERT_FALSE(node.isNull());
  EXPECT_EQ(node->getProperty(PARI::SEW_COMBINATION_NUMBER)->getValue(PARI::TEMP, true)->getLong(), 2);
}

TEST_F(SewControlTest, AFullPersonalProgramRefusesToStore) {
  // Fills the folder up to the limit of 100 named in the message.
  for (int i = 0; i < 100; ++i) addEntry(personalRoot_, ("n" + std::to_string(i)).c_str(), {number(100 + i)});
  showPractical();
  // The personal catalog has to read the filled folder before it can refuse. forget() then drops
  // whatever this recorded, so the log below belongs to the store request.
  onControl([this] { control_->getPersonalCatalog()->acquireDevice("Personal", {}, false); });
  forget();
  onControl([this] { control_->addPatternToPersonalProgram(); });
  EXPECT_EQ(listener_.take(),
            (Lines{"box More than 100 Designs in Folder! Can NOT save Design! / VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"}));
  // The refusal comes before the first device call: not even a unique name is asked for.
  EXPECT_EQ(log("Personal"), Lines{});
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
}

// A personal device without free space (as its catalog's storage usage
// model reports it): each way of storing a pattern tells the sewer and
// stores nothing; with room again the same request stores.
TEST_F(SewControlTest, APersonalDeviceWithoutFreeSpaceStoresNothing) {
  struct SCase {
    const char* name;
    void (*store)(UICSew::CUICSewControl&);
    State after;
  };
  const SCase cases[] = {
      {"added to the personal program", [](UICSew::CUICSewControl& c) { c.addPatternToPersonalProgram(); },
       State::eSelectPattern},
      {"saved at a new place", [](UICSew::CUICSewControl& c) { c.postFileAction(2); }, State::eSaveSingle},
  };
  showPractical();
  touch("2");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Saving at a new place works from eSaveSingle, so that row enters the state first, while
    // there is still space.
    if (c.after == State::eSaveSingle) onControl([this] { control_->postFileAction(1); });
    device("Personal").setSpace(0.0, 5000.0);
    forget();
    onControl([&] { c.store(*control_); });
    EXPECT_EQ(listener_.take(), (Lines{"box Not enough free Storage-Space! Can NOT save Design! / "
                                       "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"}));
    EXPECT_EQ(log("Personal"), Lines{});
    // A refusal leaves the state alone, so the sewer can try again from the same place.
    EXPECT_EQ(control_->getState(), c.after);
    device("Personal").setSpace(1000.0, 5000.0);
    // The identical request succeeds once space is there, which shows that the refusal left
    // nothing behind that blocks a retry.
    onControl([&] { c.store(*control_); });
    EXPECT_EQ(listener_.take(), (Lines{"save"}));
    // Saving at a new place stays in eSaveSingle after the writer was sent, so it has to be left
    // by hand.
    if (c.after != State::eSelectPattern) onControl([this] { control_->postEscape(); });
    EXPECT_EQ(control_->getState(), State::eSelectPattern);
  }
}

// The save progress is 0 on entering the storing state and 2 once the writer was sent. The state
// remains eSaveSingle, unlike when adding to the personal program, which ends in eSelectPattern.
TEST_F(SewControlTest, SavingToANewPlaceMakesAUniqueEntryAndSendsTheWriter) {
  showPractical();
  touch("2");
  onControl([this] { control_->postFileAction(1); });
  EXPECT_EQ(control_->getSaveProgress(), 0);
  forget();
  onControl([this] { control_->postFileAction(2); });  // nothing chosen: a new entry
  const Lines personal = log("Personal");
  ASSERT_EQ(personal.size(), 3U);
  EXPECT_EQ(personal[0], "makeUniqueName");
  EXPECT_EQ(personal[2].rfind("openCatalogEntryWriter ", 0), 0U);
  EXPECT_EQ(listener_.take(), (Lines{"save"}));
  EXPECT_EQ(control_->getSaveProgress(), 2);
  EXPECT_EQ(control_->getState(), State::eSaveSingle);
}

// Choosing an entry in the personal catalog while in eSaveSingle is the whole command: P has no
// thumbnail, so no confirmation comes between the choice and the writer. The value ends at -1, so
// no entry stays chosen after the save.
TEST_F(SewControlTest, SavingOverAnEntryWithoutThumbnailOverwritesItAtOnce) {
  showPractical();
  touch("2");
  onControl([this] { control_->postFileAction(1); });
  forget();
  onControl([this] {
    UICUtil::CUIStorageDeviceCatalog* personal = control_->getPersonalCatalog();
    personal->setValue(static_cast<float>(personal->indexOfName("P")));
  });
  const Lines personal = log("Personal");
  // back() on an empty vector is undefined, so the test has to stop here when nothing was logged.
  ASSERT_FALSE(personal.empty());
  EXPECT_EQ(personal.back(), "openCatalogEntryWriter P");
  EXPECT_EQ(listener_.take(), (Lines{"save"}));
  EXPECT_EQ(control_->getPersonalCatalog()->getValue(), -1.0F);
}

// In eDeleteSingle the same choice in the catalog deletes the entry. The state stays, so a further
// pattern can be chosen for deletion.
TEST_F(SewControlTest, DeletingAChosenPersonalPatternWithoutThumbnail) {
  showPractical();
  onControl([this] { control_->postFileAction(5); });
  forget();
  onControl([this] {
    UICUtil::CUIStorageDeviceCatalog* personal = control_->getPersonalCatalog();
    personal->setValue(static_cast<float>(personal->indexOfName("P")));
  });
  EXPECT_EQ(log("Personal"), (Lines{"deleteCatalogEntry P"}));
  EXPECT_EQ(control_->getState(), State::eDeleteSingle);
}

// No catalog choice is made here: the name comes from the pattern touched before, and the control
// ends in eSelectPattern and not in eDeleteSingle.
TEST_F(SewControlTest, RemovingFromThePersonalProgramDeletesTheCurrentPatternsName) {
  showPractical();
  onControl([this] { control_->selectCategory(6, {}, false); });
  touch("P");
  forget();
  onControl([this] { control_->postRemovePatternFromPersonalProgram(); });
  EXPECT_EQ(log("Personal"), (Lines{"deleteCatalogEntry P"}));
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
}

// A personal pattern with a thumbnail is overwritten or deleted only when
// the sewer confirms it in a box that shows its name and thumbnail.
class SewControlPicturedPersonal : public SewControlTest {
 public:
  // Adds Q after the base class has built its devices. Its thumbnail property is what makes the
  // control ask first, where P is handled at once.
  void buildDevices() override {
    SewControlTest::buildDevices();
    addEntry(personalRoot_, "Q", {number(5), index(2), bytesProperty(PARI::VYX_THUMBNAIL)});
  }
};

TEST_F(SewControlPicturedPersonal, TheSewerConfirmsOverwritingAndDeleting) {
  struct SCase {
    const char* name;
    std::int32_t fileAction;
    std::int32_t answer;
    Lines box;
    Lines device;
  };
  // File action 1 leads to box kind 11 and file action 5 to kind 7; answer 0 confirms and 1
  // refuses. A refusal must cause no device call. A confirmed overwrite changes the entry before
  // it opens the writer. The confirmed deletion stands last, because the other rows need Q.
  const SCase cases[] = {
      {"overwrite, confirmed", 1, 0, {"kind 11 'Q' with 44"}, {"changeCatalogEntry Q", "openCatalogEntryWriter Q"}},
      {"overwrite, refused", 1, 1, {"kind 11 'Q' with 44"}, {}},
      {"delete, refused", 5, 1, {"kind 7 'Q' with 44"}, {}},
      {"delete, confirmed", 5, 0, {"kind 7 'Q' with 44"}, {"deleteCatalogEntry Q"}},
  };
  showPractical();
  touch("2");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    onControl([&] { control_->postFileAction(c.fileAction); });
    forget();
    boxes_.shown.clear();
    // The answer has to be in place before the choice below, because the box is asked while that
    // choice is handled.
    boxes_.answers = {c.answer};
    onControl([this] {
      UICUtil::CUIStorageDeviceCatalog* personal = control_->getPersonalCatalog();
      personal->setValue(static_cast<float>(personal->indexOfName("Q")));
    });
    EXPECT_EQ(boxes_.shown, c.box);
    EXPECT_EQ(log("Personal"), c.device);
    // Leaves the storing or deleting state, so the next row's file action starts from
    // eSelectPattern again.
    onControl([this] { control_->postEscape(); });
    EXPECT_EQ(control_->getState(), State::eSelectPattern);
  }
}

}  // namespace
}  // namespace sew_control_test
