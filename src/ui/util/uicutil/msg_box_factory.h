// The message-box window until the generated one comes: a box built in code
// with the type's title, the message and OK and Cancel, and for the entry
// types (5, 6, 12) a key pad over the box's text model; it plays beep type 0
// as it opens. The UI main application registers it with
// `IUIWinMsgBox::setFactory`.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

class CUIMsgBoxFactory final : public IUIWinMsgBox::IFactory {
 public:
  // The box itself; the factory builds it on its own stack.
  class CBox final : public IUIWinMsgBox {
   public:
    using IUIWinMsgBox::IUIWinMsgBox;
    UIF::CUIFWidget* createWidgets() override;
  };

  // The title of the box type's card.
  static const char* getTitle(std::int32_t type) noexcept;

  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      IUIWinMsgBox** boxOut) override;
};

}  // namespace UICUtil
