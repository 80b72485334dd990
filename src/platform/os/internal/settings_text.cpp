#include "platform/os/internal/settings_text.h"

#include "platform/os/settings_store.h"
#include "platform/os/system_path.h"

namespace osl::internal {
namespace {

constexpr std::string_view kFileHeader =
    "; Settings of the vyx emulator, kept by the program.\n"
    "; One [key] section per key, one \"name\"=type(byte count):data line per value.\n";

constexpr char kHexDigits[] = "0123456789abcdef";

char asciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

int hexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendHexByte(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xf];
}

// ---- writing the file ----------------------------------------------------

void appendQuoted(std::string& out, std::string_view bytes) {
  out += '"';
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      appendHexByte(out, c);
    } else {
      out += ch;
    }
  }
  out += '"';
}

void appendKeyHeader(std::string& out, std::string_view path) {
  out += '[';
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f || c == '%') {
      out += '%';
      appendHexByte(out, c);
    } else {
      out += ch;
    }
  }
  out += "]\n";
}

void appendValue(std::string& out, const CSettingsValue& value) {
  appendQuoted(out, value.name);
  out += '=';
  const std::string count = "(" + std::to_string(value.data.size()) + "):";
  const auto* bytes = reinterpret_cast<const unsigned char*>(value.data.data());
  const std::size_t size = value.data.size();
  if (value.type == eSettingDword) {
    out += "dword" + count;
    for (std::size_t i = size; i-- > 0;) appendHexByte(out, bytes[i]);
  } else if (value.type == eSettingString) {
    out += "sz" + count;
    appendQuoted(out, value.data);
  } else {
    out += (value.type == eSettingBinary ? std::string("binary")
                                         : "type" + std::to_string(value.type)) +
           count;
    for (std::size_t i = 0; i < size; ++i) {
      if (i > 0) out += ' ';
      appendHexByte(out, bytes[i]);
    }
  }
  out += '\n';
}

// ---- reading the file ----------------------------------------------------

// Reads one value line from left to right. Each take operation answers false
// and keeps the reason when the text is not what the format wants there.
class CLineReader {
 public:
  explicit CLineReader(std::string_view line) : rest_(line) {}

  const std::string& problem() const { return problem_; }
  bool atEnd() const { return rest_.empty(); }

  bool fail(std::string reason) {
    problem_ = std::move(reason);
    return false;
  }

  bool takeChar(char c, const char* what) {
    if (rest_.empty() || rest_.front() != c) return fail(std::string("expected ") + what);
    rest_.remove_prefix(1);
    return true;
  }

  bool takeQuoted(std::string& out, const char* what) {
    if (rest_.empty() || rest_.front() != '"') return fail(std::string("expected a quoted ") + what);
    rest_.remove_prefix(1);
    out.clear();
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (rest_.empty()) break;
      const char e = rest_.front();
      rest_.remove_prefix(1);
      if (e == '\\' || e == '"') {
        out += e;
      } else if (e == 'x' && rest_.size() >= 2 && hexValue(rest_[0]) >= 0 &&
                 hexValue(rest_[1]) >= 0) {
        out += static_cast<char>(hexValue(rest_[0]) * 16 + hexValue(rest_[1]));
        rest_.remove_prefix(2);
      } else {
        return fail(std::string("unknown escape \"\\") + e + "\" in the " + what);
      }
    }
    return fail(std::string("the quoted ") + what + " is not closed");
  }

  // The type word and byte count: "dword(4)", "sz(6)", "binary(8)", "type7(2)".
  bool takeTypeAndCount(std::uint32_t& type, std::uint32_t& count) {
    std::size_t wordEnd = 0;
    while (wordEnd < rest_.size() && rest_[wordEnd] != '(') ++wordEnd;
    const std::string_view word = rest_.substr(0, wordEnd);
    if (word == "dword") {
      type = eSettingDword;
    } else if (word == "sz") {
      type = eSettingString;
    } else if (word == "binary") {
      type = eSettingBinary;
    } else if (!(word.size() > 4 && word.substr(0, 4) == "type" &&
                 parseNumber(word.substr(4), type))) {
      return fail("unknown value type \"" + std::string(word) + "\"");
    }
    rest_.remove_prefix(wordEnd);
    if (!takeChar('(', "\"(\" and the byte count after the value type")) return false;
    const auto close = rest_.find(')');
    if (close == std::string_view::npos || !parseNumber(rest_.substr(0, close), count)) {
      return fail("expected the byte count in parentheses after the value type");
    }
    rest_.remove_prefix(close + 1);
    return takeChar(':', "\":\" after the byte count");
  }

  // Hex bytes: with separate = false 2 x count digits, most significant byte
  // first; else count pairs in storage order with blanks between them. The
  // count is checked against the digits the line can hold before the value
  // is made, so a count that lies costs no memory.
  bool takeHexBytes(std::uint32_t count, bool separate, std::string& out) {
    const std::string expected = "expected " + std::to_string(count) + " bytes as hex digit pairs";
    if (rest_.size() / 2 < count) {
      return fail(expected + " but the line holds at most " + std::to_string(rest_.size() / 2));
    }
    out.assign(count, '\0');
    for (std::uint32_t i = 0; i < count; ++i) {
      if (separate && i > 0) {
        if (rest_.empty()) return fail(expected + " but found " + std::to_string(i));
        if (!isBlank(rest_.front())) return fail(expected + " with blanks between them");
        while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
      }
      if (rest_.size() < 2 || hexValue(rest_[0]) < 0 || hexValue(rest_[1]) < 0) {
        return fail(expected);
      }
      const char byte = static_cast<char>(hexValue(rest_[0]) * 16 + hexValue(rest_[1]));
      out[separate ? i : count - 1 - i] = byte;
      rest_.remove_prefix(2);
    }
    if (!rest_.empty()) {
      return fail(hexValue(rest_.front()) >= 0 || isBlank(rest_.front())
                      ? "more data than the byte count " + std::to_string(count) + " says"
                      : "expected " + std::to_string(count) + " bytes as hex digit pairs");
    }
    return true;
  }

 private:
  static bool isBlank(char c) noexcept { return c == ' ' || c == '\t'; }

  static bool parseNumber(std::string_view digits, std::uint32_t& value) {
    if (digits.empty() || digits.size() > 10) return false;
    std::uint64_t v = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
  }

  std::string_view rest_;
  std::string problem_;
};

std::string_view trimmed(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

bool decodeKeyHeader(std::string_view inner, std::string& path, std::string& problem) {
  path.clear();
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '%') {
      path += inner[i];
      continue;
    }
    if (i + 2 >= inner.size() || hexValue(inner[i + 1]) < 0 || hexValue(inner[i + 2]) < 0) {
      problem = "\"%\" in a key name must be followed by two hex digits";
      return false;
    }
    path += static_cast<char>(hexValue(inner[i + 1]) * 16 + hexValue(inner[i + 2]));
    i += 2;
  }
  if (!isKeyPath(path)) {
    problem = "the key path is empty or has an empty component";
    return false;
  }
  return true;
}

}  // namespace

bool isKeyPath(std::string_view path) noexcept {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  return path.find("\\\\") == std::string_view::npos;
}

CSettingsValue* CSettingsKeyContent::find(std::string_view name) {
  for (auto& v : values) {
    if (equalsWithoutCase(v.name, name)) return &v;
  }
  return nullptr;
}

CSettingsKeyContent* CSettingsContent::find(std::string_view path) {
  const auto it = keys_.find(folded(path));
  return it == keys_.end() ? nullptr : &it->second;
}

CSettingsKeyContent& CSettingsContent::findOrAdd(std::string_view path) {
  auto [it, added] = keys_.try_emplace(folded(path));
  if (added) it->second.path = std::string(path);
  return it->second;
}

std::string CSettingsContent::serialize() const {
  std::string out(kFileHeader);
  for (const auto& [foldedPath, key] : keys_) {
    out += '\n';
    appendKeyHeader(out, key.path);
    for (const auto& value : key.values) appendValue(out, value);
  }
  return out;
}

bool CSettingsContent::parse(std::string_view text, std::size_t& badLine, std::string& problem) {
  CSettingsKeyContent* current = nullptr;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const auto newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    const std::string_view line = trimmed(raw);
    badLine = lineNumber;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) {
        problem = "a key header must end with \"]\"";
        return false;
      }
      std::string path;
      if (!decodeKeyHeader(line.substr(1, line.size() - 2), path, problem)) return false;
      current = &findOrAdd(path);
      continue;
    }
    if (line.front() != '"') {
      problem = "expected a [key] header, a \"name\"=type(bytes):data line or a ; comment";
      return false;
    }
    if (current == nullptr) {
      problem = "a value before the first [key] header";
      return false;
    }
    CLineReader reader(line);
    CSettingsValue value;
    std::uint32_t count = 0;
    bool ok = reader.takeQuoted(value.name, "value name") &&
              reader.takeChar('=', "\"=\" after the value name") &&
              reader.takeTypeAndCount(value.type, count);
    if (ok && value.type == eSettingString) {
      ok = reader.takeQuoted(value.data, "string");
      if (ok && !reader.atEnd()) ok = reader.fail("text after the closing quote of the string");
      if (ok && value.data.size() != count) {
        ok = reader.fail("the string holds " + std::to_string(value.data.size()) +
                         " bytes but its byte count says " + std::to_string(count));
      }
    } else if (ok) {
      ok = reader.takeHexBytes(count, value.type != eSettingDword, value.data);
    }
    if (!ok) {
      problem = reader.problem();
      return false;
    }
    if (current->find(value.name) != nullptr) {
      problem = "the value \"" + value.name + "\" appears twice in its key";
      return false;
    }
    current->values.push_back(std::move(value));
  }
  return true;
}

}  // namespace osl::internal
