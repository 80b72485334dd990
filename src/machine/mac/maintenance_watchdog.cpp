/*
 * Decides once in a watchdog object's life whether a service or a lubrication warning is due, and
 * publishes by how many stitches the interval was passed. checkCounters takes the last published
 * stitch counts, measures them in beyond against thresholds that rise with the warning counts, and
 * saves a changed warning count through store. The six values that describe lists are what load
 * and store exchange with the persistence manager, so a load has to come before the check, or the
 * check works with the defaults.
 */
#include "machine/mac/maintenance_watchdog.h"

#include "machine/mac/mac_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"

namespace MAC {
namespace {

// The machine's 32-bit arithmetic: results wrap instead of overflowing.
std::int32_t wrapped(std::int64_t value) noexcept { return static_cast<std::int32_t>(value); }
// A stored value of 2147483648 or more turns negative here, 4294967295 into -1, so intervals,
// warning counts and divisors can be below 0.
std::int32_t asSigned(std::uint32_t value) noexcept { return static_cast<std::int32_t>(value); }

void addValue(SERI::ISerContext& context, const char* name, std::uint32_t* member) {
  SERI::CSimpleAttribute<std::uint32_t> attribute(name, member);
  context.addSimple(attribute);
}

// How far the count lies beyond the interval multiple that the warnings
// given so far have reached.
std::int32_t beyond(std::int32_t count, std::int32_t warnings, std::int32_t divisor, std::int32_t interval) {
  // INT32_MIN / -1 is the one quotient that does not fit: it wraps.
  const std::int64_t quotient = std::int64_t{warnings} / divisor;
  // With an interval of 2000000 and a divisor of 3, warnings 0 to 2 give the threshold 2000000 and
  // warnings 3 to 5 give 4000000: a count of 2000100 yields 100 after two warnings, but -1999900
  // after three.
  return wrapped(std::int64_t{count} - std::int64_t{wrapped(wrapped(quotient + 1) * std::int64_t{interval})});
}

}  // namespace

void CMaintenanceWatchDog::describe(SERI::ISerContext& context) {
  addValue(context, "LubricationStitchInterval", &LubricationStitchInterval);
  addValue(context, "LubricationWarningCount", &LubricationWarningCount);
  addValue(context, "LubricationWarningLimit", &LubricationWarningLimit);
  addValue(context, "ServiceStitchInterval", &ServiceStitchInterval);
  addValue(context, "ServiceWarningCount", &ServiceWarningCount);
  addValue(context, "ServiceWarningLimit", &ServiceWarningLimit);
}

bool CMaintenanceWatchDog::load() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr && persistence->loadObject(*this);
}

void CMaintenanceWatchDog::store() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) return;
  PLAI::CAccessSynch synch;
  persistence->storeObject(this, &synch);
  // storeObject was given the address of a local object, so the wait must end before this function
  // returns; the result is asked for only after it.
  synch.wait();
  if (!synch.isSuccessful()) traceLine(TCSI::eTraceError, "MAC_CMaintenanceWatchDog could not be stored");
}

std::int32_t CMaintenanceWatchDog::divisor(std::uint32_t limit) {
  // beyond divides by the result, so a 0 must not get through.
  if (limit != 0) return asSigned(limit);
  if (!zeroLimitTraced_) {
    zeroLimitTraced_ = true;
    traceLine(TCSI::eTraceError, "MAC_CMaintenanceWatchDog: a warning limit of 0 is taken as 1");
  }
  return 1;
}

void CMaintenanceWatchDog::publish(std::int32_t id, std::int32_t value) {
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}

void CMaintenanceWatchDog::checkCounters() {
  if (checked_) return;
  checked_ = true;
  // Both have a value from the first check on, 0 while nothing is due: the
  // service pages show them and write them back to 0; a warning follows.
  publish(PARI::VYX_STITCHES_OVER_LUBRICATION, 0);
  publish(PARI::VYX_STITCHES_OVER_MAINTENANCE, 0);
  // A count that was never published is taken as 0, which is below a positive interval: no warning
  // comes, and the resets at the end apply.
  const std::int32_t s = PARI::getLastPublishedLong(PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE).value_or(0);
  const std::int32_t l = PARI::getLastPublishedLong(PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION).value_or(0);
  const std::int32_t serviceInterval = asSigned(ServiceStitchInterval);
  const std::int32_t lubricationInterval = asSigned(LubricationStitchInterval);

  std::int32_t d = beyond(s, asSigned(ServiceWarningCount), divisor(ServiceWarningLimit), serviceInterval);
  // After nine warnings the service threshold is 8000000, so a count of 6500000 gives -1500000;
  // being past three intervals (6000000), it warns all the same.
  if (d < 0 && std::int64_t{s} > std::int64_t{wrapped(3 * std::int64_t{serviceInterval})}) {
    d = wrapped(std::int64_t{s} - serviceInterval);
  }
  if (d > 0) {
    // The amount is counted from the first interval, not from the threshold: 4100000 stitches
    // after three warnings give a d of 100000 but publish 2100000.
    publish(PARI::VYX_STITCHES_OVER_MAINTENANCE, wrapped(std::int64_t{s} - serviceInterval));
    ++ServiceWarningCount;
    store();
  } else {
    d = beyond(l, asSigned(LubricationWarningCount), divisor(LubricationWarningLimit), lubricationInterval);
    if (d > 0) {
      publish(PARI::VYX_STITCHES_OVER_LUBRICATION, wrapped(std::int64_t{l} - lubricationInterval));
      ++LubricationWarningCount;
      store();
    }
  }
  if (s < serviceInterval && asSigned(ServiceWarningCount) > 0) {
    ServiceWarningCount = 0;
    store();
  }
  if (l < lubricationInterval && asSigned(LubricationWarningCount) > 0) {
    LubricationWarningCount = 0;
    store();
  }
}

}  // namespace MAC
