/*
 * Passes both start-up steps on to the CAodMessages class list.
 */
#include "machine/aodi/aodi_statics.h"

#include "machine/aodi/aod_messages.h"

namespace AODI {

void buildStatics() { CAodMessages::buildPoolsAndChannels(); }

void registerMessages() { CAodMessages::registerCreators(); }

}  // namespace AODI
