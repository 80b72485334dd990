/*
 * Loads the fabrics with their techniques, keeps the selection and carries out a chosen technique
 * step by step. The list's getters first go through `ensureLoaded`, which fills the objects
 * through `describe` and the `create` factories and binds the technique timers. A choice ends in
 * `selectFabric` or `selectTechnic`, which keep the two shared indexes, the parameter models and
 * the state model in step. `applySettings` only starts the selected technique; its timer then
 * drives the remaining steps through `onTimeout`.
 */
#include "ui/sewing/uicsew/sew_threadwise.h"

#include <cmath>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

namespace {

// Cuts toward zero: 2.9 gives 2, and -1 stays -1, which `at` answers with null.
std::int32_t indexOf(float value) { return static_cast<std::int32_t>(std::trunc(value)); }

template <class T>
T* at(const std::vector<T*>& items, std::int32_t index) noexcept {
  // The sign is tested before the cast, since a negative index would become a huge unsigned one.
  return index >= 0 && index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// Gives back the one reference held per item and empties the list, so a second call or a new load
// meets no released pointer.
template <class T>
void releaseAll(std::vector<T*>& items) {
  for (T* item : items) item->release();
  items.clear();
}

// The pointer is cleared after the release, so a repeated call does nothing.
template <class T>
void releaseProvider(T*& provider) {
  if (provider != nullptr) provider->release();
  provider = nullptr;
}

// The label, or an empty text when the label is empty or hidden behind a
// picture.
UIF::IUIFTextProvider* makeLabel(const std::string& label, bool hidden) {
  auto* provider = new UIF::CUIFSimpleTextProvider(hidden ? "" : label.c_str(), true);
  provider->addRef();
  return provider;
}

UIF::IUIFBitmapProvider* makePicture(const std::string& image) {
  UIF::IUIFBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(image);
  provider->addRef();
  return provider;
}

const char* pageOrNull(const std::string& help) { return help.empty() ? nullptr : help.c_str(); }

// The attributes point at the caller's strings, so a reading context fills them in place. The data
// file is read by name, so these names must match the ones in it.
void describeTexts(SERI::ISerContext& context, std::string& label, std::string& image, std::string& help) {
  SERI::CSimpleAttribute<std::string> labelAttribute("Label", &label);
  SERI::CSimpleAttribute<std::string> imageAttribute("Image", &image);
  SERI::CSimpleAttribute<std::string> helpAttribute("Help", &help);
  context.addSimple(labelAttribute);
  context.addSimple(imageAttribute);
  context.addSimple(helpAttribute);
}

}  // namespace

// ---- the proxy ----

CUICSewThreadwise::CProxyValueModel::~CProxyValueModel() { setTarget(nullptr); }

void CUICSewThreadwise::CProxyValueModel::setTarget(UIF::CUIFValueModel* target) {
  // Setting the same target again must not register this observer twice.
  if (target == target_.get()) return;
  // The old target is left before `target_` changes, because that assignment may drop its last
  // reference.
  if (UIF::CUIFValueModel* const old = target_.get()) old->removeCallback(this);
  target_ = target;
  if (target != nullptr) target->addCallback(this);
}

float CUICSewThreadwise::CProxyValueModel::getMax() { return !target_.isNull() ? target_->getMax() : 0.0f; }
float CUICSewThreadwise::CProxyValueModel::getMin() { return !target_.isNull() ? target_->getMin() : -1.0f; }

UIF::CUIFPresentationModel* CUICSewThreadwise::CProxyValueModel::getModelForValue(float value) {
  return !target_.isNull() ? target_->getModelForValue(value) : nullptr;
}

float CUICSewThreadwise::CProxyValueModel::getValue() { return !target_.isNull() ? target_->getValue() : 0.0f; }

void CUICSewThreadwise::CProxyValueModel::setValue(float value) {
  if (!target_.isNull()) target_->setValue(value);
}

// ---- the apply action ----

CUICSewThreadwise::CActionApplySettings::CActionApplySettings(CUICSewThreadwise* owner) : owner_(owner) {
  TCSI::assertThat(owner != nullptr, kAssertSource);
}

void CUICSewThreadwise::CActionApplySettings::execute(float) { owner_->applySettings(); }

// ---- a technique ----

CUICSewThreadwise::CTechnic::CTechnic(CUICSewThreadwise* owner) : owner_(owner) {
  TCSI::assertThat(owner != nullptr, kAssertSource);
}

CUICSewThreadwise::CFabric::CTechnic::~CTechnic() {
  // The timer is stopped first, so no later tick is meant for a technique that is being taken
  // apart.
  stop();
  releaseProvider(textProvider_);
  releaseProvider(bitmapProvider_);
}

UIF::IUIFBitmapProvider* CUICSewThreadwise::CTechnic::getBitmapProvider() {
  if (bitmapProvider_ == nullptr && !image_.empty()) {
    UIF::IUIFBitmapStreamFactory* const pictures = UIF::IUIFBitmapStreamFactory::getInstance();
    if (pictures != nullptr && pictures->exists(image_)) bitmapProvider_ = makePicture(image_);
  }
  return bitmapProvider_;
}

UIF::IUIFTextProvider* CUICSewThreadwise::CTechnic::getTextProvider() {
  // The picture is asked for on every call, so a label handed out earlier gives way to null once
  // the picture exists.
  if (getBitmapProvider() != nullptr) return nullptr;
  if (textProvider_ == nullptr) textProvider_ = makeLabel(label_, false);
  return textProvider_;
}

const char* CUICSewThreadwise::CTechnic::getHelpPage() { return pageOrNull(help_); }

void CUICSewThreadwise::CTechnic::describe(SERI::ISerContext& context) {
  describeTexts(context, label_, image_, help_);
  SERI::CComplexAttribute parameters("Parameters", &parameters_);
  context.addComplex(parameters);
}

PARI::TParameterConstPtr CUICSewThreadwise::CTechnic::getParameter(std::int32_t id) const {
  return parameters_.getParameterById(id);
}

// Looks up the framework thread by its system id and falls back to the framework's own notion of
// the current thread. When neither is known, the timer keeps the thread it had.
void CUICSewThreadwise::CTechnic::bindToCurrentThread() {
  oxf::OMThread* thread = nullptr;
  if (THM::CThreadMgr::exists()) {
    thread = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
  }
  if (thread == nullptr) thread = oxf::OMThread::getCurrentThread();
  if (thread != nullptr) setThread(thread);
}

// Reports its result through `step_`: without a pattern number or a value for it the step stays as
// it was. Both callers therefore set `eIdle` beforehand and test for it afterwards.
void CUICSewThreadwise::CTechnic::selectPattern() {
  const PARI::TParameterConstPtr number = getParameter(kParamCombinationNumber);
  if (number.isNull()) return;
  const PARI::CVariant* const value = number->getValue(PARI::TEMP, true);
  if (value == nullptr) return;
  owner_->getControl()->selectPatternByNumber(value->getLong());
  step_ = eApplying;
}

void CUICSewThreadwise::CTechnic::sendParameters() {
  // `getNext` moves the iterator on and yields null at the end, so the `continue` below cannot
  // stall the loop.
  for (PARI::IParameterSet::Iterator walk = parameters_.begin();;) {
    const PARI::TParameterConstPtr parameter = parameters_.getNext(walk);
    if (parameter.isNull()) break;
    if (parameter->getId() == kParamCombinationNumber || parameter->getValue(PARI::TEMP, true) == nullptr) continue;
    CMsgPARChangeParameterSender::send(parameter);
  }
}

// A second call in the middle of a sequence drops the old one and begins again. A combination mode
// that was never published counts as single mode.
void CUICSewThreadwise::CTechnic::apply() {
  stop();
  step_ = eIdle;
  if (PARI::getLastPublishedBool(kParamModeIsCombination).value_or(false)) {
    CMsgPARChangeParameterSender::sendBool(kParamModeIsCombination, false);
    step_ = eLeavingCombination;
  } else {
    selectPattern();
  }
  // With no pattern selected the timer never starts, so neither the reset nor the parameters are
  // sent.
  if (step_ != eIdle) startCyclic(kApplyStepMs);
}

void CUICSewThreadwise::CTechnic::onTimeout(MSGI::CMsgTimer&) {
  switch (step_) {
    case eLeavingCombination:
      step_ = eIdle;
      selectPattern();
      // The cyclic timer from `apply` is still running and brings the next step 600 ms later; it
      // is stopped only when no pattern could be selected.
      if (step_ == eIdle) stop();
      return;
    case eApplying:
      MSBI::sendOnBus(new MSBI::CMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings::eUser, 1),
                      traceSource());
      // The pause lets the reset through before the settings; the window
      // thread goes on meanwhile.
      step_ = eSendingParameters;
      // Ends the 600 ms cycle, so that one 20 ms shot brings the last step. From combination mode
      // the steps fall at 0, 600, 1200 and 1220 ms, from single mode at 0, 600 and 620 ms.
      stop();
      startOnce(kResetPauseMs);
      return;
    case eSendingParameters:
      sendParameters();
      break;
    case eIdle:
      break;
  }
  step_ = eIdle;
  stop();
}

// ---- a fabric ----

CUICSewThreadwise::CFabric::CFabric(CUICSewThreadwise* owner) : owner_(owner) {
  TCSI::assertThat(owner != nullptr, kAssertSource);
}

CUICSewThreadwise::CFabric::~CFabric() {
  releaseAll(technics_);
  releaseProvider(textProvider_);
  releaseProvider(bitmapProvider_);
}

UIF::IUIFBitmapProvider* CUICSewThreadwise::CFabric::getBitmapProvider() {
  if (bitmapProvider_ == nullptr && !image_.empty()) bitmapProvider_ = makePicture(image_);
  return bitmapProvider_;
}

UIF::IUIFTextProvider* CUICSewThreadwise::CFabric::getTextProvider() {
  // Whether the label is hidden is settled on the first call, and the provider is kept from then
  // on.
  if (textProvider_ == nullptr) textProvider_ = makeLabel(label_, getBitmapProvider() != nullptr);
  return textProvider_;
}

const char* CUICSewThreadwise::CFabric::getHelpPage() { return pageOrNull(help_); }

bool CUICSewThreadwise::CFabric::isSelected() { return owner_->getSelectedModel() == this; }

// The last valid index: 2 for three techniques, and -1, below the minimum, for none.
float CUICSewThreadwise::CFabric::getMax() { return static_cast<float>(getTechnicCount() - 1); }
float CUICSewThreadwise::CFabric::getMin() { return 0.0f; }

UIF::CUIFPresentationModel* CUICSewThreadwise::CFabric::getModelForValue(float value) {
  return getTechnic(indexOf(value));
}

float CUICSewThreadwise::CFabric::getValue() { return static_cast<float>(owner_->getSelectedTechnic()); }

void CUICSewThreadwise::CFabric::setValue(float value) {
  owner_->selectTechnic(indexOf(value));
  // The techniques proxy observes the selected fabric, so this also reaches the observers of the
  // proxy.
  notifyChanged();
}

void CUICSewThreadwise::CFabric::describe(SERI::ISerContext& context) {
  describeTexts(context, label_, image_, help_);
  // Passing this fabric as the factory makes the reader call `create` below for the elements.
  SERI::CComplexCollection<CTechnic> technics("Technics", &technics_, this);
  context.addCollection(technics);
}

// Null refuses any other class name. The reference taken here is the one the destructor gives back
// through `releaseAll`.
SERI::IComplexType* CUICSewThreadwise::CFabric::create(const std::string& className) {
  if (className != "CTechnic") return nullptr;
  auto* technic = new CTechnic(owner_);
  technic->addRef();
  return technic;
}

CUICSewThreadwise::CTechnic* CUICSewThreadwise::CFabric::getTechnic(std::int32_t index) const noexcept {
  return at(technics_, index);
}

// ---- the advice ----

CUICSewThreadwise::CUICSewThreadwise(CUICSewControl* control) : control_(control) {
  TCSI::assertThat(control != nullptr, kAssertSource);
}

CUICSewThreadwise::~CUICSewThreadwise() {
  releaseAll(fabrics_);
  releaseAll(parameterModels_);
}

bool CUICSewThreadwise::create() {
  addRef();
  stateModel_ = new UIF::CUIFDefaultValueModel();
  stateModel_->addRef();
  stateModel_->setMin(0.0f);
  stateModel_->setMax(2.0f);
  technicsProxy_ = new CProxyValueModel();
  technicsProxy_->addRef();
  return IUIThing::create();
}

void CUICSewThreadwise::terminate() {
  IUIThing::terminate();
  releaseProvider(stateModel_);
  releaseProvider(technicsProxy_);
  // Balances the reference taken in `create` and may delete the advice, so it comes last.
  release();
}

bool CUICSewThreadwise::readConfiguration() { return IUIThing::readConfiguration(); }

// Finds or makes the one adapter for the id and points it at the selected technique's parameter.
// As each call refreshes the adapter, `selectTechnic` uses it just for that effect.
UICI::CUIParamAdapter* CUICSewThreadwise::getParameterModel(std::int32_t id) {
  UICI::CUIParamAdapter* model = nullptr;
  for (UICI::CUIParamAdapter* known : parameterModels_) {
    if (known->getParamId() == id) model = known;
  }
  if (model == nullptr) {
    model = new UICI::CUIParamAdapter(id);
    model->addRef();
    parameterModels_.push_back(model);
  }
  if (getFabric(selectedFabric_) != nullptr) model->setParameter(getTechnicParameter(selectedTechnic_, id));
  return model;
}

CUICSewThreadwise::CActionApplySettings* CUICSewThreadwise::createApplySettingsAction() {
  return new CActionApplySettings(this);
}

void CUICSewThreadwise::applySettings() {
  CFabric* const fabric = getFabric(selectedFabric_);
  if (fabric == nullptr) return;
  if (CTechnic* const technic = fabric->getTechnic(selectedTechnic_)) technic->apply();
}

float CUICSewThreadwise::getMax() {
  ensureLoaded();
  // An empty list gives -1, the same value that stands for no selection.
  return static_cast<float>(getFabricCount() - 1);
}

float CUICSewThreadwise::getMin() {
  ensureLoaded();
  return 0.0f;
}

UIF::CUIFPresentationModel* CUICSewThreadwise::getModelForValue(float value) {
  ensureLoaded();
  return getFabric(indexOf(value));
}

float CUICSewThreadwise::getValue() {
  ensureLoaded();
  return static_cast<float>(selectedFabric_);
}

void CUICSewThreadwise::setValue(float value) { selectFabric(indexOf(value)); }

// The technique index and the parameter models are cleared before anyone is notified, so no
// observer sees the old technique's values beside the new fabric. An index without a fabric leaves
// the proxy without a target and the state at 0.
void CUICSewThreadwise::selectFabric(std::int32_t index) {
  selectedFabric_ = index;
  selectedTechnic_ = -1;
  for (UICI::CUIParamAdapter* model : parameterModels_) model->setParameter(PARI::TParameterConstPtr());
  notifyChanged();
  CFabric* const fabric = getFabric(index);
  if (technicsProxy_ != nullptr) technicsProxy_->setTarget(fabric);
  if (stateModel_ != nullptr) stateModel_->setValue(fabric != nullptr ? 1.0f : 0.0f);
  // `setTarget` does not notify by itself, so the proxy's observers are told here.
  if (technicsProxy_ != nullptr) technicsProxy_->notifyChanged();
}

void CUICSewThreadwise::selectTechnic(std::int32_t index) {
  selectedTechnic_ = index;
  if (index < 0) {
    if (stateModel_ != nullptr) stateModel_->setValue(selectedFabric_ >= 0 ? 1.0f : 0.0f);
    return;
  }
  // The index must be stored before this loop, since `getParameterModel` reads it. The ids come
  // from the list itself, so the call finds each adapter and never grows the vector being walked.
  for (UICI::CUIParamAdapter* model : parameterModels_) getParameterModel(model->getParamId());
  // The state moves to 2 last, when the parameter models already show the new technique.
  if (stateModel_ != nullptr) stateModel_->setValue(2.0f);
}

CUICSewThreadwise::CFabric* CUICSewThreadwise::getFabric(std::int32_t index) const noexcept {
  return at(fabrics_, index);
}

// An unknown fabric or technique index, -1 included, yields an empty pointer, which blanks the
// adapter it is given to.
PARI::TParameterConstPtr CUICSewThreadwise::getTechnicParameter(std::int32_t technic, std::int32_t id) const {
  const CFabric* const fabric = getFabric(selectedFabric_);
  const CTechnic* const found = fabric != nullptr ? fabric->getTechnic(technic) : nullptr;
  return found != nullptr ? found->getParameter(id) : PARI::TParameterConstPtr();
}

void CUICSewThreadwise::ensureLoaded() {
  if (!loaded_) {
    PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
    // The file is read only when the store is absent, has no handler or fails to load the object.
    // If both ways fail the flag stays false, and the next use tries again.
    loaded_ = (store != nullptr && store->getStorageHandler() != nullptr && store->loadObject(*this)) || loadFile();
  }
  // Kept apart from `loaded_`, so `resetPrepared` can have the timers bound to another thread
  // without reading the data again.
  if (!prepared_) {
    for (CFabric* fabric : fabrics_) {
      for (std::int32_t t = 0; t < fabric->getTechnicCount(); ++t) fabric->getTechnic(t)->bindToCurrentThread();
    }
    prepared_ = true;
  }
}

bool CUICSewThreadwise::loadFile() {
  // A failed load from the store may have left some fabrics behind, which would otherwise be mixed
  // with those of the file.
  releaseAll(fabrics_);
  SERI::CTextFileInput input(kFileName, kFolder, SERI::eFormatByName, false);
  if (input.isGood()) input.readObject(*this);
  // Checked again because reading can fail halfway; the partly filled list is then thrown away.
  if (input.isGood()) return true;
  releaseAll(fabrics_);
  // Reported once until `resetPrepared`, as the getters retry the load at each call.
  if (!loadFailureTraced_) traceLine(TCSI::eTraceError, std::string("Failed to load: ") + kFileName);
  loadFailureTraced_ = true;
  return false;
}

void CUICSewThreadwise::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<CFabric> fabrics("Fabrics", &fabrics_, this);
  context.addCollection(fabrics);
}

// Serves the `Fabrics` collection in the way `CFabric::create` serves the techniques; `releaseAll`
// gives back the reference taken here.
SERI::IComplexType* CUICSewThreadwise::create(const std::string& className) {
  if (className != "Fabric") return nullptr;
  auto* fabric = new CFabric(this);
  fabric->addRef();
  return fabric;
}

}  // namespace UICSew
