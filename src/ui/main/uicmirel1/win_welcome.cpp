#include "ui/main/uicmirel1/win_welcome.h"

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/param_list_models.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFColor;

constexpr std::uint16_t kWidth = 480;
constexpr std::uint16_t kHeight = 272;
// The parameters the start screen shows.
constexpr std::int32_t kNeedleTypes = 212;        // VYX_NEEDLE_TYPES
constexpr std::int32_t kNeedleTypeCurrent = 378;  // VYX_NEEDLE_TYPE_CURRENT
constexpr std::int32_t kNeedleSizeCurrent = 380;  // VYX_NEEDLE_TYPE_SIZE_CURRENT
constexpr std::int32_t kWelcomeText = 259;        // VYX_WELCOME_TEXT
constexpr const char* kNeedleTypePrefix = "needle_type_";


// The texts, centred both ways and shrinking to what is left.
void valueText(UIF::CUIFVisualAspect* aspect, std::int32_t font, const CUIFColor& color) {
  value(aspect, centred(true), color, font);
}

void labelText(UIF::CUIFVisualAspect* aspect, const char* text, std::int32_t font) {
  label(aspect, text, centred(true), kBlack, font);
}

// A page of the screen's size with its card value. A page is built whole
// before it is added as a card: the deck takes its selected card into the
// tree at once.
UIF::CUIFPanel* page(std::int32_t value) {
  UIF::CUIFPanel* made = panel(0, 0, kWidth, kHeight);
  made->setValueInt(value);
  return made;
}

// A page of the debug deck that only says its text, in font 4.
UIF::CUIFPanel* textPage(std::int32_t value, const char* text) {
  UIF::CUIFPanel* made = page(value);
  labelText(made->getVisualAspect(0), text, 4);
  return made;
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
  UIF::CUIFPanel* root = container(panel(0, 0, kWidth, kHeight));

  auto* status = container(new UIF::CUIFCardDeck(0, 0, kWidth, kHeight, getAppStatusModel(), 0, 0));
  shape(status->getVisualAspect(0), 1);
  status->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  offerCards(status, 5);
  root->add(status, false);
  statusDeck_ = status;

  // Card 0: nothing yet.
  status->addCard(page(0));

  // Card 1: the start screen.
  UIF::CUIFPanel* start = container(page(1));
  UIF::CUIFVisualAspect* logo = start->getVisualAspect(0);
  shape(logo, 1, kWhite);
  background(logo, "VYX_ORVANEL", centred());

  UIF::CUIFPanel* needle = container(panel(2, 231, 293, 40, getParameter(kNeedleTypeCurrent)));
  needle->setStyleName("self");
  UIF::CUIFVisualAspect* needleLook = needle->getVisualAspect(0);
  shape(needleLook, 7, CUIFColor(228, 228, 228));
  needleLook->frameColor() = CUIFColor(128, 128, 128);
  background(needleLook, "NEEDLE", left(4, false));

  auto* types = container(new UIF::CUIFList(
      27, 1, 213, 37, new UICUtil::CUIModelVectorParam(kNeedleTypes, kNeedleTypeCurrent, kNeedleTypePrefix, nullptr, nullptr),
      0, 0));
  types->setStyleName("self");
  shape(types->getVisualAspect(0), 1);
  types->setScrollStep(1);
  UIF::CUIFActionButton* row = button(0, 0, 210, 37);
  row->setStyleName("self");
  for (std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* look = row->getVisualAspect(state);
    shape(look, 7);
    valueText(look, 4, kBlack);
  }
  types->addItem(row);
  needle->add(types, false);

  UIF::CUIFPanel* size = addTo(needle, panel(240, 1, 48, 37, getParameter(kNeedleSizeCurrent)));
  valueText(size->getVisualAspect(0), 4, kBlack);
  start->add(needle, false);

  // White: it reads over the logo's dark band.
  UIF::CUIFPanel* welcome = addTo(start, panel(4, 2, 471, 48, getParameter(kWelcomeText)));
  valueText(welcome->getVisualAspect(0), 4, kWhite);
  status->addCard(start);

  // Cards 2 and 3: nothing; the start screen has gone.
  for (std::int32_t value : {2, 3}) status->addCard(page(value));

  // Card 4: the debug confirmation.
  UIF::CUIFPanel* debug = container(page(4));
  shape(debug->getVisualAspect(0), 1, CUIFColor(255, 163, 70));

  auto* steps = container(new UIF::CUIFCardDeck(0, 0, kWidth, kHeight, 0, 0));
  shape(steps->getVisualAspect(0), 1);
  steps->setAutoAdvanceOnce(kDebugCardTicks);
  offerCards(steps, 3);
  UIF::CUIFValueModel* stepModel = steps->getValueModel();
  debugDeck_ = steps;

  UIF::CUIFPanel* ask = container(page(0));
  UIF::CUIFActionButton* confirm = addTo(ask, button(0, 0, kWidth, kHeight));
  shape(confirm->getVisualAspect(0), 4);
  labelText(confirm->getVisualAspect(0), kConfirmText, 4);
  shape(confirm->getVisualAspect(2), 6);
  labelText(confirm->getVisualAspect(2), kConfirmText, 3);
  confirm->addAction(new UIF::CUIFActionSelectValue(stepModel, stepModel->getMin() + 2.0f));
  steps->addCard(ask);

  UIF::CUIFPanel* deactivated = textPage(1, kDeactivatedText);
  deactivated->addShowAction(new UICUtil::CUIActionExecuteCmd(kClearWelcomeTextScript));
  steps->addCard(deactivated);

  UIF::CUIFPanel* starting = textPage(2, kStartingText);
  starting->addShowAction(new CActionOnce(getEnterInitialModeAction()));
  steps->addCard(starting);

  debug->add(steps, false);
  status->addCard(debug);
  return root;
}

}  // namespace UICMirel1
