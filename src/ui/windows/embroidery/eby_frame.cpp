/*
 * Assembles the whole embroidery window as one flat list of rows, in which depth and order alone
 * make the tree. Three decks are nested: the setup deck holds the tutorial deck in its first card,
 * and that one holds the main deck in its first card. The two outer decks choose a card by its
 * index, so the order of their cards matters; the main deck chooses by card value, so each page
 * panel must carry its page number. For each number the panel is made first and the page's widgets
 * follow at once, before the next panel is written.
 */
#include "ui/windows/embroidery/eby_frame.h"

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/border_pages.h"
#include "ui/windows/embroidery/by_number_page.h"
#include "ui/windows/embroidery/delete_pages.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/edit_page.h"
#include "ui/windows/embroidery/endless_page.h"
#include "ui/windows/embroidery/folder_pages.h"
#include "ui/windows/embroidery/hoop_check_pages.h"
#include "ui/windows/embroidery/layer_pages.h"
#include "ui/windows/embroidery/notice_pages.h"
#include "ui/windows/embroidery/position_check_page.h"
#include "ui/windows/embroidery/running_page.h"
#include "ui/windows/embroidery/save_page.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_check_pages.h"
#include "ui/windows/embroidery/skip_stitches_page.h"
#include "ui/windows/embroidery/stitch_out_page.h"
#include "ui/windows/embroidery/stitch_settings_page.h"
#include "ui/windows/embroidery/thread_chart_page.h"
#include "ui/windows/embroidery/thread_tension_page.h"
#include "ui/windows/embroidery/tutorial_page.h"

namespace UICMirel1::embroidery {

namespace {

using builder::EWidget;
using builder::SWidget;

// The value counts only for a card of the main deck. The root and the screens inside the index
// decks leave it at 0.
SWidget screen(float value = 0.0f) {
  return {.kind = EWidget::ePanel, .width = 480, .height = 272,
          .look = &frameLook(EFrameLook::PLAIN), .value = value, .options = builder::eContainer};
}
SWidget screenDeck(std::int32_t model, std::int32_t key,
                   std::int32_t mode = UIF::CUIFCardDeck::eByIndex) {
  // Decks with different numbers of cards all pass kCountCards, so adding a card needs no change
  // here. The key sets this deck apart from the other two.
  return {.kind = EWidget::eCardDeck, .width = 480, .height = 272,
          .look = &frameLook(EFrameLook::PLAIN), .model = model, .options = builder::eContainer,
          .cards = builder::kCountCards, .selectionMode = mode, .key = key};
}

// The panel of a page of the main deck: a plain screen of the page's number,
// the dialog's look on the notices, the page's own panel, or the plain
// screen as the page dresses it.
SWidget pagePanel(std::int32_t number) {
  // These three kinds bring a complete panel, so they return before the plain screen is made and
  // must set their card value themselves, as waitPagePanel does.
  if (isLayerPage(number)) return layerPagePanel(number);
  if (number == kWaitPage) return waitPagePanel();
  if (number == kFolderPage) return folderPagePanel();
  SWidget made = screen(static_cast<float>(number));
  if (number == kPositionCheckPage || number == kBeginSecuredPage || number == kDesignFinishedPage) {
    made.look = &noticeLook(ENoticeLook::DIALOG);
  }
  // Comes after the notices' look and would replace it for a number that met both tests. The
  // helpers below get the panel as made so far, with its page number already set.
  if (isStitchCheckPage(number)) made.look = stitchCheckPageLook(number);
  if (number == kThreadTensionPage) return threadTensionPagePanel(made);
  if (number == kSkipStitchesPage) return skipStitchesPagePanel(made);
  if (number == kEndlessPage) return endlessPagePanel(made);
  if (number == kBorderMoveFabricPage || number == kBorderPlacePage) return borderPagePanel(made);
  return made;
}

}  // namespace

std::vector<SWidget> embroideryWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = screen();
  root.look = &frameLook(EFrameLook::SWGBACKGROUND);
  root.style = "_background";
  const builder::CRows screens = builder::CRows(rows, 0).add(root).add(screenDeck(eSetupActive, eSetupDeck));
  const builder::CRows tutorial = screens.add(screen()).add(screenDeck(eTutorialActive, eTutorialDeck));
  // The main deck sits in a screen of its own, so that it is a single card of the tutorial deck
  // however many pages it has.
  const builder::CRows pages =
      tutorial.add(screen()).add(screenDeck(eControl, eMainDeck, UIF::CUIFCardDeck::eByCardValue));
  // A page exists only if its number is in kPageNumbers; an append line below has no effect
  // without it. A listed number with no append line, such as kWaitPage, gets its panel and nothing
  // inside it.
  for (const std::int32_t number : kPageNumbers) {
    // This is the depth of the panel's children. The append functions get no parent, only this
    // depth, so their rows belong to the panel written last.
    const std::uint8_t on = pages.add(pagePanel(number)).depth();
    if (number == 0) appendSelectionPage(rows, on);
    if (number == kStitchOutPage) appendStitchOutPage(rows, on);
    if (number == kRunningPage) appendRunningPage(rows, on);
    if (number == kStartPromptPage) appendStartPrompt(rows, on);
    if (number == kNoHoopPage) appendNoHoopPage(rows, on);
    if (number == kDetectHoopPage) appendDetectHoopPage(rows, on);
    if (number == kPositionCheckPage) appendPositionCheckPage(rows, on);
    if (isStitchCheckPage(number)) appendStitchCheckPage(rows, on, number);
    if (isLayerPage(number)) appendLayerPage(rows, on, number);
    if (number == kThreadTensionPage) appendThreadTensionPage(rows, on);
    if (number == kEditPage) appendEditPage(rows, on);
    if (number == kSkipStitchesPage) appendSkipStitchesPage(rows, on);
    if (number == kStitchSettingsPage) appendStitchSettingsPage(rows, on);
    if (number == kEndlessPage) appendEndlessPage(rows, on);
    if (number == kBorderMoveFabricPage) appendBorderMoveFabricPage(rows, on);
    if (number == kBorderPlacePage) appendBorderPlacePage(rows, on);
    if (number == kByNumberPage) appendByNumberPage(rows, on);
    if (number == kSavePage) appendSavePage(rows, on);
    if (number == kThreadChartPage) appendThreadChartPage(rows, on);
    if (number == kDeletePage) appendDeletePage(rows, on);
    if (number == kSavingPage) appendSavingPage(rows, on);
    if (number == kFolderPage) appendFolderPage(rows, on);
    if (number == kDeletionPage) appendDeletionPage(rows, on);
    if (number == kBeginSecuredPage) appendBeginSecured(rows, on);
    if (number == kDesignFinishedPage) appendDesignFinished(rows, on);
  }
  // Has to wait until the loop is done: written at the tutorial deck's card depth, these rows end
  // the first card and follow it in the deck. Placed earlier, they would cut the main deck off
  // from its pages.
  appendTutorialPage(rows, tutorial.depth());
  // Last for the same reason one deck further out: the cover is the setup deck's card after the
  // one that holds everything above.
  screens.add(setupCoverRow());
  return rows;
}

}  // namespace UICMirel1::embroidery
