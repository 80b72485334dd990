/*
 * Asks for both termination events' pools at start-up, so that they exist before the first event
 * is posted.
 */
#include "machine/mies/mies_statics.h"

#include "machine/mies/manual_increment_encoder.h"

namespace MIES {

void buildStatics() {
  (void)evMIESPrepareTerminate::getPool();
  (void)evMIESTerminate::getPool();
}

}  // namespace MIES
