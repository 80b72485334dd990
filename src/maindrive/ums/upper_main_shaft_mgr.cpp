/*
 * Creates, wires, configures, starts and destroys the main drive's six active objects in the order
 * their pointers to each other demand. The phases build on one another: creation fills the owning
 * pointers, relations connect them, configuration reads through those connections, and
 * initialisation starts the behaviours. Termination undoes this and may run more than once.
 */
#include "maindrive/ums/upper_main_shaft_mgr.h"

#include "maindrive/ums/current_observer.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/position_controller.h"
#include "maindrive/ums/speed_msg_handler.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {

using TSlot = SYM::TManagerSlot<CUpperMainShaftMGR>;

void CUpperMainShaftMGR::setInstance(CUpperMainShaftMGR* manager) { TSlot::install(manager, kSourceFile); }
CUpperMainShaftMGR* CUpperMainShaftMGR::instance() { return TSlot::get(); }

CUpperMainShaftMGR::CUpperMainShaftMGR() : TPassiveSubSystemMGR({"UMS", 13}) {}

// The destructor ends the objects even if the life cycle did not; after an earlier doTerminate it
// finds null pointers and does nothing more.
CUpperMainShaftMGR::~CUpperMainShaftMGR() { doTerminate(); }

void CUpperMainShaftMGR::doCreateSubSystem() {
  oxf::OMThread* const thread = getThread();
  windowEncoderManager_ = std::make_unique<CWindowEncoderManager>(thread);
  positionController_ = std::make_unique<CPositionController>(thread);
  drive_ = std::make_unique<CDrive>(thread);
  minTimeManager_ = std::make_unique<CMinTimeManager>(thread);
  speedMsgHandler_ = std::make_unique<CSpeedMsgHandler>(thread);
  // Comes after the drive because it takes the drive's pointer.
  currentObserver_ = std::make_unique<CCurrentObserver>(drive_.get(), thread);
}

bool CUpperMainShaftMGR::doResolveRelations() {
  positionController_->getWindowCB().setManager(windowEncoderManager_.get());
  positionController_->setDrive(drive_.get());
  positionController_->setMinTimeManager(minTimeManager_.get());
  drive_->setPositionController(positionController_.get());
  minTimeManager_->setClient(positionController_.get());
  // Must precede the reading of the configuration, where the window manager passes this pointer on
  // to each window it has read.
  windowEncoderManager_->setMinTimeCB(minTimeManager_->getMinTimeCB());
  (void)windowEncoderManager_->checkRelations();
  (void)drive_->createParts();
  (void)currentObserver_->resolveRelations();
  (void)EXMI::IExmMGR::instance();
  return true;
}

bool CUpperMainShaftMGR::doReadConfiguration() {
  bool read = drive_->readConfiguration();
  // The call stands before "&& read" so that it runs even when an earlier object failed.
  read = windowEncoderManager_->readConfiguration() && read;
  read = currentObserver_->readConfiguration() && read;
  read = positionController_->readConfiguration() && read;
  read = minTimeManager_->readConfiguration() && read;
  return read;
}

void CUpperMainShaftMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  drive_->initialize(token);
  windowEncoderManager_->initialize(token);
  positionController_->initialize(token);
  currentObserver_->initialize(token);
  // Behaviours start only after the four initialisations above, so a first transition meets
  // initialised partners.
  TCSI::assertThat(drive_->startBehavior(), kSourceFile);
  TCSI::assertThat(positionController_->startBehavior(), kSourceFile);
  TCSI::assertThat(minTimeManager_->startBehavior(), kSourceFile);
  speedMsgHandler_->start();
}

void CUpperMainShaftMGR::doTerminate() {
  // The windows that leave below still report to the minimum time manager,
  // which must then no longer tell the position controller.
  if (minTimeManager_ != nullptr) minTimeManager_->setClient(nullptr);
  positionController_.reset();
  drive_.reset();
  speedMsgHandler_.reset();
  currentObserver_.reset();
  minTimeManager_.reset();
  windowEncoderManager_.reset();
}

void CUpperMainShaftMGR::onFatalError() {
  // The pointer is null before creation and after termination, and a fatal error may come at
  // either time.
  if (positionController_ != nullptr) positionController_->stopForFatalError();
}

}  // namespace UMS
