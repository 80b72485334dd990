#include "ui/main/uicmirel1/win_service.h"

#include <tuple>

#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/log_list.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICMirel1 {
namespace {

using namespace parts;

// Raised grey, pressed sunken light blue: the stick at the left and the
// "STORE" picture at the right when the data set has it, else the text
// centred.
UIF::CUIFActionButton* storeButton(UIF::CUIFWidget* page, UICUtil::CUITraceLog* log) {
  UIF::CUIFActionButton* made = addTo(page, button(CUIWinService::kStoreLeft, CUIWinService::kStoreTop,
                                                   CUIWinService::kStoreWidth, CUIWinService::kStoreHeight));
  UIF::IUIFBitmapStreamFactory* pictures = UIF::IUIFBitmapStreamFactory::getInstance();
  const bool withPicture = pictures != nullptr && pictures->exists("STORE");
  for (const auto& [state, mode, fill] :
       {std::tuple{0, 4, parts::kGrey}, std::tuple{2, 6, UIF::CUIFColor(160, 240, 245)}}) {
    UIF::CUIFVisualAspect* aspect = made->getVisualAspect(state);
    shape(aspect, mode, fill);
    if (withPicture) {
      background(aspect, "MEMORYSTICK", left(6, false));
      foreground(aspect, "STORE", right(9, false));
    } else {
      label(aspect, CUIWinService::kStoreText, centred(), parts::kBlack, 4);
    }
  }
  made->addAction(log->getActionWriteSnapshotToUSBStick());
  return made;
}

}  // namespace

void CUIWinService::addWidgets(peg::PegThing* panel) {
  UICUtil::CUITraceLog* log = getTraceLog();
  const peg::PegRect r = panel->real();
  // A page without a look of its own over the whole window: each showing
  // lists the trace lines anew.
  UIF::CUIFPanel* page = parts::panel(0, 0, static_cast<std::uint16_t>(r.right - r.left + 1),
                                      static_cast<std::uint16_t>(r.bottom - r.top + 1));
  page->addShowAction(log->getActionDoSnapshot());
  logList_ = logList(page, kLogLeft, kLogTop, kLogRows, log);
  storeButton_ = storeButton(page, log);
  panel->add(page, false);
}

void CUIWinService::onHidden() {
  logList_ = nullptr;
  storeButton_ = nullptr;
}

}  // namespace UICMirel1
