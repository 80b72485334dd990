/*
 * Builds the machine controller's parts and takes them through the subsystem phases, from
 * configuration to termination. Several parts know each other by plain pointers, so creation,
 * unhooking and deletion follow a fixed order. Once the system is initialised, the system figures
 * are published, message delivery begins and the start-up scripts run. The callback passes the
 * system manager's answers to the mode controller and the investigator, and the first run mode set
 * triggers the started notice. A stop request reaches the mode controller through a locked global
 * pointer.
 */
#include "machine/mac/machine_controller_mgr.h"

#include <cstdio>
#include <limits>
#include <mutex>

#include "core/msgi/msg_channel.h"
#include "core/ossi/os_service_mgr.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "machine/mac/mac_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_executer.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/fsai/file_access.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {
std::atomic<CMachineControllerMGR::TStartedNotice> gStartedNotice{nullptr};
constexpr const char* kCallbackSource = "mac/defaultconfig/cchangerunmodecb";
constexpr const char* kSource = "mac/defaultconfig/cmachinecontrollermgr";
constexpr const char* kStartupScripts = "startupscripts.zip";

// The mode controller while it runs, for the user's stop request.
std::mutex gStopLock;
CModeController* gRunningController = nullptr;

void setRunningController(CModeController* controller) {
  const std::lock_guard<std::mutex> guard(gStopLock);
  gRunningController = controller;
}

// Caps at 2147483647 instead of wrapping to a negative number: 3000000000 becomes 2147483647.
std::int32_t toLong(std::uint64_t value) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

}  // namespace

// ---------------------------------------------------------------- callback

CChangeRunModeCB::CChangeRunModeCB(CModeController* modeController, CMachineControllerMGR& manager)
    : modeController_(modeController), manager_(manager) {
  TCSI::assertThat(modeController_ != nullptr, kCallbackSource);
  modeController_->setChangeRunModeCB(this);
}

// Calls into the mode controller, which therefore has to outlive this callback; doTerminate
// deletes the callback first.
CChangeRunModeCB::~CChangeRunModeCB() { modeController_->setChangeRunModeCB(nullptr); }

void CChangeRunModeCB::onChangeRunModeBusy() { TCSI::assertionFailed(kCallbackSource, __LINE__); }

void CChangeRunModeCB::onReadyForRunMode() {
  // Null once doStart has dismissed the investigator; the answer then has no taker.
  if (investigator_ != nullptr) investigator_->onSystemManagerDone();
}

void CChangeRunModeCB::onRunModeSet(SYMI::ERunModes, SYMI::ESYMISubModes) {
  modeController_->onSystemManagerDone();
  manager_.noteRunModeSet();
}

// ---------------------------------------------------------------- figures

void CRotaryHookConfiguration::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> select("RotaryHookSelect", &RotaryHookSelect);
  context.addSimple(select);
}

// A service that does not exist leaves its figures at the values CSystemFigures starts with, so
// the result can be partly filled.
CSystemFigures collectSystemFigures() {
  CSystemFigures figures;
  if (SYM::CSystemMGR* const system = SYM::CSystemMGR::peekInstance()) {
    const VER::CVersionInfo& version = system->getVersionInfo();
    figures.major = version.getMajor();
    figures.minor = version.getMinor();
    figures.build = version.getBuild();
  }
  if (FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory()) {
    figures.bootloaderVersion = files->getBootloaderVersion();
    figures.flashBytes = files->getTotalSpace("");
    figures.flashFreeBytes = files->getFreeSpace("");
  }
  if (OSSI::IOSServiceMGR* const os = OSSI::IOSServiceMGR::instance()) {
    std::uint32_t usage = 0;
    os->getMemoryUsage(figures.memoryBytes, usage);
  }
  return figures;
}

void publishSystemFigures(const CSystemFigures& figures,
                          PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& sender) {
  const auto publish = [&sender](std::int32_t id, PARI::CVariant* value) {
    (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  };
  // Two decimal digits each for minor and build: 3.12.7 gives 31207. The number stays unique while
  // both are below 100.
  publish(PARI::VYX_SW_VERSION, new PARI::CVariant(static_cast<std::int32_t>(
                                    figures.major * 10000 + figures.minor * 100 + figures.build)));
  char text[32];
  // Pads each part to at least two digits, so 3.12.7 reads V03.12.07; snprintf cuts what would not
  // fit the 32 bytes.
  std::snprintf(text, sizeof(text), "V%02u.%02u.%02u", static_cast<unsigned>(figures.major),
                static_cast<unsigned>(figures.minor), static_cast<unsigned>(figures.build));
  publish(PARI::VYX_SW_VERSION_TEXT, new PARI::CVariant(std::string(text)));
  publish(PARI::VYX_BOOTLOADER_VERSION, new PARI::CVariant(figures.bootloaderVersion));
  // Divides before capping: 8589934592 bytes become 8388608 KB, where capping the bytes first
  // would give 2097151.
  publish(PARI::VYX_FLASH_SIZE_KB, new PARI::CVariant(toLong(figures.flashBytes / 1024)));
  publish(PARI::VYX_FLASH_FREE_SIZE_KB, new PARI::CVariant(toLong(figures.flashFreeBytes / 1024)));
  // A total of 0 counts as 1 byte, which is 0 KB.
  const std::uint32_t memory = figures.memoryBytes == 0 ? 1 : figures.memoryBytes;
  publish(PARI::VYX_RAM_SIZE_KB, new PARI::CVariant(toLong(memory / 1024)));
  publish(PARI::VYX_SIMULATION, new PARI::CVariant(true));
}

// ---------------------------------------------------------------- manager

CMachineControllerMGR::CMachineControllerMGR() : TPassiveSubSystemMGR({"MAC", 25}) {}

// Covers a manager deleted without a terminate phase; after one, the pointers are null already and
// the resets do nothing.
CMachineControllerMGR::~CMachineControllerMGR() { doTerminate(); }

void CMachineControllerMGR::doCreateSubSystem() {
  oxf::OMThread* const thread = getThread();
  // Made first, because the bus client, the investigator and the callback take its address. The
  // investigator also needs the bus client's parameter set, so it is made after the bus client and
  // handed to it at the end.
  modeController_ = std::make_unique<CModeController>(thread, std::move(systemManagerAccess_));
  busClient_ = std::make_unique<CMessageBusClient>(getName(), modeController_.get(), thread);
  investigator_ = std::make_unique<CStartupModeInvestigator>(modeController_.get(), &busClient_->getMacSet(), thread);
  machineObserver_ = std::make_unique<CMachineObserver>(thread);
  changeRunModeCB_ = std::make_unique<CChangeRunModeCB>(modeController_.get(), *this);
  watchDog_ = std::make_unique<CMaintenanceWatchDog>();
  busClient_->setInvestigator(investigator_.get());
  changeRunModeCB_->setInvestigator(investigator_.get());
}

void CMachineControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  TCSI::assertThat(modeController_ != nullptr && busClient_ != nullptr && machineObserver_ != nullptr, kSource);
  modeController_->initialize(token);
  // From here a stop request goes to the mode controller; before this it goes to the system
  // manager.
  setRunningController(modeController_.get());
  busClient_->initialize(token);
  if (investigator_ != nullptr) investigator_->initialize(token);
  machineObserver_->initialize(token);
}

bool CMachineControllerMGR::doReadConfiguration() {
  TCSI::assertThat(modeController_ != nullptr && busClient_ != nullptr && machineObserver_ != nullptr &&
                       watchDog_ != nullptr,
                   kSource);
  // Each result is kept in its own variable, so a failed load does not skip the ones after it, as
  // chaining the calls with && would. The rotary hook output has no say in the result.
  const bool sets = busClient_->loadParameterSets();
  const bool whiteList = modeController_->readConfiguration();
  const bool observer = machineObserver_->readConfiguration();
  const bool watchDog = watchDog_->load();
  readRotaryHookConfiguration();
  return sets && whiteList && observer && watchDog;
}

void CMachineControllerMGR::readRotaryHookConfiguration() {
  // Keeps its initial value when there is no persistence manager; the output is then written from
  // that.
  CRotaryHookConfiguration configuration;
  if (PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance()) {
    (void)persistence->loadObject(configuration);
  }
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr || !points->isRegistered(CRotaryHookConfiguration::kPointName)) return;
  IOPI::IIOPoint* const point = points->getIOPoint(CRotaryHookConfiguration::kPointName);
  IOPI::IDigitalOutput* const output = IOPI::castToDigitalOutput(point);
  if (output == nullptr) return;
  (void)point->initialize();
  (void)point->activate();
  (void)output->setValue(configuration.RotaryHookSelect ? 1U : 0U);
  (void)point->deactivate();
}

bool CMachineControllerMGR::doResolveRelations() {
  TCSI::assertThat(modeController_ != nullptr && busClient_ != nullptr && machineObserver_ != nullptr, kSource);
  const bool bus = busClient_->resolveRelations();
  // A failure here or in the machine observer does not fail the phase; the bus client and the mode
  // controller decide.
  if (investigator_ != nullptr) (void)investigator_->resolveRelations();
  const bool persistence = modeController_->resolveRelations();
  (void)machineObserver_->resolveRelations();
  return bus && persistence;
}

void CMachineControllerMGR::doStart() {
  // The investigator stays only while a UI calibration is pending. The bus client and the callback
  // hold plain pointers to it, so both are cleared before it is deleted.
  if (investigator_ != nullptr && !investigator_->isUICalibrationPending()) {
    if (busClient_ != nullptr) busClient_->setInvestigator(nullptr);
    if (changeRunModeCB_ != nullptr) changeRunModeCB_->setInvestigator(nullptr);
    investigator_.reset();
  }
  if (watchDog_ != nullptr) watchDog_->checkCounters();
}

void CMachineControllerMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes,
                                              SYMI::TConfirmationTokenPtr) {
  if (machineObserver_ != nullptr) machineObserver_->selectRecord(runMode);
}

void CMachineControllerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (investigator_ != nullptr) investigator_->prepareTerminate(token);
  if (machineObserver_ != nullptr) machineObserver_->prepareTerminate(token);
  if (busClient_ != nullptr) busClient_->unsubscribeFromBus();
}

// Both calibration phases go out through one sender; the flag is false here and true for the later
// phase.
void CMachineControllerMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) {
  (void)calibrateSender_.send(std::move(token), false);
}

void CMachineControllerMGR::doPostCalibrate(SYMI::TConfirmationTokenPtr token) {
  (void)calibrateSender_.send(std::move(token), true);
}

void CMachineControllerMGR::doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                                SYMI::TConfirmationTokenPtr token) {
  (void)prepareSender_.send(runMode, subMode, std::move(token));
}

void CMachineControllerMGR::onSystemInitialized() {
  // Figures already present in figures_ take the place of collected ones. They are sent before
  // delivery starts, so they wait with the other held messages.
  publishSystemFigures(figures_ ? *figures_ : collectSystemFigures(), parameterSender_);
  // Messages held back during start-up are delivered from here on, and
  // message timers start counting.
  MSGI::startMessageDelivery();
  CMDI::runScriptsInArchive(kStartupScripts);
}

void CMachineControllerMGR::doTerminate() {
  // Comes first: it waits for a stop request in progress, and later ones no longer reach the mode
  // controller deleted below.
  setRunningController(nullptr);
  machineObserver_.reset();
  changeRunModeCB_.reset();
  busClient_.reset();
  modeController_.reset();
  watchDog_.reset();
  investigator_.reset();
}

void CMachineControllerMGR::noteRunModeSet() {
  // Only the first run mode gives the notice; one set after that is not called by this manager.
  if (firstRunModeSet_) return;
  firstRunModeSet_ = true;
  if (TStartedNotice notice = gStartedNotice.load()) notice();
}

void CMachineControllerMGR::onTerminationRequest() {
  {
    // Held through requestStop, so doTerminate cannot delete the controller during the call.
    const std::lock_guard<std::mutex> guard(gStopLock);
    if (gRunningController != nullptr) {
      // The start may still wait for a host monitor: that wait ends here,
      // the mode controller ends the run.
      SYM::CSystemMGR::noteStopRequest();
      gRunningController->requestStop();
      return;
    }
  }
  // No mode controller is running, so the system manager is asked directly, with the lock already
  // released.
  SYM::CSystemMGR::requestTermination();
}

void CMachineControllerMGR::setStartedNotice(TStartedNotice notice) noexcept {
  gStartedNotice.store(notice);
}

}  // namespace MAC
