/*
 * Builds a scrolling list over a trace log and fills it with a fixed number of row buttons. The
 * list gets its size, look and scroll step and joins the parent first; then each row is styled for
 * its three states and added as an item.
 */
#include "ui/main/uicmirel1/internal/log_list.h"

#include <utility>

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICMirel1::parts {

UIF::CUIFList* logList(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::int32_t rows,
                       UICUtil::CUITraceLog* log) {
  // The last row's frame line closes the list.
  const auto height = static_cast<std::uint16_t>((rows - 1) * kLogRowStep + kLogRowHeight + 1);
  // Five rows give a height of 4 x 36 + 37 + 1 = 182.
  auto* list = new UIF::CUIFList(x, y, kLogRowWidth, height, log, 0, 0);
  shape(list->getVisualAspect(0), 1);
  list->setScrollStep(rows);
  addTo(parent, list);
  // Normal grey, warnings (selected) orange, errors (pressed) red.
  const std::pair<std::int32_t, UIF::CUIFColor> looks[] = {
      {0, kGrey}, {2, UIF::CUIFColor(255, 128, 0)}, {4, UIF::CUIFColor(255, 0, 0)}};
  // Row 1 covers 36 to 72 and row 2 starts at 72, so neighbours share one frame line.
  for (std::int32_t row = 0; row < rows; ++row) {
    UIF::CUIFActionButton* line =
        button(0, static_cast<std::int16_t>(row * kLogRowStep), kLogRowWidth, kLogRowHeight);
    for (const auto& [state, fill] : looks) {
      UIF::CUIFVisualAspect* aspect = line->getVisualAspect(state);
      shape(aspect, 2, fill);
      aspect->frameColor() = kBlack;
      // Sets only place, colour and font; the row's text comes from its model.
      value(aspect, left(1, false), kBlack, 3);
    }
    list->addItem(line);
  }
  return list;
}

}  // namespace UICMirel1::parts
