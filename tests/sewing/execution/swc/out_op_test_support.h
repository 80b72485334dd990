// What the out-operation tests let the processor mock answer: its control
// links by id, pattern and segment, and its state outputs by id; the
// controller calls they log alike, the values as their logs write them, and
// what a plain out-operation does, for the comparison with a class that
// keeps its common path.
//
// A link is handed out as it is kept, so that an operation that publishes it
// must copy it; a state output is handed out as a fresh copy each time, as
// the processor makes one for each answer.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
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

// A value as the logs write it: none, true or false, a whole number, a
// string in quotes, or a number as printf's %g writes it.
inline std::string variantText(const PARI::CVariant* v) {
  if (v == nullptr || v->isNull()) return "none";
  if (v->isBool()) return v->getBool() ? "true" : "false";
  if (v->isLong()) return std::to_string(v->getLong());
  if (v->isString()) return "'" + v->getString() + "'";
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v->getFloat()));
  return text;
}

// The value of a parameter in effect, as the logs write it.
inline std::string valueText(const PARI::TParameterConstPtr& p) { return variantText(p->getValue(PARI::TEMP, true)); }

// What the handler of a plain out-operation does for the id: the lines it
// adds to the log.
inline std::vector<std::string> commonPath(vyxtest::CSewingControllerMock& controller, vyxtest::CStringLog& log,
                                           THandler handler, std::int32_t id) {
  SWC::COutOperation plain(&controller);
  log.take();
  (plain.*handler)(id);
  return log.take();
}

}  // namespace outoptest
