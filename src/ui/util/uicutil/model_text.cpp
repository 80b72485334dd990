/*
 * Keeps the typed text in one fixed, zero-terminated buffer that the key actions edit and the
 * presentation base displays. Edits end in `notifyTextChanged`, which first hands the callbacks a
 * parameter value built from the text, then tells the display's observers. Binding a parameter
 * fills the buffer from its value, while `createParameter` goes the other way without touching the
 * bound parameter. Separately, drawing a page address moves it into a panel and connects the knobs
 * to that panel's scroll model.
 */
#include "ui/util/uicutil/model_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuimodeltext";
constexpr const char* kPagePrefix = "htm://";
// One full turn of a knob scrolls a page by this much.
constexpr std::int32_t kScrollPerTurn = 200;

// Folds an unbound parameter, a missing temporary value and a null variant into one null result,
// so callers need a single test.
const PARI::CVariant* tempValue(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return nullptr;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value == nullptr || value->isNull() ? nullptr : value;
}

}  // namespace

// The caption is read at each `execute`, so the string must live as long as the action.
CUIModelText::CActionAddText::CActionAddText(CUIModelText* model, const char* text) : model_(model), caption_(text) {
  TCSI::assertThat(model != nullptr, kSource);
}
void CUIModelText::CActionAddText::execute(float) { model_->addText(caption_); }

CUIModelText::CActionBackSpace::CActionBackSpace(CUIModelText* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}
void CUIModelText::CActionBackSpace::execute(float) { model_->backSpace(); }

CUIModelText::CActionClear::CActionClear(CUIModelText* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}
void CUIModelText::CActionClear::execute(float) { model_->clear(); }

CUIModelText::CActionFinished::CActionFinished(CUIModelText* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}
void CUIModelText::CActionFinished::execute(float) { model_->finished(); }

// The presentation base shows the live buffer, not a copy.
CUIModelText::CUIModelText() : UIF::CUIFSimpleTextPresentationModel(buffer_.data(), false) {}

CUIModelText::~CUIModelText() = default;

bool CUIModelText::readNumber(float& number) const {
  number = 0.0f;
  // Reads a leading number and ignores what follows: "12.5mm" gives 12.5 and true. An empty text
  // makes `sscanf` return a negative value and "abc" gives 0 matches; both yield false with the
  // number left at 0.
  return std::sscanf(buffer_.data(), "%f", &number) >= 1;
}

void CUIModelText::tellCallbacks(bool finishing) {
  float number = 0.0f;
  const bool isNumber = readNumber(number);
  // Built once before the loop, so all callbacks of a round get the same value even if one of them
  // edits the text.
  const PARI::TParameterConstPtr value = createParameter();
  // A callback may leave the list while it is told.
  const std::vector<ITextCB*> callbacks = callbacks_;
  for (ITextCB* callback : callbacks) {
    if (finishing) {
      callback->onTextFinished(value);
      if (isNumber) callback->onValueFinished(number);
    } else {
      callback->onTextChanged(value);
      if (isNumber) callback->onValueChanged(number);
    }
  }
}

void CUIModelText::notifyTextChanged() {
  tellCallbacks(false);
  notifyChanged();
}

void CUIModelText::notifyCleared() {
  const std::vector<ITextCB*> callbacks = callbacks_;
  for (ITextCB* callback : callbacks) callback->onTextCleared();
}

void CUIModelText::addText(const char* text) {
  // `clear` also resets the flag, so only the first key replaces. Callbacks hear the emptied text
  // before they hear the new one.
  if (replaceOnInput_) clear();
  if (text != nullptr) {
    const std::size_t length = std::strlen(buffer_.data());
    // Cannot wrap below 0, because no writer leaves more than 350 characters. With 348 present, a
    // key text of 6 characters adds its first 2 and the terminator lands at index 350, the last of
    // the buffer.
    const std::size_t room = kMaxLength - length;
    const std::size_t taken = std::min(room, std::strlen(text));
    std::memcpy(buffer_.data() + length, text, taken);
    buffer_[length + taken] = '\0';
  }
  notifyTextChanged();
}

void CUIModelText::backSpace() {
  const std::size_t length = std::strlen(buffer_.data());
  // Returns without any notification, so a held key does not repeat the cleared event.
  if (length == 0) return;
  std::size_t cut = length - 1;
  // In "a&#228;" the semicolon is at 6 and the digits run back to index 3; '#' at 2 and '&' at 1
  // move the cut to 1, leaving "a". In "5;" no such prefix is found and only the semicolon goes.
  if (buffer_[cut] == ';') {
    std::size_t i = cut;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(buffer_[i - 1])) != 0) --i;
    // i - 1 is the first character that is no digit, when there is one.
    if (i >= 2 && buffer_[i - 1] == '#' && buffer_[i - 2] == '&') cut = i - 2;
  }
  buffer_[cut] = '\0';
  notifyTextChanged();
  if (cut == 0) notifyCleared();
}

void CUIModelText::clear() {
  buffer_[0] = '\0';
  // Reset before the callbacks run, so one that calls `addText` from there does not clear a second
  // time. A bound parameter stays bound, unlike in `setText`.
  replaceOnInput_ = false;
  notifyTextChanged();
  notifyCleared();
}

void CUIModelText::setText(const char* text) {
  // Detached before the notification, so callbacks receive an empty value instead of one for the
  // former parameter. An empty result is reported as a change only, not as cleared.
  parameter_ = nullptr;
  if (text == nullptr) {
    buffer_[0] = '\0';
  } else {
    const std::size_t taken = std::min(kMaxSetLength, std::strlen(text));
    std::memcpy(buffer_.data(), text, taken);
    buffer_[taken] = '\0';
  }
  notifyTextChanged();
}

void CUIModelText::setParameter(const PARI::TParameterConstPtr& parameter) {
  parameter_ = parameter;
  loadTextFromParameter();
  notifyTextChanged();
}

void CUIModelText::loadTextFromParameter() {
  // Emptied first, so each early return and each unsupported type leaves an empty text rather than
  // the previous one.
  buffer_[0] = '\0';
  const PARI::CVariant* value = tempValue(parameter_);
  if (value == nullptr) return;
  std::string text;
  if (value->isBool()) {
    text = value->getBool() ? "true" : "false";
  } else if (value->isLong()) {
    text = std::to_string(value->getLong());
  } else if (value->isFloat()) {
    // Even the largest float needs about 40 digits before the point, so the copy below fits
    // without a cut; only strings need one.
    text = helpers::formatFixed(static_cast<double>(value->getFloat()), 2);
  } else if (value->isString() && parameter_->getId() != PARI::VYX_THUMBNAIL) {
    text = value->getString().substr(0, kMaxSetLength);
  }
  std::memcpy(buffer_.data(), text.data(), text.size());
  buffer_[text.size()] = '\0';
}

PARI::TParameterConstPtr CUIModelText::createParameter() const {
  if (parameter_.isNull()) return {};
  // Stays 0 when the text is no number, which makes a numeric parameter 0 instead of giving no
  // value.
  float number = 0.0f;
  (void)readNumber(number);
  const std::int32_t id = parameter_->getId();
  PARI::CVariant* value = nullptr;
  // The type comes from the parameter's id, not from the value it holds now. "12.7" becomes 12 for
  // a long, 12.7 for a float, true for a bool and the unchanged text for a string.
  switch (PARI::CParamInfo::getType(id)) {
    case PARI::eVariantBool:
      value = new PARI::CVariant(number > 0.0f);
      break;
    case PARI::eVariantLong:
      value = new PARI::CVariant(helpers::truncateToInt32(number));
      break;
    case PARI::eVariantFloat:
      value = new PARI::CVariant(number);
      break;
    case PARI::eVariantString:
      value = new PARI::CVariant(std::string(buffer_.data()));
      break;
    default:
      return {};
  }
  auto* made = new PARI::CParameter(id);
  made->setTemp(value);
  return PARI::TParameterConstPtr(made);
}

// Neither the text nor the display changes, so the presentation observers are not notified.
void CUIModelText::finished() { tellCallbacks(true); }

void CUIModelText::addTextCB(ITextCB* callback) {
  // Refusing duplicates keeps it to one call per event for each callback. The pointers are not
  // owned: a callback has to be removed before it is destroyed.
  if (callback == nullptr || std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end()) return;
  callbacks_.push_back(callback);
}

void CUIModelText::removeTextCB(ITextCB* callback) { std::erase(callbacks_, callback); }

bool CUIModelText::create() {
  addRef();
  return true;
}

void CUIModelText::terminate() { release(); }

UIF::IUIFBitmapProvider* CUIModelText::getBitmapProvider() {
  // The provider is made on the first request and held, so repeated drawing does not decode the
  // picture again.
  if (!thumbnail_.isNull()) return thumbnail_.get();
  if (parameter_.isNull() || parameter_->getId() != PARI::VYX_THUMBNAIL) return nullptr;
  const PARI::CVariant* value = tempValue(parameter_);
  if (value == nullptr) return nullptr;
  if (value->isByteArray()) {
    auto* streamed = new UIF::CUIFStreamedBitmapProvider();
    const BTI::CByteArray& bytes = value->getByteArray();
    (void)streamed->initFromMemory(bytes.getDataPtr(), bytes.getSize());
    streamed->setTransparentColor(0xFF, 0xFF, 0xFF);
    thumbnail_ = streamed;
  } else if (value->isString()) {
    UIF::CUIFLoadableBitmapProvider* loadable = UIF::CUIFLoadableBitmapProvider::getProvider(value->getString());
    loadable->setTransparentColor(0xFF, 0xFF, 0xFF);
    thumbnail_ = loadable;
  }
  return thumbnail_.get();
}

void CUIModelText::onDraw(UIF::CUIFWidget* widget) {
  if (widget == nullptr || widget->getKind() != UIF::CUIFWidget::eKindPanel) return;
  if (std::strncmp(buffer_.data(), kPagePrefix, std::strlen(kPagePrefix)) != 0) return;
  // The panel's value serves as a mark: 0 means no page yet, and the 1 set next keeps later draws
  // from loading again.
  if (widget->getValueFloat() != 0.0f) return;
  widget->setValueFloat(1.0f);
  widget->showHelpPanel(buffer_.data() + std::strlen(kPagePrefix));
  buffer_[0] = '\0';
  // The panel now holds the page, so its scroll model is the page's.
  scrollModel_ = static_cast<UIF::CUIFPanel*>(widget)->getScrollModel();
  registerEncoderCode(1, true);
  registerEncoderCode(2, true);
  widget->getVisualAspect(widget->getState())->fillColor() = UIF::CUIFColor(255, 255, 255, 0);
}

void CUIModelText::onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& message) {
  UIF::CUIFValueModel* const scroll = scrollModel_.get();
  // Without a shown page there is nothing to scroll, and 0 ticks would divide by zero.
  if (scroll == nullptr || message.getTicksPerRotation() == 0) return;
  // Multiplying before dividing keeps small turns: at 24 ticks per rotation, a delta of 1 moves
  // 200 / 24 = 8 units, whereas 1 / 24 would be 0.
  std::int32_t position = helpers::truncateToInt32(scroll->getValue()) +
                          message.getDelta() * kScrollPerTurn / message.getTicksPerRotation();
  position = std::min(position, helpers::truncateToInt32(scroll->getMax()));
  // The lower limit comes last, so a negative maximum still ends at 0.
  position = std::max(position, 0);
  scroll->setValue(static_cast<float>(position));
}

}  // namespace UICUtil
