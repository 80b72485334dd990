// The editable text behind the on-screen keyboards and number pads: keys
// append, delete the last character, clear or end the input through four
// small actions, a label shows the text, and whoever needs the input listens
// through a text callback. Bound to a parameter, the text starts from the
// parameter's value and the callbacks get a new parameter value built from
// the text.
//
// Lengths: typing keeps at most 350 characters (the rest of a key's text is
// cut, not refused); a text set directly or read from a parameter keeps at
// most 349.
//
// A text beginning "htm://" turns the plain panel that draws it into a page
// that the knobs scroll (one full turn scrolls 200 units).
//
// Threads: the screen window thread; the callbacks are called on it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

namespace detail {
// The text buffer of the text model, built before the presentation base
// that shows it.
struct CTextBuffer {
  std::array<char, 351> buffer_{};
};
}  // namespace detail

class CUIModelText : private detail::CTextBuffer,
                     public UICI::IUIThing,
                     public UIF::CUIFSimpleTextPresentationModel,
                     public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
 public:
  // The most characters the text holds.
  static constexpr std::size_t kMaxLength = 350;
  // The most characters a text set directly or from a parameter keeps.
  static constexpr std::size_t kMaxSetLength = 349;

  // What the input's owner hears; every operation does nothing by default.
  class ITextCB {
   public:
    virtual ~ITextCB() = default;
    // After every change of the text; the value is empty when no parameter
    // is bound or its type takes no text.
    virtual void onTextChanged(const PARI::TParameterConstPtr& /*value*/) {}
    virtual void onTextCleared() {}
    virtual void onTextFinished(const PARI::TParameterConstPtr& /*value*/) {}
    // Only when the text reads as a number.
    virtual void onValueChanged(float /*value*/) {}
    virtual void onValueFinished(float /*value*/) {}
  };

  // The keys' actions; a null model asserts.
  class CActionAddText final : public UICI::IUIAction {
   public:
    // The text is the key's caption and is not copied.
    CActionAddText(CUIModelText* model, const char* text);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIModelText* const model_;
    const char* const caption_;
  };
  class CActionBackSpace final : public UICI::IUIAction {
   public:
    explicit CActionBackSpace(CUIModelText* model);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIModelText* const model_;
  };
  class CActionClear final : public UICI::IUIAction {
   public:
    explicit CActionClear(CUIModelText* model);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIModelText* const model_;
  };
  class CActionFinished final : public UICI::IUIAction {
   public:
    explicit CActionFinished(CUIModelText* model);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIModelText* const model_;
  };

  CUIModelText();
  ~CUIModelText() override;

  CActionAddText* createActionAddText(const char* text) { return new CActionAddText(this, text); }
  CActionBackSpace* createActionBackSpace() { return new CActionBackSpace(this); }
  CActionClear* createActionClear() { return new CActionClear(this); }
  CActionFinished* createActionFinished() { return new CActionFinished(this); }

  // Appends as much of the text as fits; with replace-on-input set the text
  // is cleared first.
  void addText(const char* text);
  // Removes the last character, or a whole trailing character reference
  // ("&#228;") at once; an empty text is left alone.
  void backSpace();
  void clear();
  // The next `addText` replaces the text instead of extending it.
  void setReplaceOnInput() noexcept { replaceOnInput_ = true; }
  bool isReplaceOnInput() const noexcept { return replaceOnInput_; }
  // Detaches the parameter; null empties the text.
  void setText(const char* text);
  // Binds the parameter and shows its value.
  void setParameter(const PARI::TParameterConstPtr& parameter);
  // Ends the input: every callback hears the parameter value (and the number
  // when the text reads as one).
  void finished();

  void addTextCB(ITextCB* callback);
  void removeTextCB(ITextCB* callback);

  const char* getText() const noexcept { return buffer_.data(); }
  const PARI::TParameterConstPtr& getParameter() const noexcept { return parameter_; }
  UIF::CUIFValueModel* getScrollModel() const noexcept { return scrollModel_.get(); }

  // A new parameter of the bound id carrying the text as its type's value,
  // or empty without a parameter or for a type that takes no text.
  PARI::TParameterConstPtr createParameter() const;

  static_assert(sizeof(detail::CTextBuffer::buffer_) == kMaxLength + 1);

  bool create() override;
  void terminate() override;

  UIF::IUIFBitmapProvider* getBitmapProvider() override;
  void onDraw(UIF::CUIFWidget* widget) override;
  void onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& message) override;

 private:
  // Every callback hears the value built from the text, and the number
  // when the text reads as one: as changed, or as finished.
  void tellCallbacks(bool finishing);
  void notifyTextChanged();
  void loadTextFromParameter();
  void notifyCleared();
  // The text as a float by "%f"; false when nothing could be read.
  bool readNumber(float& number) const;

  bool replaceOnInput_ = false;
  PARI::TParameterConstPtr parameter_;
  MMU::CRcPtr<UIF::IUIFBitmapProvider> thumbnail_;
  MMU::CRcPtr<UIF::CUIFValueModel> scrollModel_;
  std::vector<ITextCB*> callbacks_;
};

}  // namespace UICUtil
