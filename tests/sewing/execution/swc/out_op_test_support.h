// What the out-operation tests let the processor mock answer: its control
// links by id, pattern and segment, and its state outputs by id; and the
// controller calls they log alike.
//
// A link is handed out as it is kept, so that an operation that publishes it
// must copy it; a state output is handed out as a fresh copy each time, as
// the processor makes one for each answer.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/out_operation.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace outoptest {

using TLinks = std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, PARI::TParameterConstPtr>;
using TOutputs = std::map<std::int32_t, PARI::TParameterConstPtr>;

// The ten notification handlers of an out-operation with their names: the
// control link's five, then the state output's five.
using THandler = void (SWC::COutOperation::*)(std::int32_t);
struct SHandler {
  THandler handler;
  const char* name;
};
inline constexpr SHandler kHandlers[] = {
    {&SWC::COutOperation::onCLChangeRange, "onCLChangeRange"},
    {&SWC::COutOperation::onCLChangeScope, "onCLChangeScope"},
    {&SWC::COutOperation::onCLChangeValue, "onCLChangeValue"},
    {&SWC::COutOperation::onCLEnterScope, "onCLEnterScope"},
    {&SWC::COutOperation::onCLExitScope, "onCLExitScope"},
    {&SWC::COutOperation::onSOChangeRange, "onSOChangeRange"},
    {&SWC::COutOperation::onSOChangeScope, "onSOChangeScope"},
    {&SWC::COutOperation::onSOChangeValue, "onSOChangeValue"},
    {&SWC::COutOperation::onSOEnterScope, "onSOEnterScope"},
    {&SWC::COutOperation::onSOExitScope, "onSOExitScope"},
};
inline constexpr std::span<const SHandler> kControlLinkHandlers{kHandlers, 5};
inline constexpr std::span<const SHandler> kStateOutputHandlers{kHandlers + 5, 5};

// The mock's getParameter answers from the links (none where there is
// none), its getStateOutputParameter from the outputs; both maps are read
// at each call, so a test may change them afterwards.
inline void serveLinksAndOutputs(::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>& processor,
                                 const TLinks& links, const TOutputs& outputs) {
  using ::testing::_;
  ON_CALL(processor, getParameter(_, _, _, _, _))
      .WillByDefault([&links](std::int32_t id, std::int32_t pattern, std::int32_t segment, std::int32_t, bool) {
        const auto found = links.find({id, pattern, segment});
        return found == links.end() ? PARI::TParameterConstPtr() : found->second;
      });
  ON_CALL(processor, getStateOutputParameter(_, _, _, _))
      .WillByDefault([&outputs](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
        const auto found = outputs.find(id);
        return found == outputs.end() ? PARI::TParameterPtr()
                                      : PARI::TParameterPtr(PARI::CParameter::clone(found->second.get()));
      });
}

// The controller calls both groups' tests log in the same words: the
// snapshots asked for and the key functions switched; the fabric feed X is
// there while `fabricFeedX` says so (read at each call).
inline void logSnapshotsAndKeys(::testing::NiceMock<vyxtest::CSewingControllerMock>& controller,
                                vyxtest::CStringLog& log, const bool& fabricFeedX) {
  using ::testing::_;
  ON_CALL(controller, snapShotUpdateAll()).WillByDefault([&log] { log.add("snapshot all"); });
  ON_CALL(controller, requestPatternSnapShot(_)).WillByDefault([&log](std::int32_t i) {
    log.add("snapshot " + std::to_string(i));
  });
  ON_CALL(controller, activateKeyFunctionForParameter(_, _)).WillByDefault([&log](std::int32_t id, bool on) {
    log.add("key " + std::to_string(id) + (on ? " on" : " off"));
    return true;
  });
  ON_CALL(controller, hasFabricFeedX()).WillByDefault([&fabricFeedX] { return fabricFeedX; });
}

}  // namespace outoptest
