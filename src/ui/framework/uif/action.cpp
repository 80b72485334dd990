/*
 * Gives the position and gesture callbacks do-nothing defaults and adapts plain actions to
 * position lists. A position action may override executeAt for the bare point, or execute when it
 * needs the movement words or the pressed flag.
 */
#include "ui/framework/uif/action.h"

#include "ui/framework/uif/widget.h"

namespace UIF {

void IUIFActionPosCB::execute(CUIFWidget* widget, const CUIFActionPos& position) {
  executeAt(widget, position.x, position.y);
}

void IUIFActionPosCB::executeAt(CUIFWidget*, std::int32_t, std::int32_t) {}

void IUIFActionGestureCB::onGesture(CUIFWidget*, const CUIFActionGesture&) {}

CUIFActionPosToActionCB::CUIFActionPosToActionCB(IUIFActionCB* action) : action_(action) {}

void CUIFActionPosToActionCB::executeAt(CUIFWidget* widget, std::int32_t, std::int32_t) {
  // An adapter made around no action stays valid in a list and does nothing.
  if (!action_.isNull()) action_->execute(widget);
}

}  // namespace UIF
