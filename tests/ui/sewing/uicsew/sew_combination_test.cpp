// The pattern control in combination mode on virtual time: inserting after
// the selected pattern, the limit, replacing with a family member, removing,
// waiting for the snapshot or the time-out, and the stored combinations.
#include <gtest/gtest.h>

#include "platform/oxf/virtual_clock.h"
#include "sew_control_fixture.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace sew_combination_test {
namespace {

using vyxtest::CScriptedDevice;
using vyxtest::SewControlTest;
using vyxtest::addEntry;
using vyxtest::boolProperty;
using vyxtest::bytesProperty;
using vyxtest::longProperty;
using vyxtest::newMemoryRoot;

using Lines = std::vector<std::string>;
using State = UICSew::CUICSewControl::EState;
using oxf::VirtualClock;

class SewCombinationTest : public SewControlTest {
 public:
  void buildDevices() override {
    SewControlTest::buildDevices();
    // The folder is handed to the device and also returned, so entries added afterwards show up in
    // that device.
    const auto device = [this](const char* name) {
      SDDI::TCatalogFolderPtr root = newMemoryRoot();
      devices_.emplace_back(name, SDD::TProviderPtr(new CScriptedDevice(name, root)));
      return root;
    };
    const SDDI::TCatalogFolderPtr stored = device("MyCombination");
    // The entries differ in what overwriting them triggers: C1 has no thumbnail and is replaced
    // without a question, C2 and C4 have one and need a confirmation, and RO is refused as
    // read-only.
    addEntry(stored, "C1", {index(1)});
    addEntry(stored, "C2", {index(2), bytesProperty(PARI::VYX_THUMBNAIL)});
    addEntry(stored, "RO", {index(3), boolProperty(PARI::VYX_CATALOG_IS_READ_ONLY, true)});
    addEntry(stored, "C4", {index(4), bytesProperty(PARI::VYX_THUMBNAIL)});
    // Found by its type 7, not by its name, in the utility pattern test.
    addEntry(device("Utility"), "U", {longProperty(PARI::SEW_PATTERN_TYPE, 7)});
  }

  // Switches to combination mode and lists the practical patterns.
  void combination() {
    publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
    // Inside a helper this ends only the helper, not the test that called it.
    ASSERT_EQ(control_->getState(), State::eSelectOrRemovePattern);
    onControl([this] { control_->showSelection(1, false); });
    // Drops what the switch itself recorded, so the tests can compare complete lists of their own
    // requests.
    forget();
  }
  // What the sewing controller answers after a change.
  void snapshot() {
    // The stitches stay empty: the arrival of the message ends the wait, not its content.
    MSBI::CSewCombinationStitches stitches;
    MSBI::sendOnBus(new MSBI::CMsgSewStitchSnapShot(stitches, true), UICSew::traceSource());
    // Handles the message before returning, without moving the virtual time on; the time-out tests
    // count on that.
    VirtualClock::drain();
  }
  // Takes the control's argument-less requests as member pointers, which lets the tables below
  // name a request per row.
  void post(void (UICSew::CUICSewControl::*request)()) {
    onControl([this, request] { (control_->*request)(); });
  }
  // Touches the listed stored combination of the name.
  void touchStored(const std::string& name) {
    onControl([&] {
      UICUtil::CUIStorageDeviceCatalog* catalog = control_->getCombinationsCatalog();
      // Setting the catalog's value to an entry's index is what a touch does. The name must be
      // listed in the catalog at that moment.
      catalog->setValue(static_cast<float>(catalog->indexOfName(name)));
    });
  }
};

TEST_F(SewCombinationTest, CombinationModeListsOnlyPatternsAllowedInCombinations) {
  combination();
  const PARI::TParameterConstPtr filter =
      control_->getStitchCatalog()->getPropertyFilter().getParameterById(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE);
  ASSERT_FALSE(filter.isNull());
  EXPECT_TRUE(filter->getValue(PARI::TEMP, true)->getBool());
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
  // In single mode the filter entry is gone, not set to false; a false would ask for patterns that
  // are not allowed in combinations.
  EXPECT_TRUE(control_->getStitchCatalog()
                  ->getPropertyFilter()
                  .getParameterById(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE)
                  .isNull());
}

TEST_F(SewCombinationTest, LeavingTheModeFromTheStoredCombinationsShowsThePracticalPatterns) {
  // The selection was never shown: the single mode shows it, once the
  // stitch catalog answers the control again.
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
  // The combination() helper is avoided here because it would show a selection. Without it the
  // category is still 0 when the stored combinations open.
  post(&UICSew::CUICSewControl::postModeLoadNewCombination);
  ASSERT_EQ(control_->getState(), State::eLoadSave);
  ASSERT_EQ(control_->getRegisteredCatalog(), control_->getCombinationsCatalog());
  ASSERT_EQ(control_->getCategory(), 0);
  // Leaving the mode has to do three things at once: close the stored combinations, register the
  // stitch catalog again and choose category 1, as none was chosen before.
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  EXPECT_EQ(control_->getState(), State::eSelectPattern);
  EXPECT_EQ(control_->getRegisteredCatalog(), control_->getStitchCatalog());
  EXPECT_EQ(control_->getCategory(), 1);
  EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), "Practical");
}

TEST_F(SewCombinationTest, ATouchedPatternGoesAfterTheSelectedOne) {
  struct SCase {
    std::int32_t selected;
    bool all;
    std::int32_t after;
  };
  // With one pattern selected the new one goes right after it, and -1 puts it at the front. With
  // all selected it goes before the current one: index 2 gives 2 - 1 = 1, and index 0 gives -1.
  constexpr SCase cases[] = {{-1, false, -1}, {0, false, 0}, {2, false, 2}, {2, true, 1}, {0, true, -1}};
  combination();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.selected);
    preview_.patterns(3);
    preview_.select(c.selected);
    preview_.selectAll(c.all);
    touch("2");
    EXPECT_EQ(listener_.take(), (Lines{"insert after " + std::to_string(c.after)}));
    EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
    EXPECT_TRUE(control_->isCombinationModified());
    // Ends the wait, so the next row starts from the selecting state and its touch is accepted.
    snapshot();
    EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
  }
}

TEST_F(SewCombinationTest, AFullCombinationSendsNothingAndReturnsAfterTheTimeOut) {
  combination();
  // 70 patterns is the limit: the touch sends no insertion and leaves the combination unmodified,
  // yet the control enters the waiting state all the same. As no snapshot will come, only the
  // time-out leads back.
  preview_.patterns(70);
  touch("2");
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_FALSE(control_->isCombinationModified());
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
  // The wait lasts exactly 800: at 799 it still holds, and one more step ends it.
  VirtualClock::advance(799);
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
  VirtualClock::advance(1);
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
}

TEST_F(SewCombinationTest, AStaleTimeOutOfAnEarlierWaitIsIgnored) {
  combination();
  touch("2");
  // The first wait began at 0 and is due at 800. The snapshot ends it at 500, and the second touch
  // starts a new wait due at 500 + 800 = 1300.
  VirtualClock::advance(500);
  snapshot();  // ends the first wait early
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
  touch("1");
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
  // Now at 800: the first time-out must not end the second wait.
  VirtualClock::advance(300);  // where the first wait's time-out was due
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
  // Reaches 1300, the second wait's own end.
  VirtualClock::advance(500);
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
}

TEST_F(SewCombinationTest, AFamilyMemberReplacesTheSelectedPattern) {
  combination();
  preview_.patterns(3);
  preview_.select(1);
  // With a pattern selected, asking for another family index exchanges that pattern: member m1 is
  // read and sent as a replacement at index 1, without inserting anything.
  request(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(1));
  EXPECT_EQ(log("PatternFamilies"), (Lines{"openCatalogEntryReader m1"}));
  EXPECT_EQ(listener_.take(), (Lines{"replace 1"}));
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
  snapshot();
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
  // Reading the member involves another device, but afterwards the control has to listen to the
  // stitch catalog again.
  EXPECT_EQ(control_->getRegisteredCatalog(), control_->getStitchCatalog());
}

TEST_F(SewCombinationTest, AFamilyPatternIsInsertedAsItsMember) {
  // Published before the touch, because the family index decides which member stands for the
  // family: index 0 opens m0.
  publish(PARI::SEW_PATTERN_FAMILY_INDEX, new PARI::CVariant(0));
  combination();
  touch("F");
  EXPECT_EQ(log("PatternFamilies"), (Lines{"openCatalogEntryReader m0"}));
  // No pattern is selected, hence the position -1.
  EXPECT_EQ(listener_.take(), (Lines{"insert after -1"}));
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
}

TEST_F(SewCombinationTest, RemovingAPattern) {
  struct SCase {
    std::int32_t patterns;
    std::int32_t selected;
    Lines removed;
    bool modified;
  };
  // Removing marks the combination as modified only while something remains: 3 patterns less 1
  // leave 2 to keep, 1 less 1 leaves none.
  const SCase cases[] = {
      {3, 1, {"remove 1"}, true},
      {1, 0, {"remove 0"}, false},  // the only one: nothing is left to keep
      {3, -1, {}, false},           // none selected: nothing, but it still waits
  };
  combination();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.selected);
    preview_.calls.clear();
    preview_.patterns(c.patterns);
    preview_.select(c.selected);
    post(&UICSew::CUICSewControl::postRemovePattern);
    EXPECT_EQ(preview_.calls, c.removed);
    EXPECT_EQ(control_->isCombinationModified(), c.modified);
    EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
    // No snapshot is sent here, so each row leaves the wait through the time-out, even the one
    // that removed nothing.
    VirtualClock::advance(800);
    EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
    // Clears the mark of the first row, which would otherwise make the later rows look modified.
    onControl([this] { control_->setCombinationModified(false); });
  }
}

TEST_F(SewCombinationTest, RemovingAllAsksWithTheCombinationsImage) {
  UICSew::combinationThumbnailSize() = {410, 20};
  combination();
  preview_.patterns(2);
  // The answer 1 refuses. The image for the box has been made by then, but no removal follows.
  boxes_.answers = {1};
  post(&UICSew::CUICSewControl::postRemoveAllPatterns);
  EXPECT_EQ(boxes_.shown, (Lines{"kind 7 '' with 44"}));
  EXPECT_EQ(preview_.calls, (Lines{"image 410x20 turned kept"}));
  preview_.calls.clear();
  boxes_.shown.clear();
  // Set by hand so that the false expected below proves that removing all clears it.
  onControl([this] { control_->setCombinationModified(true); });
  post(&UICSew::CUICSewControl::postRemoveAllPatterns);
  // The image is made again for the second question. The -1 removes all patterns, and unlike a
  // single removal this does not go through the waiting state.
  EXPECT_EQ(preview_.calls, (Lines{"image 410x20 turned kept", "remove -1"}));
  EXPECT_FALSE(control_->isCombinationModified());
  EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
}

TEST_F(SewCombinationTest, AUtilityPatternIsInsertedByItsType) {
  combination();
  onControl([this] {
    MMU::CRcPtr<UICSew::CUICSewControl::CActionSelectUtilityPattern> action(
        control_->createActionSelectUtilityPattern(7));
    action->execute(0.0F);
  });
  EXPECT_EQ(log("Utility"), (Lines{"openCatalogEntryReader U"}));
  EXPECT_EQ(listener_.take(), (Lines{"insert after -1"}));
  // No entry has the type 99, so nothing is sent. The state is still the wait begun by the first
  // action, since no snapshot or time-out came in between.
  onControl([this] {
    MMU::CRcPtr<UICSew::CUICSewControl::CActionSelectUtilityPattern> action(
        control_->createActionSelectUtilityPattern(99));
    action->execute(0.0F);
  });
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_EQ(control_->getState(), State::eWaitCombinationChanged);
}

// ---- stored combinations ----

TEST_F(SewCombinationTest, StoringTheCombination) {
  // One way of storing: what is in the combination, where it goes, how a question is answered, and
  // the exact requests expected from each collaborator.
  struct SCase {
    const char* name;
    std::int32_t patterns;
    const char* chosen;       // null: a new place
    std::int32_t answer;      // of a box, when one asks
    Lines device;             // what the combinations device was asked
    Lines boxes;
    Lines preview;
    Lines bus;
  };
  // Three rules show in the rows. An empty combination is saved without asking the preview for an
  // image; only a target with a thumbnail raises a question, so C1 is replaced silently and C2 is
  // not; and the answer 1 stops everything before the device, the preview or the bus is reached.
  const SCase cases[] = {
      {"an empty combination at a new place", 0, nullptr, 0,
       {"makeUniqueName", "createCatalogEntry unique1", "openCatalogEntryWriter unique1"}, {}, {}, {"save"}},
      {"a combination at a new place", 2, nullptr, 0,
       {"makeUniqueName", "createCatalogEntry unique1", "openCatalogEntryWriter unique1"}, {},
       {"image 410x20 turned"}, {"save"}},
      {"over a stored one without thumbnail", 2, "C1", 0, {"changeCatalogEntry C1", "openCatalogEntryWriter C1"}, {},
       {"image 410x20 turned"}, {"save"}},
      {"over one with thumbnail, confirmed", 2, "C2", 0, {"changeCatalogEntry C2", "openCatalogEntryWriter C2"},
       {"kind 11 'C2' with 44"},
       {"image 410x20 turned"}, {"save"}},
      {"over one with thumbnail, refused", 2, "C2", 1, {}, {"kind 11 'C2' with 44"}, {}, {}},
  };
  UICSew::combinationThumbnailSize() = {410, 20};
  combination();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    preview_.patterns(c.patterns);
    // Set anew for each row, because a successful save clears it.
    onControl([this] { control_->setCombinationModified(true); });
    // File action 1 opens the save page; action 2, further down, chooses a new place on it.
    onControl([this] { control_->postFileAction(1); });
    ASSERT_EQ(control_->getState(), State::eSaveCombi);
    EXPECT_EQ(control_->getSaveProgress(), 0);
    forget();
    preview_.calls.clear();
    boxes_.shown.clear();
    boxes_.answers = {c.answer};
    if (c.chosen != nullptr) {
      touchStored(c.chosen);
    } else {
      onControl([this] { control_->postFileAction(2); });
    }
    Lines device = log("MyCombination");
    // Listing the catalog again is not part of storing, so those lines are taken out before the
    // exact comparison.
    std::erase(device, std::string("openCatalog"));
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(boxes_.shown, c.boxes);
    EXPECT_EQ(preview_.calls, c.preview);
    EXPECT_EQ(listener_.take(), c.bus);
    // Only a combination that was really sent for saving loses its mark; after a refusal it still
    // counts as modified.
    EXPECT_EQ(control_->isCombinationModified(), c.bus.empty());
    if (!c.bus.empty()) {
      EXPECT_EQ(control_->getSaveProgress(), 2);
    }
    // The save page stays open after saving as well as after a refusal, so each row leaves it this
    // way.
    post(&UICSew::CUICSewControl::postEscape);
    EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
    EXPECT_EQ(control_->getRegisteredCatalog(), control_->getStitchCatalog());
    // Rows without a question leave their answer unused; it must not be waiting for the next row's
    // box.
    boxes_.answers.clear();
  }
}

// A combinations device without free space (as its catalog's storage usage
// model reports it): every way of storing the combination tells the sewer
// and writes nothing.
TEST_F(SewCombinationTest, ACombinationsDeviceWithoutFreeSpaceStoresNothing) {
  using C = UICSew::CUICSewControl;
  // The two pointers together choose the path: mode picks the screen, touched an existing entry or
  // a new place on it.
  struct SCase {
    const char* name;
    void (C::*mode)();  // the stored combinations' screen, or the save page (null)
    const char* touched;  // null: a new place
  };
  const SCase cases[] = {
      {"saved at a new place", nullptr, nullptr},
      {"saved over a stored one", nullptr, "C1"},
      {"overwritten from the stored combinations", &C::postModeOverwriteCombination, "C1"},
      {"stored as new from the stored combinations", &C::postModeLoadNewCombination, nullptr},
  };
  combination();
  preview_.patterns(2);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    onControl([this] { control_->setCombinationModified(true); });
    if (c.mode != nullptr) {
      post(c.mode);
    } else {
      onControl([this] { control_->postFileAction(1); });
    }
    // The space is taken away only after the screen is open, so the refusal has to come from the
    // storing itself.
    device("MyCombination").setSpace(0.0, 5000.0);
    forget();
    if (c.touched != nullptr) {
      touchStored(c.touched);
    } else if (c.mode != nullptr) {
      // On the stored combinations' screen a new place is requested by this call; the save page
      // uses file action 2 for the same purpose.
      onControl([this] { control_->addPatternToPersonalProgram(); });
    } else {
      onControl([this] { control_->postFileAction(2); });
    }
    Lines asked = log("MyCombination");
    std::erase(asked, std::string("openCatalog"));
    EXPECT_EQ(asked, Lines{});
    EXPECT_EQ(listener_.take(), (Lines{"box Not enough free Storage-Space! Can NOT save Design! / "
                                       "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"}));
    // Nothing was written, so the changes must still count as unsaved.
    EXPECT_TRUE(control_->isCombinationModified());
    // Gives the space back before the next row opens a screen.
    device("MyCombination").setSpace(1000.0, 5000.0);
    post(&C::postEscape);
    EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
  }
}

TEST_F(SewCombinationTest, AnEmptyCombinationIsStoredWithAThumbnailWithoutValue) {
  combination();
  onControl([this] { control_->postFileAction(1); });
  onControl([this] { control_->postFileAction(2); });
  UICUtil::TCatalogNodeConstPtr stored;
  onControl([&] {
    UICUtil::CUIStorageDeviceCatalog* catalog = control_->getCombinationsCatalog();
    // Index and node are fetched in one call on the control, so the list cannot change between the
    // two; the node pointer is then examined outside.
    stored = catalog->getNodeAt(catalog->indexOfName("unique1"));
  });
  ASSERT_FALSE(stored.isNull());
  // The property exists but has no value, which differs from an entry without the property.
  ASSERT_TRUE(stored->hasProperty(PARI::VYX_THUMBNAIL));
  EXPECT_TRUE(stored->getProperty(PARI::VYX_THUMBNAIL)->isValueNull(PARI::TEMP, true));
  EXPECT_TRUE(preview_.calls.empty());
}

TEST_F(SewCombinationTest, TheCatalogGetsTheCombinationsImageOnlyWhileItIsStored) {
  UICSew::combinationThumbnailSize() = {410, 20};
  combination();
  preview_.patterns(2);
  PARI::TParameterConstPtr asked;
  onControl([&] { asked = control_->getThumbnail(nullptr, {}, {}); });
  // Outside the save page there is no parameter at all, even though the combination has two
  // patterns.
  EXPECT_TRUE(asked.isNull());
  onControl([this] { control_->postFileAction(1); });
  onControl([&] { asked = control_->getThumbnail(nullptr, {}, {}); });
  ASSERT_FALSE(asked.isNull());
  EXPECT_FALSE(asked->isValueNull(PARI::TEMP, true));
  // A single image for two requests: the first one, before the save page, did not reach the
  // preview.
  EXPECT_EQ(preview_.calls, (Lines{"image 410x20 turned"}));
  // Without patterns the answer is a parameter without value, not a missing one, as in the stored
  // empty combination above.
  preview_.patterns(0);
  onControl([&] { asked = control_->getThumbnail(nullptr, {}, {}); });
  ASSERT_FALSE(asked.isNull());
  EXPECT_TRUE(asked->isValueNull(PARI::TEMP, true));
}

// Walks through loading, overwriting, emptying and deleting, with the confirmed, refused and
// read-only outcomes. Each row opens the screen from the pattern selection and has to end there
// again, since the next row relies on it.
TEST_F(SewCombinationTest, TheStoredCombinationsScreen) {
  struct SCase {
    const char* name;
    void (UICSew::CUICSewControl::*mode)();
    bool switchToDelete;
    const char* touched;
    std::int32_t answer;
    Lines device;
    Lines boxes;
    Lines bus;
    State after;
  };
  using C = UICSew::CUICSewControl;
  // Loading and overwriting return to the patterns by themselves, even when refused or read-only,
  // while emptying and deleting keep their screen open. Emptying changes the entry and keeps it;
  // deleting takes it off the device. The order matters: C2 is deleted last because earlier rows
  // still touch it.
  const SCase cases[] = {
      {"load", &C::postModeLoadNewCombination, false, "C1", 0, {"openCatalogEntryReader C1"}, {}, {"load"},
       State::eSelectOrRemovePattern},
      {"overwrite", &C::postModeOverwriteCombination, false, "C1", 0,
       {"changeCatalogEntry C1", "openCatalogEntryWriter C1"}, {}, {"save"},
       State::eSelectOrRemovePattern},
      {"overwrite, refused", &C::postModeOverwriteCombination, false, "C2", 1, {}, {"kind 7 'C2' with 44"}, {},
       State::eSelectOrRemovePattern},
      {"overwrite read-only", &C::postModeOverwriteCombination, false, "RO", 0, {},
       {"kind 0 'Cant Overwrite Combination - it is read only!'"}, {}, State::eSelectOrRemovePattern},
      {"empty", &C::postModeDeleteCombination, false, "C4", 0, {"changeCatalogEntry C4 removing"},
       {"kind 7 'C4' with 44"}, {}, State::eEmptyCombination},
      {"empty, refused", &C::postModeDeleteCombination, false, "C2", 1, {}, {"kind 7 'C2' with 44"}, {},
       State::eEmptyCombination},
      {"delete", &C::postModeLoadNewCombination, true, "C2", 0, {"deleteCatalogEntry C2"},
       {"kind 7 'C2' with 44"}, {}, State::eDeleteCombination},
  };
  combination();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    post(c.mode);
    EXPECT_EQ(control_->getRegisteredCatalog(), control_->getCombinationsCatalog());
    // Deleting has no opening request of its own here; it is reached from the loading screen by a
    // second request.
    if (c.switchToDelete) {
      post(&C::postRemovePatternFromPersonalProgram);
      EXPECT_EQ(control_->getState(), State::eDeleteCombination);
    }
    forget();
    boxes_.shown.clear();
    boxes_.answers = {c.answer};
    touchStored(c.touched);
    Lines device = log("MyCombination");
    std::erase(device, std::string("openCatalog"));
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(boxes_.shown, c.boxes);
    EXPECT_EQ(listener_.take(), c.bus);
    EXPECT_EQ(control_->getState(), c.after);
    // Only the screens that stay open need the escape.
    if (c.after != State::eSelectOrRemovePattern) post(&C::postEscape);
    EXPECT_EQ(control_->getState(), State::eSelectOrRemovePattern);
    // The state alone is not enough: if the combinations catalog stayed registered, touches on
    // stitches would no longer reach the control.
    EXPECT_EQ(control_->getRegisteredCatalog(), control_->getStitchCatalog());
    boxes_.answers.clear();
  }
  // Comes from the read-only row: besides the box shown to the sewer, the refusal leaves an error
  // line in the trace.
  EXPECT_TRUE(trace_.has("UICSew/Error/Default> Combination cant be overwritten - it is read only!"))
      << ::testing::PrintToString(trace_.lines());
}

TEST_F(SewCombinationTest, TheScreenSwitchesBetweenDeletingAndLoading) {
  using C = UICSew::CUICSewControl;
  combination();
  struct SStep {
    void (C::*request)();
    State after;
  };
  // Each step starts in the state the previous one left, so the order is part of the test. The
  // load request serves both to open the screen and to return to loading from deleting,
  // overwriting or emptying; one escape leaves it altogether.
  const SStep steps[] = {
      {&C::postModeLoadNewCombination, State::eLoadSave},
      {&C::postRemovePatternFromPersonalProgram, State::eDeleteCombination},
      {&C::postModeLoadNewCombination, State::eLoadSave},
      {&C::postModeOverwriteCombination, State::eOverwriteCombination},
      {&C::postModeDeleteCombination, State::eEmptyCombination},
      {&C::postModeOverwriteCombination, State::eOverwriteCombination},
      {&C::postModeLoadNewCombination, State::eLoadSave},
      {&C::postModeDeleteCombination, State::eEmptyCombination},
      {&C::postModeLoadNewCombination, State::eLoadSave},
      {&C::postEscape, State::eSelectOrRemovePattern},
  };
  for (const SStep& step : steps) {
    post(step.request);
    EXPECT_EQ(control_->getState(), step.after);
  }
}

TEST_F(SewCombinationTest, TheScreenShowsWhetherTheCombinationWasModified) {
  using C = UICSew::CUICSewControl;
  combination();
  onControl([this] { control_->setCombinationModified(true); });
  EXPECT_EQ(control_->getModelFileAction()->getValue(), 1.0F);
  // Opening the screen must keep the value that the file action model already shows.
  post(&C::postModeLoadNewCombination);
  EXPECT_EQ(control_->getModelFileAction()->getValue(), 1.0F);
  post(&C::postEscape);
  // Changed while the screen is closed, so the 0 after reopening shows that the current mark is
  // used and not the one from the last visit.
  onControl([this] { control_->setCombinationModified(false); });
  post(&C::postModeLoadNewCombination);
  EXPECT_EQ(control_->getModelFileAction()->getValue(), 0.0F);
}

TEST_F(SewCombinationTest, SuccessIsDiscardedInEveryState) {
  using C = UICSew::CUICSewControl;
  combination();
  // The first request opens the loading screen and the second closes it, so success is reported
  // once in each of these two states and must change neither.
  for (void (C::*mode)() : {&C::postModeLoadNewCombination, &C::postEscape}) {
    post(mode);
    const State before = control_->getState();
    onControl([this] { control_->onSuccess(); });
    EXPECT_EQ(control_->getState(), before);
  }
}

}  // namespace
}  // namespace sew_combination_test
