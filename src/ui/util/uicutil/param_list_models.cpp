/*
 * Turns machine parameters into rows that widgets can draw, and a picked row back into a parameter
 * change. The choice model builds one item per list entry, each carrying a ready-made parameter
 * under the selected id, so that picking an item only has to send it. The current choice is not
 * stored: it is found by comparing the published value with the items, and a message about a
 * subscribed id makes the widgets ask again. The parameter table resolves a place to an id, makes
 * a row on request and lets that row follow its own parameter.
 */
#include "ui/util/uicutil/param_list_models.h"

#include <cstdio>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_executer.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

namespace {

constexpr const char* kVectorSource = "uicutil/defaultconfig/cuimodelvectorparam";
constexpr const char* kExecuteSource = "uicutil/defaultconfig/cuiactionexecutecmd";
constexpr const char* kScriptSuffix = ".xml";
// Above this many objects of one id alive at once, a row also shows the
// highest number.
constexpr std::int32_t kPlainCountLimit = 100;

std::string orEmpty(const char* text) { return text != nullptr ? text : ""; }

// The value of the parameter's TEMP layer with the layers below, or null.
const PARI::CVariant* valueOf(const PARI::TParameterConstPtr& parameter) {
  // The caller does not own the returned pointer and has to hold the parameter while reading
  // through it; the callers below do so through a local, a member or a single expression.
  if (parameter.isNull()) return nullptr;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value == nullptr || value->isNull() ? nullptr : value;
}

// A string as it is, any other value in its textual form.
std::string textOf(const PARI::CVariant& value) {
  if (value.isString()) return value.getString();
  std::string text;
  value.toString(text);
  return text;
}

// The edited copy of the parameter's published value, or a new empty one.
PARI::TParameterPtr editableCopy(std::int32_t id) {
  // Cloning keeps the edit away from the published object, which others may be reading; without a
  // published value the copy starts as a bare parameter with the id.
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
  return PARI::TParameterPtr(published.isNull() ? new PARI::CParameter(id) : PARI::CParameter::clone(published.get()));
}

}  // namespace

// ---- CUIModelVectorParam::CVectorItemModel ----

CUIModelVectorParam::CVectorItemModel::CVectorItemModel(const PARI::TParameterConstPtr& parameter,
                                                        const std::string& bitmapPrefix, const std::string& helpPrefix)
    : helpPrefix_(helpPrefix), parameter_(parameter), bitmapPrefix_(bitmapPrefix) {}

CUIModelVectorParam::CVectorItemModel::~CVectorItemModel() = default;

// The picture is looked up on first use: prefix "foot_" and value "A" ask for "foot_A". A miss is
// not remembered, so a value without a picture is looked for again at each call.
UIF::IUIFBitmapProvider* CUIModelVectorParam::CVectorItemModel::getBitmapProvider() {
  if (bitmap_.isNull() && !bitmapPrefix_.empty()) {
    const PARI::CVariant* value = valueOf(parameter_);
    UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
    if (value != nullptr && factory != nullptr) {
      const std::string name = bitmapPrefix_ + textOf(*value);
      if (factory->exists(name)) {
        UIF::CUIFLoadableBitmapProvider* provider = UIF::CUIFLoadableBitmapProvider::getProvider(name);
        provider->setTransparentColor(0xFF, 0xFF, 0xFF);
        bitmap_ = provider;
      }
    }
  }
  return bitmap_.get();
}

// Only getBitmapProvider fills bitmap_, so the text is withheld just when the picture was asked
// for earlier and has a bitmap.
UIF::IUIFTextProvider* CUIModelVectorParam::CVectorItemModel::getTextProvider() {
  // A row with its picture shows the picture alone.
  if (!bitmap_.isNull() && bitmap_->getBitmap() != nullptr) return nullptr;
  if (text_.isNull()) {
    const PARI::CVariant* value = valueOf(parameter_);
    std::string text;
    if (value != nullptr) {
      text = textOf(*value);
      if (!value->isString()) helpers::trimString(text);
    }
    text_ = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
  }
  return text_.get();
}

const char* CUIModelVectorParam::CVectorItemModel::getHelpPage() {
  if (helpPage_.empty() && !helpPrefix_.empty()) {
    if (const PARI::CVariant* value = valueOf(parameter_)) helpPage_ = helpPrefix_ + textOf(*value);
  }
  return helpPage_.c_str();
}

// ---- CUIModelVectorParam ----

CUIModelVectorParam::CUIModelVectorParam(std::int32_t listParameterId, std::int32_t selectedParameterId,
                                         const char* bitmapPrefix, const char* filter, const char* textPrefix)
    : selectedParameterId_(selectedParameterId),
      textPrefix_(orEmpty(textPrefix)),
      filter_(orEmpty(filter)),
      bitmapPrefix_(orEmpty(bitmapPrefix)),
      listParameterId_(listParameterId) {
  // -1 is reserved: the other constructor stores it as the list id to mark a fixed list, and
  // buildItems and onMessage branch on it.
  TCSI::assertThat(listParameterId != -1 && selectedParameterId != -1, kVectorSource);
  setParamFilter(listParameterId_, true);
  setParamFilter(selectedParameterId_, true);
  buildItems();
}

CUIModelVectorParam::CUIModelVectorParam(const char* listText, std::int32_t selectedParameterId,
                                         const char* bitmapPrefix, const char* filter, const char* textPrefix)
    : selectedParameterId_(selectedParameterId),
      textPrefix_(orEmpty(textPrefix)),
      filter_(orEmpty(filter)),
      listText_(orEmpty(listText)),
      bitmapPrefix_(orEmpty(bitmapPrefix)),
      listParameterId_(-1) {
  TCSI::assertThat(selectedParameterId != -1, kVectorSource);
  setParamFilter(selectedParameterId_, true);
  buildItems();
}

CUIModelVectorParam::~CUIModelVectorParam() {
  if (listParameterId_ != -1) setParamFilter(listParameterId_, false);
  setParamFilter(selectedParameterId_, false);
  releaseItems();
}

void CUIModelVectorParam::releaseItems() {
  for (CVectorItemModel* item : items_) item->release();
  items_.clear();
}

// Wraps the entry as the TEMP value of a new parameter with the selected id, which setValue later
// sends unchanged. The clone is needed because callers pass temporaries. Without a text prefix the
// bitmap prefix also serves for the help pages.
void CUIModelVectorParam::addItem(const PARI::CVariant& value) {
  auto* parameter = new PARI::CParameter(selectedParameterId_);
  parameter->setTemp(value.clone());
  const std::string& helpPrefix = !textPrefix_.empty() ? textPrefix_ : bitmapPrefix_;
  auto* item = new CVectorItemModel(PARI::TParameterConstPtr(parameter), bitmapPrefix_, helpPrefix);
  item->addRef();
  items_.push_back(item);
}

// The commas around the text make it match whole entries only: with the filter ",A1,B2," the text
// "A1" is found as ",A1,", whereas "A" is not. The filter needs a comma at both ends for its outer
// entries to match.
bool CUIModelVectorParam::passesFilter(const std::string& text) const {
  return filter_.empty() || filter_.find("," + text + ",") != std::string::npos;
}

void CUIModelVectorParam::addSplit(const std::string& text) {
  std::vector<std::string> parts;
  (void)helpers::splitString(text, ",", parts);
  for (std::string& part : parts) {
    helpers::trimString(part);
    if (passesFilter(part)) addItem(PARI::CVariant(part));
  }
}

// Does nothing while items exist. String vectors and comma-separated texts go through the filter,
// numbers do not, and a missing value or one of another type leaves the list empty.
void CUIModelVectorParam::buildItems() {
  if (!items_.empty()) return;
  if (listParameterId_ == -1) {
    addSplit(listText_);
    return;
  }
  const PARI::TParameterConstPtr list = PARI::getLastParameterChanged(listParameterId_);
  const PARI::CVariant* value = valueOf(list);
  if (value == nullptr) return;
  if (value->isStringVector()) {
    for (const std::string& text : value->getStringVector()) {
      if (passesFilter(text)) addItem(PARI::CVariant(text));
    }
  } else if (value->isLongVector()) {
    for (const std::int32_t number : value->getLongVector()) addItem(PARI::CVariant(number));
  } else if (value->isString()) {
    addSplit(value->getString());
  }
}

UIF::CUIFPresentationModel* CUIModelVectorParam::getModelForValue(float value) {
  if (value < 0.0f) return nullptr;
  const auto index = static_cast<std::size_t>(value);
  return index < items_.size() ? items_[index] : nullptr;
}

float CUIModelVectorParam::getValue() {
  const PARI::TParameterConstPtr selected = PARI::getLastParameterChanged(selectedParameterId_);
  const PARI::CVariant* current = valueOf(selected);
  if (current == nullptr) return -1.0f;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PARI::CVariant* candidate = valueOf(items_[i]->getParameter());
    // Compared in the type of the current value, as items split from a text hold strings while the
    // parameter may hold a number. Of several equal items the first one counts.
    if (PARI::CVariant::isEqualAs(candidate, current, current->getType())) return static_cast<float>(i);
  }
  return -1.0f;
}

// Does not record the choice: it requests the change, and getValue follows once the new value is
// published. With an empty list getMax is 0 - 1 = -1, so no value passes the range test and
// nothing is indexed.
void CUIModelVectorParam::setValue(float value) {
  if (value >= getMin() && value <= getMax()) {
    const auto index = static_cast<std::size_t>(value);
    (void)send(items_[index]->getParameter());
  }
  notifyChanged();
}

void CUIModelVectorParam::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (!parameter.isNull() && listParameterId_ != -1 && parameter->getId() == listParameterId_) {
    // The release has to come first, as buildItems leaves a filled list alone. Item pointers
    // fetched earlier stay valid only for holders of their own reference.
    releaseItems();
    buildItems();
  }
  notifyChanged();
}

// ---- CUIModelParams::CParamItemModel ----

CUIModelParams::CParamItemModel::CParamItemModel(std::int32_t parameterId) : parameterId_(parameterId) {
  setParamFilter(parameterId_, true);
}

CUIModelParams::CParamItemModel::~CParamItemModel() { setParamFilter(parameterId_, false); }

// A float of 1.5 becomes "1.50". Float text is not cut here; rebuildValue limits it through
// snprintf to the 30 characters that fit into value_ beside the terminator.
std::string CUIModelParams::CParamItemModel::formatValue(const PARI::CVariant* value) {
  if (value == nullptr || value->isNull()) return {};
  char formatted[64];
  if (value->isBool()) return value->getBool() ? "true" : "false";
  if (value->isLong()) {
    std::snprintf(formatted, sizeof formatted, "%d", value->getLong());
    return formatted;
  }
  if (value->isFloat()) return helpers::formatFixed(static_cast<double>(value->getFloat()), 2);
  return textOf(*value).substr(0, kValueLength);
}

void CUIModelParams::CParamItemModel::rebuildValue() {
  const std::string text = formatValue(valueOf(PARI::getLastParameterChanged(parameterId_)));
  std::snprintf(value_, sizeof value_, "%s", text.c_str());
}

UIF::IUIFTextProvider* CUIModelParams::CParamItemModel::getTextProvider() {
  if (valueText_.isNull()) {
    rebuildValue();
    valueText_ = new UIF::CUIFSimpleTextProvider(value_, false);
  }
  return valueText_.get();
}

bool CUIModelParams::CParamItemModel::isEnabled() {
  return valueOf(PARI::getLastParameterChanged(parameterId_)) != nullptr;
}

void CUIModelParams::CParamItemModel::onDraw(UIF::CUIFWidget* widget) {
  if (widget == nullptr) return;
  const char* name = PARI::CParamInfo::getName(parameterId_);
  // The live count can change without a parameter message, so the label is written anew at every
  // draw.
  const std::int32_t alive = PARI::CParameter::getInstanceCount(parameterId_);
  const std::int32_t most = PARI::CParameter::getMaxInstanceCount(parameterId_);
  // With 7 alive and a peak of 100 the label reads "name(7)"; with a peak of 250 it reads
  // "name(7/250)".
  if (most <= kPlainCountLimit) {
    std::snprintf(label_, sizeof label_, "%s(%d)", name, alive);
  } else {
    std::snprintf(label_, sizeof label_, "%s(%d/%d)", name, alive, most);
  }
  if (labelText_.isNull()) labelText_ = new UIF::CUIFSimpleTextProvider(label_, false);
  widget->setLabelTextAll(labelText_.get());
  const bool hasValue = isEnabled();
  const UIF::CUIFColor colour = hasValue     ? UIF::CUIFColor(0, 0, 0)
                                : alive == 0 ? UIF::CUIFColor(180, 180, 180)
                                             : UIF::CUIFColor(70, 70, 70);
  UIF::CUIFTextDescriptor* label = widget->getVisualAspect(widget->getState())->labelText();
  label->set(labelText_.get(), label->getAlignment(), colour, label->getFont());
}

void CUIModelParams::CParamItemModel::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != parameterId_) return;
  rebuildValue();
  notifyChanged();
}

// ---- CUIModelParams ----

std::int32_t CUIModelParams::idAt(float value) {
  // Written as a negated condition so that NaN, which fails both comparisons, also yields -1. The
  // range test comes before the cast to 16 bits.
  if (!(value >= 0.0f && value < static_cast<float>(kParameterCount))) return -1;
  const char* name = PARI::CParamInfo::getNameByIndex(static_cast<std::int16_t>(value));
  return name != nullptr ? PARI::CParamInfo::getIdByName(name) : -1;
}

UIF::CUIFPresentationModel* CUIModelParams::getModelForValue(float value) {
  const std::int32_t id = idAt(value);
  return id >= 0 ? new CParamItemModel(id) : nullptr;
}

void CUIModelParams::setValue(float value) {
  const std::int32_t id = idAt(value);
  if (id < 0) return;
  // The box edits a copy, so cancelling leaves the published value untouched and nothing is sent.
  // After a confirmation the change is requested ahead of the save, so that the save request
  // follows the new value.
  const PARI::TParameterPtr edited = editableCopy(id);
  if (IUIWinMsgBox::create(IUIWinMsgBox::kTypeTextEntry, nullptr, edited, nullptr) != IUIWinMsgBox::kConfirmed) return;
  (void)PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(PARI::TParameterConstPtr(edited));
  (void)PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
}

// ---- CUIActionExecuteCmd ----

CUIActionExecuteCmd::CUIActionExecuteCmd(const char* script) {
  TCSI::assertThat(script != nullptr, kExecuteSource);
  if (script != nullptr) script_ = script;
}

// The first ".xml" must also be the end of the text: in "archive|feed.xml" it starts at 12, and 12
// + 4 equals the length 16. A script that has ".xml" in its middle is therefore taken as script
// text. The comparison is case-sensitive.
bool CUIActionExecuteCmd::isScriptName(const std::string& script) {
  const std::size_t at = script.find(kScriptSuffix);
  return at != std::string::npos && at + std::char_traits<char>::length(kScriptSuffix) == script.size();
}

void CUIActionExecuteCmd::execute(float) {
  // A new executer serves each run. It is not deleted here: a failed load ends it through
  // terminate, and after a successful one it is left to its own execute call.
  auto* executer = new CMDI::CCmdExecuter();
  const bool loaded = isScriptName(script_) ? executer->loadScript(script_) : executer->loadScriptString(script_);
  if (loaded) {
    (void)executer->execute(nullptr, true);
  } else {
    executer->terminate();
  }
}

}  // namespace UICUtil
