#include "platform/os/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/os/host_files.h"

namespace osl {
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

bool equalsWithoutCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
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

// A key path is one or more non-empty components separated by "\".
bool isKeyPath(std::string_view path) noexcept {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  return path.find("\\\\") == std::string_view::npos;
}

struct CValue {
  std::string name;
  std::uint32_t type = 0;
  std::string data;
};

struct CKey {
  std::string path;  // as first created
  std::vector<CValue> values;

  CValue* find(std::string_view name) {
    for (auto& v : values) {
      if (equalsWithoutCase(v.name, name)) return &v;
    }
    return nullptr;
  }
};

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

void appendValue(std::string& out, const CValue& value) {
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
  // first; else count pairs in storage order with blanks between them.
  bool takeHexBytes(std::uint32_t count, bool separate, std::string& out) {
    out.assign(count, '\0');
    for (std::uint32_t i = 0; i < count; ++i) {
      if (separate && i > 0) {
        if (rest_.empty() || (rest_.front() != ' ' && rest_.front() != '\t')) break;
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
      }
      if (rest_.size() < 2 || hexValue(rest_[0]) < 0 || hexValue(rest_[1]) < 0) {
        return fail("expected " + std::to_string(count) + " bytes as hex digit pairs");
      }
      const char byte = static_cast<char>(hexValue(rest_[0]) * 16 + hexValue(rest_[1]));
      out[separate ? i : count - 1 - i] = byte;
      rest_.remove_prefix(2);
    }
    if (!rest_.empty()) {
      return fail(hexValue(rest_.front()) >= 0 || rest_.front() == ' '
                      ? "more data than the byte count " + std::to_string(count) + " says"
                      : "expected " + std::to_string(count) + " bytes as hex digit pairs");
    }
    return true;
  }

 private:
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

struct CSettingsStore::CState {
  std::map<std::string, CKey> keys;  // by folded path
  bool fileIsBad = false;            // to be moved aside before the next write

  CKey* find(std::string_view path) {
    const auto it = keys.find(folded(path));
    return it == keys.end() ? nullptr : &it->second;
  }
  CKey& findOrAdd(std::string_view path) {
    auto [it, added] = keys.try_emplace(folded(path));
    if (added) it->second.path = std::string(path);
    return it->second;
  }

  std::string serialize() const {
    std::string out(kFileHeader);
    for (const auto& [foldedPath, key] : keys) {
      out += '\n';
      appendKeyHeader(out, key.path);
      for (const auto& value : key.values) appendValue(out, value);
    }
    return out;
  }

  // Parses the file's text; on a fault leaves the line number and reason.
  bool parse(std::string_view text, std::size_t& badLine, std::string& problem) {
    CKey* current = nullptr;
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
      CValue value;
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
};

// ---- the store -------------------------------------------------------------

std::string defaultSettingsFile() {
  const auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : std::string(v);
  };
  if (auto file = env("VYX_SETTINGS_FILE"); !file.empty()) return file;
  if (auto config = env("XDG_CONFIG_HOME"); !config.empty() && config.front() == '/') {
    return config + "/vyx/settings.reg";
  }
  std::string home = env("HOME");
  if (home.empty()) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      home = found->pw_dir;
    }
  }
  // Without any home the settings stay beside the current directory rather
  // than nowhere.
  if (home.empty()) return ".config/vyx/settings.reg";
  return home + "/.config/vyx/settings.reg";
}

CSettingsStore::CSettingsStore(std::string filePath)
    : filePath_(std::move(filePath)),
      reporter_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

CSettingsStore::~CSettingsStore() = default;

CSettingsStore& CSettingsStore::processStore() {
  static CSettingsStore store(defaultSettingsFile());
  return store;
}

std::string CSettingsStore::filePath() const {
  const std::lock_guard lock(mutex_);
  return filePath_;
}

void CSettingsStore::setFilePath(std::string filePath) {
  const std::lock_guard lock(mutex_);
  filePath_ = std::move(filePath);
  state_.reset();
}

void CSettingsStore::setReporter(FReport reporter) {
  const std::lock_guard lock(mutex_);
  reporter_ = std::move(reporter);
}

// Runs one operation on the loaded state under the lock, then hands the
// problem reports it gathered to the reporter after the lock is released, so
// that a reporter may use the store itself.
template <class F>
auto CSettingsStore::withState(F&& operation) {
  std::vector<std::string> reports;
  FReport reporter;
  auto result = [&] {
    const std::lock_guard lock(mutex_);
    reporter = reporter_;
    return operation(loadedState(reports), reports);
  }();
  if (reporter) {
    for (const auto& line : reports) reporter(line);
  }
  return result;
}

CSettingsStore::CState& CSettingsStore::loadedState(std::vector<std::string>& reports) {
  if (state_) return *state_;
  state_ = std::make_unique<CState>();
  const std::string where = "settings store \"" + filePath_ + "\"";
  const std::string consequence =
      "; the store starts empty and the file will be moved to \"" + filePath_ +
      ".bad\" at the next change";
  std::string text;
  const auto error = readWholeFile(filePath_, text);
  if (error == std::errc::no_such_file_or_directory) return *state_;
  if (error) {
    reports.push_back(where + " cannot be read: " + error.message() + consequence);
    state_->fileIsBad = true;
    return *state_;
  }
  CState parsed;
  std::size_t badLine = 0;
  std::string problem;
  if (!parsed.parse(text, badLine, problem)) {
    reports.push_back(where + " line " + std::to_string(badLine) + ": " + problem + consequence);
    state_->fileIsBad = true;
    return *state_;
  }
  *state_ = std::move(parsed);
  return *state_;
}

bool CSettingsStore::commit(std::unique_ptr<CState> next, std::vector<std::string>& reports) {
  const std::string where = "settings store \"" + filePath_ + "\"";
  const auto slash = filePath_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (const auto error = createDirectories(filePath_.substr(0, slash))) {
      reports.push_back(where + " cannot be written: its folder cannot be made: " +
                        error.message());
      return false;
    }
  }
  if (state_->fileIsBad) {
    // The unreadable file may still hold what the user wants back: it is
    // kept under another name rather than overwritten.
    const std::string aside = filePath_ + ".bad";
    if (std::rename(filePath_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      reports.push_back(where + " cannot be moved to \"" + aside +
                        "\": " + std::strerror(errno) + "; the change is not stored");
      return false;
    }
    state_->fileIsBad = false;
    next->fileIsBad = false;
  }
  if (const auto error = writeFileAtomically(filePath_, next->serialize())) {
    reports.push_back(where + " cannot be written: " + error.message() +
                      "; the change is not stored");
    return false;
  }
  state_ = std::move(next);
  return true;
}

std::optional<CSettingsKey> CSettingsStore::openKey(std::string_view path) {
  if (!isKeyPath(path)) return std::nullopt;
  return withState([&](CState& state, std::vector<std::string>& reports) -> std::optional<CSettingsKey> {
    if (const CKey* key = state.find(path)) return CSettingsKey(*this, key->path);
    auto next = std::make_unique<CState>(state);
    next->findOrAdd(path);
    if (!commit(std::move(next), reports)) return std::nullopt;
    return CSettingsKey(*this, std::string(path));
  });
}

ESettingResult CSettingsStore::query(const std::string& keyPath, std::string_view name,
                                     std::uint32_t& type, void* data, std::uint32_t& size) {
  return withState([&](CState& state, std::vector<std::string>&) {
    CKey* key = state.find(keyPath);
    const CValue* value = key == nullptr ? nullptr : key->find(name);
    if (value == nullptr) return eSettingNotFound;
    type = value->type;
    const auto length = static_cast<std::uint32_t>(value->data.size());
    if (data != nullptr && size < length) {
      size = length;
      return eSettingMoreData;
    }
    if (data != nullptr) std::memcpy(data, value->data.data(), length);
    size = length;
    return eSettingOk;
  });
}

ESettingResult CSettingsStore::set(const std::string& keyPath, std::string_view name,
                                   std::uint32_t type, const void* data, std::uint32_t size) {
  const std::string bytes(static_cast<const char*>(data), data == nullptr ? 0 : size);
  return withState([&](CState& state, std::vector<std::string>& reports) {
    // The desktop windows store their positions on every move; a value that
    // does not change need not touch the disk.
    CKey* key = state.find(keyPath);
    const CValue* old = key == nullptr ? nullptr : key->find(name);
    if (old != nullptr && old->type == type && old->data == bytes) return eSettingOk;
    auto next = std::make_unique<CState>(state);
    CKey& nextKey = next->findOrAdd(keyPath);
    if (CValue* value = nextKey.find(name)) {
      value->type = type;
      value->data = bytes;
    } else {
      nextKey.values.push_back(CValue{std::string(name), type, bytes});
    }
    return commit(std::move(next), reports) ? eSettingOk : eSettingWriteFailed;
  });
}

ESettingResult CSettingsStore::remove(const std::string& keyPath, std::string_view name) {
  return withState([&](CState& state, std::vector<std::string>& reports) {
    CKey* key = state.find(keyPath);
    if (key == nullptr || key->find(name) == nullptr) return eSettingNotFound;
    auto next = std::make_unique<CState>(state);
    auto& values = next->findOrAdd(keyPath).values;
    std::erase_if(values, [&](const CValue& v) { return equalsWithoutCase(v.name, name); });
    return commit(std::move(next), reports) ? eSettingOk : eSettingWriteFailed;
  });
}

// ---- key handles -----------------------------------------------------------

CSettingsKey::CSettingsKey(CSettingsKey&& other) noexcept
    : store_(other.store_), path_(std::move(other.path_)) {
  other.store_ = nullptr;
}

CSettingsKey& CSettingsKey::operator=(CSettingsKey&& other) noexcept {
  store_ = other.store_;
  path_ = std::move(other.path_);
  other.store_ = nullptr;
  return *this;
}

ESettingResult CSettingsKey::queryValue(std::string_view name, std::uint32_t& type, void* data,
                                        std::uint32_t& size) const {
  if (store_ == nullptr) return eSettingKeyClosed;
  return store_->query(path_, name, type, data, size);
}

ESettingResult CSettingsKey::setValue(std::string_view name, std::uint32_t type,
                                      const void* data, std::uint32_t size) {
  if (store_ == nullptr) return eSettingKeyClosed;
  return store_->set(path_, name, type, data, size);
}

ESettingResult CSettingsKey::deleteValue(std::string_view name) {
  if (store_ == nullptr) return eSettingKeyClosed;
  return store_->remove(path_, name);
}

ESettingResult CSettingsKey::readDword(std::string_view name, std::uint32_t& value) const {
  std::uint32_t type = 0;
  unsigned char bytes[4] = {};
  std::uint32_t size = sizeof(bytes);
  const auto result = queryValue(name, type, bytes, size);
  if (result != eSettingOk) return result;
  if (type != eSettingDword) return eSettingWrongType;
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return eSettingOk;
}

ESettingResult CSettingsKey::writeDword(std::string_view name, std::uint32_t value) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return setValue(name, eSettingDword, bytes, sizeof(bytes));
}

}  // namespace osl
