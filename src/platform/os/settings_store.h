// The settings store: the small typed key/value store under the current user
// in which the emulator's windows keep their settings from one run to the next
// (console shown or hidden, window positions, operating-item layout, chosen
// node values).
//
// Keys are paths such as "Software\Orvanel\Vyx\PFGWin32": components separated
// by "\", matched without regard to case (ASCII letters), written with the
// case they were created with. A key holds named values, also matched without
// regard to case. A value has a type number (eSettingString, eSettingBinary,
// eSettingDword or any other number, kept as it is) and a byte string whose
// exact length is kept: a DWORD written with one byte reads back as one byte.
//
// The store lives in one human-readable text file (default place: see
// defaultSettingsFile). The file is read at the first access; every change
// rewrites it atomically (a temporary file beside it, flushed and renamed
// over it), so a crash leaves either the old or the new file. A file that
// cannot be read or parsed is reported in one line naming the file and the
// line at fault, and the store starts empty; before the first change replaces
// it, the file is moved aside to "<name>.bad" (when that is taken, to
// "<name>.bad.2", "<name>.bad.3" and so on: no kept copy is overwritten), and
// where it went is reported. The file is one any user can edit, so nothing in
// it is trusted: a byte count is checked against the bytes the line holds. A
// path that names a FIFO, device or socket is neither read nor replaced: the
// store starts empty and every change fails with eSettingWriteFailed.
//
// File format: comment lines start with ";", blank lines are ignored, then one
// section per key and one line per value:
//
//   [Software\Orvanel\Vyx\PFGWin32]
//   "DisplayItems"=dword(4):00000001
//   "Visible"=dword(1):01
//   "Caption"=sz(6):"Hello\x00"
//   "Value"=binary(8):00 00 00 00 00 00 f0 3f
//   "Names"=type7(4):61 00 00 00
//
// The number in parentheses is the byte length. A dword shows its bytes from
// the most significant one down, so a 4-byte value reads as the number in hex;
// binary and other types show the bytes in storage order. Value names and
// string data are quoted, with \\, \" and \xHH (for control characters, bytes
// from 0x7f up and any byte a hand edit wants) as escapes. In a key header,
// bytes below 0x20, from 0x7f up and "%" are written as %HH. For hand edits,
// blanks around lines and between binary bytes are accepted, and a key may
// have several sections (their values join); a value named twice in one key
// is a fault.
//
// Threads: every operation may be called from any thread; one lock serialises
// the store, including its file writes. The problem reporter is called outside
// that lock. A key handle refers to its store, which must outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osl {

// Type numbers of values, as the settings of the machine's windows use them.
enum ESettingType : std::uint32_t {
  eSettingString = 1,
  eSettingBinary = 3,
  eSettingDword = 4,
};

// Outcome of an operation on a key.
enum ESettingResult {
  eSettingOk,
  eSettingNotFound,     // no value of that name
  eSettingMoreData,     // the value is longer than the caller's buffer
  eSettingWrongType,    // a typed read found a value of another type
  eSettingWriteFailed,  // the change could not be stored; the store is as before
  eSettingKeyClosed,    // the key handle was closed
};

class CSettingsStore;

// An open key of a settings store. Closing it (or destroying it) only ends the
// handle; the key and its values stay in the store.
class CSettingsKey {
 public:
  CSettingsKey(CSettingsKey&& other) noexcept;
  CSettingsKey& operator=(CSettingsKey&& other) noexcept;
  CSettingsKey(const CSettingsKey&) = delete;
  CSettingsKey& operator=(const CSettingsKey&) = delete;
  ~CSettingsKey() = default;

  bool isOpen() const noexcept { return store_ != nullptr; }
  // The key's path as it was first created.
  const std::string& path() const noexcept { return path_; }

  // Reads a value into the caller's buffer. On entry size is the buffer's
  // capacity, on return the value's length. Found: type is set; a null data
  // pointer only asks for the length (eSettingOk); a buffer shorter than the
  // value answers eSettingMoreData and is left untouched.
  ESettingResult queryValue(std::string_view name, std::uint32_t& type, void* data,
                            std::uint32_t& size) const;

  // Creates or replaces a value with exactly size bytes of data.
  ESettingResult setValue(std::string_view name, std::uint32_t type, const void* data,
                          std::uint32_t size);

  ESettingResult deleteValue(std::string_view name);

  // Reads a DWORD into a 4-byte number: a value of 1 to 4 bytes is taken as
  // little-endian with the missing high bytes 0; a longer one answers
  // eSettingMoreData, another type eSettingWrongType; value then keeps what it
  // held.
  ESettingResult readDword(std::string_view name, std::uint32_t& value) const;
  // Writes a 4-byte DWORD.
  ESettingResult writeDword(std::string_view name, std::uint32_t value);

  void close() noexcept { store_ = nullptr; }

 private:
  friend class CSettingsStore;
  CSettingsKey(CSettingsStore& store, std::string path) : store_(&store), path_(std::move(path)) {}

  CSettingsStore* store_;
  std::string path_;
};

// The file a store keeps its settings in when nothing else is said: the path
// in the environment variable VYX_SETTINGS_FILE when set, else
// "vyx/settings.reg" under $XDG_CONFIG_HOME (when it is an absolute path),
// else under "$HOME/.config".
std::string defaultSettingsFile();

// One settings store on one file.
class CSettingsStore {
 public:
  // Receives each problem report: one line without a line break.
  using FReport = std::function<void(const std::string&)>;

  explicit CSettingsStore(std::string filePath);
  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;
  ~CSettingsStore();

  // The store of the process, on defaultSettingsFile() as it is at the first
  // call, reporting to stderr.
  static CSettingsStore& processStore();

  std::string filePath() const;
  // Moves the store to another file; its content is read from there at the
  // next access. Open keys then refer to the new file.
  void setFilePath(std::string filePath);

  // Replaces the problem reporter (the default writes to stderr). It is
  // called outside the store's lock, so it may use the store itself.
  void setReporter(FReport reporter);

  // Opens a key, creating it when it does not exist yet. Answers none when
  // the path is not a key path (empty, or an empty component such as
  // "a\\b") or when a new key cannot be stored.
  std::optional<CSettingsKey> openKey(std::string_view path);
  // Opens a key only when it exists already; never writes. Readers use it:
  // looking a value up must not cost a rewrite of the whole file.
  std::optional<CSettingsKey> findKey(std::string_view path);

 private:
  friend class CSettingsKey;
  struct CState;

  template <class F>
  auto withState(F&& operation);
  CState& loadedState(std::vector<std::string>& reports);
  bool commit(std::unique_ptr<CState> next, std::vector<std::string>& reports);

  ESettingResult query(const std::string& keyPath, std::string_view name, std::uint32_t& type,
                       void* data, std::uint32_t& size);
  ESettingResult set(const std::string& keyPath, std::string_view name, std::uint32_t type,
                     const void* data, std::uint32_t size);
  ESettingResult remove(const std::string& keyPath, std::string_view name);

  mutable std::mutex mutex_;
  std::string filePath_;
  FReport reporter_;
  std::unique_ptr<CState> state_;  // null until the file has been read
};

}  // namespace osl
