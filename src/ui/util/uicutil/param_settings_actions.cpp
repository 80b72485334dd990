/*
 * Sends reset, clear, save and mode requests when a user interface action is executed, and can put
 * back parameters from a snapshot. The save and restore actions share one snapshot object, which
 * keeps the saved parameters between the two calls. The reset model and several actions hold a
 * reference on themselves from create to terminate, so these two calls must pair. The reset model
 * turns a scope choice into the scope of the reset action it makes in create, and exposes either
 * that action or a container that also holds an extra action.
 */
#include "ui/util/uicutil/param_settings_actions.h"

#include <cmath>
#include <string>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "system/tcsi/assertion.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {
constexpr const char* kSaveRestoreSource = "uicutil/defaultconfig/cuiactionsaverestoreparams";

constexpr std::int32_t kScopeEmbroidery = 4;
constexpr std::int32_t kScopeSewing = 8;
constexpr std::int32_t kScopeBoth = 12;
constexpr std::int32_t kLayerUser = 1;
constexpr std::int32_t kLayerTemp = 2;

// The model's own container of the extra action and the reset: deleted by
// its last release, as widgets may still hold it after the model ended.
class CResetContainer final : public UICI::CUIActionContainer {
 protected:
  // The base class finishes first, since nothing of the object may be touched after the delete.
  void onLastRelease() override {
    CUIActionContainer::onLastRelease();
    delete this;
  }
};
}  // namespace

// Needs both the manager and its bus. The settings and bus actions return this result from
// resolveRelations, so a missing bus is reported there rather than at the first send.
bool checkMessageBus(std::string_view owner, TCSI::CTraceSource& source) {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  if (manager != nullptr && manager->getBus() != nullptr) return true;
  if (TCSI::isTraceEnabled(source, TCSI::eTraceFatalError)) {
    TCSI::openTraceLine(source, TCSI::eTraceFatalError, TCSI::eKindDefault)
        ->writeString(std::string(owner) + ": no MSBI::IMsgBusMGR available!");
  }
  return false;
}

bool checkMessageBus(std::string_view owner) { return checkMessageBus(owner, traceSource()); }

// ---------------------------------------------------------------- snapshot

CUIActionSaveRestoreParams::CActionSave::CActionSave(std::vector<std::int32_t> ids,
                                                     CUIActionSaveRestoreParams* owner)
    : ids_(std::move(ids)), owner_(owner) {
  // execute calls through owner_ without a test, so the snapshot must still exist then; its
  // terminate deletes it whatever actions remain.
  TCSI::assertThat(owner != nullptr, kSaveRestoreSource);
}

void CUIActionSaveRestoreParams::CActionSave::execute(float /*value*/) { owner_->save(ids_); }

CUIActionSaveRestoreParams::CActionRestore::CActionRestore(CUIActionSaveRestoreParams* owner) : owner_(owner) {
  TCSI::assertThat(owner != nullptr, kSaveRestoreSource);
}

void CUIActionSaveRestoreParams::CActionRestore::execute(float /*value*/) { owner_->restore(); }

CUIActionSaveRestoreParams::CUIActionSaveRestoreParams(UICI::CUIParameters* cache) : cache_(cache) {
  TCSI::assertThat(cache != nullptr, kSaveRestoreSource);
}

CUIActionSaveRestoreParams::CActionSave* CUIActionSaveRestoreParams::createSaveAction(std::int32_t first) {
  return new CActionSave({first}, this);
}

CUIActionSaveRestoreParams::CActionSave* CUIActionSaveRestoreParams::createSaveAction(std::int32_t first,
                                                                                   std::int32_t second) {
  return new CActionSave({first, second}, this);
}

CUIActionSaveRestoreParams::CActionSave* CUIActionSaveRestoreParams::createSaveAction(std::int32_t first,
                                                                                   std::int32_t second,
                                                                                   std::int32_t third) {
  return new CActionSave({first, second, third}, this);
}

// Replaces the earlier snapshot: after saving ids 1 and 2 and then id 3, restore sends only 3.
// Null entries are kept and passed over by restore, which leaves the snapshot in place and so can
// be repeated.
void CUIActionSaveRestoreParams::save(const std::vector<std::int32_t>& ids) {
  saved_.clear();
  for (std::int32_t id : ids) saved_.push_back(cache_->readParameter(id));
}

void CUIActionSaveRestoreParams::restore() {
  for (const PARI::TParameterConstPtr& parameter : saved_) {
    if (!parameter.isNull()) (void)send(parameter);
  }
}

void CUIActionSaveRestoreParams::terminate() {
  saved_.clear();
  delete this;
}

// ---------------------------------------------------------------- settings

bool CUIActionParamSettings::create() {
  addRef();
  return true;
}

bool CUIActionParamSettings::resolveRelations() { return checkMessageBus("CUIActionParamSettings"); }

void CUIActionParamSettings::terminate() { release(); }

void CUIActionParamClearSettings::execute(float /*value*/) { (void)send(layer_); }

void CUIActionParamResetAllToFactory::execute(float /*value*/) {
  (void)send(scope_);
  // Scopes 8 and 12 include sewing and also reset the stitch settings; scope 4 sends the parameter
  // reset alone.
  if (scope_ == kScopeSewing || scope_ == kScopeBoth) {
    MSBI::sendOnBus(new MSBI::CMsgSewResetStitchSettings(kLayerTemp, 1), traceSource());
  }
}

void CUIActionParamApplyAndSave::execute(float /*value*/) { (void)send(); }

bool CUIActionParamApplyAndSave::create() {
  (void)CUIActionContainer::create();
  return IUIThing::create();
}

// The container part goes last: dropping the last reference ends in onLastRelease, which deletes
// the object.
void CUIActionParamApplyAndSave::terminate() {
  IUIThing::terminate();
  CUIActionContainer::terminate();
}

void CUIActionParamApplyAndSave::onLastRelease() {
  CUIActionContainer::onLastRelease();
  delete this;
}

bool CUIActionParamRevertAndSave::create() {
  // Both clears stand ahead of the save, so that the two layers are emptied before the settings
  // are stored.
  UICI::IUIAction* const parts[] = {new CUIActionParamClearSettings(kLayerTemp),
                                    new CUIActionParamClearSettings(kLayerUser), new CUIActionParamApplyAndSave};
  for (UICI::IUIAction* part : parts) {
    addAction(part);
    // The parts must be in the thing container before IUIThing::create runs below. The cast leads
    // from the action interface to the thing interface of the same object.
    getContainer().addThing(dynamic_cast<UICI::IUIThing*>(part));
  }
  (void)CUIActionContainer::create();
  return IUIThing::create();
}

void CUIActionParamRevertAndSave::terminate() {
  IUIThing::terminate();
  CUIActionContainer::terminate();
}

void CUIActionParamRevertAndSave::onLastRelease() {
  CUIActionContainer::onLastRelease();
  delete this;
}

// ---------------------------------------------------------------- reset model

CUIModelResetToFactory::CUIModelResetToFactory(std::int32_t scope, UICI::IUIAction* extraAction,
                                               PARI::IAppScope* extraScopeTarget)
    : scope_(scope), extraScopeTarget_(extraScopeTarget), extraAction_(extraAction) {
  // Without an extra action container_ stays null, and create exposes the reset action alone.
  if (extraAction == nullptr) return;
  container_ = new CResetContainer;
  container_->addAction(extraAction);
}

CUIModelResetToFactory::~CUIModelResetToFactory() {
  // A model that was never created still owns its unreferenced container.
  if (container_ != nullptr && container_->getRefCount() == 0) delete container_;
}

float CUIModelResetToFactory::getValue() {
  if (scope_ == kScopeEmbroidery) return 1.0f;
  if (scope_ == kScopeSewing) return 0.0f;
  return 2.0f;
}

void CUIModelResetToFactory::setValue(float value) {
  // Truncates toward zero: 1.9 becomes 1, embroidery, and -0.5 becomes 0, sewing. Every other
  // position, -1 included, selects both.
  const auto position = static_cast<std::int32_t>(std::trunc(value));
  scope_ = position == 0 ? kScopeSewing : position == 1 ? kScopeEmbroidery : kScopeBoth;
  // reset_ is null before create, which then passes the scope_ stored here to the new action.
  if (reset_ != nullptr) reset_->setAppScope(scope_);
  if (extraScopeTarget_ != nullptr) extraScopeTarget_->setAppScope(scope_);
  notifyChanged();
}

bool CUIModelResetToFactory::create() {
  addRef();
  reset_ = new CUIActionParamResetAllToFactory(scope_);
  reset_->addRef();
  if (extraScopeTarget_ != nullptr) extraScopeTarget_->setAppScope(scope_);
  if (container_ != nullptr) {
    // The constructor has already added the extra action, so the reset is second in the container.
    container_->addAction(reset_);
    (void)container_->create();
    exposed_ = container_;
  } else {
    exposed_ = reset_;
  }
  getContainer().addThing(reset_);
  return IUIThing::create();
}

void CUIModelResetToFactory::terminate() {
  IUIThing::terminate();
  // The model's own reference on the reset goes in either case; the
  // container lets go of its share when its last holder does.
  UICI::CUIActionContainer* const container = container_;
  CUIActionParamResetAllToFactory* const reset = reset_;
  // The members are cleared before anything is released, so a setValue call made during the
  // release finds no reset to address.
  container_ = nullptr;
  reset_ = nullptr;
  exposed_ = nullptr;
  if (container != nullptr) container->terminate();
  if (reset != nullptr) reset->release();
  // Comes last, as this may be the final reference to the model.
  release();
}

// ---------------------------------------------------------------- bus actions

bool CUIActionMsg::create() {
  addRef();
  return true;
}

bool CUIActionMsg::resolveRelations() { return checkMessageBus("CUIActionMsg"); }

void CUIActionMsg::terminate() { release(); }

void CUIActionEnterInitialMode::execute(float /*value*/) {
  MSBI::sendOnBus(new MSBI::CMsgEnterInitialMode, traceSource());
}

}  // namespace UICUtil
