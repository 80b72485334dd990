// What the two function chains share: reading the chain parameters of the
// current element, writing a bool into a pattern's control link, closing a
// chain, and choosing the machine's sub mode after the chain.
//
// Every function runs on the sewing controller's thread and does nothing
// with the processor when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machine/maci/mode_msgs.h"
#include "sewing/controller/swc/swc_trace.h"

namespace oxf {
class OMEvent;
class OMReactive;
}  // namespace oxf

namespace SWC {

class ISewingController;

namespace functionchain {

// Whether a request may queue its event: not while one of its class is
// outstanding. An admitted request is traced with its qualified name.
template <class TEvent>
bool admitRequest(const char* owner, const char* operation) {
  if (TEvent::getUsedCount() != 0) return false;
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, std::string(" /-/ ") + owner + "::" + operation + "()");
  return true;
}

// Queues the event to the chain itself; a refused queue is an assertion
// failure of the source.
void postToChain(oxf::OMReactive& chain, oxf::OMEvent* event, const char* source);

// The value of the bool parameter of the current element (TEMP layer with
// fallback); none without a processor, a parameter or a value.
std::optional<bool> readBool(std::int32_t id);

// Writes the bool into the control link of the id for the pattern (-1: the
// current element): reprocess and propagate, not forced, TEMP layer.
void writePatternLink(std::int32_t id, bool value, std::int32_t patternIndex);

// The end of a chain: the controller's clean-up, then, with a processor, the
// securing link written back when `restore` holds a value, then the
// current SEW_INSERT_SECURING_STITCHES published when it has a value.
struct SRestore {
  bool value = false;
  std::int32_t patternIndex = -1;
};
void closeChain(ISewingController& controller, const std::optional<SRestore>& restore);

// Asks the machine controller, in the last run mode, for the sub mode after
// a chain from its thread-cutter and presser-foot parameters: cut (149),
// raise (152), both (150); nothing when neither is set.
void requestAfterActionMode(MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender& sender,
                            std::int32_t threadCutterId, std::int32_t presserFootId);

// The description of the current stitch position that a refused start
// traces after its text.
void traceRefusedStart(ISewingController& controller, const char* text);

}  // namespace functionchain
}  // namespace SWC
