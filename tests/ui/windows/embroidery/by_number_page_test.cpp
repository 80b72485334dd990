// The design-by-number page (1): the keys type into the display, which is
// empty each time the page shows, the preview follows the number typed, OK
// loads the design of that number or shows "???"; the screen of a miss
// against its reviewed picture.
#include "ui/windows/embroidery/by_number_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace by_number_page_test {
namespace {

using UICMirel1::embroidery::kMachineDesigns;

constexpr std::size_t kByNumberCard = 8;
// The page's rows: the pad, the preview, OK, cancel, the icon.
constexpr std::size_t kPreviewRow = 1;

// The keys' centres on the screen (the pad at 196, 19).
constexpr std::pair<int, int> kKey1{196 + 25, 19 + 49 + 21};
constexpr std::pair<int, int> kKey2{196 + 56 + 25, 19 + 49 + 21};
constexpr std::pair<int, int> kKey3{196 + 112 + 25, 19 + 49 + 21};
constexpr std::pair<int, int> kKey9{196 + 112 + 25, 19 + 143 + 21};
constexpr std::pair<int, int> kKey0{196 + 56 + 25, 19 + 190 + 21};
constexpr std::pair<int, int> kBackSpace{196 + 112 + 25, 19 + 21};
constexpr std::pair<int, int> kDisplay{196 + 53, 19 + 21};
constexpr std::pair<int, int> kOK{358 + 25, 212 + 25};

class EbyByNumberPage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
    // The machine's folder: its empty folder (1) and the designs 2 and 3.
    open(kMachineDesigns);
    post(new UICEby::evUICEbySelectDesignByNumber());
    settle();
    ASSERT_EQ(state(), "findByNumber");
  }
  void press(std::pair<int, int> key) { touch(key.first, key.second); }
  std::string display() {
    std::string text;
    onWindow([&] { text = win_->getControlText()->getText(); });
    return text;
  }
  // The name the preview shows (its model's), empty for none.
  std::string preview() {
    std::string text;
    onWindow([&] {
      UIF::CUIFPresentationModel* shown = pageWidget(kByNumberCard, kPreviewRow)->getModel();
      UIF::IUIFTextProvider* name = shown != nullptr ? shown->getTextProvider() : nullptr;
      text = name != nullptr && name->getText() != nullptr ? name->getText() : "";
    });
    return text;
  }
};

TEST_F(EbyByNumberPage, TheKeysTypeTheBackspaceTakesBackAndTheDisplayClears) {
  struct SKey {
    std::pair<int, int> key;
    const char* shown;
  };
  const SKey keys[] = {{kKey1, "1"}, {kKey2, "12"}, {kKey9, "129"}, {kBackSpace, "12"}, {kKey0, "120"},
                       {kDisplay, ""}, {kKey3, "3"}};
  for (const SKey& k : keys) {
    press(k.key);
    EXPECT_EQ(display(), k.shown);
  }
}

TEST_F(EbyByNumberPage, TheDisplayIsEmptyEachTimeThePageShows) {
  press(kKey2);
  ASSERT_EQ(display(), "2");
  post(new UICEby::evUICEbyEscape());
  settle();
  ASSERT_EQ(state(), "select");
  // Whatever the text holds while the page is away.
  onWindow([&] { win_->getControlText()->setText("7"); });
  post(new UICEby::evUICEbySelectDesignByNumber());
  settle();
  EXPECT_EQ(display(), "");
}

// The machine's designs here are entries without content: the one chosen
// is handed to the control, which cannot load it and selects again.
TEST_F(EbyByNumberPage, ThePreviewFollowsTheNumberAndOKHandsItsDesignOn) {
  press(kKey3);
  EXPECT_EQ(preview(), "M3");
  EXPECT_EQ(state(), "findByNumber") << "typing does not confirm";
  press(kOK);
  EXPECT_TRUE(traced("the design <M3> could not be read"));
  EXPECT_EQ(state(), "select");
  EXPECT_EQ(display(), "");
}

TEST_F(EbyByNumberPage, AConfirmedMissShowsQuestionMarks) {
  press(kKey9);
  press(kKey9);
  press(kOK);
  EXPECT_EQ(display(), "???");
  EXPECT_EQ(state(), "findByNumber");
  EXPECT_TRUE(screenMatches("emb_p01_miss.png"));
}

TEST_F(EbyByNumberPage, CancelGoesBackToTheSelection) {
  touch(423 + 25, 212 + 25);
  EXPECT_EQ(state(), "select");
}

}  // namespace
}  // namespace by_number_page_test
