/*
 * Calls each getter once and drops the result, because the call itself is the point: the trace
 * source, for one, is constructed by its first call.
 */
#include "ui/framework/uif/uif_statics.h"

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/uif_trace.h"
#include "ui/framework/uif/value_button.h"

namespace UIF {

void buildStatics() {
  (void)CUIFActionButton::getPool();
  (void)CUIFPanel::getPool();
  (void)CUIFValueButton::getPool();
  (void)CUIFHTMLPanel::getPool();
  (void)getTraceSource();
}

}  // namespace UIF
