// The pattern control's nested models, actions, number callback, size
// helper and drive-start delayer, over the control on virtual time.
#include <gtest/gtest.h>

#include "platform/oxf/virtual_clock.h"
#include "sew_control_fixture.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/model_text.h"

namespace sew_control_models_test {
namespace {

using vyxtest::SewControlTest;
using vyxtest::addEntry;
using vyxtest::bytesProperty;
using vyxtest::emptyProperty;
using vyxtest::longProperty;
using vyxtest::newMemoryRoot;
using vyxtest::textProperty;

using Lines = std::vector<std::string>;
using Control = UICSew::CUICSewControl;
using oxf::VirtualClock;

// Counts the notifications of one model.
class CNotes final : public UIF::CUIFModelCB {
 public:
  // Called on the control's thread without a lock; the tests read the count only after the
  // fixture's run has waited for the process to come to rest.
  void onModelChanged() override { ++count; }
  int count = 0;
};

// Keeps the change requests of one parameter.
class CChangeRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // The filter narrows the channel to the one parameter, so onMessage can read each value as a
  // long without checking the id.
  explicit CChangeRequests(std::int32_t id) { setParamFilter(id, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const std::lock_guard lock(mutex_);
    values.push_back(message.getParameter()->getValue(PARI::TEMP, true)->getLong());
  }
  std::vector<std::int32_t> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(values, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::int32_t> values;
};

using SewControlModels = SewControlTest;

// Number 7 is listed in both Quilt and Decorative. The expected category 5 is not Decorative's 2,
// so the test also pins down which of the two wins.
TEST_F(SewControlModels, AFinishedNumberEntrySelectsThatPattern) {
  showPractical();
  onControl([this] {
    UICUtil::CUIModelText* text = control_->getNumberText();
    text->addText("7");
    text->finished();
  });
  EXPECT_EQ(control_->getCategory(), 5);
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_STREQ(control_->getNumberText()->getText(), "");
  onControl([this] {
    // No device lists 55: the text turns to question marks instead of being cleared, and the
    // category stays where it was.
    control_->getNumberText()->addText("55");
    control_->getNumberText()->finished();
  });
  EXPECT_STREQ(control_->getNumberText()->getText(), "???");
  EXPECT_EQ(control_->getCategory(), 5);
}

TEST_F(SewControlModels, CategoryFourteenOverlaysTheCategoryAndGoesBack) {
  showPractical();
  // Moves away from the category that showPractical leaves, so that going back to 2 cannot be
  // mistaken for a return to the start.
  onControl([this] { control_->selectCategory(2, {}, true); });
  onControl([this] { control_->getModelStitchCategory()->setValue(14.0F); });
  EXPECT_EQ(control_->getCategory(), 14);
  EXPECT_EQ(control_->getSelectionType(), 4);
  EXPECT_EQ(Control::CModelStitchCategory::getLastCategory(), 2);
  // Setting 14 a second time closes the overlay; the remembered last category, 2, decides where it
  // returns to.
  onControl([this] { control_->getModelStitchCategory()->setValue(14.0F); });
  EXPECT_EQ(control_->getCategory(), 2);
  EXPECT_NE(control_->getSelectionType(), 4);
  EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), "Decorative");
}

TEST_F(SewControlModels, TheCategoryActionReturnsFromAnOverlay) {
  showPractical();
  const std::int32_t below = control_->getSelectionType();
  onControl([this] { control_->setSelectionType(4); });
  onControl([this] {
    MMU::CRcPtr<Control::CActionSelectStitchCategory> action(control_->createActionSelectStitchCategory(5));
    // The category comes from the 5 given at creation, not from the 0 passed to execute.
    action->execute(0.0F);
  });
  EXPECT_EQ(control_->getCategory(), 5);
  EXPECT_EQ(control_->getSelectionType(), below);
}

TEST_F(SewControlModels, TheFileActionModelTakesOnlyZeroToTwo) {
  struct SCase {
    float set;
    float value;
    int notes;
  };
  // The cases build on each other, as the model keeps its value. 1.9 is cut to 1, but the range is
  // checked before cutting: 2.5 and -0.5 are refused although they would cut to 2 and 0. Setting
  // the value already held does not notify.
  constexpr SCase cases[] = {{1.9F, 1.0F, 1}, {2.5F, 1.0F, 0}, {-0.5F, 1.0F, 0}, {1.0F, 1.0F, 0}, {2.0F, 2.0F, 1}};
  Control::CModelFileAction* model = control_->getModelFileAction();
  CNotes notes;
  onControl([&] { model->addCallback(&notes); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.set);
    notes.count = 0;
    onControl([&] { model->setValue(c.set); });
    EXPECT_EQ(model->getValue(), c.value);
    EXPECT_EQ(notes.count, c.notes);
  }
  // The counter lives on the test's stack, so it must be taken off the model before the test ends.
  onControl([&] { model->removeCallback(&notes); });
}

TEST_F(SewControlModels, TheTutorialFlagTogglesAndZeroClearsIt) {
  struct SCase {
    float set;
    float value;
  };
  // A positive value toggles whatever its size: 1 switches on, the next 1 off, and 3 on again.
  // Zero clears, and -1 from the cleared state stays at 0 where a toggle would give 1.
  constexpr SCase cases[] = {{1.0F, 1.0F}, {1.0F, 0.0F}, {0.0F, 0.0F}, {3.0F, 1.0F}, {0.0F, 0.0F}, {-1.0F, 0.0F}};
  Control::CModelTutorialIsActive* model = control_->getModelTutorialIsActive();
  CNotes notes;
  onControl([&] { model->addCallback(&notes); });
  int expected = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.set);
    onControl([&] { model->setValue(c.set); });
    EXPECT_EQ(model->getValue(), c.value);
    // Each set notifies, even one that leaves the value as it was, such as the third case.
    EXPECT_EQ(notes.count, ++expected);
  }
  onControl([&] { model->removeCallback(&notes); });
}

TEST_F(SewControlModels, AModifiedCombinationNotifiesAndShowsFileActionOne) {
  CNotes notes;
  onControl([&] { control_->getModelIsCombiModified()->addCallback(&notes); });
  onControl([&] { control_->setCombinationModified(true); });
  EXPECT_EQ(control_->getModelIsCombiModified()->getValue(), 1.0F);
  EXPECT_EQ(control_->getModelFileAction()->getValue(), 1.0F);
  // Setting the same state again must be silent, so the count below stays at 1.
  onControl([&] { control_->setCombinationModified(true); });
  EXPECT_EQ(notes.count, 1);
  onControl([&] { control_->getModelIsCombiModified()->removeCallback(&notes); });
}

TEST_F(SewControlModels, ThePersonalStitchModelIsDisabledAtZero) {
  showPractical();
  Control::CModelIsPersonalStitchSelected* model = control_->getModelIsPersonalStitchSelected();
  // Both start as the opposite of what is expected, so the checks cannot pass unless the model was
  // really read.
  bool enabled = true;
  float value = 1.0F;
  onControl([&] {
    value = model->getValue();
    enabled = model->isEnabled();
  });
  EXPECT_EQ(value, 0.0F);
  EXPECT_FALSE(enabled);
}

TEST_F(SewControlModels, ASecondPatternOfTheSameFolderGetsTheEarlierSizeBack) {
  // Made on the owner's thread, and before the first pattern is shown so that no request is
  // missed.
  std::unique_ptr<CChangeRequests> requests = makeOn<CChangeRequests>(*owner_, PARI::SEW_PATTERN_SIBLING_INDEX);
  showPractical();  // shows pattern 1 of the root folder
  publish(PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(3));
  EXPECT_EQ(control_->getPatternSizeHelper()->getSiblingIndex(), 3);
  touch("2");  // the same folder
  // The newly loaded pattern reports index 0; the helper answers by requesting the 3 kept from
  // pattern 1.
  publish(PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(0));
  EXPECT_EQ(requests->take(), (std::vector<std::int32_t>{3}));
  // The earlier size is given back only once. A later change to 1 is taken as the new index and
  // brings no request.
  publish(PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(1));
  EXPECT_TRUE(requests->take().empty());
  EXPECT_EQ(control_->getPatternSizeHelper()->getSiblingIndex(), 1);
  // Destroyed on the thread it was made on.
  owner_->run([&] { requests.reset(); });
}

TEST_F(SewControlModels, TheSelectionGreysOutOnce600MsAfterTheFirstDriveStart) {
  CNotes notes;
  Control::CModelPatternSelectionType* model = control_->getModelPatternSelectionType();
  onControl([&] { model->addCallback(&notes); });
  safety(true);
  VirtualClock::advance(300);
  // A repeated start at 300 ms must not restart the delay. The notification is due at 600 ms, and
  // 300 + 299 = 599 is still too early.
  safety(true);
  EXPECT_EQ(notes.count, 0);
  VirtualClock::advance(299);
  EXPECT_EQ(notes.count, 0);
  VirtualClock::advance(1);
  EXPECT_EQ(notes.count, 1);
  bool enabled = true;
  onControl([&] { enabled = model->isEnabled(); });
  EXPECT_FALSE(enabled);
  // Runs on to 1200 ms, past the 900 ms at which the second start would have notified had it set a
  // delay of its own.
  VirtualClock::advance(600);
  EXPECT_EQ(notes.count, 1);
  safety(false);  // at once
  EXPECT_EQ(notes.count, 2);
  onControl([&] { model->removeCallback(&notes); });
}

TEST_F(SewControlModels, TheSelectedStitchIsTheLoadedPattern) {
  showPractical();
  touch("2");
  const SDDI::TCatalogEntryPtr selected = control_->getModelSelectedStitch()->getEntry();
  ASSERT_FALSE(selected.isNull());
  EXPECT_EQ(selected->getName(), "2");
  std::string text;
  onControl([&] { text = control_->getModelSelectedStitch()->getTextProvider()->getText(); });
  EXPECT_EQ(text, "2");
}

TEST_F(SewControlModels, TheSelectedStitchShowsItsNumberAndThumbnail) {
  struct SCase {
    PARI::TParameterPtr number;
    const char* text;
  };
  // A whole number is shown plainly, a float with two decimals and a text unchanged. An empty
  // property still has a text provider, but its text is null.
  const SCase cases[] = {{longProperty(PARI::SEW_COMBINATION_NUMBER, 12), "12"},
                         {PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER,
                                                                   new PARI::CVariant(1.5F))),
                          "1.50"},
                         {textProperty(PARI::SEW_COMBINATION_NUMBER, "A3"), "A3"},
                         {emptyProperty(PARI::SEW_COMBINATION_NUMBER), nullptr}};
  Control::CModelSelectedStitch* model = control_->getModelSelectedStitch();
  for (const SCase& c : cases) {
    const SDDI::TCatalogFolderPtr root = newMemoryRoot();
    const SDDI::TCatalogEntryPtr entry = addEntry(root, "e", {c.number});
    onControl([&] {
      model->setEntry(entry);
      const char* text = model->getTextProvider()->getText();
      if (c.text == nullptr) {
        EXPECT_EQ(text, nullptr);
      } else {
        EXPECT_STREQ(text, c.text);
      }
      // Asking twice must give the same provider, not a new one per call.
      EXPECT_EQ(model->getTextProvider(), model->getTextProvider());
      EXPECT_EQ(model->getBitmapProvider(), nullptr);
    });
  }
  const SDDI::TCatalogEntryPtr pictured = addEntry(newMemoryRoot(), "p", {bytesProperty(PARI::VYX_THUMBNAIL)});
  onControl([&] {
    model->setEntry(pictured);
    EXPECT_NE(model->getBitmapProvider(), nullptr);
    // With no entry there is no text provider at all, unlike an entry whose number is empty.
    model->setEntry({});
    EXPECT_EQ(model->getTextProvider(), nullptr);
  });
}

}  // namespace
}  // namespace sew_control_models_test
