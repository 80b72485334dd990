// The parameter catalogue: the fixed list of the machine's 640 parameters,
// each an upper-case key, an id from 1 to 640, a value type (a `CVariant`
// type code) and flags.
//
// Everything else names parameters by id; keys are for people and scripts
// (script commands, layer-qualified names such as "SEW_SPEED::USER", trace
// output). The value type decides the type of a parameter's values; the
// flags decide which values are stored, which are also kept in the EEPROM,
// which saved user values may be cleared, and which parameters a
// reset-to-factory request reaches (a request's scope mask reaches every
// parameter whose flags share a bit with it).
//
// The table is constant data (param_catalogue.def), complete before any code
// runs and never changed, so every lookup may run on any thread. Lookups by
// id search an index sorted by id; lookups by key search the rows, which are
// sorted byte-wise by key.
#pragma once

#include <cstdint>
#include <string>

namespace PARI {

// The flag bits of a catalogue row.
enum EParamFlags : std::uint32_t {
  // Part of its owner's stored parameter set.
  eParamStored = 0x01,
  // The saved user value may be cleared.
  eParamUserClearable = 0x02,
  // Reset scopes.
  eParamScopeEmbroidery = 0x04,
  eParamScopeSewing = 0x08,
  eParamScopeThreadTension = 0x10,
  eParamScopeService = 0x20,
  // Also kept in the EEPROM parameter block.
  eParamEEProm = 0x40,
};

// One row of the catalogue.
struct SParamInfoRow {
  std::int32_t id;
  std::uint32_t flags;
  const char* key;
  std::int32_t type;
};

// One entry of the index by id: the id and the position of its row.
struct SParamIdIndexEntry {
  std::int16_t id;
  std::int16_t row;
};

class CParamInfo {
 public:
  static constexpr std::int16_t kCount = 640;
  // What an id without a row reads as.
  static constexpr std::uint32_t kUnknownFlags = 0x0F;
  static constexpr const char* kUnknownName = "UNDEF";

  CParamInfo() = delete;

  // The value type code of the id; 0 when no row has it.
  static std::int32_t getType(std::int32_t id) noexcept;
  // The flags of the id; kUnknownFlags (stored, user-clearable, embroidery
  // and sewing scope) when no row has it.
  static std::uint32_t getFlags(std::int32_t id) noexcept;
  // The key of the id; "UNDEF" when no row has it.
  static const char* getName(std::int32_t id) noexcept;
  // The id of the key (exact, case-sensitive); -1 when no row has it.
  static std::int32_t getIdByName(const std::string& key) noexcept;
  static std::int32_t getIdByName(const char* key) noexcept;
  static std::int16_t getCount() noexcept { return kCount; }
  // The key at that position in key order; "UNDEF" outside 0 … 639.
  static const char* getNameByIndex(std::int16_t position) noexcept;

  // The binary searches behind the lookups, over the first `count` entries:
  // the position of the id's entry in the id index, compared as signed
  // 16-bit numbers (an id of 32768 or more is never found), or of the key's
  // row; -1 when absent.
  static std::int16_t findRowById(const SParamIdIndexEntry* index, std::int32_t id,
                                  std::int16_t count) noexcept;
  static std::int16_t findRowByName(const SParamInfoRow* rows, const char* key,
                                    std::int16_t count) noexcept;

  // The whole table in key order, and the index by id.
  static const SParamInfoRow* getRows() noexcept;
  static const SParamIdIndexEntry* getIdIndex() noexcept;
};

}  // namespace PARI
