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

namespace notice_pages_test {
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

// The lamps in step with the finger: as the page shows, the start key's
// picture first (the front-most sibling), then the pointer's deck (key 3's
// light off) before its first card; each 800 ms the pointer goes (LED 4 off)
// or comes back (on); as the page goes, LED 4 is left on; shown again, the
// same from the start.
TEST_F(EbyNoticePages, TheStartKeyLightBlinksInStepWithTheFinger) {
  struct SStep {
    const char* what;
    float page;
    int ticks;
    Lamps lamps;
  };
  const std::vector<SStep> steps{
      {"shown", 11, 0, {"4=on", "3=off", "4=on"}},
      {"750 ms", -1, 15, {}},
      {"800 ms: the pointer gone", -1, 1, {"4=off"}},
      {"1.6 s: back", -1, 16, {"4=on"}},
      {"2.4 s: gone", -1, 16, {"4=off"}},
      {"hidden while gone", 0, 0, {"4=on"}},
      {"shown again", 11, 0, {"4=on", "3=off", "4=on"}},
      {"800 ms again", -1, 16, {"4=off"}},
  };
  (void)lamps();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.page >= 0) showPage(step.page);
    tick(step.ticks);
    EXPECT_EQ(lamps(), step.lamps);
  }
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
}  // namespace notice_pages_test
