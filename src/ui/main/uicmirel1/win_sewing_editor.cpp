#include "ui/main/uicmirel1/win_sewing_editor.h"

#include <array>
#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_button.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_view.h"

namespace UICMirel1 {
namespace {

constexpr const char* kTitle = "Stitch editor";

// The page's ground: white, its title centred along the top edge.
class CPagePanel final : public peg::PegThing {
 public:
  explicit CPagePanel(const peg::PegRect& r) : PegThing(r) {}
  void draw() override {
    const peg::PegFont* font = peg::builtinFont16();
    const peg::PegRect r = real();
    beginDraw();
    rectangle(r, peg::PegColor(peg::pegRgb(255, 255, 255), peg::pegRgb(255, 255, 255), peg::eColorFill), 1);
    const int w = peg::textWidth(kTitle, font);
    drawText(peg::PegPoint{static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - w) / 2),
                           static_cast<std::int16_t>(r.top + 8)},
             kTitle, peg::PegColor(0, 0, peg::eColorNoFill), font);
    drawChildren();
    endDraw();
  }
};

// Opens or closes the page.
class CActionShowPage final : public UIF::IUIFActionCB {
 public:
  CActionShowPage(CUIWinSewingEditorPage* page, bool open) : page_(page), open_(open) {}
  void execute(peg::PegThing* /*source*/) override {
    if (open_) {
      page_->open();
    } else {
      page_->close();
    }
  }

 private:
  CUIWinSewingEditorPage* const page_;
  const bool open_;
};

// The button labelled in black on light grey (darker while selected).
template <class TButton>
TButton* labelled(TButton* button, const char* label) {
  for (std::int32_t state : {0, 2, 4}) {
    UIF::CUIFVisualAspect* aspect = button->getVisualAspect(state);
    aspect->fillColor() = state == 4 ? UIF::CUIFColor(150, 150, 150) : UIF::CUIFColor(220, 220, 220);
    aspect->drawMode() = 1;
    aspect->labelText()->set(new UIF::CUIFSimpleTextProvider(label, false), UIF::CUIFAlignment(),
                             UIF::CUIFColor(0, 0, 0), peg::builtinFont16());
  }
  return button;
}

// On the model, or on a default one of its own without.
UIF::CUIFActionButton* actionButton(int left, int top, int width, int height, UIF::CUIFPresentationModel* model,
                                    UIF::IUIFActionCB* action, const char* label) {
  const auto x = static_cast<std::int16_t>(left);
  const auto y = static_cast<std::int16_t>(top);
  const auto w = static_cast<std::uint16_t>(width);
  const auto h = static_cast<std::uint16_t>(height);
  auto* button = model != nullptr ? new UIF::CUIFActionButton(x, y, w, h, model, 0, 0)
                                  : new UIF::CUIFActionButton(x, y, w, h, 0, 0);
  button->addAction(action);
  return labelled(button, label);
}

}  // namespace

CUIWinSewingEditorPage::~CUIWinSewingEditorPage() { onHidden(); }

void CUIWinSewingEditorPage::build(peg::PegThing& panel, UICSew::CUIStitchEditor* editor) {
  if (editor == nullptr) return;
  panel_ = &panel;
  buildPage(panel.real(), *editor);
}

void CUIWinSewingEditorPage::buildPage(const peg::PegRect& area, UICSew::CUIStitchEditor& editor) {
  page_ = new CPagePanel(area);
  // The widgets are placed within the page; the editor's drawing counts on
  // the screen.
  const int left = kViewLeft;
  const int top = kViewTop;
  // The view the editor draws and takes touches through, made once for the
  // run; the editor keeps the needle's centre in the widget's middle.
  if (UICSew::CUICSewStitchView::find(kViewName) == nullptr) {
    UICSew::CUICSewStitchView* view = UICSew::CUICSewStitchView::getOrCreate(kViewName);
    view->getTransform().setScale(1, kViewMicronsPerPixel);
    view->getTransform().setDstCx(area.left + left + kViewWidth / 2);
    view->getTransform().setDstCy(area.top + top + kViewHeight / 2);
    view->setGridColor(UIF::CUIFColor(225, 225, 225));
    view->setShowPoints(true);
    view->setHighlightMode(1);
  }
  // A button, so that presses and releases reach the touch input as well as
  // the moves.
  auto* view = new UIF::CUIFActionButton(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), kViewWidth,
                                         kViewHeight, &editor, 0, 0);
  view->setStyleName(kViewName);
  view->getVisualAspect(0)->fillColor() = UIF::CUIFColor(255, 255, 255);
  view->addPosAction(editor.getTouchInput());
  view->addMovePosAction(editor.getTouchInput());
  view->addClickPosAction(editor.getTouchInput());
  page_->add(view, false);
  editorView_ = view;

  const auto buttonTop = [&](int row) { return top + row * (kButtonHeight + kButtonGap); };
  struct SAction {
    EButton button;
    std::int32_t code;
    const char* label;
  };
  constexpr std::array<SAction, 3> kActions{{{eButtonApply, UICSew::CUIStitchEditor::eActionApply, "Apply"},
                                             {eButtonClear, UICSew::CUIStitchEditor::eActionClear, "Clear"},
                                             {eButtonPlay, UICSew::CUIStitchEditor::eActionTogglePlayback, "Play"}}};
  for (const SAction& a : kActions) {
    UICSew::CUIStitchEditor::CModelAction* model = editor.createActionModel(a.code);
    buttons_[a.button] = actionButton(kButtonLeft, buttonTop(a.button), kButtonWidth, kButtonHeight, model,
                                      new UIF::CUIFActionSelectValue(model, 1.0f), a.label);
  }
  // The touch mode steps round its four values.
  auto* mode = new UIF::CUIFValueButton(static_cast<std::int16_t>(kButtonLeft),
                                        static_cast<std::int16_t>(buttonTop(eButtonMode)), kButtonWidth, kButtonHeight,
                                        editor.getTouchInput()->getModeModel(), 0, 0);
  mode->setMode(UIF::CUIFValueButton::eModeStep);
  mode->setStep(1.0f);
  mode->setWrap(true);
  buttons_[eButtonMode] = labelled(mode, "Mode");
  buttons_[eButtonBack] = actionButton(kButtonLeft, buttonTop(eButtonBack), kButtonWidth, kButtonHeight,
                                       nullptr, new CActionShowPage(this, false), "Back");
  for (peg::PegThing* button : buttons_) page_->add(button, false);
}

void CUIWinSewingEditorPage::open() {
  if (page_ == nullptr || open_) return;
  panel_->add(page_, true);
  open_ = true;
}

void CUIWinSewingEditorPage::close() {
  if (!open_) return;
  // The window's own widgets show again.
  panel_->remove(page_, true);
  open_ = false;
}

void CUIWinSewingEditorPage::onHidden() noexcept {
  // An open page went with the window's panel.
  if (!open_) delete page_;
  open_ = false;
  panel_ = nullptr;
  page_ = nullptr;
  editorView_ = nullptr;
  buttons_ = {};
}

}  // namespace UICMirel1
