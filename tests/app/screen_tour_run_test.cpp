// A tour of the machine's screens, end to end on virtual time: the whole
// start-up on the installed factory data with its real pictures, the screen
// window on the headless screen, and a user's way from page to page: touches
// where the user touches, and a mode request where a key or the machine
// changes the run mode (the page then follows the machine). Each stop of the
// tour is a row of a table: the run mode and sub mode the machine is in
// there, the page, how a user gets there, the steps from the stop before and
// the picture of the page in docs/screens/, which docs/screens.md lists.
//
// At every stop the machine is in the stop's mode, the way there changed the
// screen, the screen is its reviewed picture, and the page shows no
// missing-picture box (the picture lookup's placeholder, a red cross on
// pink) and no text that is a picture's own name or a class name.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_thing.h"
#include "reference_screen.h"
#include "sewing_screen_run.h"
#include "support/factory_dir.h"
#include "support/own_process.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

VYX_NEEDS_OWN_PROCESS("ScreenTour.*",
                      "a second system built in the same process hands the test's window receivers no edges");

namespace {

using oxf::VirtualClock;

// Run modes.
constexpr std::int32_t kSewing = 0;
constexpr std::int32_t kService = 2;
constexpr std::int32_t kSetup = 3;

// One step of the way to a stop.
enum class EStep {
  eTouch,  // a finger down and up at (a, b)
  eMode,   // the machine asked for run mode a, sub mode b (as a key or a page asks)
  eKey,    // panel key a pressed and let go
};
struct SStep {
  EStep kind;
  int a;
  int b;
};
constexpr SStep touchAt(int x, int y) { return {EStep::eTouch, x, y}; }
constexpr SStep mode(int runMode, int subMode) { return {EStep::eMode, runMode, subMode}; }
constexpr SStep key(int code) { return {EStep::eKey, code, 0}; }

// A stop of the tour: where the machine is, the page, the way a user takes
// there (the index's words), the steps from the stop before, the picture.
struct SStop {
  std::int32_t runMode;
  std::int32_t subMode;
  const char* page;
  const char* how;
  std::vector<SStep> steps;
  const char* picture;
};

// Points touched on the sewing screen: the tabs at the right edge, the
// information tab and its return, the shortcuts of the information page,
// the memory menu's entries and the close of its pages.
constexpr SStep kPracticalTab = touchAt(453, 23);
constexpr SStep kPersonalTab = touchAt(453, 203);
constexpr SStep kByNumberTab = touchAt(453, 248);
constexpr SStep kInformationTab = touchAt(205, 135);
constexpr SStep kInformationReturn = touchAt(203, 135);
constexpr SStep kMemoryClose = touchAt(451, 241);

const std::vector<SStop>& sewingStops() {
  static const std::vector<SStop> stops{
      {kSewing, 0, "Sewing screen, single pattern", "the machine started without the embroidery module", {},
       "sewing_main.png"},
      {kSewing, 0, "Pattern number keypad", "the by-number tab (the lowest at the right edge), then 1 and 2",
       {kByNumberTab, touchAt(278, 77), touchAt(334, 77)}, "sewing_keypad.png"},
      {kSewing, 0, "Personal memory menu", "the personal tab (second lowest at the right edge)",
       {kByNumberTab, kPersonalTab}, "sewing_memory_menu.png"},
      {kSewing, 0, "Save a pattern", "the memory menu's save entry", {touchAt(365, 103)}, "sewing_pattern_save.png"},
      {kSewing, 0, "Delete a pattern", "the page's close, then the memory menu's delete entry",
       {kMemoryClose, touchAt(365, 169)}, "sewing_pattern_delete.png"},
      {kSewing, 0, "Information page", "the page's close, the practical tab, then the information tab",
       {kMemoryClose, kPracticalTab, kInformationTab}, "sewing_information.png"},
      {kSewing, 0, "Thread tension", "the information page's tension shortcut (top right)", {touchAt(435, 51)},
       "sewing_thread_tension.png"},
      {kSewing, 0, "Needle and stitch plate", "the page's return to the information page, its needle shortcut",
       {kInformationReturn, touchAt(435, 108)}, "sewing_needle.png"},
      {kSewing, 0, "Presser foot", "the page's return to the information page, its presser-foot shortcut",
       {kInformationReturn, touchAt(435, 165)}, "sewing_presser_foot.png"},
      {kSewing, 0, "Presser-foot pressure", "the page's return to the information page, its pressure shortcut",
       {kInformationReturn, touchAt(435, 222)}, "sewing_presser_foot_pressure.png"},
      {kSewing, 0, "Needle position (offset)", "the page's return to the information page, its offset shortcut",
       {kInformationReturn, touchAt(267, 108)}, "sewing_offset.png"},
      {kSewing, 0, "Balance", "the page's return to the information page, its balance shortcut",
       {kInformationReturn, touchAt(323, 222)}, "sewing_balance.png"},
      {kSewing, 0, "Stitch width", "back to the sewing screen, the stitch width field (top left)",
       {kInformationReturn, kInformationTab, touchAt(120, 25)}, "sewing_stitch_width.png"},
      {kSewing, 0, "Stitch length", "back to the sewing screen, the stitch length field (left)",
       {kInformationReturn, kInformationTab, touchAt(40, 95)}, "sewing_stitch_length.png"},
      {kSewing, 0, "Decorative stitches", "back to the sewing screen, the decorative tab (second at the right edge; the factory data holds no decorative stitches)",
       {kInformationReturn, kInformationTab, touchAt(453, 68)}, "sewing_decorative.png"},
      {kSewing, 0, "Sewing screen, combination", "the practical tab, the single/combination switch, two patterns",
       {kPracticalTab, touchAt(278, 243), touchAt(292, 109), touchAt(376, 109)}, "sewing_combination.png"},
      {kSewing, 0, "Combination utility", "the information tab, its add shortcut",
       {kInformationTab, touchAt(323, 51)}, "sewing_combination_utility.png"},
      {kSewing, 0, "Save a combination", "back to the sewing screen, the personal tab, its save entry",
       {kInformationTab, kPersonalTab, touchAt(365, 169)}, "sewing_combination_save.png"},
      {kSewing, 0, "Stitch editor", "panel key 509 (over the page shown)",
       {key(509)}, "sewing_stitch_editor.png"},
      {kSewing, 0, "Sewing advice", "the editor's Back, panel key 508", {touchAt(425, 243), key(508)},
       "sewing_advice.png"},
      {kSewing, 0, "Tutorial", "the advice's cancel, panel key 800 (the leftmost below the screen)",
       {touchAt(449, 239), key(800)}, "sewing_tutorial.png"},
      {kSewing, 0, "Help", "panel key 800 again, then panel key 1 (the help key)", {key(800), key(1)},
       "help_instruction.png"},
      {kSewing, 0, "Help page", "a touch on the element asked about (here the page's return)",
       {kInformationTab}, "help_page.png"},
  };
  return stops;
}

// The Setup run mode, from Sewing: its menu and each tile's page, left by
// the page's back button.
const std::vector<SStop>& setupStops() {
  static const std::vector<SStop> stops{
      {kSetup, 1, "Setup menu", "the help key again, then a mode request (tools/examples/setup_mode_idle.xml)",
       {key(1), mode(kSetup, 1)}, "setup_menu.png"},
  };
  return stops;
}

// The Service run mode: its main menu.
const std::vector<SStop>& serviceStops() {
  static const std::vector<SStop> stops{
      {kService, 1, "Service main menu", "the machine started with Ctrl held (VYX_CTRL_HELD=1), or a mode request",
       {mode(kService, 1)}, "service_main_menu.png"},
  };
  return stops;
}

// Texts the screen drew while the watcher was on (the window thread adds).
struct SDrawnTexts {
  std::mutex m;
  // The machine screen's root: only its things' texts count (the front
  // panel around it has its own labels).
  const peg::PegThing* root = nullptr;
  std::vector<std::string> texts;
};
SDrawnTexts& drawnTexts() {
  static SDrawnTexts drawn;
  return drawn;
}
void noteText(const peg::PegThing& thing, std::string_view text) {
  SDrawnTexts& drawn = drawnTexts();
  std::lock_guard lk(drawn.m);
  const peg::PegThing* up = &thing;
  while (up != nullptr && up != drawn.root) up = up->parent();
  if (up != nullptr) drawn.texts.emplace_back(text);
}

// A class name as the code spells one: C, an upper-case letter, then letters
// and digits with a lower-case one among them ("CUIFWidget").
bool looksLikeAClassName(const std::string& text) {
  if (text.size() < 4 || text[0] != 'C' || text[1] < 'A' || text[1] > 'Z') return false;
  bool lower = false;
  for (const char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    lower = lower || (c >= 'a' && c <= 'z');
  }
  return lower;
}

// A text that would be a picture's own name shown instead of the picture:
// a name the picture lookup finds, spelt as the windows' tables spell their
// pictures (no lower-case letter) and not a plain short word ("OK", "ESC" are
// labels as well as pictures): with an underscore or a digit, or four
// letters or more.
bool looksLikeAPictureName(const std::string& text) {
  bool marked = text.size() >= 4;
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') return false;
    marked = marked || c == '_' || (c >= '0' && c <= '9');
  }
  return marked;
}

// The picture lookup's placeholder for a missing picture: a red cross on
// pink. Its two colours side by side.
constexpr std::uint32_t kPlaceholderPink = 0xFFDCDCu;
constexpr std::uint32_t kPlaceholderRed = 0xC80000u;
int placeholderPixels(const peg::PegImage& screen) {
  int found = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x + 1 < screen.width; ++x) {
      const std::uint32_t here = screen.pixels[static_cast<std::size_t>(y * screen.width + x)] & 0xFFFFFFu;
      const std::uint32_t right = screen.pixels[static_cast<std::size_t>(y * screen.width + x + 1)] & 0xFFFFFFu;
      if ((here == kPlaceholderPink && right == kPlaceholderRed) ||
          (here == kPlaceholderRed && right == kPlaceholderPink)) {
        ++found;
      }
    }
  }
  return found;
}

class CPanelKeyItems final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {};

class ScreenTour : public apptest::CSewingScreenRun {
 protected:
  void SetUp() override {
    MACI::detail::resetLastSystemMode();
    CSewingScreenRun::SetUp();
  }
  void TearDown() override {
    peg::PegThing::watchTexts(nullptr);
    CSewingScreenRun::TearDown();
    MACI::detail::resetLastSystemMode();
  }
  // The factory's own pictures, as the machine's user sees them.
  void adjustDataRoot(vyxtest::CDataRoot& /*root*/) override {}

  static std::pair<std::int32_t, std::int32_t> systemMode() {
    std::pair<std::int32_t, std::int32_t> shown{-1, -1};
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(shown.first, shown.second);
    return shown;
  }
  static void requestMode(std::int32_t runMode, std::int32_t subMode) {
    auto* message = new MACI::CMsgMACChangeSystemMode(runMode, subMode);
    MACI::CMsgMACChangeSystemMode::channel().send(*message, nullptr);
  }
  // Lets virtual time pass in steps of 100 ms until the machine is in the
  // mode, at most 3 s.
  static bool awaitMode(std::int32_t runMode, std::int32_t subMode) {
    for (int i = 0; i < 30; ++i) {
      if (systemMode() == std::make_pair(runMode, subMode)) return true;
      VirtualClock::advance(100);
    }
    return systemMode() == std::make_pair(runMode, subMode);
  }

  // The key pressed and let go on the panel, as the operator sets its
  // network item through the emulator.
  void pressKey(int code) {
    const std::string id = "Key" + std::to_string(code);
    for (const double pressed : {1.0, 0.0}) {
      onWindowThread([&] { (void)CPanelKeyItems().send(id.c_str(), pressed); });
      VirtualClock::advance(pressed > 0.0 ? 100 : 500);
    }
  }

  void take(const SStep& step) {
    switch (step.kind) {
      case EStep::eTouch:
        touch(peg::PegPoint{static_cast<std::int16_t>(step.a), static_cast<std::int16_t>(step.b)});
        break;
      case EStep::eKey:
        pressKey(step.a);
        break;
      case EStep::eMode:
        requestMode(step.a, step.b);
        EXPECT_TRUE(awaitMode(step.a, step.b)) << "mode " << step.a << "/" << step.b;
        break;
    }
  }

  // The texts of the whole screen drawn anew (window thread, then read).
  std::vector<std::string> textsOfTheScreen() {
    {
      std::lock_guard lk(drawnTexts().m);
      drawnTexts().texts.clear();
    }
    onWindowThread([] {
      UUII::IUUIMGR* manager = UUII::IUUIMGR::peekInstance();
      {
        std::lock_guard lk(drawnTexts().m);
        drawnTexts().root = manager != nullptr ? manager->getWindowManager()->getRootWindow() : nullptr;
      }
      peg::PegThing::watchTexts(&noteText);
      peg::PegThing::presentation()->redraw();
      peg::PegThing::watchTexts(nullptr);
    });
    std::lock_guard lk(drawnTexts().m);
    return drawnTexts().texts;
  }

  // Walks the stops: the steps, then at the stop its checks.
  void tour(const std::vector<SStop>& stops) {
    // Before the first stop, no screen: each tour's first stop differs from
    // nothing.
    peg::PegImage before;
    for (const SStop& stop : stops) {
      SCOPED_TRACE(stop.picture);
      for (const SStep& step : stop.steps) take(step);
      // The previews and the pages' timed parts come to rest.
      letPeriodsPass(3);
      EXPECT_EQ(systemMode(), std::make_pair(stop.runMode, stop.subMode)) << stop.page;
      const std::vector<std::string> texts = textsOfTheScreen();
      letPeriodsPass(1);
      const peg::PegImage shown = shownScreen();
      ASSERT_GT(shown.width, 0);
      EXPECT_NE(shown.pixels, before.pixels) << "the way to " << stop.page << " changed the screen";
      EXPECT_EQ(placeholderPixels(shown), 0) << stop.page << " shows a missing-picture box";
      UIF::IUIFBitmapStreamFactory* pictures = nullptr;
      onWindowThread([&] { pictures = UIF::IUIFBitmapStreamFactory::getInstance(); });
      ASSERT_NE(pictures, nullptr);
      seenTexts_ += texts.size();
      for (const std::string& text : texts) {
        EXPECT_FALSE(looksLikeAClassName(text)) << stop.page << " shows the class name " << text;
        bool isPicture = false;
        if (looksLikeAPictureName(text)) onWindowThread([&] { isPicture = pictures->exists(text); });
        EXPECT_FALSE(isPicture) << stop.page << " shows the picture name " << text;
      }
      apptest::expectScreenEquals(shown, stop.picture, "../docs/screens");
      EXPECT_TRUE(indexLists(stop)) << "docs/screens.md lists " << stop.picture;
      before = shown;
    }
  }

  // The end of the tour: the pages' texts were read, and the machine ends
  // in order.
  void endTheTour() {
    EXPECT_GT(seenTexts_, 0u) << "the pages' texts were read";
    expectAnOrderlyEnd();
  }

  // Whether the index has the stop's row: "| R name | S name | page | ... |
  // ![...](screens/picture) |", its run mode and sub mode by number first.
  static bool indexLists(const SStop& stop) {
    static const std::string index = [] {
      std::ifstream in(vyxtest::factoryDir() + "/../docs/screens.md");
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::size_t at = index.find(std::string("(screens/") + stop.picture + ")");
    if (at == std::string::npos) return false;
    const std::size_t begin = index.rfind('\n', at) + 1;
    const std::string line = index.substr(begin, index.find('\n', at) - begin);
    const std::string modes = "| " + std::to_string(stop.runMode) + " ";
    const std::size_t sub = line.find(" | ", modes.size());
    return line.rfind(modes, 0) == 0 && sub != std::string::npos &&
           line.compare(sub, 4 + std::to_string(stop.subMode).size(),
                        " | " + std::to_string(stop.subMode) + " ") == 0 &&
           line.find("| " + std::string(stop.page) + " |") != std::string::npos;
  }

  std::size_t seenTexts_ = 0;
};

// Sewing, then Setup and Service from it: one start of the machine.
TEST_F(ScreenTour, EveryPageOfSewingSetupAndServiceIsItsReviewedPicture) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  ASSERT_TRUE(awaitMode(kSewing, 0));
  tour(sewingStops());
  tour(setupStops());
  tour(serviceStops());
  endTheTour();
}

}  // namespace
