#include "ui/embroidery/uiceby/eby_actions.h"

#include "ui/embroidery/uiceby/eby_control.h"

namespace UICEby {

void CUIActionEbyStitchOut::execute(float /*value*/) { (void)CUICEbyControl::post(new evUICEbyStitchOut()); }

bool CUIActionEbyStitchOut::create() {
  UICI::IUIAction::addRef();
  return true;
}

void CUIActionEbyStitchOut::terminate() { UICI::IUIAction::release(); }

}  // namespace UICEby
