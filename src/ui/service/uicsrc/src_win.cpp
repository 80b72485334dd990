#include "ui/service/uicsrc/src_win.h"

#include "ui/util/uicutil/trace_log.h"

namespace UICSrc {

// The log's create holds it; its terminate lets it go.
CUICSrcWinService::CUICSrcWinService(CUICSrcApp* subApp) : subApp_(subApp), traceLog_(new UICUtil::CUITraceLog) {
  (void)traceLog_->create();
}

CUICSrcWinService::~CUICSrcWinService() { traceLog_->terminate(); }

}  // namespace UICSrc
