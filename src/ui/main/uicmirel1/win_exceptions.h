// The screen of the run-time faults: a fault page with the fatal-error
// picture, the list of the collected faults (two at a time), scroll
// buttons, OK, which confirms them all, and a button to the log page with
// the recent trace lines (six at a time; errors red, warnings orange) and a
// button back.
//
// The window base opens it (a new tree each time) while the model lists
// faults and closes it when they are confirmed; every opening starts on the
// fault page, and every showing of the log page takes a new snapshot of the
// trace lines.
//
// Threads: the screen window thread.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_model_windows.h"

namespace UICMirel1 {

class CUIWinExceptions final : public UICUtil::IUIWinExceptions {
 public:
  static constexpr const char* kLogLabel = "Log";
  static constexpr std::int32_t kFaultRows = 2;
  static constexpr std::int32_t kLogRows = 6;

  // A null model is an assertion failure of the base.
  explicit CUIWinExceptions(UICUtil::CUIModelExceptions* model);

  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
