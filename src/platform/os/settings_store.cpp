#include "platform/os/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/internal/settings_text.h"
#include "platform/os/system_path.h"

namespace osl {

using internal::CSettingsContent;
using internal::CSettingsKeyContent;
using internal::CSettingsValue;

struct CSettingsStore::CState {
  CSettingsContent content;
  bool fileIsBad = false;  // to be moved aside before the next write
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
      "; the store starts empty and the file will be moved aside at the next change";
  const EFileKind kind = fileKind(filePath_);
  if (kind == EFileKind::eNone) return *state_;
  if (kind == EFileKind::eOther) {
    // Reading a FIFO or a device could wait for ever or never end, and
    // moving it aside or replacing it could break the machine (think of
    // /dev/null): such a path is left alone.
    reports.push_back(where + " is not a regular file but a FIFO, device or socket: it is "
                      "neither read nor replaced, and the store starts empty");
    return *state_;
  }
  std::string text;
  const auto error = readWholeFile(filePath_, text);
  if (error == std::errc::no_such_file_or_directory) return *state_;
  if (error) {
    reports.push_back(where + " cannot be read: " + error.message() + consequence);
    state_->fileIsBad = true;
    return *state_;
  }
  CSettingsContent parsed;
  std::size_t badLine = 0;
  std::string problem;
  if (!parsed.parse(text, badLine, problem)) {
    reports.push_back(where + " line " + std::to_string(badLine) + ": " + problem + consequence);
    state_->fileIsBad = true;
    return *state_;
  }
  state_->content = std::move(parsed);
  return *state_;
}

namespace {

// Moves the file to "<path>.bad", or when that is taken to "<path>.bad.2",
// "<path>.bad.3" and so on: a copy kept earlier is never overwritten.
std::error_code moveAside(const std::string& path, std::string& aside) {
  for (unsigned n = 1; n <= kMaxKeptCopies; ++n) {
    aside = keptCopyName(path, n);
    const auto error = renameNoReplace(path, aside);
    if (error != std::errc::file_exists) return error;
  }
  return std::make_error_code(std::errc::file_exists);
}

}  // namespace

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
  if (fileKind(filePath_) == EFileKind::eOther) {
    reports.push_back(where + " cannot be written: it is a FIFO, device or socket, which is "
                      "never replaced; the change is not stored");
    return false;
  }
  if (state_->fileIsBad) {
    // The unreadable file may still hold what the user wants back: it is
    // kept under another name rather than overwritten.
    std::string aside;
    const auto error = moveAside(filePath_, aside);
    if (error == std::errc::file_exists) {
      reports.push_back(where + " cannot be moved aside: \"" + filePath_ + ".bad\" up to \"" +
                        filePath_ + ".bad." + std::to_string(kMaxKeptCopies) +
                        "\" are all taken; the change is not stored");
      return false;
    }
    if (error && error != std::errc::no_such_file_or_directory) {
      reports.push_back(where + " cannot be moved to \"" + aside + "\": " + error.message() +
                        "; the change is not stored");
      return false;
    }
    if (!error) reports.push_back(where + ": the unusable file was moved to \"" + aside + "\"");
    state_->fileIsBad = false;
    next->fileIsBad = false;
  }
  if (const auto error = writeFileAtomically(filePath_, next->content.serialize())) {
    reports.push_back(where + " cannot be written: " + error.message() +
                      "; the change is not stored");
    return false;
  }
  state_ = std::move(next);
  return true;
}

std::optional<CSettingsKey> CSettingsStore::openKey(std::string_view path) {
  if (!internal::isKeyPath(path)) return std::nullopt;
  return withState([&](CState& state, std::vector<std::string>& reports) -> std::optional<CSettingsKey> {
    if (const auto* key = state.content.find(path)) return CSettingsKey(*this, key->path);
    auto next = std::make_unique<CState>(state);
    next->content.findOrAdd(path);
    if (!commit(std::move(next), reports)) return std::nullopt;
    return CSettingsKey(*this, std::string(path));
  });
}

std::optional<CSettingsKey> CSettingsStore::findKey(std::string_view path) {
  if (!internal::isKeyPath(path)) return std::nullopt;
  return withState([&](CState& state, std::vector<std::string>&) -> std::optional<CSettingsKey> {
    if (const auto* key = state.content.find(path)) return CSettingsKey(*this, key->path);
    return std::nullopt;
  });
}

ESettingResult CSettingsStore::query(const std::string& keyPath, std::string_view name,
                                     std::uint32_t& type, void* data, std::uint32_t& size) {
  return withState([&](CState& state, std::vector<std::string>&) {
    CSettingsKeyContent* key = state.content.find(keyPath);
    const CSettingsValue* value = key == nullptr ? nullptr : key->find(name);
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
    CSettingsKeyContent* key = state.content.find(keyPath);
    const CSettingsValue* old = key == nullptr ? nullptr : key->find(name);
    if (old != nullptr && old->type == type && old->data == bytes) return eSettingOk;
    auto next = std::make_unique<CState>(state);
    CSettingsKeyContent& nextKey = next->content.findOrAdd(keyPath);
    if (CSettingsValue* value = nextKey.find(name)) {
      value->type = type;
      value->data = bytes;
    } else {
      nextKey.values.push_back(CSettingsValue{std::string(name), type, bytes});
    }
    return commit(std::move(next), reports) ? eSettingOk : eSettingWriteFailed;
  });
}

ESettingResult CSettingsStore::remove(const std::string& keyPath, std::string_view name) {
  return withState([&](CState& state, std::vector<std::string>& reports) {
    CSettingsKeyContent* key = state.content.find(keyPath);
    if (key == nullptr || key->find(name) == nullptr) return eSettingNotFound;
    auto next = std::make_unique<CState>(state);
    auto& values = next->content.findOrAdd(keyPath).values;
    std::erase_if(values, [&](const CSettingsValue& v) {
      return equalsWithoutCase(v.name, name);
    });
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
