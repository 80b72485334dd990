/*
 * Turns shaft-window passes and minute ticks into usage counts, which it stores in the EEPROM and
 * sends out as parameters. Counts and references are loaded first, then the statechart starts, and
 * only then are the window and the power-down subscribed. Stitches arrive on the drive's thread
 * and touch one atomic; drive states are queued as events, so the motor flag changes only in
 * statechart transitions. Ticks, motor stops, power-downs and change requests all end in the same
 * EEPROM write, which compares or copies the counts under one lock.
 */
#include "machine/mac/machine_observer.h"

#include <limits>
#include <string>

#include "machine/mac/mac_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/fsai/file_access.h"
#include "storage/plai/persistence_mgr.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {

constexpr const char* kSource = "mac/defaultconfig/cmachineobserver";

// Sums and halves of 32-bit counters wrap as the machine's own arithmetic
// does, instead of overflowing.
std::int32_t wrapped(std::int64_t value) noexcept { return static_cast<std::int32_t>(value); }

// The ids that may be asked to change.
constexpr std::array<std::int32_t, 10> kChangeableIds{
    PARI::VYX_STITCHES_OVER_LUBRICATION, PARI::VYX_STITCHES_OVER_MAINTENANCE, PARI::VYX_TIME_POWER_ON,
    PARI::VYX_TIME_STANDBY,              PARI::VYX_TIME_SEWING,               PARI::VYX_TIME_EMBROIDERY,
    PARI::VYX_TIME_KLV,                  PARI::VYX_STITCHES_TOTAL_SEWING,     PARI::VYX_STITCHES_TOTAL_EMBROIDERY,
    PARI::VYX_STITCHES_TOTAL_KLV};

}  // namespace

void CMachineObserverConfiguration::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> store("StoreCountersAtPowerdown", &StoreCountersAtPowerdown);
  context.addSimple(store);
}

CMachineObserver::CMachineObserver(oxf::OMThread* thread) : OMReactive(thread) {
  // Without a thread the queued events and the minute timeout would have nowhere to run.
  TCSI::assertThat(thread != nullptr, kSource);
  // Stitches are counted on the drive's thread, at full shaft speed.
  CMsgUMSPositionWindowReachedReceiver::setSynchronous(true);
  for (const std::int32_t id : kChangeableIds) setParamFilter(id, true);
}

CMachineObserver::~CMachineObserver() {
  // Not only after an orderly end: the observer is destroyed at the
  // process's exit too, also when the de-initialisation never ran (a failed
  // start, an exit on an error), and then its statechart is still Working.
  // Asserting Deinitialized would turn such an exit into a failure; leaving
  // the window and the power-down observer here keeps either from calling
  // into a destroyed object.
  leaveWindowAndPowerDown();
  for (const std::int32_t id : kChangeableIds) setParamFilter(id, false);
}

// Takes ownership of the event. A refused event is deleted before the assertion, so it is released
// whatever the assertion then does.
void CMachineObserver::post(oxf::OMEvent* ev) {
  const bool queued = OMReactive::send(ev);
  if (!queued) delete ev;
  TCSI::assertThat(queued, kSource);
}

// ---------------------------------------------------------------- phases

bool CMachineObserver::readConfiguration() {
  bool result = false;
  if (PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance()) {
    result = persistence->loadObject(configuration_);
  }
  // Only without a device does the answer depend on the load of the configuration; the counts then
  // keep the values they had.
  if (!FSAI::IEepromDevice::isInstalled()) return result;
  {
    // The writers' lock first, the device's second, as every writer takes
    // them.
    const std::lock_guard<std::mutex> guard(storeMutex_);
    const FSAI::IEepromDevice::CAcquire lock;
    FSAI::IEepromDevice* const eeprom = FSAI::IEepromDevice::getInstance();
    FSAI::COperationCounters kept;
    if (eeprom->readOperationCounters(kept)) {
      totalPowerOnMinutes_ = kept.powerOnTime;
      groups_[eSewingGroup].workingMinutes = kept.sewingTime;
      groups_[eEmbroideryGroup].workingMinutes = kept.embroideryTime;
      groups_[eRegulatorGroup].workingMinutes = kept.klvTime;
      groups_[eSewingGroup].stitches = kept.sewingStitches;
      groups_[eEmbroideryGroup].stitches = kept.embroideryStitches;
      groups_[eRegulatorGroup].stitches = kept.klvStitches;
      // Remembering what was read keeps the first tick from rewriting an unchanged record.
      lastWritten_ = kept;
    }
    (void)eeprom->readHeaderWord(kLubricationWord, lubricationReference_);
    (void)eeprom->readHeaderWord(kMaintenanceWord, maintenanceReference_);
  }
  // References beyond the count are from another machine's history (or a
  // reset EEPROM); the lubrication is never older than the service.
  const std::int32_t weighted = weightedStitches();
  // Both references are first capped at the count, then the lubrication is raised to the service,
  // so neither can end above the count and no difference published below turns negative. With a
  // count of 1000, a lubrication at 300 and a service at 1200, the service becomes 1000 and the
  // lubrication follows to 1000. The corrections stay in memory; the header words are not
  // rewritten here.
  if (weighted < lubricationReference_) lubricationReference_ = weighted;
  if (weighted < maintenanceReference_) maintenanceReference_ = weighted;
  if (lubricationReference_ < maintenanceReference_) lubricationReference_ = maintenanceReference_;
  publishCounters();
  return true;
}

// Looked up anew at each use instead of being kept, so callers must expect null both when there is
// no manager and when the manager has no observer.
PDOI::IPowerDownObserver* CMachineObserver::powerDownObserver() {
  PDOI::IPowerDownObserverMGR* const manager = PDOI::IPowerDownObserverMGR::instance();
  return manager != nullptr ? manager->getPowerDownObserver() : nullptr;
}

bool CMachineObserver::resolveRelations() {
  (void)PDOI::IPowerDownObserverMGR::instance();
  return true;
}

// Must follow the reading of the configuration, since the stored switch decides about the
// power-down registration. When the statechart does not start, nothing is registered, so there is
// nothing to undo later.
void CMachineObserver::initialize(const SYMI::TConfirmationTokenPtr& token) {
  if (!startBehavior()) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  registerWindow(kWindowName, 0);
  windowRegistered_ = true;
  if (configuration_.StoreCountersAtPowerdown) {
    if (PDOI::IPowerDownObserver* const observer = powerDownObserver()) {
      // The flag takes the observer's answer, so a refused registration is not undone later.
      powerDownRegistered_ = observer->registerPowerDown(this);
    }
  }
}

void CMachineObserver::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  post(new evMACDeInit(std::move(token)));
}

// The flags make a second call do nothing: the de-initialisation calls this first and the
// destructor calls it again.
void CMachineObserver::leaveWindowAndPowerDown() {
  if (windowRegistered_) {
    unregisterWindow(kWindowName);
    windowRegistered_ = false;
  }
  if (powerDownRegistered_) {
    if (PDOI::IPowerDownObserver* const observer = powerDownObserver()) (void)observer->unregisterPowerDown(this);
    // Cleared also when the power-down observer has gone in the meantime, as there is then nothing
    // left to leave.
    powerDownRegistered_ = false;
  }
}

void CMachineObserver::selectRecord(std::int32_t runMode) {
  EGroup group = eNoGroup;
  switch (runMode) {
    case SYMI::eSewing:
      group = eSewingGroup;
      break;
    case SYMI::eEmbroidery:
    case SYMI::eSetup:
      group = eEmbroideryGroup;
      break;
    case SYMI::eStitchRegulator:
      group = eRegulatorGroup;
      break;
    default:
      break;
  }
  // Stored once, after the choice is complete: the drive's thread reads this at each stitch and
  // must not see a passing "no group" while one counted mode follows another.
  currentGroup_.store(group, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- counts

CMachineObserver::CGroupCounts CMachineObserver::getGroup(EGroup group) const noexcept {
  // The value is -1; cast to an unsigned index it would reach far outside the array.
  if (group == eNoGroup) return {};
  const CGroupCounters& counters = groups_[static_cast<std::size_t>(group)];
  return {counters.stitches.load(std::memory_order_relaxed), counters.powerOnMinutes.load(std::memory_order_relaxed),
          counters.workingMinutes.load(std::memory_order_relaxed)};
}

std::int32_t CMachineObserver::getTotalWorkingMinutes() const noexcept {
  std::int64_t sum = 0;
  for (const CGroupCounters& group : groups_) sum += group.workingMinutes.load(std::memory_order_relaxed);
  // Summed in 64 bits and narrowed at the end: 2147483647 and 1 give 2147483648, which is answered
  // as -2147483648.
  return wrapped(sum);
}

std::int32_t CMachineObserver::getTotalStitches() const noexcept {
  std::int64_t sum = 0;
  for (const CGroupCounters& group : groups_) sum += group.stitches.load(std::memory_order_relaxed);
  return wrapped(sum);
}

// The counters are loaded one after the other, so a stitch counted meanwhile by the drive's thread
// is in this copy or in the next one. The groups' power-on minutes have no place in the record.
FSAI::COperationCounters CMachineObserver::getCounters() const noexcept {
  FSAI::COperationCounters counters;
  counters.powerOnTime = getTotalPowerOnMinutes();
  counters.sewingTime = groups_[eSewingGroup].workingMinutes.load(std::memory_order_relaxed);
  counters.embroideryTime = groups_[eEmbroideryGroup].workingMinutes.load(std::memory_order_relaxed);
  counters.klvTime = groups_[eRegulatorGroup].workingMinutes.load(std::memory_order_relaxed);
  counters.sewingStitches = groups_[eSewingGroup].stitches.load(std::memory_order_relaxed);
  counters.embroideryStitches = groups_[eEmbroideryGroup].stitches.load(std::memory_order_relaxed);
  counters.klvStitches = groups_[eRegulatorGroup].stitches.load(std::memory_order_relaxed);
  return counters;
}

std::int32_t CMachineObserver::weightedStitches() const noexcept {
  const FSAI::COperationCounters c = getCounters();
  // Each half is truncated by itself: 5 regulator, 100 sewing and 7 embroidery stitches give 2 +
  // 100 + 3 = 105, while halving the 12 together would give 106. The widened first operand makes
  // the whole sum 64-bit.
  return wrapped(std::int64_t{c.klvStitches / 2} + c.sewingStitches + c.embroideryStitches / 2);
}

void CMachineObserver::countMinute() {
  const EGroup group = getCurrentGroup();
  if (group != eNoGroup) {
    CGroupCounters& counters = groups_[static_cast<std::size_t>(group)];
    totalPowerOnMinutes_.fetch_add(1, std::memory_order_relaxed);
    counters.powerOnMinutes.fetch_add(1, std::memory_order_relaxed);
    // The motor is sampled at the tick: a run that starts and ends between two ticks adds no
    // working minute, and one that is under way at the tick adds a full one.
    if (motorRunning_) counters.workingMinutes.fetch_add(1, std::memory_order_relaxed);
  }
  if (FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory()) {
    // The quotient is compared as an unsigned 64-bit number before it is narrowed; a volume with
    // more free KB than 2147483647 is published as that value instead of a negative one.
    const std::uint64_t freeKb = files->getFreeSpace("") / 1024;
    const auto published = static_cast<std::int32_t>(
        freeKb > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
            ? std::numeric_limits<std::int32_t>::max()
            : freeKb);
    (void)CMsgPARParameterChangedSender::send(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_FLASH_FREE_SIZE_KB, new PARI::CVariant(published))));
  }
  storeChangedCounters();
}

// ---------------------------------------------------------------- storing

void CMachineObserver::storeCounters() {
  if (!FSAI::IEepromDevice::isInstalled()) return;
  // Held from the copy to the end of the write. The power-down's thread and the controller's may
  // both write, and an older copy must not land on top of a newer one.
  const std::lock_guard<std::mutex> guard(storeMutex_);
  const FSAI::COperationCounters counters = getCounters();
  const FSAI::IEepromDevice::CAcquire lock;
  // Asked again because the device may have gone between the first check and the acquisition of
  // its lock.
  if (!FSAI::IEepromDevice::isInstalled()) return;
  // A failed write is traced by the device; the next tick tries again.
  if (FSAI::IEepromDevice::getInstance()->writeOperationCounters(counters)) lastWritten_ = counters;
}

void CMachineObserver::storeChangedCounters() {
  bool changed = false;
  {
    // The lock ends with this block because storeCounters takes the same mutex, which is not
    // recursive. Another writer may slip in between; the worst result is one more write of current
    // counts.
    const std::lock_guard<std::mutex> guard(storeMutex_);
    changed = getCounters() != lastWritten_;
  }
  if (changed) storeCounters();
}

// Derived values are computed here and not stored: 500 power-on and 120 working minutes give 380
// of standby, and a weighted count of 1050 with a lubrication reference of 1000 gives 50 stitches
// since then.
void CMachineObserver::publishCounters() {
  const FSAI::COperationCounters c = getCounters();
  const std::int32_t totalWorking = getTotalWorkingMinutes();
  const std::int32_t weighted = weightedStitches();
  const std::array<std::pair<std::int32_t, std::int32_t>, 12> values{{
      {PARI::VYX_TIME_POWER_ON, c.powerOnTime},
      {PARI::VYX_TIME_WORKING, totalWorking},
      {PARI::VYX_TIME_STANDBY, wrapped(std::int64_t{c.powerOnTime} - totalWorking)},
      {PARI::VYX_TIME_SEWING, c.sewingTime},
      {PARI::VYX_TIME_EMBROIDERY, c.embroideryTime},
      {PARI::VYX_TIME_KLV, c.klvTime},
      {PARI::VYX_STITCHES_TOTAL, getTotalStitches()},
      {PARI::VYX_STITCHES_TOTAL_SEWING, c.sewingStitches},
      {PARI::VYX_STITCHES_TOTAL_EMBROIDERY, c.embroideryStitches},
      {PARI::VYX_STITCHES_TOTAL_KLV, c.klvStitches},
      {PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION, wrapped(std::int64_t{weighted} - lubricationReference_)},
      {PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE, wrapped(std::int64_t{weighted} - maintenanceReference_)},
  }};
  for (const auto& [id, value] : values) {
    (void)CMsgPARParameterChangedSender::send(
        PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
  }
}

// ---------------------------------------------------------------- receivers

void CMachineObserver::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  // Other windows' messages and those not reporting the shaft inside are dropped, so that one pass
  // through the window counts once.
  if (!message.isInWindow() || message.getWindowName() != kWindowName) return;
  const EGroup group = getCurrentGroup();
  if (group == eNoGroup) return;
  // Runs at shaft speed on the drive's thread, hence no lock, no write and no publishing here. The
  // atomic addition wraps at the limit without undefined behaviour.
  groups_[static_cast<std::size_t>(group)].stitches.fetch_add(1, std::memory_order_relaxed);
}

void CMachineObserver::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  const std::int32_t state = message.getState();
  if (state == 0) {
    // Queued instead of setting the flag here, so the flag changes together with the state. A
    // repeated stop finds the stopped state, which does not consume it.
    post(new evMACMotorStop());
    return;
  }
  if (state != 1) {
    // A host can inject any State: taken as running, the reading that keeps
    // the counts from being published while the shaft may turn.
    traceLine(TCSI::eTraceError, "Unexpected State " + std::to_string(state) + " of CMsgUMSDriveState");
  }
  post(new evMACMotorStart());
}

// Takes the device's lock alone; the presence of the device is tested under that lock, as it may
// change before.
bool CMachineObserver::writeReference(std::int32_t word, std::int32_t weighted) {
  const FSAI::IEepromDevice::CAcquire lock;
  return FSAI::IEepromDevice::isInstalled() && FSAI::IEepromDevice::getInstance()->writeHeaderWord(word, weighted);
}

void CMachineObserver::resetLubrication() {
  if (!FSAI::IEepromDevice::isInstalled()) return;
  // Taken once, so that the header word and the reference in memory agree even when stitches are
  // counted during the write. The counters themselves are untouched: only the distance from the
  // reference returns to zero.
  const std::int32_t weighted = weightedStitches();
  if (!writeReference(kLubricationWord, weighted)) return;
  // Follows only a successful write; otherwise the memory would show a reset that the next start
  // does not find in the EEPROM.
  lubricationReference_ = weighted;
  publishCounters();
}

void CMachineObserver::resetMaintenance() {
  if (!FSAI::IEepromDevice::isInstalled()) return;
  // A service is a lubrication too.
  const std::int32_t weighted = weightedStitches();
  if (writeReference(kLubricationWord, weighted)) lubricationReference_ = weighted;
  if (!writeReference(kMaintenanceWord, weighted)) return;
  maintenanceReference_ = weighted;
  publishCounters();
}

// Requests without a numeric temporary value are dropped. The two reference cases return early
// because their resets write and publish by themselves; the count cases share the store and the
// publishing at the end.
void CMachineObserver::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr request = message.getParameter();
  if (!PARI::hasParameterValue(request, PARI::TEMP, true)) return;
  const PARI::CVariant* const requested = request->getValue(PARI::TEMP, true);
  if (requested == nullptr || !requested->isNumeric()) return;
  const std::int32_t value = requested->getLong();
  switch (request->getId()) {
    case PARI::VYX_STITCHES_OVER_LUBRICATION:
      // Zero is the only request understood here; other values change nothing.
      if (value == 0) resetLubrication();
      return;
    case PARI::VYX_STITCHES_OVER_MAINTENANCE:
      if (value == 0) resetMaintenance();
      return;
    case PARI::VYX_TIME_POWER_ON:
      // Changes the total alone; the groups' own power-on minutes keep their values.
      totalPowerOnMinutes_ = value;
      break;
    case PARI::VYX_TIME_SEWING:
      groups_[eSewingGroup].workingMinutes = value;
      break;
    case PARI::VYX_TIME_EMBROIDERY:
      groups_[eEmbroideryGroup].workingMinutes = value;
      break;
    case PARI::VYX_TIME_KLV:
      groups_[eRegulatorGroup].workingMinutes = value;
      break;
    case PARI::VYX_STITCHES_TOTAL_SEWING:
      groups_[eSewingGroup].stitches = value;
      break;
    case PARI::VYX_STITCHES_TOTAL_EMBROIDERY:
      groups_[eEmbroideryGroup].stitches = value;
      break;
    case PARI::VYX_STITCHES_TOTAL_KLV:
      groups_[eRegulatorGroup].stitches = value;
      break;
    default:
      // The standby time is what the others leave: it is not set.
      return;
  }
  // Written without comparing first, and before publishing.
  storeCounters();
  publishCounters();
}

// ---------------------------------------------------------------- states

const char* CMachineObserver::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 3>{&stopped_, &running_, &deinitialized_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

// One timeout is scheduled per entry, so the next tick depends on this state being entered again.
void CMachineObserver::enterWorking() { working_.scheduleTimeout(kMinuteMs); }

oxf::TakeEventStatus CMachineObserver::onWorking(oxf::OMEvent& ev) {
  if (working_.isTimeout(ev)) {
    // Counted before the transition: re-entry restarts the timeout, and when the stopped state
    // comes back through the history its entry publishes the minute just added.
    countMinute();
    return transition(working_);
  }
  if (ev.getId() == evMACDeInit_id) {
    // The window is left before the last store, so that the record is taken after the counting has
    // been ended.
    return transition(deinitialized_, [this] {
      leaveWindowAndPowerDown();
      // What was counted since the last tick is kept too.
      storeChangedCounters();
    });
  }
  return oxf::eEventNotConsumed;
}

// Reached at the start, after a motor stop and after each tick while the motor stands, which is
// what makes the publishing periodic. The running state has no entry action and so stays silent.
void CMachineObserver::enterStopped() { publishCounters(); }

oxf::TakeEventStatus CMachineObserver::onStopped(oxf::OMEvent& ev) {
  if (ev.getId() != evMACMotorStart_id) return oxf::eEventNotConsumed;
  // Set on the transition and not on entry, so a tick that re-enters the running state leaves it
  // as it is.
  return transition(running_, [this] { motorRunning_ = true; });
}

oxf::TakeEventStatus CMachineObserver::onRunning(oxf::OMEvent& ev) {
  if (ev.getId() != evMACMotorStop_id) return oxf::eEventNotConsumed;
  return transition(stopped_, [this] {
    motorRunning_ = false;
    // What the run counted since the last tick; the stopped state then
    // publishes it.
    storeChangedCounters();
  });
}

}  // namespace MAC
