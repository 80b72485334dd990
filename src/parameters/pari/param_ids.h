// The ids of the machine parameters as constants named by their keys
// (`PARI::SEW_PATTERN_TYPE`), for the code that names a parameter directly.
// They come from the catalogue table itself, so they cannot differ from it.
#pragma once

#include <cstdint>

namespace PARI {

#define PARI_CATALOGUE_ROW(key, id, type, flags) inline constexpr std::int32_t key = id;
#include "parameters/pari/param_catalogue.def"
#undef PARI_CATALOGUE_ROW

}  // namespace PARI
