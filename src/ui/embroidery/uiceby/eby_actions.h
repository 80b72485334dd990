// The embroidery component's actions that ask the embroidery control for
// something: each posts its event to the running control and does nothing
// more; without a running control it asks nobody.
//
// Threads: executed on the UI window thread; the control takes the event
// on its own thread.
#pragma once

#include "platform/oxf/om_event.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICEby {

inline constexpr oxf::OMEventId evUICEbyStitchOutId = 31203;

// The designs in the hoop are to be stitched out.
class evUICEbyStitchOut final : public oxf::OMEvent {
 public:
  evUICEbyStitchOut() : OMEvent(evUICEbyStitchOutId) {}
};

// The stitch-out: posts `evUICEbyStitchOut`. As a thing it holds itself
// from create to terminate.
class CUIActionEbyStitchOut final : public UICI::IUIThing, public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  void execute(float value) override;
  bool create() override;
  void terminate() override;
};

}  // namespace UICEby
