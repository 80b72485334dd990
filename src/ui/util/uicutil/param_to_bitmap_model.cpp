/*
 * Forms the text, bitmap and help page of a screen element from one setting, on demand and in a
 * chain: the bitmap and the help page are both built from what getTextProvider yields. That text
 * comes from the source model when there is one, otherwise from the parameter's last published
 * value. Results are kept until onMessage or onModelChanged calls forget and then notifies, so a
 * listener that asks again gets newly formed ones.
 */
#include "ui/util/uicutil/param_to_bitmap_model.h"

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace UICUtil {

namespace {

// The published value of the id (TEMP with the layers below), or null; the
// variant lives as long as `held`.
const PARI::CVariant* publishedValue(std::int32_t id, PARI::TParameterConstPtr& held) {
  // The value points into the parameter object, so the caller's `held` must stay in scope while
  // the variant is read.
  held = PARI::getLastParameterChanged(id);
  return held.isNull() ? nullptr : held->getValue(PARI::TEMP, true);
}

}  // namespace

CUIBitmapStreamFactory::CModelParamToBitmap::CModelParamToBitmap(std::int32_t parameterId, const char* prefix,
                                                                  const char* helpPrefix)
    : parameterId_(parameterId),
      prefix_(prefix != nullptr ? prefix : ""),
      helpPrefix_(helpPrefix != nullptr ? helpPrefix : prefix_) {
  // Without this filter the parameter's change messages would not be asked for; the destructor
  // takes it back.
  setParamFilter(parameterId, true);
}

CUIBitmapStreamFactory::CModelParamToBitmap::CModelParamToBitmap(UIF::CUIFPresentationModel* source,
                                                                  const char* prefix, const char* helpPrefix)
    : prefix_(prefix != nullptr ? prefix : ""),
      helpPrefix_(helpPrefix != nullptr ? helpPrefix : prefix_),
      source_(source) {
  // parameterId_ stays -1 on this path, so no filter is set here and the destructor removes none.
  if (source_ != nullptr) {
    source_->addRef();
    source_->addCallback(this);
  }
}

CUIBitmapStreamFactory::CModelParamToBitmap::~CModelParamToBitmap() {
  forget();
  if (parameterId_ >= 0) setParamFilter(parameterId_, false);
  // The callback goes before the reference, because release may destroy the source.
  if (source_ != nullptr) {
    source_->removeCallback(this);
    source_->release();
  }
}

// Drops all three cached results together, since the bitmap and the help page derive from the
// text. It does not notify; callers do that afterwards.
void CUIBitmapStreamFactory::CModelParamToBitmap::forget() {
  if (text_ != nullptr) text_->release();
  text_ = nullptr;
  if (bitmap_ != nullptr) bitmap_->release();
  bitmap_ = nullptr;
  helpPage_.clear();
}

UIF::IUIFTextProvider* CUIBitmapStreamFactory::CModelParamToBitmap::getTextProvider() {
  if (text_ != nullptr) return text_;
  std::string text;
  if (source_ != nullptr) {
    UIF::IUIFTextProvider* provider = source_->getTextProvider();
    if (provider == nullptr) return nullptr;
    // The reference keeps the provider alive while its text is copied; `shown` must not be used
    // after the release.
    provider->addRef();
    const char* shown = provider->getText();
    const bool hasText = shown != nullptr;
    if (hasText) text = shown;
    provider->release();
    if (!hasText) return nullptr;
  } else {
    PARI::TParameterConstPtr held;
    const PARI::CVariant* value = publishedValue(parameterId_, held);
    if (value == nullptr) return nullptr;
    if (value->isString()) {
      text = value->getString();
    } else {
      // Values of other types are shown in their printed form, so a number can name a picture too.
      value->toString(text);
    }
  }
  // The cache owns one reference, which forget gives back. Failures above return before this point
  // and are therefore tried again on the next call.
  text_ = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
  text_->addRef();
  return text_;
}

UIF::IUIFBitmapProvider* CUIBitmapStreamFactory::CModelParamToBitmap::getBitmapProvider() {
  if (bitmap_ != nullptr) return bitmap_;
  UIF::IUIFTextProvider* text = getTextProvider();
  const char* shown = text != nullptr ? text->getText() : nullptr;
  if (shown == nullptr) return nullptr;
  UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
  const std::string name = prefix_ + shown;
  // Only a picture that exists: a missing one shows the element pressed,
  // not the placeholder.
  if (factory == nullptr || !factory->exists(name)) return nullptr;
  bitmap_ = UIF::CUIFLoadableBitmapProvider::getProvider(name);
  bitmap_->setTransparentColor(0xFF, 0xFF, 0xFF);
  bitmap_->addRef();
  return bitmap_;
}

const char* CUIBitmapStreamFactory::CModelParamToBitmap::getHelpPage() {
  if (helpPage_.empty()) {
    UIF::IUIFTextProvider* text = getTextProvider();
    const char* shown = text != nullptr ? text->getText() : nullptr;
    // An existing provider with null text gives the bare help prefix, while no provider at all
    // leaves the page empty and the result null.
    if (text != nullptr) helpPage_ = helpPrefix_ + (shown != nullptr ? shown : "");
  }
  return helpPage_.empty() ? nullptr : helpPage_.c_str();
}

// With a source model its own state counts. Otherwise the element is selected when a string
// parameter differs from its DEFAULT layer: "3A" over a default of "1" is selected, "1" over "1"
// is not.
bool CUIBitmapStreamFactory::CModelParamToBitmap::isSelected() {
  if (source_ != nullptr) return source_->isSelected();
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = publishedValue(parameterId_, held);
  if (value == nullptr || !value->isString()) return false;
  const PARI::CVariant* standard = held->getValue(PARI::DEFAULT, true);
  return standard != nullptr && standard->isString() && standard->getString() != value->getString();
}

void CUIBitmapStreamFactory::CModelParamToBitmap::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != parameterId_) return;
  // Forgetting comes first, so that listeners reacting to the notification do not read the old
  // text or picture.
  forget();
  notifyChanged();
}

void CUIBitmapStreamFactory::CModelParamToBitmap::onModelChanged() {
  forget();
  notifyChanged();
}

}  // namespace UICUtil
