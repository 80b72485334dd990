/*
 * Decides whether a requested value may go to a parameter's owner, and words the refusal when it
 * may not. Both entry points test the id, then the type, then the limits, and the first failure
 * gives the result. The text path also parses its input and hands back a new CVariant, while the
 * value path only judges the one it is given. Limits come from the last published parameter, so
 * the same request can be taken now and refused after the next publication.
 */
#include "parameters/pari/param_change_check.h"

#include <cmath>
#include <limits>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"

namespace PARI {
namespace {

const char* typeName(std::int32_t type) {
  switch (type) {
    case eVariantBool:
      return "a bool";
    case eVariantLong:
      return "a whole number";
    case eVariantFloat:
      return "a number";
    case eVariantString:
      return "a text";
    case eVariantLongVector:
    case eVariantDoubleVector:
    case eVariantStringVector:
      return "a list";
    case eVariantByteArray:
      return "a byte array";
    default:
      return "of no type";
  }
}

std::string head(std::int32_t id, const std::string& shown) {
  return "Parameter " + std::to_string(id) + " (" + CParamInfo::getName(id) + ") refuses " + shown + ": ";
}

SChangeCheck refuse(EChangeRefusal refusal, std::int32_t id, const std::string& shown, const std::string& why) {
  return SChangeCheck{refusal, head(id, shown) + why};
}

SChangeCheck notItsType(std::int32_t id, const std::string& shown) {
  return refuse(EChangeRefusal::eNotItsType, id, shown,
                std::string("it is ") + typeName(CParamInfo::getType(id)));
}

// The text without the blanks around it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && helpers::isTextSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && helpers::isTextSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Taken only when the scan used the whole text: if it stops after the 12 of 12abc, 2 characters of
// 5 are used and the text is refused. The output is written on success only.
bool wholeLong(std::string_view text, std::int32_t& value) {
  std::int64_t v = 0;
  const std::size_t used = helpers::scanSigned(text.data(), text.data() + text.size(),
                                               std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), v);
  // An empty text needs its own test, since 0 used characters would equal its size of 0.
  if (text.empty() || used != text.size()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool wholeFloat(std::string_view text, float& value) {
  double v = 0.0;
  const std::size_t used = helpers::scanDouble(text.data(), text.data() + text.size(), v);
  // The range is tested before the narrowing: 1e39 is finite as a double but lies above the
  // largest float, about 3.4e38. NaN has to be caught by isfinite, because the comparison with the
  // maximum is false for it.
  if (text.empty() || used != text.size() || !std::isfinite(v) ||
      std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  value = static_cast<float>(v);
  return true;
}

// The limits the owner published, each only when it is a number.
SChangeCheck checkLimits(std::int32_t id, double requested, const std::string& shown) {
  const TParameterConstPtr published = getLastParameterChanged(id);
  if (published.isNull()) return {};
  const CVariant* minimum = published->getMin();
  const CVariant* maximum = published->getMax();
  if (minimum != nullptr && minimum->isNumeric() && requested < minimum->getDouble()) {
    return refuse(EChangeRefusal::eBelowMinimum, id, shown,
                  "below its minimum " + helpers::formatGeneral(static_cast<double>(minimum->getFloat()), 9));
  }
  if (maximum != nullptr && maximum->isNumeric() && requested > maximum->getDouble()) {
    return refuse(EChangeRefusal::eAboveMaximum, id, shown,
                  "above its maximum " + helpers::formatGeneral(static_cast<double>(maximum->getFloat()), 9));
  }
  return {};
}

}  // namespace

SChangeCheck checkChangeText(std::int32_t id, std::string_view text, CVariant*& value) {
  // Cleared first so that each refusal leaves the caller with null; whatever the pointer held
  // before is overwritten, not deleted.
  value = nullptr;
  const std::string shown = "\"" + std::string(text) + "\"";
  const std::int32_t type = CParamInfo::getType(id);
  if (id < 0 || id >= kParameterTableSize || type == eVariantNull) {
    return refuse(EChangeRefusal::eUnknownId, id, shown, "no parameter has this id");
  }
  // Numbers and bools are read from the trimmed view, while a string parameter takes the text
  // untouched: 7 with blanks around it is the long 7, but as a string it keeps them.
  const std::string_view number = trimmed(text);
  SChangeCheck check;
  switch (type) {
    case eVariantLong: {
      std::int32_t v = 0;
      if (!wholeLong(number, v)) return notItsType(id, shown);
      check = checkLimits(id, v, shown);
      if (check.isTaken()) value = new CVariant(v);
      return check;
    }
    case eVariantFloat: {
      float v = 0.0F;
      if (!wholeFloat(number, v)) return notItsType(id, shown);
      check = checkLimits(id, static_cast<double>(v), shown);
      if (check.isTaken()) value = new CVariant(v);
      return check;
    }
    case eVariantBool: {
      const bool on = number == "true" || number == "1";
      // When on is false the text was either a false or unreadable, so the two false spellings are
      // tested before it counts. Case matters: True is refused.
      if (!on && number != "false" && number != "0") return notItsType(id, shown);
      check = checkLimits(id, on ? 1.0 : 0.0, shown);
      if (check.isTaken()) value = new CVariant(on);
      return check;
    }
    case eVariantString:
      value = new CVariant(std::string(text));
      return {};
    default:
      return notItsType(id, shown);
  }
}

SChangeCheck checkChangeValue(std::int32_t id, const CVariant& value) {
  std::string shown;
  (void)value.toString(shown);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  const std::int32_t type = CParamInfo::getType(id);
  if (id < 0 || id >= kParameterTableSize || type == eVariantNull) {
    return refuse(EChangeRefusal::eUnknownId, id, shown, "no parameter has this id");
  }
  switch (type) {
    case eVariantLong:
      if (value.isLong()) return checkLimits(id, value.getLong(), shown);
      // 2147483520 is the largest float below 2 to the power 31; the next one, 2147483648, does
      // not fit 32 signed bits. So 12.0 is taken for a long, 12.5 fails the trunc test and 3e9 the
      // range.
      if (value.isFloat() && std::isfinite(value.getFloat()) && std::trunc(value.getFloat()) == value.getFloat() &&
          std::fabs(value.getFloat()) <= 2147483520.0F) {
        return checkLimits(id, static_cast<double>(value.getFloat()), shown);
      }
      return notItsType(id, shown);
    case eVariantFloat:
      // NaN is neither below a minimum nor above a maximum, so the limits alone would let it
      // through.
      if (value.isFloat() && std::isfinite(value.getFloat())) {
        return checkLimits(id, static_cast<double>(value.getFloat()), shown);
      }
      if (value.isLong()) return checkLimits(id, value.getLong(), shown);
      return notItsType(id, shown);
    case eVariantBool:
      if (value.isBool()) return checkLimits(id, value.getBool() ? 1.0 : 0.0, shown);
      if (value.isLong() && (value.getLong() == 0 || value.getLong() == 1)) {
        return checkLimits(id, value.getLong(), shown);
      }
      return notItsType(id, shown);
    default:
      // Texts, lists and byte arrays: of the type, or not.
      return value.getType() == type ? SChangeCheck{} : notItsType(id, shown);
  }
}

}  // namespace PARI
