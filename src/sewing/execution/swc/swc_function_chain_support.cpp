/*
 * Holds the steps that function chains have in common, as free functions without state of their
 * own. They fetch the processor anew on each call and read or write its parameters, while the
 * caller keeps what must survive between opening and closing and hands it over as `restore`.
 * Closing relies on the link writer, and the choice of the sub mode relies on the bool reader.
 */
#include "sewing/execution/swc/swc_function_chain_support.h"

#include <string>

#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC::functionchain {

void postToChain(oxf::OMReactive& chain, oxf::OMEvent* event, const char* source) {
  // On success the event belongs to the queue; after a refusal it is still owned here and must be
  // deleted, or it would leak.
  if (chain.send(event)) return;
  delete event;
  TCSI::assertionFailed(source, __LINE__);
}

// An empty result means that no value could be read, which a caller can tell from a stored false.
std::optional<bool> readBool(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return std::nullopt;
  const PARI::TParameterConstPtr parameter = processor->getParameter(id, -1, -1, -1, false);
  if (!hasValue(parameter)) return std::nullopt;
  return parameter->getValue(PARI::TEMP, true)->getBool();
}

void writePatternLink(std::int32_t id, bool value, std::int32_t patternIndex) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const PARI::TParameterPtr link(new PARI::CParameter(id, new PARI::CVariant(value)));
  USPI::CElementScope scope;
  scope.itsPatternIndex = patternIndex;
  (void)processor->setControlLinkValue(link, &scope, true, true, false, PARI::TEMP);
}

void closeChain(ISewingController& controller, const std::optional<SRestore>& restore) {
  // Runs before the processor is looked up, so the controller is cleaned up even when there is
  // none.
  controller.endFunctionChainProcessing();
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  if (restore.has_value()) {
    writePatternLink(PARI::SEW_INSERT_SECURING_STITCHES, restore->value, restore->patternIndex);
  }
  // Read after the restore, so that the published value is the restored one when the current
  // element is the pattern concerned.
  const PARI::TParameterConstPtr current =
      processor->getParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1, false);
  if (hasValue(current)) {
    // A clone is published, so receivers do not share the processor's own parameter object.
    controller.publishParameter(PARI::TParameterConstPtr(PARI::CParameter::clone(current.get())));
  }
}

// The sub modes that follow a function chain: cut the thread, raise the
// presser foot, or both.
constexpr std::int32_t kSubModeCutThread = 149;
constexpr std::int32_t kSubModeCutThreadAndRaisePresserFoot = 150;
constexpr std::int32_t kSubModeRaisePresserFoot = 152;

void requestAfterActionMode(MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender& sender,
                            std::int32_t threadCutterId, std::int32_t presserFootId) {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  // Only the run mode is kept and sent again; the last sub mode is overwritten below before
  // anything is sent.
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  // A parameter that cannot be read counts as switched off. With no cutter value and the foot
  // raising set, the request is for 152.
  const bool cut = readBool(threadCutterId).value_or(false);
  const bool raise = readBool(presserFootId).value_or(false);
  if (!cut && !raise) return;
  if (cut && raise) {
    subMode = kSubModeCutThreadAndRaisePresserFoot;
  } else {
    subMode = cut ? kSubModeCutThread
                  : kSubModeRaisePresserFoot;
  }
  (void)sender.send(runMode, subMode);
}

void traceRefusedStart(ISewingController& controller, const char* text) {
  // Tested first so that the position text is not put together for a trace nobody records.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  std::string position;
  controller.getCombinationInfo(position);
  traceLine(TCSI::eTraceError, std::string(text) + position);
}

}  // namespace SWC::functionchain
