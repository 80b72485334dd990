#include "ui/windows/sewing/sewing_frame.h"

#include <array>

#include "ui/windows/sewing/info_page.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/memory_pages.h"
#include "ui/windows/sewing/sewing_looks.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/setting_pages.h"

namespace UICMirel1::sewing {

namespace {

using builder::EWidget;
using builder::SWidget;

// The look of each page of the page deck: the setting pages' dialog, or
// plain for the main page and the list pages.
constexpr std::array<ELook, kPageCount> kPageLooks{
    ELook::PLAIN,      ELook::SEWIDIALOG, ELook::PLAIN,      ELook::PLAIN,      ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::PLAIN,      ELook::PLAIN,      ELook::PLAIN,      ELook::SEWIDIALOG};

SWidget screen(std::uint8_t depth, ELook look) {
  return {.depth = depth, .kind = EWidget::ePanel, .width = 480, .height = 272, .look = &sewingLook(look),
          .options = builder::eContainer};
}
SWidget screenDeck(std::uint8_t depth, std::int32_t model, std::int32_t key) {
  return {.depth = depth, .kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = &sewingLook(ELook::PLAIN),
          .model = model, .options = builder::eContainer, .cards = builder::kCountCards, .key = key};
}

}  // namespace

std::vector<SWidget> sewingWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = screen(0, ELook::SWGBACKGROUND);
  root.style = "_background";
  rows.push_back(root);
  rows.push_back(screenDeck(1, eModelValue, eRootDeck));
  rows.push_back(screen(2, ELook::PLAIN));
  rows.push_back(screenDeck(3, eTutorialIsActive, eTutorialDeck));
  rows.push_back(screen(4, ELook::PLAIN));
  rows.push_back(screenDeck(5, builder::kOwn, ePageDeck));
  for (std::int32_t page = 0; page < kPageCount; ++page) {
    rows.push_back(screen(6, kPageLooks[static_cast<std::size_t>(page)]));
    if (appendSettingPage(rows, page, 7) || appendMemoryPage(rows, page, 7) || page != 0) continue;
    rows.push_back(screenDeck(7, builder::kOwn, eMainPageDeck));
    rows.push_back(screen(8, ELook::PLAIN));
    appendLeftPanel(rows, 9);
    appendInfoControl(rows, 9);
    appendMainPage(rows, 9);
    rows.push_back(screen(8, ELook::SEWIDIALOG));
    appendInformationPage(rows, 9);
  }
  // The tutorial page.
  rows.push_back(screen(4, ELook::PLAIN));
  // The busy card: the background with the hourglass, holding nothing.
  rows.push_back({.depth = 2, .kind = EWidget::ePanel, .width = 480, .height = 272,
                  .look = &sewingLook(ELook::SWGBACKGROUND_HOURGLASS), .style = "_background"});
  return rows;
}

}  // namespace UICMirel1::sewing
