#include "ui/windows/embroidery/eby_frame.h"

#include "ui/framework/uif/card_deck.h"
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

SWidget screen(std::uint8_t depth, float value = 0.0f) {
  return {.depth = depth, .kind = EWidget::ePanel, .width = 480, .height = 272,
          .look = &frameLook(EFrameLook::PLAIN), .value = value, .options = builder::eContainer};
}
SWidget screenDeck(std::uint8_t depth, std::int32_t model, std::int32_t key,
                   std::int32_t mode = UIF::CUIFCardDeck::eByIndex) {
  return {.depth = depth, .kind = EWidget::eCardDeck, .width = 480, .height = 272,
          .look = &frameLook(EFrameLook::PLAIN), .model = model, .options = builder::eContainer,
          .cards = builder::kCountCards, .selectionMode = mode, .key = key};
}

}  // namespace

std::vector<SWidget> embroideryWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = screen(0);
  root.look = &frameLook(EFrameLook::SWGBACKGROUND);
  root.style = "_background";
  rows.push_back(root);
  rows.push_back(screenDeck(1, eSetupActive, eSetupDeck));
  rows.push_back(screen(2));
  rows.push_back(screenDeck(3, eTutorialActive, eTutorialDeck));
  rows.push_back(screen(4));
  rows.push_back(screenDeck(5, eControl, eMainDeck, UIF::CUIFCardDeck::eByCardValue));
  for (const std::int32_t number : kPageNumbers) {
    rows.push_back(screen(6, static_cast<float>(number)));
    if (number == 0) appendSelectionPage(rows, 7);
    if (number == kStitchOutPage) appendStitchOutPage(rows, 7);
    if (number == kRunningPage) appendRunningPage(rows, 7);
    if (number == kStartPromptPage) appendStartPrompt(rows, 7);
    if (number == kNoHoopPage) appendNoHoopPage(rows, 7);
    if (number == kDetectHoopPage) appendDetectHoopPage(rows, 7);
    if (number == kPositionCheckPage) {
      rows.back().look = &noticeLook(ENoticeLook::DIALOG);
      appendPositionCheckPage(rows, 7);
    }
    if (isStitchCheckPage(number)) {
      rows.back().look = stitchCheckPageLook(number);
      appendStitchCheckPage(rows, 7, number);
    }
    if (isLayerPage(number)) {
      rows.back() = layerPagePanel(number);
      appendLayerPage(rows, 7, number);
    }
    if (number == kThreadTensionPage) appendThreadTensionPage(rows, 7);
    if (number == kEditPage) appendEditPage(rows, 7);
    if (number == kSkipStitchesPage) appendSkipStitchesPage(rows, 7);
    if (number == kStitchSettingsPage) appendStitchSettingsPage(rows, 7);
    if (number == kEndlessPage) appendEndlessPage(rows, 7);
    if (number == kBorderMoveFabricPage) appendBorderMoveFabricPage(rows, 7);
    if (number == kBorderPlacePage) appendBorderPlacePage(rows, 7);
    if (number == kByNumberPage) appendByNumberPage(rows, 7);
    if (number == kSavePage) appendSavePage(rows, 7);
    if (number == kThreadChartPage) appendThreadChartPage(rows, 7);
    if (number == kDeletePage) appendDeletePage(rows, 7);
    if (number == kSavingPage) appendSavingPage(rows, 7);
    if (number == kWaitPage) rows.back() = waitPagePanel();
    if (number == kFolderPage) {
      rows.back() = folderPagePanel();
      appendFolderPage(rows, 7);
    }
    if (number == kDeletionPage) appendDeletionPage(rows, 7);
    if (number == kBeginSecuredPage || number == kDesignFinishedPage) {
      rows.back().look = &noticeLook(ENoticeLook::DIALOG);
      if (number == kBeginSecuredPage) appendBeginSecured(rows, 7);
      if (number == kDesignFinishedPage) appendDesignFinished(rows, 7);
    }
  }
  appendTutorialPage(rows, 4);
  rows.push_back(setupCoverRow(2));
  return rows;
}

}  // namespace UICMirel1::embroidery
