/*
 * Runs the statechart that looks after the sewing foot sensor on the serial line `uartKlv`:
 * finding a foot, starting or updating its software, testing it and sewing with it. Phase calls,
 * bus messages and command callbacks mostly post an event to the chart; the reactions at the end
 * choose the next state and queue the next job. Jobs go to `runnerA_`, which reports back through
 * the callbacks. Flags such as `autoUpdateRequested_`, `modeChangePending_` and `updateAllowed_`
 * carry a decision from one state to a later one. `start` must precede `calibrate`, whose event
 * leads into the working state and so opens the port.
 */
#include "regulator/asl/asl.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_msg_bus_client.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/command_runner.h"
#include "regulator/asl/download.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/get_service_info.h"
#include "regulator/asl/init_klv_foot.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/klv_writer.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/stop_measurement.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asl/uart_device_cb.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kAslSource = "asl/defaultconfig/casl";
constexpr const char* kUartName = "uartKlv";
constexpr std::uint32_t kBaudrate = 19200;
constexpr std::int32_t kServiceRunMode = 2;
constexpr std::int32_t kBoxTypeInformation = 1;
constexpr std::int32_t kBoxTypeRetryCancel = 3;
// The one result that `answerSewRequest` sends, whether sewing ended normally, failed or never
// began.
constexpr std::int32_t kResultUnserved = 1;
// Stands in for the Y resolution in `sendRange` when the stored value is exactly 0.
constexpr float kDefaultResolution = 0.9F;

// The point is put into service once per program run.
std::atomic<bool> gUartActivated{false};

void info(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

// Compares event ids, not C++ types. A reaction must ask this before it casts the event to a
// derived class with `static_cast`, which checks nothing itself.
template <class T>
bool is(const oxf::OMEvent& ev) noexcept {
  return ev.isTypeOf(T::kId);
}

}  // namespace

// Needs a thread of its own: null and the main thread are both refused. The assertion stands
// before `build()` because `build()` dereferences `mode_` and hands the thread to most of the
// objects it makes.
CASL::CASL(CMode* mode, oxf::OMThread* thread) : IMsgReceiverThread(thread), OMReactive(thread), mode_(mode) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread() && mode != nullptr, kAslSource);
  build();
}

// The timer stops first so that no new tick is raised for a half-destroyed object. The bus client
// and the position notifications go next, because they hold raw pointers to members such as
// `getSensorData_` that are released after this body.
CASL::~CASL() {
  CMsgTimerReceiver::stop();
  busClient_.reset();
  positionUp_.reset();
  positionUpFabric_.reset();
  positionDown_.reset();
}

// Works in two passes: first every object is created, then the objects are linked. All of them are
// owned by the `unique_ptr` members here; what they receive from each other are raw pointers,
// valid as long as this object lives. An object whose pointer goes into a constructor must be
// created before that constructor runs, for example `versions_` before `download_`.
void CASL::build() {
  oxf::OMThread* const thread = getReactiveThread();
  // Two runners, because jobs nest: the chart queues whole jobs such as the download on
  // `runnerA_`, and those jobs receive `runnerB_` for their single steps. The steps thus have a
  // list apart from the one that holds the job itself.
  runnerA_ = std::make_unique<CCommandRunner>(thread);
  runnerB_ = std::make_unique<CCommandRunner>(thread);
  configurations_ = std::make_unique<CAslConfigurations>();
  busClient_ = std::make_unique<CASLMsgBusClient>(configurations_.get(), thread);
  mode_->setBusClient(busClient_.get());
  uartSettings_ = std::make_unique<IOPI::CUartSettings>();
  uartSettings_->initUartSettings();
  reader_ = std::make_unique<CKLVReader>(thread);
  reader_->setConfiguration(configurations_.get());
  writer_ = std::make_unique<CKLVWriter>(thread);
  uartDeviceCB_ = std::make_unique<CUartDeviceCB>(*reader_, *writer_);
  // Plain pointers for the constructors below; `reader_` and `writer_` keep the ownership.
  CKLVReader* const r = reader_.get();
  CKLVWriter* const w = writer_.get();
  startApplication_ = std::make_unique<CStartApplication>(r, w);
  startMeasurement_ = std::make_unique<CStartMeasurement>(r, w);
  getSensorData_ = std::make_unique<CGetSensorData>(r, w);
  getSensorData_->setConfiguration(configurations_.get());
  getMode_ = std::make_unique<CGetMode>(r, w);
  stopMeasurement_ = std::make_unique<CStopMeasurement>(r, w, thread);
  getVersion_ = std::make_unique<CGetVersion>(r, w);
  getPageSize_ = std::make_unique<CGetPageSize>(r, w);
  command_ = std::make_unique<CCommand>(r, w);
  getResolutionX_ = std::make_unique<CGetResolutionX>(r, w);
  getResolutionY_ = std::make_unique<CGetResolutionY>(r, w);
  getSurfaceQuality_ = std::make_unique<CGetSurfaceQuality>(r, w);
  getXYData_ = std::make_unique<CGetXYData>(r, w);
  fillBuffer_ = std::make_unique<CFillBuffer>(r, w);
  readProgrammMemory_ = std::make_unique<CReadProgrammMemory>(r, w);
  pageWrite_ = std::make_unique<CPageWrite>(r, w);
  setLed_ = std::make_unique<CSetLed>(r, w);
  getLed_ = std::make_unique<CGetLed>(r, w);
  getSerialNumber_ = std::make_unique<CGetSerialNumber>(r, w);
  getProductionDate_ = std::make_unique<CGetProductionDate>(r, w);
  getChassisNumber_ = std::make_unique<CGetChassisNumber>(r, w);
  setAddress_ = std::make_unique<CSetAddress>(r, w);
  startBootloaderMode_ = std::make_unique<CStartBootloaderMode>(r, w);
  positionUp_ = std::make_unique<CPositionNotification>("ASL_NeedlePositionUp", 0, getSensorData_.get());
  positionUpFabric_ = std::make_unique<CPositionNotification>("ASL_NeedlePositionUpFabric", 1, getSensorData_.get());
  positionDown_ = std::make_unique<CPositionNotification>("ASL_NeedlePositionDown", 2, getSensorData_.get());
  initKlvFoot_ = std::make_unique<CInitKlvFoot>(r, w, thread);
  versions_ = std::make_unique<CKlvVersions>();
  download_ = std::make_unique<CDownload>(r, w, versions_.get(), thread);
  sewWithKlv_ = std::make_unique<CSewWithKlv>(r, w, thread);
  testKlvSensor_ = std::make_unique<CTestKlvSensor>(r, w, thread);
  getServiceInfo_ = std::make_unique<CGetServiceInfo>(r, w, thread);

  // The links are set after all objects exist because some run both ways: `getSensorData_` knows
  // `configurations_`, and `configurations_` knows `getSensorData_`.
  initKlvFoot_->setGetMode(getMode_.get());
  initKlvFoot_->setStartApplication(startApplication_.get());
  initKlvFoot_->setCommandRunner(runnerB_.get());
  initKlvFoot_->setGetVersion(getVersion_.get());
  initKlvFoot_->setGetResolutionX(getResolutionX_.get());
  initKlvFoot_->setGetResolutionY(getResolutionY_.get());
  initKlvFoot_->setVersions(versions_.get());
  initKlvFoot_->setDownload(download_.get());
  getSensorData_->setVersions(versions_.get());
  download_->setGetMode(getMode_.get());
  download_->setGetVersion(getVersion_.get());
  download_->setCommandRunner(runnerB_.get());
  download_->setGetPageSize(getPageSize_.get());
  download_->setCommand(command_.get());
  download_->setReadProgrammMemory(readProgrammMemory_.get());
  download_->setFillBuffer(fillBuffer_.get());
  download_->setPageWrite(pageWrite_.get());
  download_->setStartApplication(startApplication_.get());
  download_->setSetAddress(setAddress_.get());
  download_->setStartBootloaderMode(startBootloaderMode_.get());
  download_->setConfigurations(configurations_.get());
  sewWithKlv_->setStartMeasurement(startMeasurement_.get());
  sewWithKlv_->setSensorData(getSensorData_.get());
  sewWithKlv_->setStopMeasurement(stopMeasurement_.get());
  sewWithKlv_->setCommandRunner(runnerB_.get());
  testKlvSensor_->setCommandRunner(runnerB_.get());
  testKlvSensor_->setGetXYData(getXYData_.get());
  testKlvSensor_->setSetLed(setLed_.get());
  testKlvSensor_->setGetLed(getLed_.get());
  testKlvSensor_->setVersions(versions_.get());
  configurations_->setSensorData(getSensorData_.get());
  configurations_->setTestKlvSensor(testKlvSensor_.get());
  configurations_->setResolutionXCommand(getResolutionX_.get());
  configurations_->setResolutionYCommand(getResolutionY_.get());
  configurations_->setSewWithKlv(sewWithKlv_.get());
  getServiceInfo_->setGetVersion(getVersion_.get());
  getServiceInfo_->setGetSerialNumber(getSerialNumber_.get());
  getServiceInfo_->setGetProductionDate(getProductionDate_.get());
  getServiceInfo_->setGetChassisNumber(getChassisNumber_.get());
  getServiceInfo_->setCommandRunner(runnerB_.get());
  busClient_->setTestKlvSensor(testKlvSensor_.get());
  busClient_->setSensorData(getSensorData_.get());
  busClient_->setSewWithKlv(sewWithKlv_.get());
  // A back pointer to the owner, one more reason why the destructor releases the bus client early.
  busClient_->setMainStatechart(this);
  getVersion_->setVersions(versions_.get());
  getSerialNumber_->setVersions(versions_.get());
  getProductionDate_->setVersions(versions_.get());
  getChassisNumber_->setVersions(versions_.get());
  getResolutionX_->setVersions(versions_.get());
  getResolutionY_->setVersions(versions_.get());
}

// Makes the next `openUart` call `activate()` again; without it the flag stays set until the
// program ends.
void CASL::resetUartActivation() noexcept { gUartActivated.store(false); }

// The way into the chart for everything that happens outside a reaction. The caller gives the new
// event away and must not use or delete it afterwards.
void CASL::postSelf(oxf::OMEvent* event) { ASL::post(*this, event, kAslSource); }

// The caller passes its own `__LINE__`, so the assertion points to the step that failed and not to
// this helper.
void CASL::refuse(int line) const { TCSI::assertionFailed(kAslSource, line); }

// Walks down from the root through the active substates. A composite state without an active
// substate answers its own name; a chart that has not been entered yet answers an empty string.
std::string CASL::getInnermostStateName() const {
  const oxf::OMState* state = root_.getActiveSubstate();
  while (state != nullptr && state->isComposite()) {
    const oxf::OMState* inner = static_cast<const oxf::OMOrState*>(state)->getActiveSubstate();
    if (inner == nullptr) break;
    state = inner;
  }
  return state != nullptr ? state->getName() : "";
}

// ---------------------------------------------------------------- phases

bool CASL::readConfiguration() {
  if (PLAI::IPersistenceMGR::getInstance() == nullptr) return false;
  const bool configured = configurations_->load();
  // Loaded even when the first load failed: both results are taken before they are combined, so
  // one bad configuration does not keep the other from being read.
  const bool table = download_->readConfiguration();
  return configured && table;
}

bool CASL::resolveRelations() {
  bool ok = busClient_->resolveRelations();
  // The call stands left of `&&` so that it runs even when `ok` is already false. Written the
  // other way round, the first failure would skip all later connections.
  ok = positionUp_->resolveRelations() && ok;
  ok = positionUpFabric_->resolveRelations() && ok;
  ok = positionDown_->resolveRelations() && ok;
  ok = reader_->connect() && ok;
  ok = writer_->connect() && ok;
  if (!ok) return false;
  IOPI::IIOPointMGR* const manager = IOPI::getIOPointMGR();
  if (manager == nullptr) return false;
  // Looked up after the relations are resolved. The device is not opened here; a missing or
  // wrongly typed point leaves null and makes the whole phase fail.
  uartDevice_ = IOPI::castToUartDevice(manager->getIOPoint(kUartName));
  return uartDevice_ != nullptr;
}

// Starts the runners, the reader, the writer and the jobs before the chart itself, since the
// chart's first transitions already queue commands on them.
void CASL::start(SYMI::TConfirmationTokenPtr token) {
  busClient_->start(token);
  runnerA_->start(token);
  runnerB_->start(token);
  reader_->start(token);
  writer_->start(token);
  stopMeasurement_->start(token);
  initKlvFoot_->start(token);
  download_->start(token);
  sewWithKlv_->start(token);
  testKlvSensor_->start(token);
  getServiceInfo_->start(token);
  if (startBehavior()) return;
  info("CASL: startBehavior failed");
  // The token may be empty, so it is tested before use. It gets the fatal error from here when the
  // chart could not start.
  if (!token.isNull()) token->confirmFatalError();
}

void CASL::calibrate(SYMI::TConfirmationTokenPtr /*token*/) { postSelf(new evASLDoCalibrate()); }

// The start is told twice: as an event for a chart that is waiting in `state188_` now, and as
// `startRequested_` for one that gets there later, where `completeState188` reads the flag.
void CASL::startRegulator() {
  if (klvSewingMode_.load()) busClient_->publishShotMode();
  testKlvSensor_->setPublishing(true);
  postSelf(new evASLDoStart());
  if (serviceMode_.load() || klvSewingMode_.load()) startRequested_.store(true);
}

void CASL::requestRegulatorMode(SYMI::TConfirmationTokenPtr token) {
  subscribePositions();
  postSelf(new evASLDoEnterStitchRegulatorMode(token));
}

void CASL::requestSensorTest(SYMI::TConfirmationTokenPtr token) { postSelf(new evASLTestKlvSensor(token)); }

void CASL::prepareModeChange(SYMI::TConfirmationTokenPtr token) {
  if (klvSewingMode_.load()) unsubscribePositions();
  postSelf(new evASLDoPrepareModeChange(token));
  busClient_->leaveMode(token);
  testKlvSensor_->setPublishing(false);
  // Forgets the start, so that entering `state188_` after the mode has ended does not ask for the
  // update mode because of it.
  startRequested_.store(false);
}

void CASL::prepareTerminate(SYMI::TConfirmationTokenPtr token) { postSelf(new evASLDoPrepareTerminate(token)); }

void CASL::stopPolling() { CMsgTimerReceiver::stop(); }

void CASL::startKlvTest() {
  // Counts requests, not tests: the count rises even when the chart is in a state that does not
  // start a test.
  ++klvTestRequests_;
  postSelf(new evASLStartKLVTest());
}

// ---------------------------------------------------------------- callbacks

void CASL::applicationStarted() { postSelf(new evASLApplicationStarted()); }
// The callbacks turn a command's outcome into an event, so the state changes when the event is
// dispatched and not inside the runner's call.
void CASL::commandDone() { postSelf(new evASLCommandDone()); }
void CASL::commandFailed() { postSelf(new evASLCommandFailed()); }
void CASL::commandTimeout() { postSelf(new evASLCommandTimeout()); }
void CASL::downloadIsNecessary() { postSelf(new evASLDownloadIsNecessary()); }
// The byte becomes a `char` because the reactions compare it with 'a'.
void CASL::modeIs(std::uint8_t mode) { postSelf(new evASLModeIs(static_cast<char>(mode))); }
// None of the jobs that this class queues on `runnerA_` is the page size command; `getPageSize_`
// is handed to `download_`. A page size arriving here is therefore asserted.
void CASL::pageSizeIs(std::uint8_t /*pageSize*/) { refuse(__LINE__); }

// Posts the same event as `requestRegulatorMode`, but with an empty token, as no phase waits for a
// confirmation, and without subscribing the positions.
void CASL::onStitchRegulatorMode() {
  postSelf(new evASLDoEnterStitchRegulatorMode(SYMI::TConfirmationTokenPtr()));
}
void CASL::onTestKlvSensorMode() { postSelf(new evASLTestKlvSensor(SYMI::TConfirmationTokenPtr())); }

// ---------------------------------------------------------------- messages

void CASL::onCMsgASLSew(ASLI::CMsgASLSew& message) {
  // Kept for `answerSewRequest`, and overwritten by every sew message, whatever its command. If a
  // start has number 7 and the stop that follows has number 8, the result sent at the end of
  // sewing carries 8.
  sewRequestId_.store(static_cast<std::int32_t>(message.getSequenceNumber()));
  switch (message.getCommand()) {
    case 0:
      postSelf(new evASLStopSewing());
      break;
    // Commands 1 and 2 both start sewing; they differ in whether the foot's switch-off is enabled.
    case 1:
      postSelf(new evASLStartSewing(false));
      break;
    case 2:
      postSelf(new evASLStartSewing(true));
      break;
    case 3:
      // Goes straight to the sewing job instead of through an event, so it takes effect whatever
      // state this chart is in.
      sewWithKlv_->stopWithPresserFootUp();
      break;
    default:
      traceLine(TCSI::eTraceError, "CMsgASLSew with unknown Command " + std::to_string(message.getCommand()) +
                                       " ignored");
      break;
  }
}

void CASL::onTimeout(MSGI::CMsgTimer& /*message*/) { postSelf(new evASLTimeElapsed()); }

void CASL::onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& /*message*/) {
  // With both flags set, the message answers the change that was asked for with
  // `requestAutoUpdateMode`. It is then used up here: the mode is locked, the download begins, and
  // no `evASLSystemModeChanged` is posted. In the other cases the chart hears of the change as a
  // plain event.
  if (modeChangePending_.load() && autoUpdateMode_.load()) {
    modeChangePending_.store(false);
    if (autoUpdateRequested_.load()) {
      lockSystemMode(true);
      postSelf(new evASLdoStartDownload());
    }
    return;
  }
  postSelf(new evASLSystemModeChanged());
}

void CASL::onCMsgMACRequestedSystemModeNotSet(MACI::CMsgMACRequestedSystemModeNotSet& /*message*/) {
  if (!modeChangePending_.load() || !autoUpdateMode_.load()) return;
  modeChangePending_.store(false);
  if (!autoUpdateRequested_.load()) return;
  info("onMsgMACRequestedSystemModeNotSet");
  // Cleared before the event is posted, so that `onUpdatMode` takes its branch without a mode
  // change: the update mode was never entered, so there is no previous mode to go back to.
  autoUpdateRequested_.store(false);
  postSelf(new evASLDownloadFailed());
}

void CASL::onCMsgUICMessageBoxResult(UICI::CMsgUICMessageBoxResult& message) {
  // Answers are matched with the last box whose id was stored; those of other boxes are ignored.
  if (message.getBoxId() != messageBoxId_.load()) return;
  // What the two answers mean depends on the state. In `checkAction_` both go back to polling; in
  // `downloading_` 1 tries again and 0 gives up.
  if (message.getResult() == 0) postSelf(new evASLDownloadFailed());
  if (message.getResult() == 1) postSelf(new evASLdoStartDownload());
}

// ---------------------------------------------------------------- actions

void CASL::openUart() {
  if (uartDevice_ == nullptr) return;
  (void)uartDevice_->deactivate();
  // `exchange` answers the old value, so `activate()` is tried by the first caller and skipped by
  // later ones. The flag is shared by the whole program, not kept per object.
  if (!gUartActivated.exchange(true) && !uartDevice_->activate()) refuse(__LINE__);
  uartSettings_->setUartSettingsBaudrate(kBaudrate);
  (void)uartDevice_->configure(*uartSettings_);
  // A refused lock is not fatal. It is traced once, and `uartOpened_` stays false, which turns
  // each later `queryFootMode` into a no-op.
  if (!uartDevice_->lock()) {
    if (!lockRefusalTraced_) traceLine(TCSI::eTraceError, "UartDevice is locked by another one: uartKlv");
    lockRefusalTraced_ = true;
    return;
  }
  if (!uartDevice_->setCallback(uartDeviceCB_.get())) refuse(__LINE__);
  if (!uartDevice_->initialize()) refuse(__LINE__);
  if (!reader_->openStream() || !writer_->openStream()) refuse(__LINE__);
  // Set after the last step, so the flag means that lock, callback and both streams are in place.
  uartOpened_ = true;
}

// Switches the device off and on after a timeout. The results are ignored, because the chart stays
// where it is and the next poll tick queries again.
void CASL::recoverUart() {
  if (uartDevice_ == nullptr) return;
  (void)uartDevice_->deactivate();
  (void)uartDevice_->activate();
}

// Does nothing while the port is closed or its writer is busy; in the polling states the next tick
// tries again. The outcome comes later as `evASLModeIs`, `evASLCommandFailed` or
// `evASLCommandTimeout`.
void CASL::queryFootMode() {
  if (uartDevice_ == nullptr || !uartOpened_) return;
  IOPI::IStreamWriter* const stream = uartDevice_->getStreamWriter();
  if (stream == nullptr || !stream->isReady()) return;
  runOnA(getMode_.get());
}

void CASL::runOnA(CKlvCommand* command) { runnerA_->addToCmdList(command, this); }
void CASL::runInitKlvFoot() { runOnA(initKlvFoot_.get()); }
void CASL::runDownload() { runOnA(download_.get()); }
void CASL::runGetServiceInfo() { runOnA(getServiceInfo_.get()); }

void CASL::runSensorTest(SYMI::TConfirmationTokenPtr token) {
  // The bus client enters the test mode before the test is queued, so the mode is in place when
  // the job begins.
  busClient_->enterSensorTestMode(token);
  runOnA(testKlvSensor_.get());
}

void CASL::runSewWithKlv() { runOnA(sewWithKlv_.get()); }

void CASL::startPolling(std::uint32_t periodMs) {
  // The old cycle ends before the new one starts, so a change of period never leaves two running.
  // The period is remembered for `resumePolling`.
  CMsgTimerReceiver::stop();
  pollPeriodMs_.store(periodMs);
  startCyclic(periodMs);
}

void CASL::pausePolling() {
  // Must be read before the timer stops; afterwards the answer would no longer tell whether there
  // was anything to resume.
  pollingPaused_.store(isPolling());
  stopPolling();
}

void CASL::resumePolling() {
  // `exchange` uses up the mark: a second resume, or one without a pause during polling, starts
  // nothing.
  if (pollingPaused_.exchange(false)) startPolling(pollPeriodMs_.load());
}

void CASL::disarmPolling() { CMsgTimerReceiver::stop(); }

void CASL::publishFootInstalled(bool installed) {
  (void)CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::KLV_PRESSER_FOOT_INSTALLED, new PARI::CVariant(installed))));
}

void CASL::sendRange() {
  const float y = versions_->getSensorResolutionY();
  (void)CMsgASLRangeSender::send(configurations_->getStitchLengthMin(), configurations_->getStitchLengthMax(),
                                 y == 0.0F ? kDefaultResolution : y);
}

void CASL::setFootAvailable(bool available) {
  const char* const text = available ? " KlvFootIsAvailable " : " KlvFootIsNotAvailable ";
  // The first call publishes in either case, so listeners learn of a missing foot too. After that
  // the installed state is published on a change alone.
  if (!footPublishedOnce_) {
    footPublishedOnce_ = true;
    publishFootInstalled(available);
    info(text);
    if (!available) updateAllowed_ = true;
    if (available) sendRange();
    footAvailable_ = available;
    return;
  }
  if (!available) {
    if (footAvailable_) {
      footAvailable_ = false;
      publishFootInstalled(false);
      info(text);
    }
    // Seeing no foot allows an update again. After a failed update the flag is false, so a foot
    // that stays on and still needs a download leads to the remove-foot box; once it has been
    // missing, the next one may be updated.
    updateAllowed_ = true;
    return;
  }
  if (!footAvailable_) {
    footAvailable_ = true;
    publishFootInstalled(true);
    info(text);
  }
  // Sent on every call with a foot, changed or not, because another foot may bring another
  // resolution.
  sendRange();
}

// The box id is not kept, as no state waits for the answer to this box.
void CASL::showCheckFootMessage() {
  (void)sendMsgUICMessageBoxShow(kBoxTypeInformation, configurations_->getMsgCheckKlvFoot());
  traceLine(TCSI::eTraceError, "Display Message CheckFoot");
}

void CASL::showRemoveFootMessage() {
  // The id is kept so that `onCMsgUICMessageBoxResult` can recognise the answer, which leads the
  // chart out of `checkAction_`.
  messageBoxId_.store(
      static_cast<std::int32_t>(sendMsgUICMessageBoxShow(kBoxTypeInformation, configurations_->getMsgRemoveFoot())));
  traceLine(TCSI::eTraceError, "Display Message MsgRemoveFoot");
}

void CASL::showUpdateFailedMessage() {
  messageBoxId_.store(static_cast<std::int32_t>(
      sendMsgUICMessageBoxShow(kBoxTypeRetryCancel, configurations_->getMsgKlvFootUpdateFailed())));
  traceLine(TCSI::eTraceError, "Display Message KLV Update failed");
}

void CASL::lockSystemMode(bool lock) {
  // Sends on a change alone, so states may ask for the lock repeatedly without extra messages.
  if (lock == systemModeLocked_) return;
  (void)CMsgMACLockSystemModeSender::send(lock);
  systemModeLocked_ = lock;
}

void CASL::unlockToPreviousMode() {
  (void)CMsgMACUnlockAndChangeToPreviousSystemModeSender::send();
  // The message sent above releases the lock along with the change of mode, so no separate unlock
  // follows. With the flag cleared, the next `lockSystemMode(true)` sends again.
  systemModeLocked_ = false;
}

void CASL::requestAutoUpdateMode() {
  // Outside the service and sewing modes nothing is sent and both flags stay as they are, so no
  // answer is awaited.
  if (!serviceMode_.load() && !klvSewingMode_.load()) return;
  (void)CMsgMACChangeSystemModeSender::send(runMode_.load(), kSubModeKlvFirmwareAutoUpdate);
  autoUpdateRequested_.store(true);
  modeChangePending_.store(true);
}

void CASL::stopSensorTest(SYMI::TConfirmationTokenPtr token) {
  info("stopTestKlvSensor");
  testKlvSensor_->stopTest(token);
}

// Ends the jobs first, then the writer and the reader they use, then the runners, and switches the
// device off last. Each gets the same token.
void CASL::prepareObjectsForTermination(SYMI::TConfirmationTokenPtr token) {
  // Every owned statechart ends its work with the phase, whatever the mode:
  // none is deleted with events still queued.
  stopMeasurement_->prepareTerminate(token);
  getServiceInfo_->prepareTerminate(token);
  testKlvSensor_->prepareTerminate(token);
  sewWithKlv_->prepareTerminate(token);
  download_->prepareTerminate(token);
  initKlvFoot_->prepareTerminate(token);
  writer_->prepareTerminate(token);
  reader_->prepareTerminate(token);
  runnerB_->prepareTerminate(token);
  runnerA_->prepareTerminate(token);
  if (klvSewingMode_.load()) {
    unsubscribePositions();
    busClient_->leaveMode(token);
    klvSewingMode_.store(false);
  }
  // A port that was never opened, for example because another user held the lock, is not switched
  // off here.
  if (uartDevice_ != nullptr && uartOpened_ && !uartDevice_->deactivate()) refuse(__LINE__);
}

void CASL::answerSewRequest() { (void)CMsgASLSewResultSender::send(kResultUnserved, sewRequestId_.load()); }

// Sets the switch-off option alone; the sewing job is queued separately. This lets
// `klvSewingRequested_` take the option at once and queue the job when the foot has answered.
void CASL::startSewing(bool enableKlvSwitchOff) {
  info("ASL: StartSewing");
  if (enableKlvSwitchOff) info("enableKlvSwitchOff ");
  getSensorData_->setSwitchOffEnabled(enableKlvSwitchOff);
}

void CASL::stopSewing() {
  info("Speed-control-device released: StopSewingWithKLV");
  sewWithKlv_->stopSewing();
}

void CASL::subscribePositions() {
  positionUp_->subscribe();
  positionUpFabric_->subscribe();
  positionDown_->subscribe();
}

void CASL::unsubscribePositions() {
  positionUp_->unsubscribe();
  positionUpFabric_->unsubscribe();
  positionDown_->unsubscribe();
}

// ---------------------------------------------------------------- entries

oxf::OMState& CASL::enterWorkingByDefault() {
  // The port must be open before the query, since `queryFootMode` returns at once while
  // `uartOpened_` is false.
  openUart();
  queryFootMode();
  return checkAvailability_;
}

oxf::OMState& CASL::enterCheckAvailabilityByDefault() {
  // Belongs to the default entry. A transition straight to `applicationIsNotStarted_` has to start
  // the polling itself, as `onCheckAction` does.
  startPolling(kFootPollPeriodMs);
  return applicationIsNotStarted_;
}

oxf::OMState& CASL::enterUpdatModeByDefault() {
  startPolling(kFootPollPeriodMs);
  return state188_;
}

void CASL::enterApplicationIsNotStarted() { info("applicationIsNotStarted"); }
void CASL::enterApplicationIsStarted() { info("applicationIsStarted"); }
// Runs on each entry, so the idle period starts afresh after every availability check that finds
// the foot in order.
void CASL::enterIdle() { startPolling(kIdlePollPeriodMs); }
void CASL::enterKlvSewingRequested() { info("klvSewingRequested"); }
void CASL::enterInitializing() { info("initializing"); }
void CASL::enterGettingInfo() { info("gettingInfo"); }
void CASL::enterUpdatMode() { info("UpdatMode"); }
void CASL::exitUpdatMode() { modeChangePending_.store(false); }
void CASL::enterUpdateInit() { info("CASL UpdatMode init"); }

void CASL::enterUpdateIdle() {
  info("CASL UpdatMode idle");
  // The state leaves itself: it has no answer to wait for, and the event it posts is taken by
  // `onUpdatMode`.
  postSelf(new evASLDownloadFailed());
}

void CASL::enterDownloading() { info("CASL UpdatMode downloadingUpdateKLVSoftware"); }
void CASL::enterTestingKlvSensor() { info("testingKLVSensor"); }
void CASL::enterSewingWithKlv() { info("sewingWithKlv"); }
void CASL::enterRunning() { info("running"); }

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CASL::onWaitStart(oxf::OMEvent& ev) {
  // No foot has told its data yet: the service pages show it empty until
  // one does.
  if (is<evASLDoCalibrate>(ev)) return transition(working_, [this] { versions_->reset(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onWorking(oxf::OMEvent& ev) {
  // Handled at the level of the whole working state, so it applies in whichever substate the chart
  // is. The token is copied out of the event for the action.
  if (is<evASLDoPrepareTerminate>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLDoPrepareTerminate&>(ev).token;
    return transition(terminationPrepared_, [this, token] { prepareObjectsForTermination(token); });
  }
  // Catches a start that no substate has taken, so that the requester gets an answer in states
  // that cannot sew.
  if (is<evASLStartSewing>(ev)) {
    answerSewRequest();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onCheckAvailability(oxf::OMEvent& ev) {
  // Any mode value will do here: an answer proves that a foot is there, and the init job finds out
  // the rest. Polling stops so that no new tick queues a query beside that job.
  if (is<evASLModeIs>(ev)) {
    return transition(initializing_, [this] {
      runInitKlvFoot();
      disarmPolling();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onApplicationIsNotStarted(oxf::OMEvent& ev) {
  // Silence means that there is no foot. The device is switched off and on, the foot is reported
  // missing, and polling goes on.
  if (is<evASLCommandTimeout>(ev)) {
    recoverUart();
    setFootAvailable(false);
    return oxf::eEventConsumed;
  }
  if (is<evASLTimeElapsed>(ev)) {
    queryFootMode();
    return oxf::eEventConsumed;
  }
  // Unlike a timeout, a failed command counts as a sign of a foot, so the init job is tried.
  if (is<evASLCommandFailed>(ev)) {
    return transition(initializing_, [this] {
      runInitKlvFoot();
      disarmPolling();
    });
  }
  if (is<evASLStartSewing>(ev)) {
    answerSewRequest();
    showCheckFootMessage();
    return oxf::eEventConsumed;
  }
  if (is<evASLTestKlvSensor>(ev) || is<evASLDoEnterStitchRegulatorMode>(ev) || is<evASLStartKLVTest>(ev)) {
    showCheckFootMessage();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onCheckAction(oxf::OMEvent& ev) {
  // The remove-foot box: confirmed, or cancelled and closed, polling begins
  // again.
  if (is<evASLdoStartDownload>(ev) || is<evASLDownloadFailed>(ev)) {
    return transition(applicationIsNotStarted_, [this] { startPolling(kFootPollPeriodMs); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onIdle(oxf::OMEvent& ev) {
  // The tick leads to a state of its own, where a start request has to wait for the foot's answer
  // before sewing begins.
  if (is<evASLTimeElapsed>(ev)) return transition(checkingAvailability_, [this] { queryFootMode(); });
  if (is<evASLTestKlvSensor>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLTestKlvSensor&>(ev).token;
    return transition(startSensorTestHelper_, [this, token] { runSensorTest(token); });
  }
  if (is<evASLStartSewing>(ev)) {
    const bool switchOff = static_cast<evASLStartSewing&>(ev).enableKlvSwitchOff;
    return transition(startSewingHelper_, [this, switchOff] {
      startSewing(switchOff);
      runSewWithKlv();
      // Locks the system mode for the time of sewing; `onSewingWithKlv` takes the lock back when
      // the job ends.
      lockSystemMode(true);
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onCheckingAvailability(oxf::OMEvent& ev) {
  if (is<evASLModeIs>(ev)) {
    // 'a' is the one mode that needs no work. Any other value, like a failure or a timeout, runs
    // the init job again.
    if (static_cast<evASLModeIs&>(ev).mode == 'a') return transition(idle_, [this] { mode_->getMode(this); });
    return transition(checkHelper1_, [this] { runInitKlvFoot(); });
  }
  if (is<evASLCommandFailed>(ev)) return transition(checkHelper2_, [this] { runInitKlvFoot(); });
  if (is<evASLCommandTimeout>(ev)) return transition(checkHelper3_, [this] { runInitKlvFoot(); });
  if (is<evASLStartSewing>(ev)) {
    const bool switchOff = static_cast<evASLStartSewing&>(ev).enableKlvSwitchOff;
    // The query is still out, so the option is set now and the job is queued in
    // `onKlvSewingRequested` once the mode is known.
    return transition(klvSewingRequested_, [this, switchOff] { startSewing(switchOff); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onKlvSewingRequested(oxf::OMEvent& ev) {
  if (is<evASLModeIs>(ev)) {
    if (static_cast<evASLModeIs&>(ev).mode == 'a') {
      return transition(startRequestedSewingHelper_, [this] {
        runSewWithKlv();
        lockSystemMode(true);
      });
    }
    return transition(checkHelper4_, [this] {
      info("sewing was started, but KLV-foot is in Bootloadermode.");
      answerSewRequest();
      runInitKlvFoot();
    });
  }
  // The foot cannot sew now: the request is answered at once and the foot is initialised again.
  // Both events do the same work but pass through different leaves.
  if (is<evASLCommandFailed>(ev) || is<evASLCommandTimeout>(ev)) {
    TLeaf& helper = is<evASLCommandFailed>(ev) ? checkHelper5_ : checkHelper6_;
    return transition(helper, [this] {
      answerSewRequest();
      runInitKlvFoot();
    });
  }
  // The stop came before the foot's answer. The request is closed, and the chart goes back to wait
  // for the query that is already running.
  if (is<evASLStopSewing>(ev)) return transition(checkingAvailability_, [this] { answerSewRequest(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::toTestingKlvSensor() { return transition(testingKlvSensor_); }
oxf::TakeEventStatus CASL::toSewingWithKlv() { return transition(sewingWithKlv_); }
oxf::TakeEventStatus CASL::toInitializing() { return transition(initializing_); }

oxf::TakeEventStatus CASL::onInitializing(oxf::OMEvent& ev) {
  if (is<evASLApplicationStarted>(ev)) {
    return transition(gettingInfo_, [this] {
      setFootAvailable(true);
      runGetServiceInfo();
    });
  }
  if (is<evASLCommandDone>(ev)) {
    return transition(applicationIsStarted_, [this] { autoUpdateRequested_.store(false); });
  }
  if (is<evASLCommandFailed>(ev)) return transition(checkAvailability_, [this] { setFootAvailable(false); });
  if (is<evASLDownloadIsNecessary>(ev)) {
    // A foot may be updated unless an update has failed since one was last seen missing; otherwise
    // the user is asked to take it off.
    if (updateAllowed_) return transition(updatMode_, [this] { setFootAvailable(true); });
    return transition(checkAction_, [this] { showRemoveFootMessage(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onUpdatMode(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) {
    // An update that had switched the system mode has to switch it back and wait for that in
    // `startMode_`; one that had not can initialise the foot directly.
    if (autoUpdateRequested_.load()) {
      return transition(startMode_, [this] {
        modeChangePending_.store(true);
        (void)CMsgMACUnlockAndChangeToPreviousSystemModeSender::send();
        autoUpdateRequested_.store(false);
      });
    }
    return transition(initializing_, [this] { runInitKlvFoot(); });
  }
  if (is<evASLDownloadFailed>(ev)) {
    if (autoUpdateRequested_.load()) {
      return transition(startMode2_, [this] {
        // Keeps the chart from trying the same foot again in a loop: the flag stays false until
        // `setFootAvailable(false)` sets it.
        updateAllowed_ = false;
        modeChangePending_.store(true);
        unlockToPreviousMode();
        autoUpdateRequested_.store(false);
      });
    }
    return transition(checkAvailability_, [this] { updateAllowed_ = false; });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::completeState188() {
  // Tested first: with the request already made, the foot is initialised instead of asking for the
  // mode a second time.
  if (autoUpdateRequested_.load()) return transition(updateInit_, [this] { runInitKlvFoot(); });
  if (startRequested_.load()) return transition(state187_, [this] { requestAutoUpdateMode(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onState188(oxf::OMEvent& ev) {
  if (is<evASLDoStart>(ev)) {
    // The same condition as in `requestAutoUpdateMode`. Without it the chart would enter
    // `state187_` and wait for an answer to a message that was not sent.
    if (!serviceMode_.load() && !klvSewingMode_.load()) return oxf::eEventNotConsumed;
    return transition(state187_, [this] { requestAutoUpdateMode(); });
  }
  if (is<evASLModeIs>(ev)) {
    // In service mode with run mode 2 an answering foot counts as a start, so the update goes on
    // without `startRegulator`.
    if (serviceMode_.load() && runMode_.load() == kServiceRunMode) postSelf(new evASLDoStart());
    return oxf::eEventConsumed;
  }
  if (is<evASLTimeElapsed>(ev)) {
    queryFootMode();
    return oxf::eEventConsumed;
  }
  if (is<evASLCommandFailed>(ev) || is<evASLCommandTimeout>(ev)) return transition(updateIdle_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onState187(oxf::OMEvent& ev) {
  if (is<evASLdoStartDownload>(ev)) return transition(updateInit_, [this] { runInitKlvFoot(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onUpdateInit(oxf::OMEvent& ev) {
  if (is<evASLDownloadIsNecessary>(ev)) return transition(downloading_, [this] { runDownload(); });
  if (is<evASLApplicationStarted>(ev)) {
    // The application already runs, so there is nothing to load. The posted event is not taken by
    // `onDownloading` and reaches `onUpdatMode`, which ends the update as done.
    return transition(downloading_, [this] { postSelf(new evASLCommandDone()); });
  }
  if (is<evASLCommandFailed>(ev)) {
    // A foot whose resolution could not be read gets a download too; after any other failure the
    // update is given up.
    if (initKlvFoot_->isResolutionFailed()) return transition(downloading_, [this] { runDownload(); });
    return transition(updateIdle_);
  }
  if (is<evASLCommandTimeout>(ev)) return transition(updateIdle_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onDownloading(oxf::OMEvent& ev) {
  // Stays in this state while the box is shown. The answer arrives as an event:
  // `evASLdoStartDownload` begins again with the init job, `evASLDownloadFailed` is left to
  // `onUpdatMode`.
  if (is<evASLCommandFailed>(ev)) {
    showUpdateFailedMessage();
    return oxf::eEventConsumed;
  }
  if (is<evASLCommandTimeout>(ev)) {
    postSelf(new evASLDownloadFailed());
    return oxf::eEventConsumed;
  }
  if (is<evASLdoStartDownload>(ev)) return transition(updateInit_, [this] { runInitKlvFoot(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onStartMode(oxf::OMEvent& ev) {
  if (is<evASLSystemModeChanged>(ev)) {
    return transition(initializing_, [this] {
      // The successful end in `onUpdatMode` sends the unlock message itself and leaves the flag
      // alone, so it is cleared here, when the change of mode is confirmed.
      systemModeLocked_ = false;
      runInitKlvFoot();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onStartMode2(oxf::OMEvent& ev) {
  if (is<evASLSystemModeChanged>(ev)) return transition(checkAvailability_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onTestingKlvSensor(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(applicationIsStarted_);
  if (is<evASLCommandFailed>(ev)) return transition(applicationIsStarted_, [this] { showCheckFootMessage(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onTestingKlvSensorRunning(oxf::OMEvent& ev) {
  if (is<evASLStartKLVTest>(ev)) {
    testKlvSensor_->startTest();
    return oxf::eEventConsumed;
  }
  if (is<evASLDoPrepareModeChange>(ev)) {
    const SYMI::TConfirmationTokenPtr token = static_cast<evASLDoPrepareModeChange&>(ev).token;
    // The token goes to the running test, and the chart waits in the stopping state until the job
    // reports its end.
    return transition(testingKlvSensorStopping_, [this, token] { stopSensorTest(token); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onSewingWithKlv(oxf::OMEvent& ev) {
  // Done, failed and timed out are treated alike, so each way out answers the request and releases
  // the mode lock taken when sewing began.
  if (is<evASLCommandDone>(ev) || is<evASLCommandFailed>(ev) || is<evASLCommandTimeout>(ev)) {
    return transition(applicationIsStarted_, [this] {
      answerSewRequest();
      lockSystemMode(false);
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CASL::onRunning(oxf::OMEvent& ev) {
  // Stopping is a request to the job. The chart returns to `applicationIsStarted_` when the job
  // reports its end, which `onSewingWithKlv` handles.
  if (is<evASLStopSewing>(ev)) return transition(stopping_, [this] { stopSewing(); });
  return oxf::eEventNotConsumed;
}

}  // namespace ASL
