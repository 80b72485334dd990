/*
 * Builds a small help browser: an HTML panel with history buttons, a "?" button for context help,
 * and a factory that supplies pages, pictures, parameters and scripts. A timer thing steps one
 * speed model, and the factory offers that model's text under the key SPEED, so an open page
 * follows the number. The context-help window has an HTML panel of its own, fed by the help model
 * of its base class. The factory is installed before the first page is loaded, and its owner is
 * the caller.
 */
#include "help_page.h"

#include "demo_action.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "support/folder_image_factory.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/context_help_dialog.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/numeric_text_model.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace peg_demo {

namespace {

using UIF::CUIFAlignment;
using UIF::CUIFColor;

// The pages, by name.
const std::map<std::string, std::string>& pages() {
  // The keys end in ".htm", while the links and loadPage name pages without it. The lookup in
  // getPage is exact, so the suffix must be there by the time it is called.
  static const std::map<std::string, std::string> kPages = {
      {"index.htm",
       "<html><body bgcolor=white><font size=5 color=blue>Vyx help</font><br>"
       "The needle runs at <b>$$SPEED$$</b> now; the text follows the machine.<br>"
       "<ul><li><a href=\"stitches\">Stitches</a> &ndash; a table and a picture</li>"
       "<li type=square><a href=\"script://demo_check\">Run the check script</a></li>"
       "<li type=circle>An unknown key shows as $$NO_SUCH_KEY$$.</li></ul>"
       "<p>Drag the page to scroll it; the buttons below go back and forward.</p>"
       "<p>Line 1<br>Line 2<br>Line 3<br>Line 4<br>Line 5<br>Line 6<br>the end.</p>"
       "</body></html>"},
      {"stitches.htm",
       "<html><body><font size=5>Stitches</font><br>"
       "<table width=460><tr><td width=50% bgcolor=silver><b>Stitch</b></td><td bgcolor=silver><b>Length</b></td></tr>"
       "<tr><td width=50%>Straight</td><td>2.5 mm</td></tr><tr><td width=50%>Zigzag</td><td>0.4 mm</td></tr>"
       "</table><p>The picture plays; click it to pause, drag it to scrub.</p>"
       "<img src=\"pics/demo_movie.gif\"><br><a href=\"index\">Back to the start</a></body></html>"},
      {"speed.htm", "<body><b>Speed</b><br>How fast the needle runs: $$SPEED$$.</body>"},
      {"buttons.htm", "<body><b>History buttons</b><br>Back and forward through the pages you have read.</body>"},
      {"w4724.htm", "<body><b>Help</b><br>This element has no help page of its own.</body>"},
  };
  return kPages;
}

// Pages from the table, pictures from the image folder (also under their
// "language::" names), one parameter and a script that says it ran.
class CHelpFactory : public vyxtest::FolderImageFactory {
 public:
  CHelpFactory(const char* folder, UIF::CUIFModel* speed) : FolderImageFactory(folder), speed_(speed) {}
  UIF::IUIFTextProvider* getPage(std::string_view name) override {
    // The map compares std::string keys only, so the view is copied into one for the search.
    const auto it = pages().find(std::string(name));
    // The text pointer stays good because the table is static and constant. An unknown name gives
    // null instead of a provider.
    return it == pages().end() ? nullptr : new UIF::CUIFSimpleTextProvider(it->second.c_str(), false);
  }
  // The pages write the key as $$SPEED$$, but it is compared here without the signs. Other keys
  // give null, which the index page shows on purpose with NO_SUCH_KEY.
  UIF::CUIFModel* getParameterModel(std::string_view key) override { return key == "SPEED" ? speed_.get() : nullptr; }
  void runScript(std::string_view name) override {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::printf("peg_demo: script %.*s ran\n", static_cast<int>(name.size()), name.data());
  }
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    constexpr std::string_view kLanguage = "language::";
    // "language::pics/demo_movie.gif" becomes "pics/demo_movie.gif". For a name shorter than the
    // prefix, substr returns what there is, so the test fails without an error.
    if (name.substr(0, kLanguage.size()) == kLanguage) name.remove_prefix(kLanguage.size());
    return FolderImageFactory::openStream(name);
  }

 private:
  MMU::CRcPtr<UIF::CUIFModel> speed_;
};

UIF::CUIFActionButton* button(peg::PegThing& parent, int x, int y, int w, int h, const char* text,
                              std::function<void()> onClick) {
  auto* b = new UIF::CUIFActionButton(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                                      new UIF::CUIFDefaultValueModel, 0, 0);
  MMU::CRcPtr<UIF::CUIFVisualAspect> a(new UIF::CUIFVisualAspect(0));
  a->fillColor() = CUIFColor(200, 208, 224);
  a->frameColor() = CUIFColor(40, 40, 60);
  a->drawMode() = 4;
  a->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), CUIFAlignment(), CUIFColor(0, 0, 0),
                      UIF::getUIFFont(3));
  b->addVisualAspect(a.get());
  // Back and forward pass nullptr and get no action here; the HTML panel receives them as its
  // history buttons later.
  if (onClick) b->addAction(MMU::CRcPtr<CDo>(new CDo(std::move(onClick))).get());
  parent.add(b, false);
  return b;
}

// Steps the speed every second, as a running machine would.
class CSpeedTicker : public peg::PegThing {
 public:
  explicit CSpeedTicker(UIF::CUIFValueModel* speed) : speed_(speed) { setTimer(1, 20, 20); }
  int message(const peg::PegMessage& m) override {
    // Messages other than the timer's go on to the base class, so its normal handling is kept.
    if (m.type != peg::eMsgTimer) return PegThing::message(m);
    // The limit is tested before the step: from 720 the value climbs by 40 to 1000, and the next
    // tick starts again at 200, so 1000 is not exceeded.
    const float next = speed_->getValue() >= 1000.0f ? 200.0f : speed_->getValue() + 40.0f;
    speed_->setValue(next);
    // Comes after setValue, so that redraws caused by the new speed are included in the flush.
    UIF::CUIFWidget::flushRedraw();
    return 0;
  }

 private:
  MMU::CRcPtr<UIF::CUIFValueModel> speed_;
};

// The context-help window: a see-through screen (card 0) until an element is
// pressed, then its page (card 1) in the lower half with a close button.
class CHelpWindow : public UIF::IUIFWinContextHelp {
 public:
  CHelpWindow() : root_(new peg::PegThing(peg::PegRect(0, 0, 479, 271))) {
    // The deck starts at y 120 and is 152 high, so it ends at 272, the bottom of the root. The
    // order of the addCard calls sets the card numbers: the empty panel must go in first to be
    // card 0.
    auto* deck = new UIF::CUIFCardDeck(0, 120, 480, 152, getPageModel(), 0, 0);
    // An empty card: the deck shows nothing until a page is chosen.
    deck->addCard(new UIF::CUIFPanel(0, 0, 480, 152, 0, 0));
    auto* card = new UIF::CUIFPanel(0, 0, 480, 152, 0, 0);
    MMU::CRcPtr<UIF::CUIFVisualAspect> look(new UIF::CUIFVisualAspect(0));
    look->fillColor() = CUIFColor(255, 255, 240);
    look->frameColor() = CUIFColor(40, 40, 60);
    look->drawMode() = 2;
    card->addVisualAspect(look.get());
    auto* frame = new UIF::CUIFPanel(4, 0, 400, 148, 0, 0);
    frame->add(new UIF::CUIFHTMLPanel(0, 0, 400, 148, getHelpModel(), 0, 0), false);
    card->add(frame, false);
    // closeCurrent is static, so the button needs no pointer to the dialog that shows this window.
    button(*card, 410, 100, 64, 40, "Close", [] { UIF::CUIFContextHelpDialog::closeCurrent(); });
    deck->addCard(card);
    root_->add(deck, false);
  }
  peg::PegThing* getRoot() override { return root_; }

 private:
  peg::PegThing* root_;
};

// Makes a new dialog and window at each press and does not test whether help is already open, so
// the toggling rests with show.
void toggleContextHelp(peg::PegPresentationManager* pm) {
  auto* dialog = new UIF::CUIFContextHelpDialog(new CHelpWindow);
  (void)dialog->show(pm);
}

}  // namespace

std::unique_ptr<UIF::IUIFBitmapStreamFactory> buildHelpPage(peg::PegPresentationManager& pm, const char* folder) {
  // This local reference ends with the function; the ticker holds its own, which keeps the model
  // alive for as long as the page is stepping it.
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> speed(new UIF::CUIFDefaultValueModel);
  // The maximum is set first, so that 720 and the ticker's values up to 1000 lie within the range.
  speed->setMax(1000.0f);
  speed->setValue(720.0f);
  auto* speedText = new UIF::CUIFNumericTextPresentationModel(speed.get(), "%.0f rpm", 1.0f);
  auto factory = std::make_unique<CHelpFactory>(folder, speedText);
  // The installed pointer does not own the factory. Moving the unique_ptr out at the return leaves
  // the address unchanged, but destroying it while the page is in use would leave the pointer
  // dangling.
  UIF::IUIFBitmapStreamFactory::setInstance(factory.get());
  pm.setBackgroundColor(peg::pegRgb(0, 80, 96));

  auto* screen = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
  // Context help needs a page name for what is pressed; this one on the whole screen is the
  // general page, and the HTML panel and the history buttons name their own.
  screen->setHelpPage("w4724.htm");
  auto* frame = new UIF::CUIFPanel(0, 0, 480, 226, 0, 0);
  auto* page = new UIF::CUIFHTMLPanel(0, 0, 480, 226, 0, 0);
  page->setHelpPage("index.htm");
  frame->add(page, false);
  screen->add(frame, false);
  auto* back = button(*screen, 4, 230, 60, 38, "<", nullptr);
  auto* forward = button(*screen, 68, 230, 60, 38, ">", nullptr);
  back->setHelpPage("buttons.htm");
  forward->setHelpPage("buttons.htm");
  page->setBackButton(back);
  page->setForwardButton(forward);
  // The lambda copies this pointer, so the manager must outlive the "?" button.
  peg::PegPresentationManager* manager = &pm;
  auto* help = button(*screen, 416, 230, 60, 38, "?", [manager] { toggleContextHelp(manager); });
  help->setHelpPage("w4724.htm");
  screen->add(new CSpeedTicker(speed.get()), false);
  pm.add(screen, false);
  // Loading comes last, when the factory can already answer for the page and its SPEED parameter
  // and the history buttons are attached.
  page->loadPage("index", true);
  return factory;
}

}  // namespace peg_demo
