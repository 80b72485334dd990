// Two actions of the service window's pages.
//
// `CUIActionResetServiceStitches` records a service: it asks the technician
// for a text on the on-screen keyboard (a text-entry message box), writes it
// into the next of the five maintenance entries `SRC_MAINTENANCE1` to
// `SRC_MAINTENANCE5` (478 to 482) and sets the stitches since the last
// maintenance (`VYX_STITCHES_OVER_MAINTENANCE`, 252) back to 0. The entries
// form a ring: the first entry without a value (none published yet, or a
// null value) takes the record, and the entry after it (after 482 comes 478)
// is emptied, so that the ring keeps the newest record and up to three older
// ones. When all five hold a value, or the box is cancelled or confirmed
// with an empty text, nothing is sent.
//
// `CUIActionFillDealerDataFromFile` fills the four dealer-data parameters
// `VYX_DEALER_DATA_1` to `VYX_DEALER_DATA_4` (284 to 287) from the first four
// lines of a text file relative to the data root (the service window's is
// "PC_CARD\dealerdata.txt"). A CR or LF ends a line that holds a character
// and is skipped otherwise (so CR LF is one line end and blank lines do not
// count); the end of the file ends the last line, also an empty one, unless
// its last byte ended a line. Further lines are dropped. Each line keeps
// its first 100 bytes as they are (the four lines share the machine's
// EEPROM); a longer line is cut, with a warning that says which. Only the
// first 64 KiB of the file are read (a warning says when there is more).
// A missing file shows the message "File <name> not found!" with the name
// after the last backslash.
//
// Both change parameters only by change requests; their owners apply and
// store them.
//
// Threads: the UI window thread (the message boxes are modal there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_action.h"

namespace UICSrc {

class CUIActionResetServiceStitches final : public UICI::IUIAction,
                                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr std::int32_t kFirstEntry = 478;
  static constexpr std::int32_t kEntries = 5;
  static constexpr std::int32_t kStitchesOverMaintenance = 252;

  using UICI::IUIAction::execute;
  // The value is not used.
  void execute(float value) override;
  // The entry the next record goes to, or -1 when all five hold a value.
  static std::int32_t findCurrentEntry();
  // The entry after it in the ring.
  static std::int32_t nextEntry(std::int32_t entry) noexcept;
};

// The lines of a dealer file, fed byte by byte (see the header comment).
class CDealerDataLines {
 public:
  static constexpr std::size_t kLines = 4;
  static constexpr std::size_t kMaxLineBytes = 100;

  void take(char byte);
  // The file ended after the bytes taken.
  void finish();
  // The first four lines, each at most 100 bytes.
  const std::vector<std::string>& getLines() const noexcept { return lines_; }
  // The numbers (from 1) of the kept lines that were cut.
  const std::vector<std::size_t>& getCutLines() const noexcept { return cut_; }
  // All lines ended, the dropped ones included.
  std::size_t getLineCount() const noexcept { return count_; }

 private:
  void endLine();

  std::vector<std::string> lines_;
  std::vector<std::size_t> cut_;
  std::string current_;
  bool currentCut_ = false;
  bool lastEnded_ = false;
  bool any_ = false;
  std::size_t count_ = 0;
};

class CUIActionFillDealerDataFromFile final
    : public UICI::IUIAction,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr std::int32_t kFirstDealerData = 284;
  static constexpr const char* kServiceFile = "PC_CARD\\dealerdata.txt";
  // The most bytes read of a file.
  static constexpr std::int32_t kMaxFileBytes = 64 * 1024;
  // The message's buffer, its terminating zero included.
  static constexpr std::size_t kMessageBytes = 200;

  explicit CUIActionFillDealerDataFromFile(std::string fileName) : fileName_(std::move(fileName)) {}

  using UICI::IUIAction::execute;
  // The value is not used.
  void execute(float value) override;
  const std::string& getFileName() const noexcept { return fileName_; }
  // "File <name> not found!" with the part after the last backslash, at
  // most 199 characters (the name is shortened at its end).
  static std::string notFoundText(const std::string& fileName);

 private:
  const std::string fileName_;
};

}  // namespace UICSrc
