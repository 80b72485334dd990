/*
 * Marks a running statechart for deletion before telling it to end; otherwise deletes the object
 * directly.
 */
#include "ui/service/uicsrc/uicsrc_life.h"

namespace UICSrc {

void terminateAndDelete(UICI::IUIReactive& object) {
  if (object.isBehaviorStarted() && !object.isBehaviorEnded()) {
    object.setDeleteAfterEnd(true);
    object.IUIReactive::terminate();
    return;
  }
  delete &object;
}

}  // namespace UICSrc
