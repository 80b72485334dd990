// The end of the service component's objects that live on a statechart and
// are made with `new`.
#pragma once

#include "ui/framework/uici/ui_reactive.h"

namespace UICSrc {

// A started statechart is told to terminate (`evUICITerminate`, which only
// `uninitialized` takes) and the framework deletes the object on its thread
// when the statechart has ended; an object whose behaviour never started, or
// has ended already, is deleted at once.
void terminateAndDelete(UICI::IUIReactive& object);

}  // namespace UICSrc
