// What the out-operation tests let the processor mock answer: its control
// links by id, pattern and segment, and its state outputs by id.
//
// A link is handed out as it is kept, so that an operation that publishes it
// must copy it; a state output is handed out as a fresh copy each time, as
// the processor makes one for each answer.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "parameters/pari/parameter.h"
#include "support/universal_sewing_processor_mock.h"

namespace outoptest {

using TLinks = std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, PARI::TParameterConstPtr>;
using TOutputs = std::map<std::int32_t, PARI::TParameterConstPtr>;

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

}  // namespace outoptest
