/*
 * Supplies a window with its close action, parameter models and debug visibility. The close action
 * calls back into the adapter it was given; the visibility model reads the parameter afresh on
 * each query and uses change messages only to announce that the answer may differ. The parameter
 * set is built on first use, whereas the encoder map is looked up on each call.
 */
#include "ui/framework/uici/ui_win_adapter.h"

#include "parameters/pari/parameter.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/ui_parameters.h"

namespace UICI {

namespace {
constexpr const char* kSource = "uici/iuiwinadapter";
constexpr std::int32_t kWelcomeTextId = 259;  // VYX_WELCOME_TEXT
constexpr const char* kDebugWord = "FLINT";
}  // namespace

IUIWinAdapter::CUIActionClose::CUIActionClose(IUIWinAdapter* adapter) : adapter_(adapter) {
  TCSI::assertThat(adapter != nullptr, kSource);
}

void IUIWinAdapter::CUIActionClose::execute(peg::PegThing*) { adapter_->close(); }

IUIWinAdapter::CUIModelCheatVisible::CUIModelCheatVisible(std::string word) : word_(std::move(word)) {
  setParamFilter(kWelcomeTextId, true);
}

bool IUIWinAdapter::CUIModelCheatVisible::isVisible() {
  const PARI::TParameterConstPtr text = PARI::getLastParameterChanged(kWelcomeTextId);
  // Hidden without a last change or with a null value; the order matters, as text must not be
  // dereferenced while null.
  if (text.isNull() || text->isValueNull(PARI::TEMP, true)) return false;
  const PARI::CVariant* value = text->getValue(PARI::TEMP, true);
  return value->isString() && value->getString() == word_;
}

void IUIWinAdapter::CUIModelCheatVisible::onMessage(PARI::CMsgPARParameterChanged&) { notifyChanged(); }

// This reference is the adapter's own, paired with the release in the destructor.
IUIWinAdapter::IUIWinAdapter() : closeAction_(new CUIActionClose(this)) { closeAction_->addRef(); }

IUIWinAdapter::~IUIWinAdapter() { closeAction_->release(); }

CUIParamAdapter* IUIWinAdapter::getParameter(std::int32_t id) { return getUIParameters().getParam(id); }

CUIParameters& IUIWinAdapter::getUIParameters() {
  if (!parameters_) parameters_ = std::make_unique<CUIParameters>();
  return *parameters_;
}

IMIEMapAction* IUIWinAdapter::getEncoderMapModel() {
  IUIMainApp* app = IUIMainApp::getInstance();
  return app == nullptr ? nullptr : app->getEncoderMapModel();
}

IUIWinAdapter::CUIModelCheatVisible* IUIWinAdapter::createCheatVisibleModel() {
  return new CUIModelCheatVisible(kDebugWord);
}

}  // namespace UICI
