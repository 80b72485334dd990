/*
 * Turns two button presses into parameter change requests. Recording a service finds the free
 * entry of the ring, takes the text through a scratch parameter and sends its three requests only
 * once a text is there. Filling the dealer data feeds a file byte by byte to the line splitter and
 * sends each kept line as soon as it ends, so requests are already out before reading is over.
 * Neither action keeps state between presses.
 */
#include "ui/service/uicsrc/service_records.h"

#include <memory>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/trace_source.h"
#include "ui/service/uicsrc/uicsrc_trace.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICSrc {

// ------------------------------------------------------- the service record

std::int32_t CUIActionResetServiceStitches::findCurrentEntry() {
  for (std::int32_t id = kFirstEntry; id < kFirstEntry + kEntries; ++id) {
    // The gap marks the ring's position: with 478 to 480 filled and 481 empty, 481 takes the
    // record and 482 becomes the new gap.
    if (!PARI::hasParameterValue(PARI::getLastParameterChanged(id), PARI::TEMP, true)) return id;
  }
  return -1;
}

std::int32_t CUIActionResetServiceStitches::nextEntry(std::int32_t entry) noexcept {
  return entry + 1 < kFirstEntry + kEntries ? entry + 1 : kFirstEntry;
}

void CUIActionResetServiceStitches::execute(float /*value*/) {
  const std::int32_t current = findCurrentEntry();
  if (current < 0) return;
  const PARI::TParameterPtr edited(new PARI::CParameter(current, new PARI::CVariant(std::string())));
  if (UICUtil::IUIWinMsgBox::create(UICUtil::IUIWinMsgBox::kTypeTextEntry, nullptr, edited, nullptr) !=
      UICUtil::IUIWinMsgBox::kConfirmed) {
    return;
  }
  if (!PARI::hasParameterValue(edited, PARI::TEMP, true)) return;
  const std::string text = edited->getValue(PARI::TEMP, true)->getString();
  // Going on with an empty text would still empty the next entry and zero the stitch count.
  if (text.empty()) return;
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(current, new PARI::CVariant(text))));
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(nextEntry(current))));
  (void)sendLong(kStitchesOverMaintenance, 0);
}

// ------------------------------------------------------- the dealer file

void CDealerDataLines::take(char byte) {
  any_ = true;
  lastEnded_ = false;
  if (byte == '\r' || byte == '\n') {
    if (!current_.empty()) endLine();
    return;
  }
  // Exactly 100 bytes fit uncut; the 101st is dropped and marks the line.
  if (current_.size() < kMaxLineBytes) {
    current_.push_back(byte);
  } else {
    currentCut_ = true;
  }
}

void CDealerDataLines::finish() {
  // After "A\n" the last byte ended a line, so nothing is added; after "A\r\n" the LF ended none,
  // so an empty second line follows.
  if (any_ && !lastEnded_) endLine();
  any_ = false;
}

void CDealerDataLines::endLine() {
  ++count_;
  // From the fifth line on only the count grows.
  if (lines_.size() < kLines) {
    lines_.push_back(current_);
    if (currentCut_) cut_.push_back(lines_.size());
  }
  current_.clear();
  currentCut_ = false;
  lastEnded_ = true;
}

std::string CUIActionFillDealerDataFromFile::notFoundText(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('\\');
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  static constexpr std::string_view kHead = "File ";
  static constexpr std::string_view kTail = " not found!";
  // 200 - 1 - 5 - 11 leaves 183 bytes for the name.
  const std::size_t room = kMessageBytes - 1 - kHead.size() - kTail.size();
  if (name.size() > room) name.resize(room);
  return std::string(kHead) + name + std::string(kTail);
}

void CUIActionFillDealerDataFromFile::execute(float /*value*/) {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  const std::unique_ptr<FSAI::IReader> reader(files != nullptr ? files->createReader(false, fileName_) : nullptr);
  if (reader == nullptr || !reader->isOk()) {
    const std::string text = notFoundText(fileName_);
    (void)UICUtil::IUIWinMsgBox::create(0, text.c_str(), PARI::TParameterPtr(), nullptr);
    return;
  }
  CDealerDataLines lines;
  std::size_t sent = 0;
  char byte = 0;
  std::int32_t read = 0;
  bool more = reader->read(&byte, 1) == 1;
  while (more) {
    lines.take(byte);
    ++read;
    // One byte is probed past the limit, so a file of exactly 65536 bytes gives no warning.
    if (read >= kMaxFileBytes) {
      char next = 0;
      if (reader->read(&next, 1) == 1) {
        traceLine(TCSI::eTraceWarning, "CUIActionFillDealerDataFromFile: " + fileName_ + " is longer than " +
                                           std::to_string(kMaxFileBytes) + " bytes; the rest is not read");
      }
      more = false;
    } else {
      more = reader->read(&byte, 1) == 1;
    }
    // Must precede the sending loop, or an unterminated last line would never be sent.
    if (!more) lines.finish();
    // Each line is sent as it ends.
    for (; sent < lines.getLines().size(); ++sent) {
      (void)send(PARI::TParameterConstPtr(new PARI::CParameter(
          kFirstDealerData + static_cast<std::int32_t>(sent), new PARI::CVariant(lines.getLines()[sent]))));
    }
  }
  for (const std::size_t cut : lines.getCutLines()) {
    traceLine(TCSI::eTraceWarning, "CUIActionFillDealerDataFromFile: line " + std::to_string(cut) + " of " +
                                       fileName_ + " is cut at " + std::to_string(CDealerDataLines::kMaxLineBytes) +
                                       " bytes");
  }
}

}  // namespace UICSrc
