/*
 * Turns a notification and a parameter id into a parameter published through the sewing
 * controller. `onNotification` fetches the processor's current parameter into
 * `myCurrentParameter`, the state that the fetch, publish and exit steps share, and `publish`
 * sends it on. Leaving a scope publishes a parameter made from the id alone, unless
 * `prepareExitScope` put another in its place. Clones and empty parameters are kept per id in
 * sorted lists, so that repeated notifications can reuse them.
 */
#include "sewing/execution/swc/out_operation.h"

#include <algorithm>
#include <array>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kOutOperationSource = "swc/defaultconfig/coutoperation";

// The processor's view of the parameter after a control-link or a
// state-output callback.
PARI::TParameterConstPtr processorParameter(std::int32_t id, bool stateOutput) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  // Without a processor the result is null, which `fetch` reports as an invalid parameter.
  if (processor == nullptr) return {};
  if (stateOutput) return PARI::TParameterConstPtr(processor->getStateOutputParameter(id, -1, -1, -1));
  return processor->getParameter(id, -1, -1, -1, false);
}

}  // namespace

// Joins the three parts in a stack buffer and builds a string only when they exceed 160
// characters. The warning in `publish` has 10 + 29 fixed characters, so names of up to 121 fit.
void traceNamed(std::int32_t level, std::string_view head, std::int32_t id, std::string_view tail) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  const std::string_view name = PARI::CParamInfo::getName(id);
  std::array<char, 160> buffer{};
  if (head.size() + name.size() + tail.size() > buffer.size()) {
    traceLine(level, std::string(head).append(name).append(tail));
    return;
  }
  char* end = std::copy(head.begin(), head.end(), buffer.data());
  end = std::copy(name.begin(), name.end(), end);
  end = std::copy(tail.begin(), tail.end(), end);
  traceLine(level, std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

COutOperation::COutOperation(ISewingController* controller) : CSwcInOutOperation(controller, kOutOperationSource) {}

COutOperation::~COutOperation() = default;

// Hooks that do nothing unless overridden. `exitScope` calls `prepareExitScope` before it
// publishes, so an override can still replace `myCurrentParameter`.
void COutOperation::reservedOperation1(std::int32_t /*value*/) {}
void COutOperation::reservedOperation2(PARI::TParameterPtr& /*parameter*/) {}
void COutOperation::prepareExitScope() {}

bool COutOperation::readConfiguration() { return true; }

const char* COutOperation::getOperationName() const { return "COutOperation"; }

bool COutOperation::fetchControlLink(std::int32_t id) { return fetch(id, false); }

bool COutOperation::fetchStateOutput(std::int32_t id) { return fetch(id, true); }

// Overwrites `myCurrentParameter` even on failure; it is then null and the previous parameter is
// gone.
bool COutOperation::fetch(std::int32_t id, bool stateOutput) {
  myCurrentParameter = processorParameter(id, stateOutput);
  if (myCurrentParameter.isNull()) {
    // The line's text is made only when it is written.
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      traceLine(TCSI::eTraceInfo, std::string(stateOutput ? "REZ - StateOuputParameter invalid --> paramId: "
                                                          : "REZ - ControlLinkParameter invalid --> paramId: ") +
                                      PARI::CParamInfo::getName(id));
    }
    return false;
  }
  TCSI::assertThat(myCurrentParameter->getId() == id, kOutOperationSource);
  return true;
}

void COutOperation::publish(std::int32_t id) {
  if (myCurrentParameter.isNull()) {
    traceNamed(TCSI::eTraceWarning, "Parameter ", id, " not supported by ControlLink");
    return;
  }
  // A count of 1 means that this operation is the sole holder, so the parameter can go out without
  // a clone.
  if (myCurrentParameter->getRefCount() == 1) {
    getItsISewingController()->publishParameter(myCurrentParameter);
    return;
  }
  publishCopyOf(myCurrentParameter);
}

void COutOperation::publishCopyOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  PARI::TParameterConstPtr& copy = entryOf(myPublishedCopies, parameter->getId());
  // A changed parameter gets a new clone instead of an update in place, so holders of the earlier
  // clone keep the values they received.
  if (copy.isNull() || !copy->isSameAs(*parameter)) copy = PARI::TParameterConstPtr(PARI::CParameter::clone(parameter.get()));
  getItsISewingController()->publishParameter(copy);
}

void COutOperation::publishEmpty(std::int32_t id) { getItsISewingController()->publishParameter(emptyParameter(id)); }

// Finds the entry of the id or inserts a null one. The returned reference lasts only until the
// next insertion into the same list, which may move the entries.
PARI::TParameterConstPtr& COutOperation::entryOf(SParametersById& parameters, std::int32_t id) {
  auto& entries = parameters.entries;
  std::size_t index = parameters.lastFound;
  if (index >= entries.size() || entries[index].first != id) {
    // Ids asked for in ascending order hit the next entry without a search. With 10, 20, 30 and
    // the last hit at 10, 20 is found here, while 15 goes to the binary search and is inserted
    // before 20.
    ++index;
    if (index >= entries.size() || entries[index].first != id) {
      const auto at = std::lower_bound(entries.begin(), entries.end(), id,
                                       [](const auto& entry, std::int32_t sought) { return entry.first < sought; });
      index = static_cast<std::size_t>(at - entries.begin());
      if (at == entries.end() || at->first != id) entries.emplace(at, id, PARI::TParameterConstPtr());
    }
  }
  parameters.lastFound = index;
  return entries[index].second;
}

const PARI::TParameterConstPtr& COutOperation::emptyParameter(std::int32_t id) {
  PARI::TParameterConstPtr& empty = entryOf(myEmptyParameters, id);
  if (empty.isNull()) empty = PARI::TParameterConstPtr(new PARI::CParameter(id));
  return empty;
}

void COutOperation::exitScope(std::int32_t id) {
  const PARI::CParameter* const empty = emptyParameter(id).get();
  myCurrentParameter = empty;
  prepareExitScope();
  // Compared by identity: the cache and the member both hold the empty parameter, so `publish`
  // would see a count above 1 and clone it needlessly.
  if (myCurrentParameter.get() == empty) {
    getItsISewingController()->publishParameter(myCurrentParameter);
  } else {
    publish(id);
  }
}

void COutOperation::onNotification(ENotification notification, std::int32_t id) {
  switch (notification) {
    case eCLEnterScope:
      // A failed fetch ends scope entry early, so the key function is not activated for a
      // parameter that was not found.
      if (!fetchControlLink(id)) return;
      publish(id);
      getItsISewingController()->activateKeyFunctionForParameter(id, true);
      return;
    case eCLExitScope:
      getItsISewingController()->activateKeyFunctionForParameter(id, false);
      exitScope(id);
      return;
    case eSOExitScope:
      exitScope(id);
      return;
    default:
      if (isStateOutput(notification) ? fetchStateOutput(id) : fetchControlLink(id)) publish(id);
      return;
  }
}

// Does not call the base handler, so the common fetch and publish path is not run from here.
void CRecordingOutOperation::onNotification(ENotification notification, std::int32_t id) {
  record(handlerOf(notification), id);
}

}  // namespace SWC
