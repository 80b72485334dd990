/*
 * Builds a 480 by 272 panel holding four independent groups: counters, a scrolling list, a sliding
 * panel and a modal dialog. Shared helpers construct a widget, give it a look and add it to its
 * parent, and clicks arrive as lambdas wrapped in CDo. The counting lambdas write to value models
 * over which the displays are built, so button and number meet only there. Those models, the fader
 * and its direction flag sit in one static object, which lets the lambdas keep plain pointers and
 * references after the building functions have returned.
 */
#include "button_page.h"

#include "demo_action.h"

#include <cstdint>
#include <functional>

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/fader.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/numeric_text_model.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace peg_demo {

namespace {

using UIF::CUIFAlignment;
using UIF::CUIFColor;
using UIF::CUIFVisualAspect;

CUIFColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return CUIFColor(r, g, b); }

// A raised button look with a label (or the model's value text).
void face(UIF::CUIFWidget& w, const char* text, std::int32_t mode = 4, CUIFColor fill = rgb(200, 208, 224)) {
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(0));
  a->fillColor() = fill;
  a->frameColor() = rgb(40, 40, 60);
  a->drawMode() = mode;
  if (text != nullptr) {
    a->labelText()->set(new UIF::CUIFSimpleTextProvider(text, false), CUIFAlignment(), rgb(0, 0, 0),
                        UIF::getUIFFont(1));
  } else {
    // A null text leads here, for the number displays and also for plain panels such as the scroll
    // frame. No provider is set, so text that appears has to come from the widget's model.
    a->valueText()->set(nullptr, CUIFAlignment(), rgb(0, 0, 0), UIF::getUIFFont(3));
  }
  w.addVisualAspect(a.get());
}

UIF::CUIFActionButton* button(peg::PegThing& parent, int x, int y, int w, int h, const char* text,
                              std::function<void()> onClick, std::int32_t repeat = 0) {
  // Positions are cut to signed and sizes to unsigned 16 bits, so a negative size would turn huge:
  // a width of -1 becomes 65535.
  auto* b = new UIF::CUIFActionButton(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, 0);
  face(*b, text);
  b->setRepeat(repeat);
  // An empty function, which the list rows pass as nullptr, gets no action; CDo would call it
  // unchecked and std::function would throw.
  if (onClick) b->addAction(MMU::CRcPtr<CDo>(new CDo(std::move(onClick))).get());
  parent.add(b, false);
  return b;
}

// A display of a value model's number.
void display(peg::PegThing& parent, int x, int y, int w, int h, UIF::CUIFValueModel* value, const char* format) {
  // A display is a button without an action, used for its face. With a value of 3 and the format
  // "%.0f clicks" it reads "3 clicks".
  auto* d = new UIF::CUIFActionButton(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                                      new UIF::CUIFNumericTextPresentationModel(value, format, 1.0f), 0, 0);
  face(*d, nullptr, 6, rgb(250, 250, 240));
  parent.add(d, false);
}

// A button that counts its long presses in a value model.
class CLongPressButton : public UIF::CUIFButton {
 public:
  CLongPressButton(int x, int y, int w, int h, UIF::CUIFValueModel* counter)
      : CUIFButton(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                   static_cast<std::uint16_t>(h), 0, 0),
        model_(new UIF::CUIFDefaultPresentationModel),
        counter_(counter) {
    // setRepeat takes this constant as well as plain numbers: it asks for long presses where the
    // "Hold: repeat" button passes 1.
    setRepeat(eRepeatLongPress);
  }
  UIF::CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return eKindActionButton; }
  void onLongPress() override { counter_->setValue(counter_->getValue() + 1.0f); }

 private:
  MMU::CRcPtr<UIF::CUIFPresentationModel> model_;
  MMU::CRcPtr<UIF::CUIFValueModel> counter_;
};

// The page's models and the sliding panel's fader live as long as the run.
struct SPage {
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> repeats{new UIF::CUIFDefaultValueModel};
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> clicks{new UIF::CUIFDefaultValueModel};
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> longPresses{new UIF::CUIFDefaultValueModel};
  MMU::CRcPtr<UIF::CUIFFader> slide;
  // The direction last started: it flips when a slide begins, not when it ends, so it matches the
  // panel's resting place only once the fader has stopped.
  bool slidOut = false;
};

SPage& page() {
  // Constructed at the first call and shared by later ones, so building the page twice would carry
  // on the same counts.
  static SPage p;
  return p;
}

void addRepeatAndLongPress(peg::PegThing& root) {
  SPage& p = page();
  UIF::CUIFDefaultValueModel* repeats = p.repeats.get();
  button(root, 6, 6, 110, 36, "Hold: repeat", [repeats] { repeats->setValue(repeats->getValue() + 1.0f); }, 1);
  display(root, 120, 6, 110, 36, repeats, "%.0f clicks");
  UIF::CUIFDefaultValueModel* clicks = p.clicks.get();
  auto* longPress = new CLongPressButton(6, 48, 110, 36, p.longPresses.get());
  face(*longPress, "Hold: long press");
  // Clicks and long presses are counted apart: this action raises one model, onLongPress the
  // other.
  longPress->addAction(MMU::CRcPtr<CDo>(new CDo([clicks] { clicks->setValue(clicks->getValue() + 1.0f); })).get());
  root.add(longPress, false);
  display(root, 120, 48, 54, 36, clicks, "%.0f tap");
  display(root, 176, 48, 54, 36, p.longPresses.get(), "%.0f long");
}

void addScrollingPanel(peg::PegThing& root) {
  auto* frame = new UIF::CUIFPanel(240, 6, 150, 120, 0, 0);
  face(*frame, nullptr, 0, rgb(230, 230, 230));
  root.add(frame, false);
  auto* content = new UIF::CUIFPanel(0, 0, 150, 300, 0, 0);
  face(*content, nullptr, 1, rgb(215, 225, 240));
  frame->add(content, false);
  // Rows are 34 high and 42 apart, so the seventh starts at 4 + 6 * 42 = 256 and ends at 290,
  // inside the content's 300. An eighth would need a taller content panel.
  static const char* const kRows[] = {"Row 1", "Row 2", "Row 3", "Row 4", "Row 5", "Row 6", "Row 7"};
  int y = 4;
  for (const char* row : kRows) {
    (void)button(*content, 8, y, 134, 34, row, nullptr);
    y += 42;
  }
  UIF::CUIFValueModel* scroll = content->getScrollModel();
  // Clamps before setting, so a repeating button stops at the end of the range: with a maximum of
  // 180 and a value of 170, a step of 20 gives 190 and sets 180. The lambda holds a bare pointer
  // to the content's model, so the content must outlive both buttons' use of it.
  auto by = [scroll](float step) {
    float v = scroll->getValue() + step;
    if (v < scroll->getMin()) v = scroll->getMin();
    if (v > scroll->getMax()) v = scroll->getMax();
    scroll->setValue(v);
  };
  button(root, 394, 6, 80, 56, "Up", [by] { by(-20.0f); }, 1);
  button(root, 394, 70, 80, 56, "Down", [by] { by(20.0f); }, 1);
}

void addSlidingPanel(peg::PegThing& root) {
  auto* sliding = new UIF::CUIFPanel(6, 134, 224, 60, 0, 0);
  face(*sliding, "I slide out and back", 7, rgb(255, 210, 140));
  root.add(sliding, false);
  SPage& p = page();
  button(root, 6, 200, 110, 36, "Slide", [sliding, &p] {
    // A click during a slide is ignored, so a running fader is not replaced and the flag stays in
    // step with it.
    if (p.slide.isNull() || !p.slide->isRunning()) {
      // The first click finds slidOut false, starts eOut and sets the flag; the next one starts
      // eIn and clears it.
      p.slide = new UIF::CUIFFader(sliding, p.slidOut ? UIF::CUIFFader::eIn : UIF::CUIFFader::eOut, -240, 0, 4,
                                   500, nullptr, 2);
      p.slidOut = !p.slidOut;
      p.slide->start();
    }
  });
}

void addModalDialog(peg::PegThing& root) {
  // It opens the dialog at the release, when it no longer holds the pointer
  // (else the pointer would stay with it during the modal run).
  UIF::CUIFActionButton* opener = button(root, 240, 140, 150, 50, "Open a dialog", [&root] {
    auto* content = new UIF::CUIFPanel(0, 0, 220, 110, 0, 0);
    face(*content, nullptr, 4, rgb(235, 235, 250));
    auto* text = new UIF::CUIFPanel(10, 10, 200, 40, 0, 0);
    face(*text, "A modal dialog", 1, rgb(235, 235, 250));
    content->add(text, false);
    UIF::CUIFDialog dialog(content);
    // The lambda refers to the local dialog, so it may run only while the opener's action is still
    // inside execute.
    UIF::CUIFActionButton* ok = button(*content, 60, 60, 100, 40, "OK", [&dialog, content] {
      (void)dialog.remove(content);
    });
    ok->clearClickOnPress();
    (void)dialog.execute(&root);
    // The OK action only removes the content from the dialog; it is deleted here, after execute
    // has returned, because its button is still in its own click until then.
    delete content;
  });
  opener->clearClickOnPress();
}

}  // namespace

void buildButtonPage(peg::PegPresentationManager& pm) {
  auto* root = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
  face(*root, nullptr, 1, rgb(245, 245, 238));
  pm.add(root, false);
  addRepeatAndLongPress(*root);
  addScrollingPanel(*root);
  addSlidingPanel(*root);
  addModalDialog(*root);
}

}  // namespace peg_demo
