/*
 * Calls the pool getters for their side effect and discards the results, so that the pools exist
 * before the window loop needs them.
 */
#include "ui/framework/uuii/uuii_statics.h"

#include "ui/framework/uuii/uui_events.h"

namespace UUII {

void buildStatics() {
  (void)CPegMessage::getPool();
  (void)evUUIStartWinLoop::getPool();
  (void)evUUIPegMessage::getPool();
  (void)evUUITerminateWinLoop::getPool();
  (void)evUUIPrepareTerminateWinLoop::getPool();
}

}  // namespace UUII
