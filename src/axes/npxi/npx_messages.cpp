/*
 * Fills, describes and evaluates the axis's state message. The sender copies position, ranges and
 * mapping origins into a new message. The static conversions take the mapping from whichever state
 * was delivered last, so callers need no access to the axis, and results can change with a new
 * state.
 */
#include "axes/npxi/npx_messages.h"

#include "core/helpers/helpers.h"

namespace NPXI {

std::uint32_t CMsgNPXStateChanged::CMsgNPXStateChangedSender::send(std::optional<std::int32_t> positionSteps,
                                                                   std::int32_t minSteps, std::int32_t maxSteps,
                                                                   float minMm, float maxMm,
                                                                   std::int32_t mappingStepOrg, float mappingMmOrg) {
  auto* message = new CMsgNPXStateChanged();
  message->PositionSteps = positionSteps;
  message->MinSteps = minSteps;
  message->MaxSteps = maxSteps;
  message->MinMm = minMm;
  message->MaxMm = maxMm;
  message->MappingStepOrg = mappingStepOrg;
  message->MappingMmOrg = mappingMmOrg;
  return IMsgSender::send(message);
}

void CMsgNPXStateChanged::describe(SERI::ISerContext& context) {
  // The position alone may be null and takes the nullable form; the other six are plain values.
  AXES::describeNullable(context, "PositionSteps", PositionSteps);
  AXES::describeSimple(context, "MinSteps", MinSteps);
  AXES::describeSimple(context, "MaxSteps", MaxSteps);
  AXES::describeSimple(context, "MinMm", MinMm);
  AXES::describeSimple(context, "MaxMm", MaxMm);
  AXES::describeSimple(context, "MappingStepOrg", MappingStepOrg);
  AXES::describeSimple(context, "MappingMmOrg", MappingMmOrg);
}

// All six mapping values come from the one message held in last, so a state delivered meanwhile
// cannot mix two mappings in one result. The same holds for convertStepsToMm.
std::optional<std::int32_t> CMsgNPXStateChanged::convertMmToSteps(float mm) {
  const MSGI::TMessageRef<CMsgNPXStateChanged> last = getLastMessage();
  if (last.isNull()) return std::nullopt;
  return helpers::mmToSteps(mm, last->MappingStepOrg, last->MappingMmOrg, last->MinSteps, last->MaxSteps,
                            last->MinMm, last->MaxMm);
}

std::optional<float> CMsgNPXStateChanged::convertStepsToMm(std::int32_t steps) {
  const MSGI::TMessageRef<CMsgNPXStateChanged> last = getLastMessage();
  if (last.isNull()) return std::nullopt;
  return helpers::stepsToMm(steps, last->MappingStepOrg, last->MappingMmOrg, last->MinSteps, last->MaxSteps,
                            last->MinMm, last->MaxMm);
}

}  // namespace NPXI
