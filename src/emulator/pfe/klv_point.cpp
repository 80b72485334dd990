/*
 * Answers the byte commands written to a simulated motion sensor and sends its motion frames.
 * onWritten takes the received bytes as one command and leads them through the connection check,
 * the commands common to both modes and then the handler of the current mode; answers go back
 * through feed. A measurement adds a second path, in which the cyclic timer calls onTimeout. Both
 * paths count motion from the same last position, so report takes a lock. Mode and word address
 * are process-wide atomics, while page buffer and flash share one mutex.
 */
#include "emulator/pfe/klv_point.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "emulator/pfe/pfe_trace.h"

namespace PFE {
namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kAck = 0x06;
// The measurement frame carries signed bytes, the position read signed words.
constexpr std::int32_t kFrameLimit = 127;
constexpr std::int32_t kXYDataLimit = 32767;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kSetAddress = 0x40;
constexpr const char kSource[] = "KLV_FOOT";

// The sensor hardware's own state, shared by every point of the process.
std::atomic<bool> gApplicationMode{false};
std::atomic<std::uint16_t> gAddress{0};

// The bootloader's page buffer and flash; erased words are not held.
struct SFlash {
  // Guards both the buffer and the words.
  std::mutex lock;
  TBytes buffer;
  // Keyed by word address; an absent key reads as 0xFFFF, so clearing the map erases the flash.
  std::map<std::uint16_t, std::uint16_t> words;
};
// Built on first use, which the language makes thread-safe. Callers must take the lock themselves
// before touching the contents.
SFlash& flash() {
  static SFlash shared;
  return shared;
}

// With lo, splits the low 16 bits of a count in two's complement: -300 is 0xFED4 and gives 0xFE
// here and 0xD4 from lo.
std::uint8_t hi(std::int32_t value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }
std::uint8_t lo(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// The whole command must match, so a known letter followed by further bytes is not that command.
bool is(const TBytes& command, std::string_view text) {
  return command.size() == text.size() && std::equal(text.begin(), text.end(), command.begin());
}

// The texts of the one-letter commands as traced; "" for others.
struct SCommandText {
  const char* command;
  bool application;  // the text of the command in application mode
  const char* text;
};
// A letter has one row for each mode that knows it, because its meaning can differ: "Z" starts the
// application in one mode and reads the motion in the other.
constexpr SCommandText kTexts[] = {
    {"Z", false, ": startApplicationmode"}, {"H", true, ": getHwVersion"},
    {"H", false, ": getHwVersion"},         {"E", true, ": getApplicationVersion"},
    {"E", false, ": getApplicationVersion"}, {"B", true, ": getBootloaderVersion"},
    {"B", false, ": getBootloaderVersion"}, {"K", true, ": getResolutionX"},
    {"Y", true, ": getResolutionY"},        {"P", true, ": startBootloadermode"},
    {"1", true, ": startMeasurement"},      {"0", true, ": stopMeasurement"},
    {"Q", true, ": getSurfaceQuality"},     {"N", true, ": getSerialNumber"},
    {"C", true, ": getChassisNumber"},      {"D", true, ": getProductionDate"},
    {"L", true, ": getLED"},                {"Z", true, ": getXYData"},
    {"S", false, ": getPageSize"},          {"e", false, ": chipErase"},
    {"m", false, ": pageWrite"},            {"R", false, ": readProgrammMemory"},
};

// The traced text of a one-letter command in the mode; "" for others.
std::string_view commandText(const TBytes& command, bool application) {
  for (const SCommandText& entry : kTexts) {
    if (is(command, entry.command) && entry.application == application) return entry.text;
  }
  return {};
}

// What an unconnected sensor traces of a command; "" when it stays silent.
std::string_view unconnectedText(const TBytes& command, bool application) {
  if (!command.empty() && command[0] == 'l') return ": setLED";
  static constexpr std::string_view kTraced = "ZHEBKYP10QNCDLS";
  if (command.size() != 1 || kTraced.find(static_cast<char>(command[0])) == std::string_view::npos) return {};
  const std::string_view text = commandText(command, application);
  // A letter that the current mode does not know is traced with the other mode's text: "K" in
  // bootloader mode still gives ": getResolutionX".
  return text.empty() ? commandText(command, !application) : text;
}

}  // namespace

CKlvOutputPoint::~CKlvOutputPoint() { stop(); }

// All the inputs must be resolved before the first command or timer tick, which use these pointers
// without a check.
void CKlvOutputPoint::resolve() {
  CUartOutputPoint::resolve();
  connected_ = &takeInput("Connected");
  positionX_ = &takeInput("PositionX");
  positionY_ = &takeInput("PositionY");
  resolutionX_ = &takeInput("ResolutionX");
  resolutionY_ = &takeInput("ResolutionY");
  // The behaviour of a real foot is not simulated; the input is read so
  // that network files stay valid.
  (void)takeInput("Behavior");
}

std::int32_t CKlvOutputPoint::increments(float position, float last, float resolution) noexcept {
  if (resolution == 0.0F) return 0;
  const double counts = std::trunc(static_cast<double>(position - last) / static_cast<double>(resolution));
  // NaN fails both comparisons below and would reach the cast, so it is sorted out first. The
  // limits are tested as doubles because casting a value outside the 32-bit range is undefined.
  if (std::isnan(counts)) return 0;
  if (counts >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (counts <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(counts);
}

void CKlvOutputPoint::resetShared() {
  gApplicationMode = false;
  gAddress = 0;
  SFlash& f = flash();
  const std::lock_guard<std::mutex> guard(f.lock);
  f.buffer.clear();
  f.words.clear();
}

// Takes the flash lock itself; a caller that already holds it would deadlock.
std::uint16_t CKlvOutputPoint::flashWord(std::uint16_t wordAddress) {
  SFlash& f = flash();
  const std::lock_guard<std::mutex> guard(f.lock);
  const auto found = f.words.find(wordAddress);
  return found == f.words.end() ? 0xFFFF : found->second;
}

bool CKlvOutputPoint::isApplicationMode() noexcept { return gApplicationMode; }

void CKlvOutputPoint::traceCommand(const std::string& text) {
  traceLine(TCSI::eTraceInfo, kSource + text, TCSI::eKindIn);
}

// The last position advances by the counts reported and not to the present position. With
// resolution 0.5, limit 127 and a move from 0 to 100, the first report gives 127 counts and moves
// the last position to 63.5; the next gives the remaining 73. Timer frames and "Z" answers draw on
// the same last position, so a motion goes into one or the other, not both.
CKlvOutputPoint::SMotion CKlvOutputPoint::report(std::int32_t limit) {
  const std::lock_guard<std::mutex> guard(reportLock_);
  const auto count = [limit](float position, float& last, float resolution) {
    const std::int32_t counts = std::clamp(increments(position, last, resolution), -limit, limit);
    // Zero counts must skip the addition: with an infinite resolution, 0 times infinity is NaN,
    // which would stay in the last position.
    if (counts != 0) last += static_cast<float>(counts) * resolution;
    return counts;
  };
  dx_ = count(static_cast<float>(positionX_->getCachedValue()), lastX_,
              static_cast<float>(resolutionX_->getCachedValue()));
  dy_ = count(static_cast<float>(positionY_->getCachedValue()), lastY_,
              static_cast<float>(resolutionY_->getCachedValue()));
  return {dx_, dy_};
}

void CKlvOutputPoint::setLed(double value) {
  // The value is stored before trigger because evaluate reads it. Setting the value it already has
  // starts no propagation.
  if (led_.exchange(value, std::memory_order_relaxed) != value) trigger();
}

// Leaves the LED as it is; the commands "J" and "0" switch it off themselves.
void CKlvOutputPoint::stopMeasurement() {
  stop();
  measuring_ = false;
}

void CKlvOutputPoint::reset() { stopMeasurement(); }

void CKlvOutputPoint::onTimeout(MSGI::CMsgTimer&) {
  // A tick that arrives after the measurement was ended sends nothing.
  if (!measuring_) return;
  // Losing the connection ends the measurement for good: reconnecting does not resume it, only a
  // new "1" does.
  if (connected_->getCachedValue() == 0.0) return stopMeasurement();
  // The limit of 127 lets each count fit one signed byte, so lo loses nothing: -3 is sent as 0xFD.
  // A frame goes out even when nothing moved.
  const auto [dx, dy] = report(kFrameLimit);
  traceLine(TCSI::eTraceInfo, std::string(kSource) + ": s", TCSI::eKindOut);
  (void)feed(TBytes{'s', lo(dx), lo(dy)});
}

// The handlers index command[0] and rely on the empty check here. The common commands must come
// before the mode is tested, since a "Z" there may change the mode and has then been answered.
void CKlvOutputPoint::onWritten(std::int32_t) {
  const TBytes command = takeAll();
  if (command.empty()) return;
  if (connected_->getCachedValue() == 0.0) return refuseUnconnected(command);
  if (answerCommon(command)) return;
  if (gApplicationMode) {
    answerApplication(command);
  } else {
    answerBootloader(command);
  }
}

// Only traces: an unconnected sensor feeds no answer, and the command changes neither mode nor
// flash.
void CKlvOutputPoint::refuseUnconnected(const TBytes& command) {
  const std::string_view text = unconnectedText(command, gApplicationMode);
  if (text.empty()) return;
  traceCommand(std::string(text) + " - KLVFoot not adjusted");
}

// Returns true when the command has been answered, which keeps it from the handler of the mode.
// "J" tells the mode without changing it: 'a' for the application, 'p' for the bootloader.
bool CKlvOutputPoint::answerCommon(const TBytes& command) {
  if (is(command, "J")) {
    if (led_.load(std::memory_order_relaxed) != 0.0) setLed(0.0);
    stopMeasurement();
    (void)feed(TBytes{static_cast<std::uint8_t>(gApplicationMode ? 'a' : 'p')});
    return true;
  }
  if (is(command, "Z") && !gApplicationMode) {
    traceCommand(": startApplicationmode");
    gApplicationMode = true;
    (void)feed(TBytes{kAck});
    return true;
  }
  // Here the text is the answer to send, not a trace text, and the mode flag is not read: both
  // modes answer alike.
  static constexpr SCommandText kVersions[] = {
      {"H", true, "H0030"}, {"E", true, "E0033"}, {"B", true, "B0027"}};
  for (const SCommandText& version : kVersions) {
    if (!is(command, version.command)) continue;
    traceCommand(std::string(commandText(command, gApplicationMode)));
    (void)feed(toBytes(version.text));
    return true;
  }
  return false;
}

void CKlvOutputPoint::answerApplication(const TBytes& command) {
  // Answers the command's letter and the bits of the 32-bit float, highest byte first: 0.5 is
  // 0x3F000000 and goes out as 3F 00 00 00.
  const auto resolution = [&](CExpression* source, std::uint8_t letter) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(source->getCachedValue()));
    (void)feed(TBytes{letter, static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                      static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
  };
  static constexpr SCommandText kFixed[] = {
      {"Q", true, "Q0"}, {"N", true, "N3333335566"}, {"C", true, "C06333355"}, {"D", true, "D06122006"}};
  for (const SCommandText& fixed : kFixed) {
    if (!is(command, fixed.command)) continue;
    traceCommand(std::string(commandText(command, true)));
    (void)feed(toBytes(fixed.text));
    return;
  }
  if (is(command, "K") || is(command, "Y")) {
    traceCommand(std::string(commandText(command, true)));
    return resolution(command[0] == 'K' ? resolutionX_ : resolutionY_, command[0]);
  }
  if (is(command, "P")) {
    traceCommand(": startBootloadermode");
    gApplicationMode = false;
    (void)feed(TBytes{kAck});
    return;
  }
  if (is(command, "1")) {
    traceCommand(": startMeasurement");
    setLed(1.0);
    // The exchange makes a repeated "1" leave the running timer alone. No acknowledgement is sent;
    // the frames from onTimeout are the reply.
    if (!measuring_.exchange(true)) startCyclic(kReportPeriodMs);
    return;
  }
  if (is(command, "0")) {
    traceCommand(": stopMeasurement");
    setLed(0.0);
    stopMeasurement();
    (void)feed(TBytes{kAck});
    return;
  }
  if (is(command, "L")) {
    traceCommand(": getLED");
    (void)feed(TBytes{'L', static_cast<std::uint8_t>(led_.load(std::memory_order_relaxed) != 0.0 ? 1 : 0)});
    return;
  }
  if (is(command, "Z")) {
    traceCommand(": getXYData");
    // The wider limit fits the signed 16-bit fields of this answer: 300 counts go out as 01 2C.
    const auto [dx, dy] = report(kXYDataLimit);
    if (dx != 0 || dy != 0) {
      traceCommand(": dxIncrements=" + std::to_string(dx) + " dyIncrements=" + std::to_string(dy));
    }
    (void)feed(TBytes{'Z', hi(dx), lo(dx), hi(dy), lo(dy)});
    return;
  }
  if (command[0] == 'l') {
    traceCommand(": setLEDOn");
    // The second byte is the raw value 0 or 1, not a digit: the character '1' is 0x31 and is
    // refused. A refused or absent value leaves the LED unchanged, yet the command is still
    // acknowledged.
    if (command.size() >= 2 && command[1] <= 1) {
      setLed(command[1]);
    } else {
      traceLine(TCSI::eTraceError, std::string(kSource) + ": setLEDOn wrong command");
    }
    (void)feed(TBytes{kAck});
    return;
  }
  traceLine(TCSI::eTraceError, "KLV-Foot im Applikationsmodus, unbekanntes Kommando: " +
                                   std::string(command.begin(), command.end()));
  (void)feed(TBytes{kNak});
}

// A download runs through the shared state in order: set the address, fill the buffer with 'M',
// write it with "m", then read it back with "R" after setting the address again, because "m" does
// not move it.
void CKlvOutputPoint::answerBootloader(const TBytes& command) {
  if (is(command, "S")) {
    traceCommand(": getPageSize");
    (void)feed(TBytes{'S', kPageSize});
    return;
  }
  if (is(command, "e")) {
    traceCommand(": chipErase");
    {
      SFlash& f = flash();
      const std::lock_guard<std::mutex> guard(f.lock);
      f.buffer.clear();
      f.words.clear();
    }
    (void)feed(TBytes{kAck});
    return;
  }
  if (command[0] == kSetAddress) {
    traceCommand(": setAddress");
    // Both address bytes must be there before they are read. A short command gets no answer and
    // leaves the address as it was.
    if (command.size() < 3) {
      traceLine(TCSI::eTraceError, std::string(kSource) + ": setAddress without its two address bytes");
      return;
    }
    // High byte first: 40 01 20 sets word address 0x0120.
    gAddress = static_cast<std::uint16_t>(command[1] << 8 | command[2]);
    (void)feed(TBytes{kAck});
    return;
  }
  if (command[0] == 'M') {
    traceCommand(": fillBuffer");
    // The count is in words, so 2 * count data bytes follow it. A missing count byte is turned
    // into 0x80, which the next test refuses.
    const std::size_t count = command.size() < 2 ? 0x80 : command[1];
    // The size test keeps the copy below within the command: a count of 2 needs 6 bytes in all.
    // Surplus bytes are ignored, and a count of 0 empties the buffer.
    if (count >= 0x80 || command.size() < 2 + 2 * count) {
      traceLine(TCSI::eTraceError, std::string(kSource) + ": fillBuffer count does not match the bytes sent");
      return;
    }
    {
      SFlash& f = flash();
      const std::lock_guard<std::mutex> guard(f.lock);
      f.buffer.assign(command.begin() + 2, command.begin() + static_cast<std::ptrdiff_t>(2 + 2 * count));
    }
    const std::uint16_t address = gAddress;
    // The word address after the block, wrapping at 16 bits. Address 0x0120 with count 0x10 is
    // answered as 10 01 20 01 30; the shared address itself does not move.
    const auto end = static_cast<std::uint16_t>(address + count);
    (void)feed(TBytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                      static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(end >> 8),
                      static_cast<std::uint8_t>(end & 0xFF)});
    return;
  }
  if (is(command, "m")) {
    traceCommand(": pageWrite");
    {
      // The words lie low byte first in the buffer.
      SFlash& f = flash();
      const std::lock_guard<std::mutex> guard(f.lock);
      const std::uint16_t address = gAddress;
      // At address 0x0100 the buffer 34 12 78 56 stores 0x1234 at 0x0100 and 0x5678 at 0x0101.
      // Words already there are replaced, and the buffer stays filled afterwards.
      for (std::size_t i = 0; i + 1 < f.buffer.size(); i += 2) {
        f.words[static_cast<std::uint16_t>(address + i / 2)] =
            static_cast<std::uint16_t>(f.buffer[i] | f.buffer[i + 1] << 8);
      }
    }
    (void)feed(TBytes{kAck});
    return;
  }
  if (is(command, "R")) {
    traceCommand(": readProgrammMemory");
    // fetch_add gives the address to read and moves on in one step, wrapping from 0xFFFF to 0. The
    // answer is high byte first, unlike the page buffer: a word loaded as 34 12 reads back as 12
    // 34.
    const std::uint16_t word = flashWord(gAddress.fetch_add(1));
    (void)feed(TBytes{hi(word), lo(word)});
    return;
  }
  // An unknown command is acknowledged here, whereas the application mode answers it with kNak.
  traceLine(TCSI::eTraceError,
            "KLV-Foot im Bootloadermodus, unbekanntes Kommando, Firmware-Download is not yet emulated.");
  (void)feed(TBytes{kAck});
}

}  // namespace PFE
