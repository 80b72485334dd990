/*
 * Sends fault messages to the model and checks which become list entries, which open a message box
 * instead and which do neither. The fixture counts the list's change notifications and keeps the
 * box requests, so each test can also prove that nothing happened. Entries are read back through
 * the list model by position, counted from 1. The tests also cover confirming, which empties the
 * list, and faults that come after the model is deinitialized.
 */
#include "ui/util/uicutil/model_exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/folder_image_factory.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui_model_fixture.h"

namespace model_exceptions_test {
namespace {

using UICUtil::CUIModelExceptions;

class CCounter final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// Keeps the message-box requests, on the screen thread.
class CBoxRequests final : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver {
 public:
  void onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& message) override {
    shown.emplace_back(message.getBoxType(), message.getText());
  }
  std::vector<std::pair<std::int32_t, std::string>> shown;
};

struct SEntry {
  std::int32_t severity;
  std::int32_t typeId;
  std::string text;
  // Lets whole vectors of entries be compared in one expectation, including order and duplicates.
  bool operator==(const SEntry&) const = default;
};

class UIModelExceptions : public uicutiltest::ScreenModelRuntime<CUIModelExceptions> {
 protected:
  void makeOnScreen() override {
    // Created in the fixture's screen-thread hook and dropped in its counterpart, so the receiver
    // lives and ends on the thread that fills it.
    boxes_ = std::make_unique<CBoxRequests>();
    model_->getListModel().addCallback(&changes_);
  }
  void dropOnScreen() override { boxes_.reset(); }
  void TearDown() override {
    // The list holds the address of a fixture member, so the callback is removed before the base
    // class takes the model down.
    model_->getListModel().removeCallback(&changes_);
    ScreenModelRuntime::TearDown();
  }
  void report(std::int32_t severity, std::int32_t typeId, const std::string& text) {
    send(new MSBI::CMsgException(severity, typeId, text));
  }
  std::vector<SEntry> listed() {
    std::vector<SEntry> entries;
    auto& list = model_->getListModel();
    // The maximum is the entry count. An empty list has maximum 0, so the loop does not run and
    // the result is empty.
    for (int v = 1; v <= static_cast<int>(list.getMax()); ++v) {
      auto* entry = dynamic_cast<CUIModelExceptions::CException*>(list.getModelForValue(static_cast<float>(v)));
      // A gap is recorded as a failure and skipped, so the remaining entries are still returned.
      if (entry == nullptr) {
        ADD_FAILURE() << "no entry at " << v;
        continue;
      }
      entries.push_back({entry->getSeverity(), entry->getTypeId(), entry->getTextProvider()->getText()});
    }
    return entries;
  }

  CCounter changes_;
  std::unique_ptr<CBoxRequests> boxes_;
};

TEST_F(UIModelExceptions, FaultsAreListedInArrivalOrderDuplicatesIncluded) {
  report(1, 3, "disk");
  report(2, 12, "motor");
  report(1, 3, "disk");
  report(2, -1, "FATAL ERROR! PLEASE RESTART MACHINE!");
  const std::vector<SEntry> expected{
      {1, 3, "disk"}, {2, 12, "motor"}, {1, 3, "disk"}, {2, -1, "FATAL ERROR! PLEASE RESTART MACHINE!"}};
  EXPECT_EQ(listed(), expected);
  // One notification for each fault: the repeated "disk" entry counts again, and so does the one
  // with type -1.
  EXPECT_EQ(changes_.count, 4);
  EXPECT_EQ(model_->getListModel().getMin(), 1.0f);
}

TEST_F(UIModelExceptions, ThreadFaultsABlockedDriveAndTypeEightAreLeftToOthers) {
  // Severity 2 is listed for types 12 and -1 in the test above, so here it is the type that keeps
  // the faults out.
  for (std::int32_t type : {8, 19, 20, 28}) report(2, type, "elsewhere");
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(changes_.count, 0);
  EXPECT_TRUE(boxes_->shown.empty());
}

TEST_F(UIModelExceptions, LowMemoryFreesThePicturesAndOpensOneHelpBoxPerMessage) {
  vyxtest::FolderImageFactory images("");
  images.blocks["picture"] = {'p', 'e', 'g', 0, 24, 1, 0, 1, 0, 0, 0, 0, 0, 9, 8, 7};
  UIF::IUIFBitmapStreamFactory::setInstance(&images);
  UIF::CUIFLoadableBitmapProvider* picture = nullptr;
  onScreen([&] {
    picture = UIF::CUIFLoadableBitmapProvider::getProvider("picture");
    picture->addRef();
    // Fetching the bitmap loads the picture, which gives the low-memory message something to free.
    // A failed ASSERT leaves only this lambda, not the test.
    ASSERT_NE(picture->getBitmap(), nullptr);
  });
  ASSERT_GT(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), 0u);
  report(2, 31, "low memory");
  // The memory is freed although the test still holds a reference to the provider, so a held
  // provider does not keep its picture loaded.
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), 0u);
  // The severity is now 0, but the second box has the same type 2 as the first: the box type does
  // not follow the severity of the message.
  report(0, 31, "low memory");
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(changes_.count, 0);
  using Shown = std::vector<std::pair<std::int32_t, std::string>>;
  EXPECT_EQ(boxes_->shown, (Shown{{2, "htm://w4742.htm"}, {2, "htm://w4742.htm"}}));
  onScreen([&] { picture->release(); });
  // The factory is a local object, so the global pointer to it has to be cleared before the test
  // returns.
  UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
}

TEST_F(UIModelExceptions, ALongTextIsCutTo99Characters) {
  const std::string text(150, 'x');
  report(1, 5, text);
  ASSERT_EQ(listed().size(), 1u);
  EXPECT_EQ(listed()[0].text, text.substr(0, 99));
}

TEST_F(UIModelExceptions, ConfirmingEmptiesTheListAndTellsTheWindow) {
  report(1, 3, "one");
  report(1, 4, "two");
  CUIModelExceptions::CException* kept = nullptr;
  onScreen([&] {
    kept = dynamic_cast<CUIModelExceptions::CException*>(model_->getListModel().getModelForValue(1.0f));
    // Without this reference the entry could be destroyed when confirming empties the list, and
    // the checks below would read freed memory.
    kept->addRef();
    model_->getActionConfirmOK()->execute(0.0f);
  });
  // Two faults and one confirmation make three notifications; emptying the list of two entries
  // notifies once.
  EXPECT_EQ(changes_.count, 3);
  EXPECT_EQ(model_->getListModel().getMax(), 0.0f);
  EXPECT_EQ(model_->getListModel().getModelForValue(1.0f), nullptr);
  // An entry held elsewhere outlives the list.
  EXPECT_EQ(kept->getRefCount(), 1);
  EXPECT_EQ(std::string(kept->getText()), "one");
  onScreen([&] { kept->release(); });
}

TEST_F(UIModelExceptions, PositionsOutsideOneToTheCountHoldNoEntry) {
  report(1, 3, "one");
  report(1, 4, "two");
  auto& list = model_->getListModel();
  // With two entries only 1 and 2 are valid. 0.5 is not rounded up to 1, and 3 is the first
  // position past the end.
  for (float v : {0.0f, 0.5f, -1.0f, 3.0f, 4.0f}) EXPECT_EQ(list.getModelForValue(v), nullptr) << v;
  EXPECT_NE(list.getModelForValue(2.0f), nullptr);
}

TEST_F(UIModelExceptions, FaultsReachTheListOnlyWhileTheModelIsInitialized) {
  vyxtest::CPhaseRecorder down;
  model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
  oxf::VirtualClock::drain();
  // The fault is sent only after the shutdown has been confirmed, so the empty list is the result
  // of a finished shutdown and not of one still under way.
  ASSERT_EQ(down.done, 1);
  report(1, 3, "late");
  EXPECT_TRUE(listed().empty());
}

}  // namespace
}  // namespace model_exceptions_test
