// The parameter system's check of a requested value, made where a request
// comes in from outside (the host's parameter port and its "ChangeParameter",
// a script's change commands) before any owner is asked: a value that is
// not of the parameter's type, or lies outside its limits, is refused there,
// with one text that names the parameter, the value and why, and nothing is
// sent or published.
//
// The type is the catalogue's. A text (the host's) is read by that type, all
// of it (blanks around it aside): a long as a whole number of 32 bits, a
// float as a finite number, a bool as "true", "false", "0" or "1", a text as
// it is; no text changes a list (the vector types) or a byte array. A value
// (a script's) must have the type, or one that the owners convert without
// loss: a long or a float of a whole number for a long, 0 or 1 for a bool, a
// long for a float. The limits are those the owner published with the
// parameter's last value (overrides in force included); a parameter without
// published limits is bounded by its type alone.
//
// Threads: any; it reads the catalogue and the last published values only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parameters/pari/variant.h"

namespace PARI {

enum class EChangeRefusal : std::uint8_t {
  eNone,
  eUnknownId,
  eNotItsType,
  eBelowMinimum,
  eAboveMaximum,
};

struct SChangeCheck {
  EChangeRefusal refusal = EChangeRefusal::eNone;
  // Why, for the caller's error path: "Parameter 49 (VYX_SPEED_LIMIT)
  // refuses 999999999: above its maximum 1300". Empty when taken.
  std::string text;

  bool isTaken() const noexcept { return refusal == EChangeRefusal::eNone; }
};

// The value of the text as the parameter's type into `value` (taken over by
// the caller, none when refused), checked against the limits.
SChangeCheck checkChangeText(std::int32_t id, std::string_view text, CVariant*& value);

// The value checked as a request for the parameter.
SChangeCheck checkChangeValue(std::int32_t id, const CVariant& value);

}  // namespace PARI
