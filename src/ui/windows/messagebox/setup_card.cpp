#include "ui/windows/messagebox/setup_card.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::EWidget;
using builder::rgba;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;

// ---- looks ----

// A language's name in the middle of its row, its flag 4 pixels from the
// left; the current language's row is less see-through.
constexpr SAspect languageRowFace(std::int32_t state, std::int32_t drawMode, std::uint8_t alpha) {
  return {.state = state,
          .drawMode = drawMode,
          .fill = rgba(255, 255, 255, alpha),
          .foreground = builder::kModelPicture,
          .foregroundAt = SPlace{0, 4, 1, 0, true},
          .value = builder::text(kBlack, kTextFont, builder::kCentred)};
}
constexpr std::array<SAspect, 2> kLanguageRow{{languageRowFace(eNormal, eRaised, 229), languageRowFace(eSelected, eSunken, 178)}};
// A button's picture in the normal and the selected state, and its greyed
// one in the disabled forms of both (states 1 and 3).
constexpr std::array<SAspect, 4> steppingFace(const char* enabled, const char* disabled) {
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = enabled},
           {.state = eSelected, .drawMode = eFlat, .foreground = enabled},
           {.state = eDisabled, .drawMode = eFlat, .foreground = disabled},
           {.state = eSelectedDisabled, .drawMode = eFlat, .foreground = disabled}}};
}
constexpr std::array<SAspect, 4> kScrollBack = steppingFace("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr std::array<SAspect, 4> kScrollForward = steppingFace("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");
constexpr std::array<SAspect, 4> kNextPage = steppingFace("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED");
constexpr std::array<SAspect, 1> kLanguageSymbol{
    {{.state = eNormal, .drawMode = eFlat, .background = "LANGUAGES", .backgroundAt = SPlace{0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kThemeSymbol{{{.state = eNormal, .drawMode = eFlat, .background = "EBY_COLOR_BIG"}}};
constexpr std::array<SAspect, 2> kThemeTile{
    {{.state = eNormal, .drawMode = eFlat, .background = "BUTTON70NORMAL", .foreground = builder::kModelPicture},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTON70SEL2", .foreground = builder::kModelPicture}}};

// Each time the panel leaves the view, the settings are asked to be saved.
constexpr std::array<builder::SAction, 1> kSaveOnHide{{{builder::EOn::eHide, eSaveSettings}}};

constexpr SLook kLanguageRowLook{"language row", kLanguageRow};
constexpr SLook kScrollBackLook{"scroll-back", kScrollBack};
constexpr SLook kScrollForwardLook{"scroll-forward", kScrollForward};
constexpr SLook kNextPageLook{"next-page", kNextPage};
constexpr SLook kLanguageSymbolLook{"language symbol", kLanguageSymbol};
constexpr SLook kThemeSymbolLook{"theme symbol", kThemeSymbol};
constexpr SLook kThemeTileLook{"theme tile", kThemeTile};

// The page's scroll buttons at the right edge, the upper one back.
void appendScrollButtons(std::vector<SWidget>& rows, std::uint8_t depth, const char* style, std::int32_t backKey,
                         std::int32_t forwardKey) {
  const builder::CRows here(rows, depth);
  for (const bool back : {true, false}) {
    here.add({.kind = EWidget::eButton,
              .x = 410,
              .y = static_cast<std::int16_t>(back ? 46 : 123),
              .width = 70,
              .height = 50,
              .look = back ? &kScrollBackLook : &kScrollForwardLook,
              .help = back ? "w0326" : "w0219",
              .options = builder::eRepeat,
              .style = style,
              .key = back ? backKey : forwardKey});
  }
}

void appendLanguagePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows onPage = here.in(1);
  const builder::CRows inList = here.in(2);
  here.add({.kind = EWidget::ePanel,
            .width = 480,
            .height = 272,
            .look = &kPlainLook,
            .options = builder::eContainer,
            .actions = kSaveOnHide});
  onPage.add({.kind = EWidget::eList,
              .x = kLanguageListLeft,
              .y = kLanguageListTop,
              .width = 386,
              .height = 193,
              .look = &kPlainLook,
              .model = eLanguagesModel,
              .help = "w4704",
              .options = builder::eContainer,
              .scrollStep = kLanguageRows,
              .key = eLanguageList});
  for (std::int32_t row = 0; row < kLanguageRows; ++row) {
    inList.add({.kind = EWidget::eButton,
                .y = static_cast<std::int16_t>(kLanguageRowStep * row),
                .width = 384,
                .height = 42,
                .look = &kLanguageRowLook,
                .key = eLanguageRow + row});
  }
  appendScrollButtons(rows, onPage.depth(), "scroll", eLanguageBack, eLanguageForward);
  onPage.add({.kind = EWidget::ePanel, .x = 19, .y = 212, .width = 149, .height = 50, .look = &kLanguageSymbolLook});
  onPage.add({.kind = EWidget::eButton,
              .x = 410,
              .y = 212,
              .width = 70,
              .height = 50,
              .look = &kNextPageLook,
              .help = "w4938",
              .options = builder::eRepeat,
              .key = eLanguageNextPage});
}

void appendThemePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows onPage = here.in(1);
  const builder::CRows inList = here.in(2);
  here.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = &kPlainLook, .options = builder::eContainer});
  onPage.add({.kind = EWidget::ePanel, .x = 10, .y = 212, .width = 50, .height = 50, .look = &kThemeSymbolLook});
  onPage.add({.kind = EWidget::eList,
              .x = kThemeListLeft,
              .y = kThemeListTop,
              .width = 315,
              .height = 230,
              .look = &kPlainLook,
              .model = eThemesModel,
              .help = "w4712",
              .options = builder::eContainer,
              .scrollStep = kThemeRows,
              .key = eThemeList});
  for (std::int32_t tile = 0; tile < kThemeRows; ++tile) {
    inList.add({.kind = EWidget::eButton,
                .x = static_cast<std::int16_t>(kThemeColumnStep * (tile % 4)),
                .y = static_cast<std::int16_t>(kThemeRowStep * (tile / 4)),
                .width = 70,
                .height = 70,
                .look = &kThemeTileLook});
  }
  appendScrollButtons(rows, onPage.depth(), nullptr, eThemeBack, eThemeForward);
  // The close button looks like OK but answers 1.
  onPage.add({.kind = EWidget::eButton,
              .x = 410,
              .y = 212,
              .width = 70,
              .height = 50,
              .look = &kOkLook,
              .help = "w0266",
              .action = eConfirmCancel});
}

template <class T>
T* found(const builder::CWindowBuilder& built, std::int32_t key) {
  return static_cast<T*>(built.find(key));
}

// The action that shows the theme page, on the page deck's model.
UIF::CUIFActionSelectValue* showThemePage(UIF::CUIFValueModel* pages) {
  return new UIF::CUIFActionSelectValue(pages, pages->getMin() + 1.0f);
}

}  // namespace

void appendSetup(std::vector<SWidget>& rows, std::uint8_t cardDepth) {
  const builder::CRows here(rows, cardDepth);
  SWidget card = cardPanel(kSetupKind);
  card.actions = kSaveOnHide;
  here.add(card);
  here.in(1).add({.kind = EWidget::eCardDeck,
                  .width = 480,
                  .height = 272,
                  .look = &kPlainLook,
                  .options = builder::eContainer,
                  .cards = 2,
                  .key = eSetupPageDeck});
  appendLanguagePage(rows, static_cast<std::uint8_t>(cardDepth + 2));
  appendThemePage(rows, static_cast<std::uint8_t>(cardDepth + 2));
}

void bindSetup(const builder::CWindowBuilder& built) {
  UIF::CUIFValueModel* pages = found<UIF::CUIFCardDeck>(built, eSetupPageDeck)->getValueModel();
  for (std::int32_t row = 0; row < kLanguageRows; ++row) {
    found<UIF::CUIFWidget>(built, eLanguageRow + row)->addAction(showThemePage(pages));
  }
  auto* languages = found<UIF::CUIFList>(built, eLanguageList);
  languages->setScrollDownButton(built.find(eLanguageBack));
  languages->setScrollUpButton(built.find(eLanguageForward));
  found<UIF::CUIFWidget>(built, eLanguageNextPage)->addAction(showThemePage(pages));
  auto* themes = found<UIF::CUIFList>(built, eThemeList);
  themes->setScrollDownButton(built.find(eThemeBack));
  themes->setScrollUpButton(built.find(eThemeForward));
}

}  // namespace UICMirel1::msgbox
