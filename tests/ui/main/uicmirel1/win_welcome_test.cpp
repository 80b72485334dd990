// The welcome window on the factory's pictures and fonts, drawn on the kit's
// screen: what each status shows, the debug confirmation on the kit's
// ticks, and the script and the request it sends on the way.
#include "ui/main/uicmirel1/win_welcome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"
#include "ui/main/uicmirel1/initial_mode_listener.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"

namespace win_welcome_test {
namespace {

using UICMirel1::CUIWinWelcome;

// A rectangle of the screen, both corners inside.
struct SArea {
  int left, top, right, bottom;
};
// The welcome text over the logo's dark band, the needle type's row, the
// needle's size, and a bit of the needle panel's own fill right of them.
constexpr SArea kWelcomeArea{4, 2, 474, 49};
constexpr SArea kNeedleRow{29, 232, 238, 267};
constexpr SArea kNeedleFill{291, 240, 293, 260};
constexpr SArea kWholeScreen{0, 0, 479, 271};

// What the parameter owner would get: the welcome text's change requests
// and the requests to save the settings.
struct CParameterSide final : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                              PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
  CParameterSide() { setParamFilter(PARI::VYX_WELCOME_TEXT, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    welcomeTexts.push_back(value != nullptr && value->isString() ? value->getString() : "(not a text)");
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
  std::vector<std::string> welcomeTexts;
  int saves = 0;
};

// The first list of the tree, searched depth first.
UIF::CUIFList* findList(peg::PegThing* thing) {
  if (auto* list = dynamic_cast<UIF::CUIFList*>(thing)) return list;
  for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) {
    if (UIF::CUIFList* list = findList(child)) return list;
  }
  return nullptr;
}

class UIWinWelcome : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PARI::registerCCmdPARChangeParameter();
    PARI::CMsgPARSaveParameterSettings::registerCreator();
  }
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    UICMirel1::detail::forgetFontFiles();
    MSGI::startMessageDelivery();
    bus_.start();
    listener_.subscribe(1);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    // The pictures of the test data set: the logo one colour of its own.
    vyxtest::installUiTestData(root_->path());
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    ui_ = &thread("UI", 10);
    owner_ = &thread("Owner", 12);
    owner_->run([&] { parameters_ = std::make_unique<CParameterSide>(); });
    ui_->run([&] {
      bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
      fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
      window_ = std::make_unique<CUIWinWelcome>();
    });
    publish(PARI::VYX_NEEDLE_TYPES, new PARI::CVariant(std::vector<std::string>{"STANDARD", "JEANS"}));
    publish(PARI::VYX_NEEDLE_TYPE_CURRENT, new PARI::CVariant("STANDARD"));
    publish(PARI::VYX_NEEDLE_TYPE_SIZE_CURRENT, new PARI::CVariant(std::int32_t{80}));
  }
  void TearDown() override {
    ui_->run([&] {
      window_.reset();
      (void)kit_->root().execute();
      UIF::CUIFStreamedBitmapProvider::unloadAll();
      fonts_.reset();
      bitmaps_.reset();
    });
    owner_->run([&] { parameters_.reset(); });
    oxf::VirtualClock::drain();
    kit_.reset();
    zip_.reset();
    root_.reset();
    listener_.unsubscribe();
    bus_.stop();
    UICMirel1::detail::forgetFontFiles();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  static void publish(std::int32_t id, PARI::CVariant* value) {
    auto* parameter = new PARI::CParameter(id);
    parameter->setTemp(value);
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  void onUI(const std::function<void()>& job) { ui_->run(job); }
  void show() {
    onUI([&] { window_->show(&kit_->root()); });
  }
  void status(std::int32_t value) {
    onUI([&] { window_->setAppStatus(value); });
  }
  // The kit's waiting messages, then `ticks` timer ticks of 50 ms each
  // followed by what it sent; then what the UI asked of the others.
  void run(int ticks = 0) {
    onUI([&] {
      (void)kit_->root().execute();
      for (int i = 0; i < ticks; ++i) {
        kit_->queue().timerTick();
        (void)kit_->root().execute();
      }
    });
    oxf::VirtualClock::drain();
  }
  // The whole screen drawn anew.
  void draw() {
    onUI([&] {
      (void)kit_->root().execute();
      kit_->screen().invalidate(kit_->root().real());
      kit_->root().draw();
    });
  }
  std::uint32_t pixel(int x, int y) { return kit_->screen().drawingBuffer()[y * kit_->screen().pitch() + x] & 0xFFFFFFu; }
  int count(const SArea& area, std::uint32_t rgb) {
    int n = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) n += pixel(x, y) == rgb ? 1 : 0;
    }
    return n;
  }
  std::vector<std::uint32_t> snapshot() {
    std::vector<std::uint32_t> pixels;
    for (int y = kWholeScreen.top; y <= kWholeScreen.bottom; ++y) {
      for (int x = kWholeScreen.left; x <= kWholeScreen.right; ++x) pixels.push_back(pixel(x, y));
    }
    return pixels;
  }
  // The debug deck's shown card, -1 without one.
  float debugCard() {
    float card = -1.0f;
    onUI([&] {
      if (UIF::CUIFCardDeck* deck = window_->getDebugDeck(); deck != nullptr && deck->getCurrentWidget() != nullptr) {
        card = deck->getValueModel()->getValue();
      }
    });
    return card;
  }
  std::vector<std::string> welcomeTextRequests() {
    std::vector<std::string> texts;
    owner_->run([&] { texts = parameters_->welcomeTexts; });
    return texts;
  }
  int saves() {
    int n = 0;
    owner_->run([&] { n = parameters_->saves; });
    return n;
  }

  static constexpr std::uint32_t kWhite = 0xFFFFFFu;
  static constexpr std::uint32_t kBlack = 0x000000u;
  static inline const std::uint32_t kLogo = vyxtest::uiTestColour("VYX_ORVANEL");
  static constexpr std::uint32_t kNeedleGrey = 0xE4E4E4u;
  static constexpr std::uint32_t kDebugOrange = 0xFFA346u;

  vyxtest::CRunner* ui_ = nullptr;
  vyxtest::CRunner* owner_ = nullptr;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  std::unique_ptr<CUIWinWelcome> window_;
  std::unique_ptr<CParameterSide> parameters_;
  uicmirel1test::CInitialModeListener listener_;

 private:
  vyxtest::CMsgBusRuntime bus_;
};

TEST_F(UIWinWelcome, TheStartScreenShowsTheLogoTheWelcomeTextAndTheNeedle) {
  publish(PARI::VYX_WELCOME_TEXT, new PARI::CVariant("Hello"));
  show();
  status(1);
  draw();
  // The logo over the white card, the welcome area at its top included.
  EXPECT_EQ(pixel(240, 150), kLogo);
  EXPECT_GT(count(kWelcomeArea, kLogo), 15000);
  // The welcome text in white on the logo, in font 4 (19 rows of the bold
  // font at most).
  const int letters = count(kWelcomeArea, kWhite);
  EXPECT_GT(letters, 50);
  EXPECT_LT(letters, 19 * 80);
  // The needle panel: its own grey, and the needle type's name in black,
  // since no "needle_type_STANDARD" picture exists.
  EXPECT_GT(count(kNeedleFill, kNeedleGrey), 50);
  EXPECT_GT(count(kNeedleRow, kBlack), 50);
  float rows = 0.0f;
  std::string shown;
  onUI([&] {
    UIF::CUIFList* types = findList(window_->getRoot());
    ASSERT_NE(types, nullptr) << "the list in the needle panel";
    rows = types->getValueModel()->getMax() + 1.0f;
    shown = types->getValueModel()->getModelForValue(0.0f)->getTextProvider()->getText();
  });
  EXPECT_EQ(rows, 2.0f);
  EXPECT_EQ(shown, "STANDARD");
}

TEST_F(UIWinWelcome, StatusesZeroTwoAndThreeShowAnEmptyCard) {
  draw();
  const std::vector<std::uint32_t> empty = snapshot();
  show();
  for (std::int32_t value : {0, 1, 2, 3}) {
    SCOPED_TRACE(value);
    status(value);
    draw();
    if (value == 1) {
      EXPECT_NE(snapshot(), empty);
    } else {
      EXPECT_EQ(snapshot(), empty);
    }
  }
  EXPECT_EQ(listener_.requests, 0);
}

TEST_F(UIWinWelcome, ASecondShowChangesNothingAndHideWithoutATreeDoesNothing) {
  onUI([&] { window_->hide(); });
  run();
  EXPECT_EQ(kit_->root().first(), nullptr);
  show();
  UIF::CUIFWidget* first = window_->getRoot();
  ASSERT_NE(first, nullptr);
  show();
  onUI([&] { window_->show(nullptr); });
  EXPECT_EQ(window_->getRoot(), first);
  int children = 0;
  for (peg::PegThing* child = kit_->root().first(); child != nullptr; child = child->next()) ++children;
  EXPECT_EQ(children, 1);
  EXPECT_EQ(first->parent(), &kit_->root());
  onUI([&] { window_->hide(); });
  run();
  EXPECT_EQ(window_->getRoot(), nullptr);
  EXPECT_EQ(kit_->root().first(), nullptr) << "destroyed";
  // Built anew on the next show.
  show();
  EXPECT_NE(window_->getRoot(), nullptr);
}

TEST_F(UIWinWelcome, WithoutATouchTheDebugModeIsSwitchedOffAndTheInitialModeEnteredOnce) {
  show();
  onUI([&] {
    window_->setAppStatus(1);
    window_->setWelcomeText("FLINT");
    window_->setAppStatus(1);
  });
  EXPECT_EQ(window_->getAppStatus(), 4);
  run();
  draw();
  EXPECT_GT(count(kWholeScreen, kDebugOrange), 0) << "the confirmation button's card";
  EXPECT_EQ(debugCard(), 0.0f);
  run(59);
  EXPECT_EQ(debugCard(), 0.0f) << "shown for 60 ticks";
  EXPECT_TRUE(welcomeTextRequests().empty());
  run(1);
  EXPECT_EQ(debugCard(), 1.0f);
  draw();
  EXPECT_EQ(welcomeTextRequests(), std::vector<std::string>{""});
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(listener_.requests, 0);
  run(59);
  EXPECT_EQ(debugCard(), 1.0f);
  run(1);
  EXPECT_EQ(debugCard(), 2.0f);
  EXPECT_EQ(listener_.requests, 1);
  // The last card stays; a redraw or a new show of the deck asks no more.
  run(200);
  draw();
  status(3);
  run();
  status(4);
  run(5);
  EXPECT_EQ(listener_.requests, 1);
  EXPECT_EQ(welcomeTextRequests(), std::vector<std::string>{""});
  EXPECT_EQ(saves(), 1);
}

TEST_F(UIWinWelcome, ATouchOnTheConfirmationStartsAtOnceAndKeepsTheWelcomeText) {
  show();
  onUI([&] { window_->setWelcomeText("FLINT"); });
  run(10);
  EXPECT_EQ(debugCard(), 0.0f);
  onUI([&] {
    auto* button = dynamic_cast<UIF::CUIFWidget*>(window_->getDebugDeck()->getCurrentWidget()->first());
    ASSERT_NE(button, nullptr);
    button->click();
  });
  run();
  EXPECT_EQ(debugCard(), 2.0f);
  EXPECT_EQ(listener_.requests, 1);
  run(200);
  EXPECT_EQ(listener_.requests, 1);
  EXPECT_TRUE(welcomeTextRequests().empty());
  EXPECT_EQ(saves(), 0);
}

}  // namespace
}  // namespace win_welcome_test
