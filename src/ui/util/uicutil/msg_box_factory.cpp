/*
 * Lays out a 480 by 272 message box from panels and buttons and runs it modally. The factory's
 * create() keeps the box on its own stack, so the box lives just as long as the call that waits
 * for its answer. createWidgets() reads the box type to choose the title and to decide whether the
 * key pad appears. The buttons work through actions: the keys edit the box's text model, while OK
 * and Cancel supply the result that create() returns.
 */
#include "ui/util/uicutil/msg_box_factory.h"

#include <array>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/audio_output_device.h"

namespace UICUtil {

namespace {

constexpr std::uint16_t kWidth = 480;
constexpr std::uint16_t kHeight = 272;
constexpr std::uint16_t kContainerStatus = 0x8000;

// The key pad's captions; the add actions keep the pointers.
constexpr std::array<const char*, 12> kKeys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "-"};

// The types that get a key pad. A type added here also gets the lower message panel, and needs its
// own case in getTitle() to be headed other than "Message".
bool isEntryType(std::int32_t type) { return type == 5 || type == 6 || type == 12; }

// The text in black in the descriptor's own alignment and font.
void setText(UIF::CUIFTextDescriptor* descriptor, UIF::IUIFTextProvider* provider) {
  descriptor->set(provider, descriptor->getAlignment(), UIF::CUIFColor(0, 0, 0), descriptor->getFont());
}

void setLabel(UIF::CUIFWidget* widget, const char* text) {
  setText(widget->getVisualAspect(0)->labelText(), new UIF::CUIFSimpleTextProvider(text, true));
}

// Shows the model's value text in black on white.
void showValue(UIF::CUIFWidget* widget) {
  UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(0);
  aspect->fillColor() = UIF::CUIFColor(255, 255, 255);
  setText(aspect->valueText(), nullptr);
}

UIF::CUIFActionButton* button(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y, std::uint16_t width,
                              const char* caption, UIF::IUIFActionCB* action) {
  auto* made = new UIF::CUIFActionButton(x, y, width, 36, 0, 0);
  // Raised when up, inset while pressed.
  UIF::CUIFVisualAspect* up = made->getVisualAspect(0);
  up->fillColor() = UIF::CUIFColor(200, 200, 200);
  up->drawMode() = 4;
  UIF::CUIFVisualAspect* pressed = made->getVisualAspect(4);
  pressed->fillColor() = UIF::CUIFColor(170, 170, 170);
  pressed->drawMode() = 6;
  setLabel(made, caption);
  // The pressed look shares the provider that setLabel() has just put into the normal look, so
  // this line has to follow that call.
  setText(pressed->labelText(), up->getLabelText()->getProvider());
  made->addAction(action);
  parent->add(made, false);
  return made;
}

}  // namespace

const char* CUIMsgBoxFactory::getTitle(std::int32_t type) noexcept {
  switch (type) {
    case 2:
      return "Page";
    case 5:
    case 12:
      return "Entry";
    case 6:
      return "Number";
    case 7:
    case 11:
      return "Question";
    case 9:
      return "Warning";
    case 10:
      return "Set-up";
    default:
      return "Message";
  }
}

UIF::CUIFWidget* CUIMsgBoxFactory::CBox::createWidgets() {
  auto* root = new UIF::CUIFPanel(0, 0, kWidth, kHeight, 0, 0);
  root->addStatus(kContainerStatus);
  root->getVisualAspect(0)->fillColor() = UIF::CUIFColor(230, 230, 230);

  auto* title = new UIF::CUIFPanel(0, 0, kWidth, 30, 0, 0);
  setLabel(title, getTitle(getType()));
  root->add(title, false);

  const bool entry = isEntryType(getType());
  // In an entry box the message ends at y 76, because the typed text starts at 80 and the keys at
  // 116. In other boxes it runs down to 206, still above the buttons at 222.
  auto* message = new UIF::CUIFPanel(10, 36, kWidth - 20, entry ? 40 : 170, getMessageModel(), 0, 0);
  showValue(message);
  root->add(message, false);

  if (entry) {
    auto* shown = new UIF::CUIFPanel(10, 80, kWidth - 20, 30, getTextModel(), 0, 0);
    showValue(shown);
    root->add(shown, false);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      // Six keys to a row. Index 7, the caption "8", falls in column 1 of row 1 and so lies at x
      // 70, y 158.
      const auto x = static_cast<std::int16_t>(10 + static_cast<int>(i % 6) * 60);
      const auto y = static_cast<std::int16_t>(116 + static_cast<int>(i / 6) * 42);
      button(root, x, y, 54, kKeys[i], getTextModel()->createActionAddText(kKeys[i]));
    }
    // The last key column ends at 10 + 5 * 60 + 54 = 364, so x 370 clears it. The y values repeat
    // those of the two key rows.
    button(root, 370, 116, 100, "<-", getTextModel()->createActionBackSpace());
    button(root, 370, 158, 100, "C", getTextModel()->createActionClear());
  }

  button(root, 10, 222, 140, "OK", createConfirmationAction(kConfirmed));
  button(root, kWidth - 150, 222, 140, "Cancel", createConfirmationAction(kEscaped));
  return root;
}

std::int32_t CUIMsgBoxFactory::create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                                      IUIWinMsgBox** boxOut) {
  CBox box(type, text, parameter);
  CUIAudioOutputDevice::playBeep(0);
  // The caller gets the box before show() blocks, so that a handler running during the modal run
  // can end it with setResult(). The pointer is cleared afterwards because the box is destroyed on
  // return.
  if (boxOut != nullptr) *boxOut = &box;
  const std::int32_t answer = box.show();
  if (boxOut != nullptr) *boxOut = nullptr;
  return answer;
}

}  // namespace UICUtil
