#include "ui/framework/uif/clickable.h"

#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {

namespace {

constexpr std::uint32_t kClickableStatus = 0x0404;
constexpr std::int32_t kRepeatTicks = 8;     // 400 ms
constexpr std::int32_t kLongPressTicks = 10;  // 500 ms
constexpr std::int16_t kKeyEnter = 13;
constexpr std::int16_t kKeySpace = 32;
constexpr std::uint8_t kClickSignalNumber = 8;
constexpr const char* kFeedbackImage = "pressed_feedback";

struct SClickableGlobals {
  peg::PegPoint pressPoint;
  MMU::CRcPtr<IUIFBitmapProvider> feedback;
  bool feedbackTried = false;
};

SClickableGlobals& globals() {
  static SClickableGlobals g;
  return g;
}

bool isActivationKey(const peg::PegMessage& m) { return m.value() == kKeyEnter || m.value() == kKeySpace; }

}  // namespace

void CUIFClickable::CActionAction::execute(peg::PegThing*) {
  if (clickable_ != nullptr) clickable_->runActions();
}

CUIFClickable::CUIFClickable(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             std::uint16_t id, std::uint32_t style)
    : CUIFWidget(x, y, width, height, id, style) {
  setStyle(this->style() | kClickOnPress);
  addStatus(static_cast<std::uint16_t>(kClickableStatus));
  setFlags(kClickSignal);
}

CUIFClickable::~CUIFClickable() {
  if (CUIFPresentationModel* model = enableModel_.get()) model->removeCallback(this);
}

peg::PegPoint CUIFClickable::getPressPoint() noexcept { return globals().pressPoint; }

void CUIFClickable::setFeedbackBitmap(IUIFBitmapProvider* provider) {
  globals().feedback = provider;
  globals().feedbackTried = provider != nullptr;
}

IUIFBitmapProvider* CUIFClickable::getFeedbackBitmap() { return globals().feedback.get(); }

void CUIFClickable::setModel(CUIFPresentationModel* model) {
  if (!replaceObservedModel(enableModel_, model, this)) return;
  if (isShown()) onModelChanged();
}

bool CUIFClickable::isEnabled() {
  if (!enableModel_.isNull() && !enableModel_->isEnabled()) return false;
  if (!CUIFWidget::isEnabled()) return false;
  return !hasOption(kOptionVisibleWhenHidden) || CUIFWidget::isVisible();
}

bool CUIFClickable::isVisible() { return CUIFWidget::isVisible() || hasOption(kOptionVisibleWhenHidden); }

void CUIFClickable::click() {
  peg::PegThing* const up = parent();
  if (up != nullptr && id() != 0 && (getFlags() & kClickSignal) != 0 && up->isShown()) {
    sendSignal(kClickSignalNumber);
  }
  runActions();
}

void CUIFClickable::arm() {
  if (armed_) return;
  SClickableGlobals& g = globals();
  if (!g.feedbackTried) {
    g.feedbackTried = true;
    IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
    if (factory != nullptr && factory->exists(kFeedbackImage)) {
      g.feedback = new CUIFLoadableBitmapProvider(kFeedbackImage, nullptr);
    }
  }
  armed_ = true;
  invalidate(true);
}

void CUIFClickable::disarm() {
  if (!armed_) return;
  armed_ = false;
  invalidate(false);
  if (IUIFBitmapProvider* feedback = globals().feedback.get()) {
    if (const peg::PegBitmap* b = feedback->getBitmap()) addDirtyRect(feedbackRect(b->width, b->height));
  }
}

peg::PegRect CUIFClickable::feedbackRect(int w, int h) const {
  const peg::PegRect& r = real();
  int left = 0;
  int top = 0;
  if (r.width() > 3 * w || r.height() > 3 * h) {
    const peg::PegPoint p = globals().pressPoint;
    left = p.x - w / 2;
    top = p.y - h / 2;
  } else {
    left = r.left + (r.width() - w) / 2;
    top = r.top + (r.height() - h) / 2;
  }
  return peg::PegRect(left, top, left + w, top + h);
}

void CUIFClickable::drawContent() {
  CUIFWidget::drawContent();
  if (!armed_ || !isEnabled()) return;
  IUIFBitmapProvider* feedback = globals().feedback.get();
  if (feedback == nullptr) return;
  const peg::PegBitmap* b = feedback->getBitmap();
  if (b == nullptr) return;
  const peg::PegRect at = feedbackRect(b->width, b->height);
  bitmap(peg::PegPoint{at.left, at.top}, *b);
}

void CUIFClickable::killRepeat() {
  if (repeatMode_ == eRepeatAuto || repeatMode_ == eRepeatLongPress) killTimer(kRepeatTimer);
}

int CUIFClickable::handleMessage(const peg::PegMessage& m) {
  switch (m.type) {
    case peg::eMsgLButtonDown:
      globals().pressPoint = m.point;
      if (armed_ || !isEnabled()) return 0;
      arm();
      runGlobalActions(this);
      runPressPosActions(CUIFActionPos{0, 0, m.point.x, m.point.y, true});
      capturePointer();
      if (clicksOnPress()) click();
      if (isShown()) {
        if (repeatMode_ == eRepeatAuto) setTimer(kRepeatTimer, kRepeatTicks, kRepeatTicks);
        if (repeatMode_ == eRepeatLongPress) setTimer(kRepeatTimer, kLongPressTicks, 0);
      }
      return 0;
    case peg::eMsgLButtonUp:
      if (holdsPointer()) {
        while (holdsPointer()) releasePointer();
        killRepeat();
        runClickPosActions(CUIFActionPos{0, 0, m.point.x, m.point.y, false});
      }
      if (armed_) {
        disarm();
        if (!clicksOnPress() && isEnabled()) click();
      }
      return 0;
    case peg::eMsgTimer:
      if (m.value() != static_cast<std::int16_t>(kRepeatTimer)) break;
      if (armed_ && isEnabled()) {
        if (repeatMode_ == eRepeatAuto) {
          click();
        } else if (repeatMode_ == eRepeatLongPress) {
          runGlobalActions(this);
          onLongPress();
          disarm();
        }
      }
      return 0;
    case peg::eMsgHide:
      disarm();
      killRepeat();
      break;
    case kCancelPressMessage:
      disarm();
      killRepeat();
      return 0;
    case kIgnoredMessage:
      return 0;
    case peg::eMsgKeyDown:
      if (!isActivationKey(m)) break;
      if (!armed_ && isEnabled()) {
        if (clicksOnPress()) {
          click();
        } else {
          globals().pressPoint = peg::PegPoint{client().left, client().top};
          arm();
        }
      }
      return 0;
    case peg::eMsgKeyUp:
      if (!isActivationKey(m)) break;
      if (holdsPointer()) {
        releasePointer();
        killRepeat();
      }
      if (armed_) {
        disarm();
        if (isEnabled()) click();
      }
      return 0;
    default:
      break;
  }
  return CUIFWidget::handleMessage(m);
}

CUIFActionSelectValue::CUIFActionSelectValue(CUIFValueModel* model, float value) : model_(model), value_(value) {}

CUIFActionSelectValue::~CUIFActionSelectValue() = default;

void CUIFActionSelectValue::execute(peg::PegThing*) {
  if (CUIFValueModel* model = model_.get()) model->setValue(value_);
}

}  // namespace UIF
