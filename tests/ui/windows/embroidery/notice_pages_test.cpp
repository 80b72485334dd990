// The start prompt and the notices: the lamps the start prompt switches as
// it shows, the touch that escapes, and the screens against their reviewed
// pictures.
#include "ui/windows/embroidery/notice_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/kici/kici_statics.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace {

// Every lamp message, as "LED=on" or "LED=off".
class CLampLog final : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& message) override {
    lamps.push_back(std::to_string(message.getLEDID()) + (message.getActivate() ? "=on" : "=off"));
  }
  std::vector<std::string> lamps;
};

class EbyNoticePages : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    // As the machine's start-up makes them known by name.
    KICI::registerMessages();
    onWindow([&] { log_ = std::make_unique<CLampLog>(); });
    build();
    showPage(0.0f);
  }
  void TearDown() override {
    onWindow([&] { log_.reset(); });
    EbyWindow::TearDown();
  }
  std::vector<std::string> lamps() {
    std::vector<std::string> taken;
    onWindow([&] { taken.swap(log_->lamps); });
    return taken;
  }
  std::unique_ptr<CLampLog> log_;
};

using Lamps = std::vector<std::string>;

// The kit shows the front-most sibling first: the start key's picture, then
// the pointer's deck (key 3's light off) before its first card.
TEST_F(EbyNoticePages, TheStartPromptSwitchesTheLampsAsItShows) {
  (void)lamps();
  showPage(11);
  EXPECT_EQ(lamps(), (Lamps{"4=on", "3=off", "4=on"}));
}

TEST_F(EbyNoticePages, ATouchAnywhereOnTheStartPromptEscapes) {
  onWindow([&] { app_->getControl()->setValue(11.0f); });
  settle();
  touch(400, 40);
  // The control refuses the escape in its state select and warns; the
  // button's action reached it.
  EXPECT_TRUE(traced("evUICEbyEscape"));
}

TEST_F(EbyNoticePages, TheScreensLookAsReviewed) {
  for (const auto& [page, name] : std::vector<std::pair<float, std::string>>{
           {11, "emb_p11_0.png"}, {14, "emb_p14.png"}, {15, "emb_p15.png"}}) {
    SCOPED_TRACE(name);
    showPage(page);
    EXPECT_TRUE(screenMatches(name));
  }
  showPage(11);
  tick(16);
  EXPECT_TRUE(screenMatches("emb_p11_800.png")) << "the pointer gone";
}

}  // namespace
