// Built-in parameter definitions written as table rows: a parameter's id and
// its default, minimum and maximum, each typed by the literal it is written
// as. Both default factories of the model keep their tables this way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace REZ::definitionrows {

// A bool, a long (int), a float (F) or a text. A double literal matches
// none, so a row cannot slip into a type it was not meant to have.
struct SValue {
  constexpr SValue(bool value) : type(PARI::eVariantBool), number(value ? 1 : 0) {}
  constexpr SValue(int value) : type(PARI::eVariantLong), number(value) {}
  constexpr SValue(float value) : type(PARI::eVariantFloat), real(value) {}
  constexpr SValue(const char* value) : type(PARI::eVariantString), text(value) {}

  PARI::EVariantType type;
  std::int32_t number = 0;
  float real = 0.0F;
  const char* text = "";
};

struct SDefinition {
  std::int32_t id;
  SValue defaultValue;
  SValue minimum;
  SValue maximum;
};

// Whether the three values of every row share one type.
template <std::size_t N>
constexpr bool eachOfOneType(const std::array<SDefinition, N>& rows) {
  for (const SDefinition& row : rows) {
    if (row.minimum.type != row.defaultValue.type || row.maximum.type != row.defaultValue.type) {
      return false;
    }
  }
  return true;
}

// A new pooled variant of the value.
inline PARI::CVariant* newVariant(const SValue& value) {
  switch (value.type) {
    case PARI::eVariantBool:
      return new PARI::CVariant(value.number != 0);
    case PARI::eVariantLong:
      return new PARI::CVariant(value.number);
    case PARI::eVariantFloat:
      return new PARI::CVariant(value.real);
    default:
      return new PARI::CVariant(value.text);
  }
}

// A new pooled parameter of the row, without a reference; only its DEFAULT
// layer holds a value.
inline PARI::CParameter* newDefinition(const SDefinition& row) {
  return new PARI::CParameter(row.id, newVariant(row.defaultValue), newVariant(row.minimum),
                              newVariant(row.maximum));
}

}  // namespace REZ::definitionrows
