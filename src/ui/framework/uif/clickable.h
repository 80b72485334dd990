// Touch targets: a widget that turns pointer and key messages into press
// feedback, clicks, auto-repeat and long presses, and two small actions that
// go with it.
//
// A clickable is idle or armed. A pointer press arms it and, as it clicks on
// press (style bit 0x0008, set by construction), clicks at once; a key press
// (Enter, space) only clicks. One that does not click on press arms on
// either press and clicks at the release. Release, hide, message 20 and a
// long press disarm it. Repeat mode 1 clicks again every 400 ms while armed
// (kit timer 1, 8 ticks); repeat mode 2 ends the press after 500 ms with a
// long press (10 ticks).
//
// A click sends signal 8 to the parent (type 128 + id x 16 + 8, data the
// id) when the clickable has a non-zero id, signal bit 8 and a shown parent,
// then runs the click actions.
//
// Press feedback: the arming redraws at once, so that it shows while the
// finger is down; the disarming joins the dirty area. The feedback image
// "pressed_feedback" is looked for once per run, at the first arming.
//
// Threads: the screen window thread only; the process-wide press point and
// feedback image are not locked.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

class CUIFValueModel;

class CUIFClickable : public CUIFWidget {
 public:
  // Runs the clickable's click actions, without signal and feedback.
  class CActionAction : public IUIFActionCB {
   public:
    explicit CActionAction(CUIFClickable* clickable) : clickable_(clickable) {}
    void execute(peg::PegThing* source) override;

   private:
    CUIFClickable* clickable_;
  };

  static constexpr std::uint16_t kRepeatTimer = 1;
  // The kit style bit: click on press rather than on release.
  static constexpr std::uint32_t kClickOnPress = 0x0008;
  // Option bit: stay visible (and disabled) while the model hides it.
  static constexpr std::uint32_t kOptionVisibleWhenHidden = 1;
  // The message that ends a press without a click.
  static constexpr std::uint16_t kCancelPressMessage = 20;
  static constexpr std::uint16_t kIgnoredMessage = 19;

  enum ERepeatMode : std::int32_t { eRepeatNone = 0, eRepeatAuto = 1, eRepeatLongPress = 2 };

  CUIFClickable(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                std::uint32_t style);
  ~CUIFClickable() override;

  int handleMessage(const peg::PegMessage& m) override;
  bool isEnabled() override;
  bool isVisible() override;
  void drawContent() override;

  virtual bool isArmed() { return armed_; }
  virtual void click();
  virtual void onLongPress() {}
  virtual void arm();
  virtual void disarm();

  // The extra model whose enabled state also gates the clickable.
  void setModel(CUIFPresentationModel* model);
  CUIFPresentationModel* getEnableModel() const noexcept { return enableModel_.get(); }
  CActionAction* createClickAction() { return new CActionAction(this); }
  void setOption(std::uint32_t bits, bool on) noexcept { options_ = on ? (options_ | bits) : (options_ & ~bits); }
  bool hasOption(std::uint32_t bits) const noexcept { return (options_ & bits) != 0; }
  void clearClickOnPress() noexcept { setStyle(style() & ~kClickOnPress); }
  bool clicksOnPress() const noexcept { return (style() & kClickOnPress) != 0; }
  std::int32_t getRepeatMode() const noexcept { return repeatMode_; }

  // Where the press feedback goes for a bitmap of w x h.
  peg::PegRect feedbackRect(int w, int h) const;
  // The last press point, process-wide.
  static peg::PegPoint getPressPoint() noexcept;
  // The feedback image for the rest of the run (tests and start-up); null
  // lets the first arming look for it again.
  static void setFeedbackBitmap(IUIFBitmapProvider* provider);
  static IUIFBitmapProvider* getFeedbackBitmap();

 protected:
  void setRepeatMode(std::int32_t mode) noexcept { repeatMode_ = mode; }
  bool holdsPointer() const noexcept { return (status() & peg::eStatusHasCapture) != 0; }
  void killRepeat();

 private:
  std::int32_t repeatMode_ = eRepeatNone;
  bool armed_ = false;
  std::uint32_t options_ = 0;
  MMU::CRcPtr<CUIFPresentationModel> enableModel_;
};

// Sets a value model to a fixed value.
class CUIFActionSelectValue : public IUIFActionCB {
 public:
  CUIFActionSelectValue(CUIFValueModel* model, float value);
  ~CUIFActionSelectValue() override;
  void execute(peg::PegThing* source) override;

 private:
  MMU::CRcPtr<CUIFValueModel> model_;
  float value_;
};

// Replaces an observed model: leaves the old one's observers and releases
// it, takes the new one and joins its observers; nothing when the same.
// Answers whether it changed.
template <class T>
bool replaceObservedModel(MMU::CRcPtr<T>& field, T* model, CUIFModelCB* observer) {
  if (field.get() == model) return false;
  if (T* old = field.get()) old->removeCallback(observer);
  field = model;
  if (model != nullptr) model->addCallback(observer);
  return true;
}

}  // namespace UIF
