#include "ui/windows/sewing/sewing_frame.h"

#include <array>

#include "ui/windows/sewing/info_page.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/memory_pages.h"
#include "ui/windows/sewing/sewing_looks.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_rows.h"
#include "ui/windows/sewing/setting_pages.h"

namespace UICMirel1::sewing {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SWidget;

// The tutorial's text: knob 1 scrolls it by 20 px a step, knob 2 by 40, while
// it shows; both knobs given back as it hides.
constexpr std::array<SAction, 4> kTutorialKnobs{{{EOn::eShow, eTutorialScrollKnob1, true},
                                                 {EOn::eShow, eTutorialScrollKnob2, true},
                                                 {EOn::eHide, ePopWidthKnob},
                                                 {EOn::eHide, ePopLengthKnob}}};
// The tutorial's content deck: the hourglass each time it shows, the text
// one kit tick later.
constexpr auto kHourglassFirst =
    static_cast<std::uint16_t>(builder::eContainer | builder::eAdvanceOnce | builder::eFirstCardOnShow);

// The look of each page of the page deck: the setting pages' dialog, or
// plain for the main page and the list pages.
constexpr std::array<ELook, kPageCount> kPageLooks{
    ELook::PLAIN,      ELook::SEWIDIALOG, ELook::PLAIN,      ELook::PLAIN,      ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG, ELook::SEWIDIALOG,
    ELook::SEWIDIALOG, ELook::PLAIN,      ELook::PLAIN,      ELook::PLAIN,      ELook::SEWIDIALOG};

SWidget screen(ELook look) {
  return {.kind = EWidget::ePanel, .width = 480, .height = 272, .look = &sewingLook(look),
          .options = builder::eContainer};
}
SWidget screenDeck(std::int32_t model, std::int32_t key) {
  return {.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = &sewingLook(ELook::PLAIN), .model = model,
          .options = builder::eContainer, .cards = builder::kCountCards, .key = key};
}

// The tutorial page: "sewing.htm" in an HTML panel that a white window clips,
// its close, history controls and the knob picture; first, for a tick, the
// hourglass.
void appendTutorialPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows page = CRows(rows, depth).container(480, 272);
  const CRows content = page.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = look(ELook::PLAIN),
                                  .options = kHourglassFirst, .cards = builder::kCountCards, .autoAdvance = 1,
                                  .key = eTutorialContentDeck});
  content.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(ELook::HOURGLASS_SMALL_FG)});
  const CRows text = content.container(480, 272);
  text.container(425, 272, ELook::FILL_WHITE)
      .add({.kind = EWidget::eHtmlPanel, .width = 425, .height = 272, .look = look(ELook::PLAIN),
            .text = kTutorialPage, .key = eTutorialPanel, .actions = kTutorialKnobs});
  text.at({428, 212, 50, 60}, {.kind = EWidget::eButton, .look = look(ELook::BUTTON_CANCEL), .help = "w0266",
                               .shows = {eTutorialDeck, 0}});
  text.at({428, 138, 50, 55}, {.kind = EWidget::eButton, .look = look(ELook::NEXT_PAGE), .options = builder::eRepeat,
                               .history = {eTutorialPanel, true}});
  text.at({428, 78, 50, 55}, {.kind = EWidget::eButton, .look = look(ELook::PREVIOUS_PAGE),
                              .options = builder::eRepeat, .history = {eTutorialPanel, false}});
  text.at({428, 8, 50, 62}, {.kind = EWidget::ePanel, .look = look(ELook::SW_KNOB)});
}

}  // namespace

std::vector<SWidget> sewingWindowRows() {
  std::vector<SWidget> rows;
  SWidget root = screen(ELook::SWGBACKGROUND);
  root.style = "_background";
  const CRows screens = CRows(rows, 0).add(root).add(screenDeck(eModelValue, eRootDeck));
  const CRows tutorial = screens.add(screen(ELook::PLAIN)).add(screenDeck(eTutorialIsActive, eTutorialDeck));
  const CRows pages = tutorial.add(screen(ELook::PLAIN)).add(screenDeck(builder::kOwn, ePageDeck));
  for (std::int32_t page = 0; page < kPageCount; ++page) {
    const CRows card = pages.add(screen(kPageLooks[static_cast<std::size_t>(page)]));
    if (appendSettingPage(rows, page, card.depth()) || appendMemoryPage(rows, page, card.depth()) || page != 0) {
      continue;
    }
    const CRows mainPages = card.add(screenDeck(builder::kOwn, eMainPageDeck));
    const CRows sewing = mainPages.add(screen(ELook::PLAIN));
    appendLeftPanel(rows, sewing.depth());
    appendInfoControl(rows, sewing.depth());
    appendMainPage(rows, sewing.depth());
    appendInformationPage(rows, mainPages.add(screen(ELook::SEWIDIALOG)).depth());
  }
  appendTutorialPage(rows, tutorial.depth());
  // The busy card: the background with the hourglass, holding nothing.
  screens.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
               .look = &sewingLook(ELook::SWGBACKGROUND_HOURGLASS), .style = "_background"});
  return rows;
}

}  // namespace UICMirel1::sewing
