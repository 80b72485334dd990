/*
 * Names the axis's message classes in one list that both functions walk, so a class added there
 * gets its pool, its channel and its creator together.
 */
#include "axes/ttai/ttai_statics.h"

#include "axes/ttai/tta_messages.h"

namespace TTAI {

namespace {
using TAll = AXES::TMessageClasses<CMsgTTASetTension, CMsgTTAResetNoTension, CMsgTTASetNoTension,
                                   CMsgTTAStepperMoveToPosition, CMsgTTAStepperCalibrate,
                                   CMsgTTAStepperMoveToRegulatorPosition, CMsgTTAStepperMoveToTension,
                                   CMsgTTAStepperStateChanged>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace TTAI
