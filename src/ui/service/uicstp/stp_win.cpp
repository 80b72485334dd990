/*
 * Connects the setup window with the sub-application and counts the personal sewing entries for
 * it. Most getters ask the sub-application anew on each call, so their answers follow its `create`
 * and the end of its children. The counting model is different: it is made once, kept, and holds
 * its own references on the catalogs. A catalog change only marks its device count as outdated;
 * the counting itself waits for the next drawing.
 */
#include "ui/service/uicstp/stp_win.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/byte_array.h"
#include "storage/sddi/synchronous_catalog.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicstp/stp_app.h"
#include "ui/service/uicstp/stp_delete_personal.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICStp {

// ---------------------------------------------------------- the count

CUICStpWinSetup::CModelNrOfPersonalSewingEntries::CModelNrOfPersonalSewingEntries(
    UICUtil::CUIStorageDeviceCatalog* personal, UICUtil::CUIStorageDeviceCatalog* myCombination)
    : myCombination_(myCombination), personal_(personal) {
  // The catalogs get a plain pointer to this model, so each callback added here has to be removed
  // in the destructor.
  if (!personal_.isNull()) personal_->addCallback(this);
  if (!myCombination_.isNull()) myCombination_->addCallback(this);
}

// The body runs before the members are destroyed, so both catalogs are still held while the
// callbacks are taken off.
CUICStpWinSetup::CModelNrOfPersonalSewingEntries::~CModelNrOfPersonalSewingEntries() {
  if (!personal_.isNull()) personal_->removeCallback(this);
  if (!myCombination_.isNull()) myCombination_->removeCallback(this);
}

// The value and the enabled state come from the count made here, so before the first drawing the
// model reads 0 and is disabled.
void CUICStpWinSetup::CModelNrOfPersonalSewingEntries::onDraw(UIF::CUIFWidget* /*widget*/) { recount(); }

void CUICStpWinSetup::CModelNrOfPersonalSewingEntries::recount() {
  // Needed when the combinations yield no number, for lack of a catalog or a result: the addition
  // at the end would otherwise build on the previous total.
  count_ = 0;
  if (!myCombination_.isNull()) {
    // The stored combinations that have a thumbnail.
    const PARI::TParameterConstPtr filter(
        new PARI::CParameter(PARI::VYX_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray())));
    const MMU::CRcPtr<UIF::CUIFValueModel> thumbnails(myCombination_->getModelFilterResult(filter));
    if (!thumbnails.isNull()) count_ = static_cast<std::int32_t>(thumbnails->getValue());
  }
  // Only the device count is cached; the combinations are asked for each time. With 3 combinations
  // and 40 personal entries the total is 43, and a redraw without a catalog change reuses the 40.
  if (!personalKnown_) {
    SDDI::CSynchronousStorageDeviceCatalog personal(CUICStpApp::kDevicePersonal);
    personalCount_ = personal.countEntries(personal.getRootFolder(), true);
    // Set for a count of 0 too, so an empty device is not opened again at each drawing.
    personalKnown_ = true;
  }
  count_ += personalCount_;
}

// ---------------------------------------------------------- the adapter

// The log's create holds it; its terminate lets it go.
CUICStpWinSetup::CUICStpWinSetup(CUICStpApp* subApp) : subApp_(subApp), traceLog_(new UICUtil::CUITraceLog) {
  (void)traceLog_->create();
}

CUICStpWinSetup::~CUICStpWinSetup() {
  traceLog_->terminate();
  // Released rather than deleted, since a widget may still hold the model. It keeps no pointer to
  // the adapter and can outlive it.
  if (nrOfPersonalEntries_ != nullptr) nrOfPersonalEntries_->release();
}

// Falls back to the base's model instead of null, unlike the getters below.
UICI::CUIParamAdapter* CUICStpWinSetup::getParameter(std::int32_t id) {
  if (subApp_ == nullptr) return IUIWinAdapter::getParameter(id);
  return subApp_->getParameters().getParam(id);
}

// This and the following getters answer null without a sub-application. Nothing is stored here, so
// a caller that got null before `create` can ask again afterwards.
UICUtil::CUIActionParamApplyAndSave* CUICStpWinSetup::getActionParamApplyAndSave() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionParamApplyAndSave);
}

UICUtil::CUIActionAlterParameterFactory* CUICStpWinSetup::getActionAlterParameterFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionAlterParameterFactory);
}

UICUtil::CUIActionSaveRestoreParams* CUICStpWinSetup::getActionSaveRestoreParams() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionSaveRestoreParams);
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICStpWinSetup::getActionInvokeSYMModeFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionInvokeSYMModeFactory);
}

// The conversion to the action base needs the complete class, which is why its header is included
// above.
UICI::IUIAction* CUICStpWinSetup::getActionStpDeletePersonalSewingProgram() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getActionStpDeletePersonalSewingProgram);
}

UICUtil::CUIModelResetToFactory* CUICStpWinSetup::getModelResetToFactory() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getModelResetToFactory);
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogMyCombination() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getCatalogMyCombination);
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogPersonal() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getCatalogPersonal);
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogMyDesign() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getCatalogMyDesign);
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogEbyPcCard() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getCatalogEbyPcCard);
}

UIF::CUIFValueModel* CUICStpWinSetup::getModelStartStop() const noexcept {
  UICSrc::CUICSrcModelStartStop* model = UICI::fromSubApp(subApp_, &CUICStpApp::getModelStartStop);
  // The value model is reached through the model object, so null has to be sorted out before the
  // call. `getModelState` does the same, while the screen model is itself a value model and
  // converts directly.
  return model != nullptr ? &model->getValueModel() : nullptr;
}

UIF::CUIFValueModel* CUICStpWinSetup::getModelState() const noexcept {
  UICSrc::CUICSrcModelState* model = UICI::fromSubApp(subApp_, &CUICStpApp::getModelState);
  return model != nullptr ? &model->getValueModel() : nullptr;
}

UIF::CUIFValueModel* CUICStpWinSetup::getModelScreen() const noexcept {
  return UICI::fromSubApp(subApp_, &CUICStpApp::getModelScreen);
}

UICEby::CUICEbyModelHoop* CUICStpWinSetup::getHoopModel() const { return CUICStpApp::getHoopModel(); }

CUICStpWinSetup::CModelNrOfPersonalSewingEntries* CUICStpWinSetup::getModelNrOfPersonalSewingEntries() {
  // A failed attempt is not remembered: while the "Personal" catalog is missing the answer is
  // null, and the next call tries again. `create` makes "MyCombination" before "Personal", so both
  // are there once this test passes.
  if (nrOfPersonalEntries_ == nullptr && subApp_ != nullptr && subApp_->getCatalogPersonal() != nullptr) {
    nrOfPersonalEntries_ =
        new CModelNrOfPersonalSewingEntries(subApp_->getCatalogPersonal(), subApp_->getCatalogMyCombination());
    // The adapter's own reference, given back in the destructor. It keeps the model alive when a
    // widget lets go of it.
    nrOfPersonalEntries_->addRef();
  }
  return nrOfPersonalEntries_;
}

CUICStpWinSetup::CModeAction* CUICStpWinSetup::createActionSetupMode(std::int32_t subMode) {
  return UICUtil::CUIActionInvokeSYMModeFactory::createChangeSystemMode(SYMI::eSetup, subMode);
}

UICUtil::IUIWinMsgBox::CActionChangeParam* CUICStpWinSetup::createActionChangeWelcomeText() {
  return UICUtil::IUIWinMsgBox::createActionChangeParam(PARI::VYX_WELCOME_TEXT);
}

// A null archive is passed on as an empty name, so the container does not receive a null pointer.
UICUtil::CUIModelFileContainer* CUICStpWinSetup::createModelFileContainer(const char* archive) {
  // The container lists the members as it is made.
  return new UICUtil::CUIModelFileContainer(archive != nullptr ? archive : "", kFilePattern);
}

}  // namespace UICStp
