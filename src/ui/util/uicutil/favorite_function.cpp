#include "ui/util/uicutil/favorite_function.h"

#include <algorithm>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"

namespace UICUtil {

namespace {
using Registry = CUIFavoriteFunction;
constexpr const char* kSource = Registry::kAssertSource;
Registry* gInstance = nullptr;
}  // namespace

Registry::CActionInvokeFavoriteFunction::CActionInvokeFavoriteFunction(Registry* registry) {
  TCSI::assertThat(registry != nullptr, kSource);
}

void Registry::CActionInvokeFavoriteFunction::execute(float) { invokeFavoriteFunction(); }

Registry::CActionRegisterWidget::CActionRegisterWidget(Registry* registry, std::int32_t id, UIF::CUIFWidget* widget)
    : id_(id), widget_(widget) {
  TCSI::assertThat(registry != nullptr && widget != nullptr, kSource);
}

void Registry::CActionRegisterWidget::execute(float) { registerWidget(id_, widget_); }

Registry::CActionUnregisterWidget::CActionUnregisterWidget(Registry* registry, UIF::CUIFWidget* widget)
    : widget_(widget) {
  TCSI::assertThat(registry != nullptr && widget != nullptr, kSource);
}

void Registry::CActionUnregisterWidget::execute(float) { unregisterWidget(widget_); }

Registry::CUIFavoriteFunction() : settings_(std::make_unique<PARI::CPublicParamSetPacker>(kSettingsName)) {
  registerInstance();
}

Registry::CUIFavoriteFunction(const PARI::IParameterSet& settings)
    : settings_(std::make_unique<PARI::CPublicParamSetPacker>(settings)) {
  registerInstance();
}

void Registry::registerInstance() {
  TCSI::assertThat(gInstance == nullptr, kSource);
  gInstance = this;
}

Registry::~CUIFavoriteFunction() {
  TCSI::assertThat(gInstance == this, kSource);
  gInstance = nullptr;
}

Registry* Registry::getInstance() noexcept { return gInstance; }

UICI::IUIAction* Registry::getInvokeAction() {
  return gInstance == nullptr ? nullptr : gInstance->invokeAction_.get();
}

Registry::CActionRegisterWidget* Registry::createActionRegisterWidget(std::int32_t id, UIF::CUIFWidget* widget) {
  return gInstance == nullptr ? nullptr : new CActionRegisterWidget(gInstance, id, widget);
}

Registry::CActionUnregisterWidget* Registry::createActionUnregisterWidget(UIF::CUIFWidget* widget) {
  return gInstance == nullptr ? nullptr : new CActionUnregisterWidget(gInstance, widget);
}

std::int32_t Registry::getFavoriteFunctionId() {
  if (gInstance == nullptr) return kDefaultFavorite;
  const PARI::TParameterConstPtr parameter = gInstance->settings_->getParameter(kFavoriteParameter);
  if (parameter.isNull()) return kDefaultFavorite;
  const PARI::CVariant* v = parameter->getValue(PARI::TEMP, true);
  if (v == nullptr) return kDefaultFavorite;
  if (v->isLong()) return v->getLong();
  if (v->isFloat()) return static_cast<std::int32_t>(v->getFloat());
  return kDefaultFavorite;
}

void Registry::invokeFavoriteFunction() {
  if (gInstance != nullptr) invokeFavorite(getFavoriteFunctionId());
}

void Registry::invokeFavorite(std::int32_t id) {
  if (gInstance == nullptr) return;
  const auto& list = gInstance->registrations_;
  const auto found = std::find_if(list.begin(), list.end(), [id](const SRegistration& r) { return r.id == id; });
  if (found != list.end() && found->widget != nullptr) found->widget->click();
}

void Registry::registerWidget(std::int32_t id, UIF::CUIFWidget* widget) {
  if (gInstance != nullptr) gInstance->registrations_.push_back({id, widget});
}

void Registry::unregisterWidget(UIF::CUIFWidget* widget) {
  if (gInstance == nullptr) return;
  std::erase_if(gInstance->registrations_, [widget](const SRegistration& r) { return r.widget == widget; });
}

bool Registry::create() {
  invokeAction_ = new CActionInvokeFavoriteFunction(this);
  return IUIThing::create();
}

bool Registry::readConfiguration() {
  if (settings_->isPersistent()) (void)settings_->load();
  return IUIThing::readConfiguration();
}

void Registry::terminate() {
  invokeAction_.release();
  IUIThing::terminate();
}

}  // namespace UICUtil
