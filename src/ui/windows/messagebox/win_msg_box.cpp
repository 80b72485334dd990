/*
 * Turns a box kind into a modal window. `create` puts a box on the stack and calls its `show`,
 * while `createWidgets` describes the whole tree as a flat list of rows with depths, which the
 * window builder turns into widgets. The rows name models and actions by id, and `CBoxParts`
 * answers those ids from the box at hand. All thirteen cards are built whatever the kind; the
 * deck's model, the box's type model, picks the visible one. Bindings between two widgets come
 * last, because they look up widgets that exist only after the build.
 */
#include "ui/windows/messagebox/win_msg_box.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"
#include "ui/util/uicutil/small_actions.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/messagebox/confirmation_cards.h"
#include "ui/windows/messagebox/cyrillic_keyboard.h"
#include "ui/windows/messagebox/keypad_card.h"
#include "ui/windows/messagebox/latin_keyboard.h"
#include "ui/windows/messagebox/msg_box_looks.h"
#include "ui/windows/messagebox/setup_card.h"

namespace UICMirel1 {

namespace {

using builder::EWidget;
using builder::SWidget;
using namespace msgbox;

// The range check in `isKnownKind` and the deck's card count (12 + 1 = 13) both derive from this.
// A new kind also needs a place in `kBuildOrder` and either a row in `kMessageCards` or a branch
// in `appendCard`.
constexpr std::int32_t kLastKind = 12;

// The order in which the cards are built and appended; the deck picks by
// value, so the order does not choose the card.
constexpr std::array<std::int32_t, 13> kBuildOrder{0, 5, 2, 3, 4, 7, 8, 1, 6, 9, 10, 11, 12};

// The buttons of a message card.
enum class EButtons : std::uint8_t {
  eNone,
  eOk,
  eCancel,
  // Cancel, then OK to its left.
  eCancelAndOk,
  // One button over the whole card.
  eTouch,
};

// One plain message box as data, which `appendMessageCard` turns into rows.
struct SMessageCard {
  std::int32_t kind;
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
  const builder::SLook* panelLook;
  EButtons buttons;
  // The last two fields have defaults, but the table fills fields by position, so kind 4 has to
  // write `&kPlainLook` out to reach `cardStyle`.
  const builder::SLook* cardLook = &kPlainLook;
  const char* cardStyle = nullptr;
};

// Kind 8 has no buttons and a taller panel: 15 + 242 reaches y 257 of 272, where kind 0 stops at
// 16 + 189 = 205. Kinds must stay unique, as the search in `appendCard` takes the first match.
const std::array<SMessageCard, 7> kMessageCards{{
    {0, 21, 16, 437, 189, &kMessageLook, EButtons::eOk},
    {1, 21, 16, 437, 189, &kMessageLook, EButtons::eCancel},
    {2, 21, 14, 437, 189, &kMessageLook, EButtons::eCancelAndOk},
    {3, 21, 14, 437, 189, &kOnLook, EButtons::eCancelAndOk},
    {4, 21, 14, 437, 189, &kOffLook, EButtons::eCancelAndOk, &kPlainLook, "_box"},
    {8, 21, 15, 437, 242, &kMessageLook, EButtons::eNone},
    {9, 0, 0, 480, 272, &kFullScreenMessageLook, EButtons::eTouch, &kFullScreenCardLook},
}};

void appendMessageCard(std::vector<SWidget>& rows, std::uint8_t depth, const SMessageCard& card) {
  const builder::CRows here(rows, depth);
  // `here` writes at the card's own depth and `inCard` one deeper, which makes the panel and the
  // buttons children of the card. The card's row has to come before theirs.
  const builder::CRows inCard = here.in(1);
  // The deck matches on `value`, not on position; the small whole numbers used as kinds are exact
  // as floats.
  here.add({.kind = EWidget::ePanel,
            .width = 480,
            .height = 272,
            .look = card.cardLook,
            .value = static_cast<float>(card.kind),
            .options = builder::eContainer,
            .style = card.cardStyle});
  inCard.add({.kind = EWidget::ePanel,
              .x = card.x,
              .y = card.y,
              .width = card.width,
              .height = card.height,
              .look = card.panelLook,
              .model = eMessageModel});
  switch (card.buttons) {
    case EButtons::eOk:
      inCard.add(confirmButton(kRightButton, true));
      break;
    case EButtons::eCancel:
      inCard.add(confirmButton(kRightButton, false));
      break;
    case EButtons::eCancelAndOk:
      inCard.add(confirmButton(kRightButton, false));
      inCard.add(confirmButton(kLeftButton, true));
      break;
    // A touch anywhere answers `kConfirmed`, through the `eConfirmOk` id that `CBoxParts::action`
    // resolves.
    case EButtons::eTouch:
      inCard.add({.kind = EWidget::eButton,
                  .width = 480,
                  .height = 272,
                  .look = &kPlainLook,
                  .action = eConfirmOk,
                  .style = "self"});
      break;
    case EButtons::eNone:
      break;
  }
}

// The card of the kind, when this window has one.
void appendCard(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t kind) {
  if (kind == kLatinKeyboardKind) {
    appendLatinKeyboard(rows, depth);
    return;
  }
  if (kind == kKeypadKind) {
    appendKeypad(rows, depth);
    return;
  }
  if (kind == kDeleteKind || kind == kOverwriteKind) {
    appendConfirmation(rows, depth, kind);
    return;
  }
  if (kind == kSetupKind) {
    appendSetup(rows, depth);
    return;
  }
  if (kind == kCyrillicKind) {
    appendCyrillicKeyboard(rows, depth);
    return;
  }
  // What is left are the kinds of the table: 0 to 4, 8 and 9. A kind found nowhere adds no row, so
  // the deck would have no card of that value.
  const auto* card = std::find_if(kMessageCards.begin(), kMessageCards.end(),
                                  [kind](const SMessageCard& c) { return c.kind == kind; });
  if (card != kMessageCards.end()) appendMessageCard(rows, depth, *card);
}

// `add` answers rows for the inside of the widget just added, so the chain nests the deck in the
// root panel and `cards.depth()` is the depth of a card.
std::vector<SWidget> windowRows() {
  std::vector<SWidget> rows;
  const builder::CRows cards = builder::CRows(rows, 0)
                                   .add({.kind = EWidget::ePanel,
                                         .width = 480,
                                         .height = 272,
                                         .look = &kRootLook,
                                         .options = builder::eContainer,
                                         .style = "_background"})
                                   .add({.kind = EWidget::eCardDeck,
                                         .width = 480,
                                         .height = 272,
                                         .look = &kPlainLook,
                                         .model = eKindModel,
                                         .options = builder::eContainer,
                                         .cards = kLastKind + 1,
                                         .selectionMode = UIF::CUIFCardDeck::eByCardValue});
  for (const std::int32_t kind : kBuildOrder) appendCard(rows, cards.depth(), kind);
  return rows;
}

// What the rows' ids stand for in one box.
class CBoxParts final : public builder::IWindowParts {
 public:
  explicit CBoxParts(UICUtil::IUIWinMsgBox& box) : box_(box) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override {
    switch (id) {
      case eKindModel:
        return box_.getTypeModel();
      case eMessageModel:
        return box_.getMessageModel();
      case eTextModel:
        return box_.getTextModel();
      case eLanguagesModel:
      case eThemesModel: {
        UIF::IUIFBitmapStreamFactory* pictures = UIF::IUIFBitmapStreamFactory::getInstance();
        if (pictures == nullptr) return nullptr;
        UIF::CUIFModel* made = id == eLanguagesModel ? pictures->createLanguagesModel() : pictures->createThemesModel();
        // The cast answers null both for a null model and for one that is not a presentation
        // model.
        return dynamic_cast<UIF::CUIFPresentationModel*>(made);
      }
      default:
        return nullptr;
    }
  }
  // Both confirmation ids lead to the same call on the box with a different result code. `text` is
  // used by `eAddText` alone.
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override {
    switch (id) {
      case eConfirmOk:
        return box_.createConfirmationAction(UICUtil::IUIWinMsgBox::kConfirmed);
      case eConfirmCancel:
        return box_.createConfirmationAction(UICUtil::IUIWinMsgBox::kEscaped);
      case eAddText:
        return box_.getTextModel()->createActionAddText(text);
      case eBackSpace:
        return box_.getTextModel()->createActionBackSpace();
      case eClear:
        return box_.getTextModel()->createActionClear();
      case eSaveSettings:
        return new UICUtil::CUIActionSendMsg("CMsgPARSaveParameterSettings", "");
      default:
        return nullptr;
    }
  }

 private:
  // A reference, not a copy: the box must outlive the parts.
  UICUtil::IUIWinMsgBox& box_;
};

bool isKnownKind(std::int32_t kind) noexcept { return kind >= 0 && kind <= kLastKind; }

}  // namespace

CUIWinMsgBox::CUIWinMsgBox(std::int32_t kind, const char* text, const PARI::TParameterPtr& parameter)
    : IUIWinMsgBox(kind, text, parameter) {}

UIF::CUIFWidget* CUIWinMsgBox::createWidgets() {
  // Declared before the builder that refers to it, and so destroyed after it.
  CBoxParts parts(*this);
  builder::CWindowBuilder build(parts);
  const std::vector<SWidget> rows = windowRows();
  UIF::CUIFWidget* root = build.build(rows);
  // The closing bindings: the Latin page list shows and selects the page
  // deck's page; the setup's page actions and scroll controls; the Cyrillic
  // paging keys and mode list.
  auto* pages = static_cast<UIF::CUIFCardDeck*>(build.find(eLatinPageDeck));
  // The cards are built for every kind, so these lookups do not depend on the Latin keyboard being
  // shown. The keys must stay on a deck and a list, as the casts are static.
  static_cast<UIF::CUIFList*>(build.find(eLatinPageList))->setModel(pages->getValueModel());
  bindSetup(build);
  bindCyrillicKeyboard(build);
  return root;
}

std::int32_t CUIWinMsgBox::CFactory::create(std::int32_t kind, const char* text, const PARI::TParameterPtr& parameter,
                                            UICUtil::IUIWinMsgBox** boxOut) {
  // Kinds 13 and -1 both fail the check and become 0 before the box is constructed, so the box
  // itself starts with a kind that has a card.
  if (!isKnownKind(kind)) {
    traceLine(TCSI::eTraceWarning,
              "CUIWinMsgBox: message box kind " + std::to_string(kind) + " unknown, shown as kind 0");
    kind = 0;
  }
  CUIWinMsgBox box(kind, text, parameter);
  // Set before `show`, so that the caller's pointer is usable while the box is up; a null `boxOut`
  // means the caller does not want it. The box lives in this stack frame, so the pointer would
  // dangle if it were not cleared after `show`.
  if (boxOut != nullptr) *boxOut = &box;
  const std::int32_t result = box.show();
  if (boxOut != nullptr) *boxOut = nullptr;
  return result;
}

}  // namespace UICMirel1
