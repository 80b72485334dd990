// Test support for widgets: the kit on a screen that records what is drawn,
// a model whose states and providers a test sets, a widget on that model,
// actions that count their runs, a provider of a small bitmap that can be
// animated, and fonts of fixed-width characters.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_fixture.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace uiftest {

// A counted pointer that takes over the one reference of a new object.
template <class T>
MMU::CRcPtr<T> make(T* p) {
  return MMU::CRcPtr<T>(p);
}

// A pointer message of the kit to a thing, at a point, with its data.
inline peg::PegMessage pointer(std::uint16_t type, peg::PegThing* to, int x, int y, std::int32_t data = 0) {
  peg::PegMessage m(type, to);
  m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  m.data = data;
  return m;
}

// One drawing call of the screen.
struct SDrawn {
  enum EKind { eRectangle, eLine, eEllipse, eBitmap, eText };
  SDrawn(EKind k, const peg::PegRect& r, const peg::PegColor& c, int w) : kind(k), rect(r), color(c), width(w) {}
  SDrawn(EKind k, peg::PegPoint where) : kind(k), at(where) {}
  EKind kind;
  peg::PegRect rect;  // rectangle, ellipse; a line's ends as (x1, y1, x2, y2)
  peg::PegColor color;
  int width = 0;  // frame or line width
  peg::PegPoint at;  // text and bitmap
  std::string text;
  const peg::PegFont* font = nullptr;
  std::uint8_t effect = 0;
};

// Records every call while a recording is on, and draws as the kit does.
class CRecordingScreen : public pegtest::CountingScreen {
 public:
  using pegtest::CountingScreen::CountingScreen;
  void line(peg::PegThing* c, int x1, int y1, int x2, int y2, const peg::PegColor& color, int width) override {
    note({SDrawn::eLine, peg::PegRect(x1, y1, x2, y2), color, width});
    L32Screen::line(c, x1, y1, x2, y2, color, width);
  }
  void rectangle(peg::PegThing* c, const peg::PegRect& r, const peg::PegColor& color, int frameWidth) override {
    note({SDrawn::eRectangle, r, color, frameWidth});
    L32Screen::rectangle(c, r, color, frameWidth);
  }
  void ellipse(peg::PegThing* c, const peg::PegRect& r, const peg::PegColor& color, int frameWidth) override {
    note({SDrawn::eEllipse, r, color, frameWidth});
    L32Screen::ellipse(c, r, color, frameWidth);
  }
  void bitmap(peg::PegThing* c, peg::PegPoint where, const peg::PegBitmap& b, std::uint8_t effect) override {
    SDrawn d(SDrawn::eBitmap, where);
    d.effect = effect;
    note(d);
    L32Screen::bitmap(c, where, b, effect);
  }
  void drawText(peg::PegThing* c, peg::PegPoint where, std::string_view text, const peg::PegColor& color,
                const peg::PegFont* font, int count) override {
    SDrawn d(SDrawn::eText, where);
    d.color = color;
    d.text = std::string(text);
    d.font = font;
    note(d);
    L32Screen::drawText(c, where, text, color, font, count);
  }
  std::vector<SDrawn> drawn;
  bool recording = true;

 private:
  void note(const SDrawn& d) {
    if (recording) drawn.push_back(d);
  }
};

// The kit on the recording screen.
class CWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<CRecordingScreen>(peg::PegRect(0, 0, 479, 272));
    queue = std::make_unique<peg::PegMessageQueue>();
    peg::PegThing::setScreen(screen.get());
    peg::PegThing::setMessageQueue(queue.get());
    pm = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setPresentation(pm.get());
    UIF::CUIFWidget::flushRedraw();  // no dirty area left by an earlier test
    screen->shown.clear();
  }
  void TearDown() override {
    UIF::CUIFWidget::setDrawHook(nullptr);
    pm.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  // Runs the kit's loop until the queue has nothing more.
  void dispatchAll() { (void)pm->execute(); }
  // `ticks` timer ticks of 50 ms, each followed by the messages it sent.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      queue->timerTick();
      dispatchAll();
    }
  }
  // Only what is drawn from now on.
  void startRecording() { screen->drawn.clear(); }
  // The widget drawn on its own, as a flush of its clip rectangle would.
  void drawAlone(peg::PegThing& thing) {
    startRecording();
    screen->invalidate(thing.clip());
    thing.draw();
  }

  std::unique_ptr<CRecordingScreen> screen;
  std::unique_ptr<peg::PegMessageQueue> queue;
  std::unique_ptr<peg::PegPresentationManager> pm;
};

// A model whose answers the test sets.
class CTestModel : public UIF::CUIFPresentationModel {
 public:
  bool isPressed() override { return pressed; }
  bool isEnabled() override { return enabled; }
  bool isSelected() override { return selected; }
  bool isVisible() override { return visible; }
  const char* getHelpPage() override { return helpPage; }
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return bitmap.get(); }
  UIF::IUIFTextProvider* getLabelTextProvider() override { return label.get(); }
  UIF::IUIFTextProvider* getTextProvider() override { return text.get(); }
  UIF::IUIFNumericValueProvider* getNumericValueProvider() override { return number.get(); }
  void onDraw(UIF::CUIFWidget*) override { ++draws; }

  bool pressed = false;
  bool enabled = true;
  bool selected = false;
  bool visible = true;
  const char* helpPage = nullptr;
  int draws = 0;
  MMU::CRcPtr<UIF::IUIFBitmapProvider> bitmap;
  MMU::CRcPtr<UIF::IUIFTextProvider> label;
  MMU::CRcPtr<UIF::IUIFTextProvider> text;
  MMU::CRcPtr<UIF::IUIFNumericValueProvider> number;
};

// A widget on a model (held and observed), of kind 0 unless set; it records
// the types of the messages that reach it.
class CTestWidget : public UIF::CUIFWidget {
 public:
  CTestWidget(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, CTestModel* model,
              bool* deleted = nullptr)
      : CUIFWidget(x, y, w, h, 0, 0), model_(model), deleted_(deleted) {
    if (model != nullptr) model->addCallback(this);
  }
  ~CTestWidget() override {
    if (!model_.isNull()) model_->removeCallback(this);
    if (deleted_ != nullptr) *deleted_ = true;
  }
  UIF::CUIFPresentationModel* getModel() override { return model_.get(); }
  std::int32_t getKind() override { return kind; }
  int handleMessage(const peg::PegMessage& m) override {
    got.push_back(m);
    return CUIFWidget::handleMessage(m);
  }
  std::vector<std::uint16_t> types() const {
    std::vector<std::uint16_t> out;
    for (const auto& m : got) out.push_back(m.type);
    return out;
  }
  std::int32_t kind = 0;
  std::vector<peg::PegMessage> got;

 private:
  MMU::CRcPtr<CTestModel> model_;
  bool* deleted_;
};

// An action that counts its runs and keeps the last source.
class CCountingAction : public UIF::IUIFActionCB {
 public:
  void execute(peg::PegThing* source) override {
    ++runs;
    lastSource = source;
    if (then) then(source);
  }
  int runs = 0;
  peg::PegThing* lastSource = nullptr;
  std::function<void(peg::PegThing*)> then;
};

class CCountingPosAction : public UIF::IUIFActionPosCB {
 public:
  void execute(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& p) override {
    seen.push_back(p);
    lastWidget = widget;
  }
  std::vector<UIF::CUIFActionPos> seen;
  UIF::CUIFWidget* lastWidget = nullptr;
};

class CCountingGestureAction : public UIF::IUIFActionGestureCB {
 public:
  void onGesture(UIF::CUIFWidget*, const UIF::CUIFActionGesture& g) override { seen.push_back(g); }
  std::vector<UIF::CUIFActionGesture> seen;
};

// A provider of one solid bitmap of w x h; it may count as animated, and
// then counts its toggles, seeks and refreshes.
class CFakeBitmapProvider : public UIF::IUIFBitmapProvider {
 public:
  CFakeBitmapProvider(int w, int h, bool animated = false)
      : pixels_(static_cast<std::size_t>(w * h), 0x00FF0000u), animated_(animated) {
    bitmap_.width = static_cast<std::uint16_t>(w);
    bitmap_.height = static_cast<std::uint16_t>(h);
    bitmap_.pixels = reinterpret_cast<std::uint8_t*>(pixels_.data());
  }
  bool isAnimated() override { return animated_; }
  peg::PegBitmap* getBitmap() override { return &bitmap_; }
  void refresh() override { ++refreshes; }
  void toggleAnimation(UIF::IUIFBitmapCB*) override { ++toggles; }
  bool seekAnimation(UIF::IUIFBitmapCB*, bool relative, float value) override {
    seeks.push_back(relative ? value : -1000.0f);
    return true;
  }
  int refreshes = 0;
  int toggles = 0;
  std::vector<float> seeks;

 private:
  std::vector<std::uint32_t> pixels_;
  peg::PegBitmap bitmap_;
  bool animated_;
};

class CFixedNumber : public UIF::IUIFNumericValueProvider {
 public:
  explicit CFixedNumber(float v) : value(v) {}
  float getValue() override { return value; }
  float value;
};

// A font of 256 characters, each `width` pixels wide, `height` high, no ink.
class CFixedWidthFont {
 public:
  CFixedWidthFont(int width, int height) : offsets_(257), data_(static_cast<std::size_t>(height) * 32 * width) {
    for (int i = 0; i <= 256; ++i) offsets_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * width);
    font.height = static_cast<std::uint8_t>(height);
    font.ascent = static_cast<std::uint8_t>(height);
    font.bytesPerLine = static_cast<std::uint16_t>(32 * width);
    font.firstChar = 0;
    font.lastChar = 255;
    font.offsets = offsets_.data();
    font.data = data_.data();
    font.offsetCount = 257;
    font.dataSize = static_cast<std::uint32_t>(data_.size());
  }
  CFixedWidthFont(const CFixedWidthFont&) = delete;
  CFixedWidthFont& operator=(const CFixedWidthFont&) = delete;
  peg::PegFont font;

 private:
  std::vector<std::uint16_t> offsets_;
  std::vector<std::uint8_t> data_;
};

inline MMU::CRcPtr<UIF::CUIFSimpleTextProvider> textOf(const char* text) {
  return MMU::CRcPtr<UIF::CUIFSimpleTextProvider>(new UIF::CUIFSimpleTextProvider(text, false));
}

inline UIF::CUIFColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return UIF::CUIFColor(r, g, b); }

}  // namespace uiftest
