#include "hostlink/adx/proxy_command.h"

#include <array>

#include "hostlink/adx/adx_message.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace ADX {
namespace {

constexpr std::array<const char*, 7> kRunModeTexts{"Sewing",         "Embroidery",    "Service",        "Setup",
                                                   "ProductionTest", "UICalibration", "StitchRegulator"};

// A value's text in a notification: "true"/"false", the text itself, the
// number's text form with its trailing blank, "unsupported"; empty for none.
std::string valueText(const PARI::CVariant* value) {
  if (value == nullptr) return {};
  switch (value->getType()) {
    case PARI::eVariantBool:
      return value->getBool() ? "true" : "false";
    case PARI::eVariantString:
      return value->getString();
    case PARI::eVariantLong:
    case PARI::eVariantFloat: {
      std::string text;
      return value->toString(text);
    }
    case PARI::eVariantNull:
      return {};
    default:
      return "unsupported";
  }
}

// Opens a message: its name and the placeholder of its block length, whose
// position is answered.
std::size_t openMessage(std::string& bytes, std::string_view name) {
  appendText(bytes, name);
  const std::size_t block = bytes.size();
  appendUInt32(bytes, 0);
  return block;
}

}  // namespace

const char* getRunModeText(std::int32_t runMode) noexcept {
  if (runMode < 0 || runMode >= static_cast<std::int32_t>(kRunModeTexts.size())) return "Unknown";
  return kRunModeTexts[static_cast<std::size_t>(runMode)];
}

void CMachineMode::serialize(std::string& bytes) const {
  (void)subMode_;
  const std::size_t block = openMessage(bytes, changeMark_ ? "MachineModeChange" : "MachineMode");
  appendTag(bytes, "Mode", getRunModeText(runMode_));
  appendTag(bytes, "EbyRunningAllowed", ebyRunningAllowed_ ? "true" : "false");
  patchBlockLength(bytes, block);
}

void CMachineState::serialize(std::string& bytes) const {
  const std::size_t block = openMessage(bytes, "MachineState");
  appendTag(bytes, "State", state_ == 0 ? "Started" : "Unknown");
  patchBlockLength(bytes, block);
}

CParameterData::CParameterData(const PARI::IParameterSet& parameters) {
  PARI::IParameterSet::Iterator it = parameters.begin();
  while (parameters.hasNext(it)) {
    const PARI::TParameterConstPtr p = parameters.getNext(it);
    if (p.isNull()) continue;
    items_.push_back({p->getId(), valueText(p->getMin()), valueText(p->getMax()),
                      valueText(p->getValue(PARI::TEMP, true))});
  }
}

void CParameterData::serialize(std::string& bytes) const {
  const std::size_t block = openMessage(bytes, "ParameterData");
  for (const SItem& item : items_) {
    appendText(bytes, "Parameter");
    const std::size_t nested = bytes.size();
    appendUInt32(bytes, 0);
    appendUInt32Tag(bytes, "Id", static_cast<std::uint32_t>(item.id));
    if (!item.min.empty()) appendTag(bytes, "Min", item.min);
    if (!item.max.empty()) appendTag(bytes, "Max", item.max);
    if (!item.value.empty()) appendTag(bytes, "Value", item.value);
    patchBlockLength(bytes, nested);
  }
  patchBlockLength(bytes, block);
}

}  // namespace ADX
