/*
 * Expands the catalogue table into one constant array of rows and derives from it, at compile
 * time, an index sorted by id. Static assertions hold both to the order that the binary searches
 * rely on, so a row out of place stops the build. A lookup by id searches the index and follows
 * the entry found to its row, while a lookup by key searches the rows themselves. Both searches
 * report a miss as -1, which the public getters turn into their fallback answers.
 */
#include "parameters/pari/param_info.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "parameters/pari/variant.h"

namespace PARI {
namespace {

constexpr auto kRows = std::to_array<SParamInfoRow>({
#define PARI_CATALOGUE_ROW(key, id, type, flags) {id, flags, #key, type},
#include "parameters/pari/param_catalogue.def"
#undef PARI_CATALOGUE_ROW
});

static_assert(kRows.size() == CParamInfo::kCount);

// The comparison is strict, so a repeated key fails as well as a misplaced one. `string_view`
// orders characters as unsigned bytes, as `strcmp` does in `findRowByName`; another order here
// would let that search miss keys.
consteval bool rowsAreSortedByKey() {
  for (std::size_t i = 1; i < kRows.size(); ++i) {
    if (!(std::string_view(kRows[i - 1].key) < std::string_view(kRows[i].key))) return false;
  }
  return true;
}
static_assert(rowsAreSortedByKey(), "catalogue rows must be in strictly ascending key order");

consteval std::array<SParamIdIndexEntry, kRows.size()> makeIdIndex() {
  std::array<SParamIdIndexEntry, kRows.size()> index{};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    index[i] = {static_cast<std::int16_t>(kRows[i].id), static_cast<std::int16_t>(i)};
  }
  // Sorting moves whole entries, so each id keeps the position its row has in `kRows`.
  std::sort(index.begin(), index.end(),
            [](const SParamIdIndexEntry& a, const SParamIdIndexEntry& b) { return a.id < b.id; });
  return index;
}
constexpr auto kIdIndex = makeIdIndex();

// A gap or a duplicate shows as a mismatch between position and id: sorted ids 1, 2, 2, 4 fail at
// position 2, where 3 is expected.
consteval bool idsAreOneToCount() {
  for (std::size_t i = 0; i < kIdIndex.size(); ++i) {
    if (kIdIndex[i].id != static_cast<std::int16_t>(i + 1)) return false;
  }
  return true;
}
static_assert(idsAreOneToCount(), "catalogue ids must be 1 … 640, each once");

const SParamInfoRow* rowOf(std::int32_t id) noexcept {
  const std::int16_t at = CParamInfo::findRowById(kIdIndex.data(), id, CParamInfo::kCount);
  // `at` is a position in the index, not in the rows; the entry's `row` leads on to the catalogue
  // row.
  return at < 0 ? nullptr : &kRows[static_cast<std::size_t>(kIdIndex[at].row)];
}

}  // namespace

std::int16_t CParamInfo::findRowById(const SParamIdIndexEntry* index, std::int32_t id,
                                     std::int16_t count) noexcept {
  // The range is checked before the narrowing below: 65537 cut to 16 bits would be 1 and would
  // find the row of another parameter.
  if (index == nullptr || id < INT16_MIN || id > INT16_MAX) return -1;
  const auto sought = static_cast<std::int16_t>(id);
  std::int16_t low = 0;
  std::int16_t high = static_cast<std::int16_t>(count - 1);
  while (high >= low) {
    const auto middle = static_cast<std::int16_t>((low + high) / 2);
    if (index[middle].id < sought) {
      low = static_cast<std::int16_t>(middle + 1);
    } else if (index[middle].id > sought) {
      high = static_cast<std::int16_t>(middle - 1);
    } else {
      return middle;
    }
  }
  return -1;
}

std::int16_t CParamInfo::findRowByName(const SParamInfoRow* rows, const char* key,
                                       std::int16_t count) noexcept {
  if (rows == nullptr || key == nullptr) return -1;
  std::int16_t low = 0;
  // A count of 0 makes `high` -1, so the loop is skipped and the key is reported absent.
  std::int16_t high = static_cast<std::int16_t>(count - 1);
  while (high >= low) {
    const auto middle = static_cast<std::int16_t>((low + high) / 2);
    const int order = std::strcmp(rows[middle].key, key);
    if (order < 0) {
      low = static_cast<std::int16_t>(middle + 1);
    } else if (order > 0) {
      high = static_cast<std::int16_t>(middle - 1);
    } else {
      return middle;
    }
  }
  return -1;
}

std::int32_t CParamInfo::getType(std::int32_t id) noexcept {
  const SParamInfoRow* row = rowOf(id);
  return row != nullptr ? row->type : eVariantNull;
}

std::uint32_t CParamInfo::getFlags(std::int32_t id) noexcept {
  const SParamInfoRow* row = rowOf(id);
  return row != nullptr ? row->flags : kUnknownFlags;
}

const char* CParamInfo::getName(std::int32_t id) noexcept {
  const SParamInfoRow* row = rowOf(id);
  return row != nullptr ? row->key : kUnknownName;
}

std::int32_t CParamInfo::getIdByName(const std::string& key) noexcept {
  // A key never holds a NUL; the text up to one is not the key asked for.
  if (key.find('\0') != std::string::npos) return -1;
  return getIdByName(key.c_str());
}

std::int32_t CParamInfo::getIdByName(const char* key) noexcept {
  // A null key needs no check here, as the search answers -1 for it.
  const std::int16_t at = findRowByName(kRows.data(), key, kCount);
  return at < 0 ? -1 : kRows[static_cast<std::size_t>(at)].id;
}

const char* CParamInfo::getNameByIndex(std::int16_t position) noexcept {
  if (position < 0 || position >= kCount) return kUnknownName;
  return kRows[static_cast<std::size_t>(position)].key;
}

const SParamInfoRow* CParamInfo::getRows() noexcept { return kRows.data(); }
const SParamIdIndexEntry* CParamInfo::getIdIndex() noexcept { return kIdIndex.data(); }

}  // namespace PARI
