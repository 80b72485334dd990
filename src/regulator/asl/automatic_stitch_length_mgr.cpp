#include "regulator/asl/automatic_stitch_length_mgr.h"

#include "regulator/asl/asl.h"
#include "regulator/asl/mode.h"
#include "system/tcsi/assertion.h"
#include "system/thmi/thread_owner.h"

namespace ASL {
namespace {

constexpr const char* kAutomaticStitchLengthMgrSource = "asl/defaultconfig/cautomaticstitchlengthmgr";

}  // namespace

using TSlot = SYM::TManagerSlot<CAutomaticStitchLengthMGR>;

CAutomaticStitchLengthMGR::CAutomaticStitchLengthMGR() : TPassiveSubSystemMGR({"ASL", 9}) {}

CAutomaticStitchLengthMGR::~CAutomaticStitchLengthMGR() { doTerminate(); }

void CAutomaticStitchLengthMGR::setInstance(CAutomaticStitchLengthMGR* manager) {
  TSlot::install(manager, kAutomaticStitchLengthMgrSource);
}
CAutomaticStitchLengthMGR* CAutomaticStitchLengthMGR::instance() { return TSlot::get(); }

void CAutomaticStitchLengthMGR::doCreateSubSystem() {
  oxf::OMThread* const thread = getThread();
  mode_ = std::make_unique<CMode>(thread);
  asl_ = std::make_unique<CASL>(mode_.get(), thread);
  TCSI::assertThat(asl_ != nullptr, kAutomaticStitchLengthMgrSource);
}

bool CAutomaticStitchLengthMGR::doReadConfiguration() { return asl_->readConfiguration(); }
bool CAutomaticStitchLengthMGR::doResolveRelations() { return asl_->resolveRelations(); }

void CAutomaticStitchLengthMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  mode_->start(token);
  asl_->start(token);
}

void CAutomaticStitchLengthMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) { asl_->calibrate(token); }
void CAutomaticStitchLengthMGR::doStart() { asl_->startRegulator(); }

void CAutomaticStitchLengthMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                                  SYMI::TConfirmationTokenPtr token) {
  const bool service = runMode == SYMI::eService;
  asl_->resumePolling();
  asl_->setRunMode(runMode);
  asl_->setServiceMode(false);
  asl_->setKlvSewingMode(false);
  switch (subMode) {
    case kSubModeSensorKLV:
      asl_->setServiceMode(true);
      asl_->requestSensorTest(token);
      mode_->testKlvSensor(token);
      break;
    case kSubModeStitchRegulatorKLVSewing:
      asl_->setServiceMode(service);
      asl_->setKlvSewingMode(true);
      asl_->requestRegulatorMode(token);
      mode_->enterStitchRegulatorMode(token);
      break;
    case kSubModeStitchRegulatorFreeHand:
      asl_->setServiceMode(service);
      asl_->requestRegulatorMode(token);
      mode_->enterStitchRegulatorMode(token);
      break;
    default:
      break;
  }
  asl_->setAutoUpdateMode(subMode == kSubModeKLVFirmwareAutoUpdate);
}

void CAutomaticStitchLengthMGR::doEnterProductionTestMode(SYMI::ESYMISubModes /*subMode*/,
                                                          SYMI::TConfirmationTokenPtr /*token*/) {
  asl_->pausePolling();
}

void CAutomaticStitchLengthMGR::doPrepareModeChange(SYMI::TConfirmationTokenPtr token) {
  asl_->prepareModeChange(token);
  mode_->prepareModeChange(token);
}

void CAutomaticStitchLengthMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  asl_->prepareTerminate(token);
  mode_->prepareModeChange(token);
  mode_->prepareTerminate(token);
}

void CAutomaticStitchLengthMGR::doTerminate() {
  mode_.reset();
  asl_.reset();
}

}  // namespace ASL
