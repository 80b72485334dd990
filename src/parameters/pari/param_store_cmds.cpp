/*
 * Carries out three script commands that work on parameters from outside the subsystems that own
 * them. Push and pop are separate command objects that meet only in a list held by the session, so
 * a pop finds just what an earlier push of the same session left there. The set command fills a
 * temporary packer from storage and publishes its members. The range test changes nothing: it
 * turns the last published vector into ranges and reports the outcome as success or failure.
 */
#include "parameters/pari/param_store_cmds.h"

#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_set_packer.h"
#include "platform/oxf/om_thread.h"
#include "storage/plai/persistence_mgr.h"
#include "serialization/bti/range_vector.h"
#include "system/tcsi/trace_source.h"

namespace PARI {

// --- CCmdPARPushPopParameter ---

CCmdPARPushPopParameter::CContext& CCmdPARPushPopParameter::CContext::of(CMDI::CCmdSession& session) {
  if (auto* found = session.findContext<CContext>()) return *found;
  // Made on first use by either direction, so a pop with no push before it searches an empty list
  // and fails.
  auto* made = new CContext();
  session.addContext(made);
  return *made;
}

bool CCmdPARPushPopParameter::CContext::restore(std::int32_t id) {
  for (auto entry = saved_.begin(); entry != saved_.end(); ++entry) {
    // A push made before anything was published leaves a null entry, which must be skipped before
    // its id is read.
    if (entry->isNull() || (*entry)->getId() != id) continue;
    // Whether an owner takes it back is the owner's business.
    send(*entry);
    // Erased only after the send, which still reads the entry; returning at once keeps the loop
    // from advancing an invalid iterator.
    saved_.erase(entry);
    return true;
  }
  return false;
}

void CCmdPARPushPopParameter::describe(SERI::ISerContext& context) {
  describeName(context);
  describeValue(context, "Push", push);
}

void CCmdPARPushPopParameter::doExecute() {
  if (!checkIdOrFail()) return;
  CContext& saved = CContext::of(*getSession());
  if (push) {
    saved.save(getLastParameterChanged(paramId_));
    notifySuccessful();
  } else if (saved.restore(paramId_)) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- CCmdPARSendParamSet ---

void CCmdPARSendParamSet::describe(SERI::ISerContext& context) { describeValue(context, "Name", name); }

void CCmdPARSendParamSet::doExecute() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) {
    notifyFailed();
    return;
  }
  if (persistence->peekThread() == oxf::OMThread::getCurrentThread()) {
    // A load waits for this very thread: it would never be served.
    traceMessage("Cannot load ParamSet: " + name + " on the persistence thread", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // A temporary of this execution: no owner is asked, the owners keep their
  // values.
  CParamSetPacker packer(name);
  // The packer's name is also its class name, which selects the stored set to read.
  if (!persistence->loadObject(packer)) {
    notifyFailed();
    return;
  }
  sendSet(packer.getParameterSet());
  notifySuccessful();
}

// --- CCmdPARInRangeVector ---

void CCmdPARInRangeVector::resolveName() {
  // The layer is read but not used: the ranges are always the value in
  // effect.
  std::int32_t layer = TEMP;
  parseParameterName(paramName_, paramId_, layer);
}

void CCmdPARInRangeVector::describe(SERI::ISerContext& context) {
  describeName(context, "Parameter");
  describeValue(context, "Value", value);
  describeValue(context, "Tolerance", tolerance);
}

void CCmdPARInRangeVector::onPrepare() { resolveName(); }

void CCmdPARInRangeVector::doExecute() {
  if (paramId_ == -1) {
    traceMessage("Invalid Parameter Name: " + paramName_, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  const std::int32_t type = CParamInfo::getType(paramId_);
  if (type != eVariantLongVector && type != eVariantDoubleVector) {
    traceMessage("Invalid Parameter Type (no Float or Long Vector)", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // Only a published vector of the parameter's own type has boundaries.
  const TParameterConstPtr published = getLastParameterChanged(paramId_);
  const CVariant* held = effectiveValueOf(published);
  // The published value's own type is checked as well as the catalogue's, because the getters
  // below depend on it.
  if (held == nullptr || held->getType() != type) {
    notifyFailed();
    return;
  }
  std::vector<double> boundaries;
  double tested = value;
  double within = tolerance;
  if (type == eVariantLongVector) {
    const std::vector<std::int32_t>& longs = held->getLongVector();
    boundaries.assign(longs.begin(), longs.end());
    // With longs 1, 5, 10 the ranges are 1 to 5 and 10 upwards: 5.9 is tested as 5 and succeeds,
    // 9.9 as 9 and fails. The command's own tolerance plays no part here.
    tested = helpers::truncateToInt32(value);
    within = 0.00001;
  } else {
    // Here value and tolerance apply unchanged: with boundaries 1.0 and 2.0 and tolerance 0.1,
    // 2.05 succeeds and 2.2 fails.
    boundaries = held->getDoubleVector();
  }
  BTI::CRangeVector<double> ranges;
  ranges.assignBoundaries(boundaries);
  if (ranges.contains(tested, within)) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

}  // namespace PARI
