#include "ui/main/uicmirel1/win_welcome.h"

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/param_list_models.h"

namespace UICMirel1 {

namespace {

using UIF::CUIFAlignment;
using UIF::CUIFColor;

constexpr std::uint16_t kContainer = 0x8000;
constexpr std::uint16_t kWidth = 480;
constexpr std::uint16_t kHeight = 272;
// The parameters the start screen shows.
constexpr std::int32_t kNeedleTypes = 212;        // VYX_NEEDLE_TYPES
constexpr std::int32_t kNeedleTypeCurrent = 378;  // VYX_NEEDLE_TYPE_CURRENT
constexpr std::int32_t kNeedleSizeCurrent = 380;  // VYX_NEEDLE_TYPE_SIZE_CURRENT
constexpr std::int32_t kWelcomeText = 259;        // VYX_WELCOME_TEXT
constexpr const char* kNeedleTypePrefix = "needle_type_";

const CUIFColor kBlack(0, 0, 0);
const CUIFColor kWhite(255, 255, 255);

// Texts centred both ways, shrinking what is left.
CUIFAlignment centred() { return CUIFAlignment(CUIFAlignment::eCenter, 0, CUIFAlignment::eCenter, 0, true); }

// The pictures of the window, white being see-through.
UIF::IUIFBitmapProvider* bitmap(const char* name) {
  UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(name);
  provider->setTransparentColor(255, 255, 255);
  return provider;
}

// State 0 drawn in mode 1 and nothing else.
void plain(UIF::CUIFWidget* widget) { widget->getVisualAspect(0)->drawMode() = 1; }

void valueText(UIF::CUIFVisualAspect* aspect, std::int32_t font, const CUIFColor& color) {
  aspect->valueText()->set(nullptr, centred(), color, UIF::getUIFFont(font));
}

void labelText(UIF::CUIFVisualAspect* aspect, const char* text, std::int32_t font) {
  aspect->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), centred(), kBlack, UIF::getUIFFont(font));
}

UIF::CUIFPanel* card(std::int32_t value) {
  auto* panel = new UIF::CUIFPanel(0, 0, kWidth, kHeight, 0, 0);
  panel->setValueInt(value);
  return panel;
}

// A card of the debug deck that only says its text, in font 4.
UIF::CUIFPanel* textCard(std::int32_t value, const char* text) {
  UIF::CUIFPanel* panel = card(value);
  plain(panel);
  labelText(panel->getVisualAspect(0), text, 4);
  return panel;
}

// Runs its action the first time only: the card that asks for the initial
// run mode may be shown again (a redraw of the screen, a status that comes
// back), and the machine must be asked once.
class CActionOnce final : public UIF::IUIFActionCB {
 public:
  explicit CActionOnce(UIF::IUIFActionCB* action) : action_(action) {}
  void execute(peg::PegThing* source) override {
    if (done_ || action_.isNull()) return;
    done_ = true;
    action_->execute(source);
  }

 private:
  bool done_ = false;
  MMU::CRcPtr<UIF::IUIFActionCB> action_;
};

}  // namespace

CUIWinWelcome::~CUIWinWelcome() { hide(); }

void CUIWinWelcome::show(peg::PegThing* parent) {
  if (parent == nullptr || root_ != nullptr) return;
  root_ = createWidgets();
  root_->centerIn(parent);
  parent->add(root_, true);
}

void CUIWinWelcome::hide() {
  if (root_ == nullptr) return;
  if (peg::PegThing* parent = root_->parent()) {
    parent->destroy(root_);
  } else {
    delete root_;
  }
  root_ = nullptr;
  statusDeck_ = nullptr;
  debugDeck_ = nullptr;
  peg::PegPresentationManager* screen = peg::PegThing::presentation();
  if (peg::PegMessageQueue* queue = peg::PegThing::messageQueue(); queue != nullptr && screen != nullptr) {
    queue->push(peg::PegMessage(peg::eMsgDraw, screen));
  }
}

UIF::CUIFWidget* CUIWinWelcome::createWidgets() {
  auto* root = new UIF::CUIFPanel(0, 0, kWidth, kHeight, 0, 0);
  root->addStatus(kContainer);
  plain(root);

  auto* status = new UIF::CUIFCardDeck(0, 0, kWidth, kHeight, getAppStatusModel(), 0, 0);
  status->addStatus(kContainer);
  plain(status);
  status->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  status->getValueModel()->setMax(status->getValueModel()->getMin() + 4.0f);
  root->add(status, false);
  statusDeck_ = status;

  // Card 0: nothing yet.
  UIF::CUIFPanel* empty = card(0);
  plain(empty);
  status->addCard(empty);

  // Card 1: the start screen.
  UIF::CUIFPanel* start = card(1);
  start->addStatus(kContainer);
  UIF::CUIFVisualAspect* logo = start->getVisualAspect(0);
  logo->drawMode() = 1;
  logo->fillColor() = kWhite;
  logo->backgroundBitmap()->setBitmap(
      bitmap("VYX_ORVANEL"), CUIFAlignment(CUIFAlignment::eCenter, 0, CUIFAlignment::eCenter, 0, false));

  auto* needle = new UIF::CUIFPanel(2, 231, 293, 40, getParameter(kNeedleTypeCurrent), 0, 0);
  needle->addStatus(kContainer);
  needle->setStyleName("self");
  UIF::CUIFVisualAspect* needleLook = needle->getVisualAspect(0);
  needleLook->drawMode() = 7;
  needleLook->fillColor() = CUIFColor(228, 228, 228);
  needleLook->frameColor() = CUIFColor(128, 128, 128);
  needleLook->backgroundBitmap()->setBitmap(
      bitmap("NEEDLE"), CUIFAlignment(CUIFAlignment::eStart, 4, CUIFAlignment::eCenter, 0, false));

  auto* types = new UIF::CUIFList(
      27, 1, 213, 37, new UICUtil::CUIModelVectorParam(kNeedleTypes, kNeedleTypeCurrent, kNeedleTypePrefix, nullptr, nullptr),
      0, 0);
  types->addStatus(kContainer);
  types->setStyleName("self");
  plain(types);
  types->setScrollStep(1);
  auto* row = new UIF::CUIFActionButton(0, 0, 210, 37, 0, 0);
  row->setStyleName("self");
  for (std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* look = row->getVisualAspect(state);
    look->drawMode() = 7;
    valueText(look, 4, kBlack);
  }
  types->addItem(row);
  needle->add(types, false);

  auto* size = new UIF::CUIFPanel(240, 1, 48, 37, getParameter(kNeedleSizeCurrent), 0, 0);
  plain(size);
  valueText(size->getVisualAspect(0), 4, kBlack);
  needle->add(size, false);
  start->add(needle, false);

  // White: it reads over the logo's dark band.
  auto* welcome = new UIF::CUIFPanel(4, 2, 471, 48, getParameter(kWelcomeText), 0, 0);
  plain(welcome);
  valueText(welcome->getVisualAspect(0), 4, kWhite);
  start->add(welcome, false);
  status->addCard(start);

  // Cards 2 and 3: nothing; the start screen has gone.
  for (std::int32_t value : {2, 3}) {
    UIF::CUIFPanel* gone = card(value);
    plain(gone);
    status->addCard(gone);
  }

  // Card 4: the debug confirmation.
  UIF::CUIFPanel* debug = card(4);
  debug->addStatus(kContainer);
  debug->getVisualAspect(0)->drawMode() = 1;
  debug->getVisualAspect(0)->fillColor() = CUIFColor(255, 163, 70);

  auto* steps = new UIF::CUIFCardDeck(0, 0, kWidth, kHeight, 0, 0);
  steps->addStatus(kContainer);
  plain(steps);
  steps->setAutoAdvanceOnce(kDebugCardTicks);
  UIF::CUIFValueModel* stepModel = steps->getValueModel();
  stepModel->setMax(stepModel->getMin() + 2.0f);
  debugDeck_ = steps;

  UIF::CUIFPanel* ask = card(0);
  ask->addStatus(kContainer);
  plain(ask);
  auto* confirm = new UIF::CUIFActionButton(0, 0, kWidth, kHeight, 0, 0);
  confirm->getVisualAspect(0)->drawMode() = 4;
  labelText(confirm->getVisualAspect(0), kConfirmText, 4);
  confirm->getVisualAspect(2)->drawMode() = 6;
  labelText(confirm->getVisualAspect(2), kConfirmText, 3);
  confirm->addAction(new UIF::CUIFActionSelectValue(stepModel, stepModel->getMin() + 2.0f));
  ask->add(confirm, false);
  steps->addCard(ask);

  UIF::CUIFPanel* deactivated = textCard(1, kDeactivatedText);
  deactivated->addShowAction(new UICUtil::CUIActionExecuteCmd(kClearWelcomeTextScript));
  steps->addCard(deactivated);

  UIF::CUIFPanel* starting = textCard(2, kStartingText);
  starting->addShowAction(new CActionOnce(getEnterInitialModeAction()));
  steps->addCard(starting);

  debug->add(steps, false);
  status->addCard(debug);
  return root;
}

}  // namespace UICMirel1
