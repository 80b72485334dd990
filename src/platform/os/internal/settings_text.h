// The settings store's file form: the keys and typed values a settings file
// holds, read from and written to the file's text (the format is described in
// settings_store.h).
//
// The file is one any user can edit, so reading trusts nothing in it: every
// byte count is checked against the bytes the line really holds before
// anything is allocated, and a value that holds fewer or more bytes than its
// count says is a fault of its line. Whatever `parse` accepts, `serialize`
// writes back so that it parses to the same content again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace osl::internal {

// A key path is one or more non-empty components separated by "\".
bool isKeyPath(std::string_view path) noexcept;

struct CSettingsValue {
  std::string name;
  std::uint32_t type = 0;
  std::string data;
};

struct CSettingsKeyContent {
  std::string path;  // as first created
  std::vector<CSettingsValue> values;

  CSettingsValue* find(std::string_view name);
};

// Everything one settings file holds.
class CSettingsContent {
 public:
  CSettingsKeyContent* find(std::string_view path);
  CSettingsKeyContent& findOrAdd(std::string_view path);
  const std::map<std::string, CSettingsKeyContent>& keys() const noexcept { return keys_; }

  std::string serialize() const;

  // Reads a file's text into empty content. On a fault answers false with
  // the 1-based line number and the reason, and the content is unspecified.
  bool parse(std::string_view text, std::size_t& badLine, std::string& problem);

 private:
  std::map<std::string, CSettingsKeyContent> keys_;  // by folded path
};

}  // namespace osl::internal
