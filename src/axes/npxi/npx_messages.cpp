#include "axes/npxi/npx_messages.h"

#include "core/helpers/helpers.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace NPXI {

void CMsgNPXMoveToPositionMm::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<float> mm("Mm", &Mm);
  context.addSimple(mm);
  SERI::CSimpleAttribute<std::int32_t> behavior("Behavior", &Behavior);
  context.addSimple(behavior);
}

void CMsgNPXMoveToPositionMm::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgNPXMoveToPositionMmReceiver&>(receiver).onMessage(*this);
}

void CMsgNPXStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> minSteps("MinSteps", &MinSteps);
  context.addSimple(minSteps);
  SERI::CSimpleAttribute<std::int32_t> maxSteps("MaxSteps", &MaxSteps);
  context.addSimple(maxSteps);
  SERI::CSimpleAttribute<float> minMm("MinMm", &MinMm);
  context.addSimple(minMm);
  SERI::CSimpleAttribute<float> maxMm("MaxMm", &MaxMm);
  context.addSimple(maxMm);
  SERI::CSimpleAttribute<std::int32_t> stepOrg("MappingStepOrg", &MappingStepOrg);
  context.addSimple(stepOrg);
  SERI::CSimpleAttribute<float> mmOrg("MappingMmOrg", &MappingMmOrg);
  context.addSimple(mmOrg);
}

void CMsgNPXStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgNPXStateChangedReceiver&>(receiver).onMessage(*this);
}

bool CMsgNPXStateChanged::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  MSGI::TLastMessage<CMsgNPXStateChanged>::remember(*this);
  return IMessage::deliverTo(receivers, receiver);
}

std::optional<float> CMsgNPXStateChanged::convertStepsToMm(std::int32_t steps) {
  const MSGI::TMessageRef<CMsgNPXStateChanged> last = getLastMessage();
  if (last.isNull()) return std::nullopt;
  return helpers::stepsToMm(steps, last->MappingStepOrg, last->MappingMmOrg, last->MinSteps,
                            last->MaxSteps, last->MinMm, last->MaxMm);
}

}  // namespace NPXI
