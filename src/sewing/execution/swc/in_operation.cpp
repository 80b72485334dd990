/*
 * Feeds parameter notifications into the processor's control links. A value goes straight to the
 * write; an amount is first combined with the link read back from the processor and then takes the
 * same write. The processor is fetched anew in each call and never stored, so a call that finds
 * none simply ends.
 */
#include "sewing/execution/swc/in_operation.h"

#include <string>

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kInOperationSource = "swc/defaultconfig/cinoperation";

}  // namespace

CInOperation::CInOperation(ISewingController* controller) : CSwcInOutOperation(controller, kInOperationSource) {}

CInOperation::~CInOperation() = default;

void CInOperation::notifyChange(const PARI::TParameterConstPtr& parameter) { setControlLink(parameter); }

void CInOperation::notifyChangeRequest(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull()) return;
  const PARI::TParameterConstPtr current = processor->getParameter(parameter->getId(), -1, -1, -1, false);
  if (current.isNull()) {
    traceLine(TCSI::eTraceWarning,
              std::string("Parameter ") + parameter->getName() + " not supported by ControlLink");
    return;
  }
  TCSI::assertThat(current->getId() == parameter->getId(), kInOperationSource);
  PARI::TParameterPtr absolute;
  // The link supplies the base value and the limits, the notification only the amount. With a link
  // at 2.0, a maximum of 5.0 and an amount of 4.0, the sum 6.0 is held to 5.0 and that is written.
  relative2Abslolut(absolute, current, parameter, false);
  setControlLink(absolute);
}

PARI::TParameterConstPtr CInOperation::getHeldParameter(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return {};
  return processor->getParameter(id, -1, -1, -1, false);
}

void CInOperation::setControlLink(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  // The null test also covers a request for which no absolute parameter was produced; it ends here
  // without a trace.
  if (processor == nullptr || parameter.isNull()) return;
  // The processor may keep what it is given: a copy of its own.
  const PARI::TParameterPtr written(PARI::CParameter::clone(parameter.get()));
  if (processor->setControlLinkValue(written, nullptr, true, true, false, PARI::TEMP)) return;
  traceLine(TCSI::eTraceInfo, std::string("setControlLinkValue( ") + parameter->getName() +
                                  " ) failed  ControlLink returns false");
}

void CInOperation::executeVirtualFunction() {}
void CInOperation::reservedOperation1() {}
void CInOperation::reservedOperation2() {}

const char* CInOperation::getOperationName() const { return "CInOperation"; }

}  // namespace SWC
