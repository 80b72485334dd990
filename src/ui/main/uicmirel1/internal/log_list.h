// The list of trace lines that the exceptions and service windows show:
// rows 471 x 37 under each other, overlapping by their frame line, in the
// log-row look (grey; warnings, the selected look, orange; errors, the
// pressed look, red; the line's text in black at the left), scrolling a
// page of rows at a time.
//
// Threads: the screen window thread, where the windows build their trees.
#pragma once

#include <cstdint>

#include "ui/framework/uif/list.h"
#include "ui/framework/uif/widget.h"

namespace UICUtil {
class CUITraceLog;
}  // namespace UICUtil

namespace UICMirel1::parts {

inline constexpr std::uint16_t kLogRowWidth = 471;
inline constexpr std::uint16_t kLogRowHeight = 37;
// A row starts this far below the one above it.
inline constexpr std::int16_t kLogRowStep = 36;

// The list over the log with its rows, added to the parent.
UIF::CUIFList* logList(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::int32_t rows,
                       UICUtil::CUITraceLog* log);

}  // namespace UICMirel1::parts
