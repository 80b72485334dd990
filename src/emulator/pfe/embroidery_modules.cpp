/*
 * Turns each command the machine software writes to a module's UART into the bytes that module
 * would send back. `onWritten` takes the written bytes, checks the Connected input and passes a
 * non-empty command to `answer`, whose switch on the first byte picks the reply. State carries
 * over between commands: the NG module keeps its position and last move answer, the ANS module its
 * hoop code, offsets and flags. Replies due after the write has returned come from `onTimeout`.
 * `resolve` must run first, since the input pointers it sets are null until then.
 */
#include "emulator/pfe/embroidery_modules.h"

#include <array>
#include <string>
#include <string_view>

#include "emulator/pfe/pfe_trace.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/clock.h"

namespace PFE {
namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kAck = 0x06;

// An empty range gives 0. A block that ends with its own XOR gives 0 when the whole of it is run
// through here again.
std::uint8_t xorOf(TBytes::const_iterator begin, TBytes::const_iterator end) {
  std::uint8_t sum = 0;
  for (auto at = begin; at != end; ++at) sum ^= *at;
  return sum;
}

std::uint8_t hi(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }
std::uint8_t lo(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// The hoop code a module reports for the network's hoop value: one of its
// known codes, else 0.
template <std::size_t N>
std::uint8_t knownCode(double value, const std::array<std::uint8_t, N>& codes) {
  for (const std::uint8_t code : codes) {
    // The comparison is exact, in double: 9.0 matches code 9, while 9.5 matches nothing and ends
    // as 0.
    if (value == code) return code;
  }
  return 0;
}

// A command the module cannot answer: traced, and the machine's read runs
// into its time-out.
void refuse(const char* module, const TBytes& command, const char* why) {
  std::string text = std::string(module) + " ignores the command";
  // Each byte is shown as two hex digits, so a move cut short after 4D 06 is traced as "...
  // ignores the command 4D 06: a move carries ...".
  for (const std::uint8_t byte : command) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  text += ": ";
  text += why;
  traceLine(TCSI::eTraceError, text);
}

}  // namespace

// --- NG module ---

void CEmbroideryModuleNGOutputPoint::resolve() {
  CUartOutputPoint::resolve();
  // `takeInput` also enters the node in this point's inputs, so linking makes the point a
  // dependent and a change of EFControl leads to `evaluate`. A name absent from the network file
  // ends the build with a fault.
  connected_ = &takeInput("Connected");
  hoopType_ = &takeInput("HoopType");
  efControl_ = &takeInput("EFControl");
}

double CEmbroideryModuleNGOutputPoint::evaluate() {
  // `getValue` rather than the cached value: in a propagation the input may still be dirty and is
  // then computed first.
  const double control = efControl_->getValue();
  // A timer that is already armed is left to run, so several evaluations in a row lead to one
  // feed. The timer is used because this runs inside a propagation, which must not sleep or feed.
  if (control == 0.0 && !isArmed()) {
    const std::lock_guard<std::mutex> guard(moveAnswerLock_);
    if (!moveAnswer_.empty()) startOnce(kReleaseDelayMs);
  }
  return control;
}

void CEmbroideryModuleNGOutputPoint::onTimeout(MSGI::CMsgTimer&) {
  TBytes kept;
  {
    const std::lock_guard<std::mutex> guard(moveAnswerLock_);
    // Copied so that the lock is released before `feed`. The kept answer itself stays until the
    // next move replaces it.
    kept = moveAnswer_;
  }
  if (!kept.empty()) (void)feed(kept);
}

void CEmbroideryModuleNGOutputPoint::onWritten(std::int32_t) {
  // The bytes are taken before the connection is checked, so a command written while disconnected
  // is dropped and not answered after a reconnect.
  const TBytes command = takeAll();
  if (command.empty() || connected_->getCachedValue() == 0.0) return;
  answer(command);
}

std::uint8_t CEmbroideryModuleNGOutputPoint::hoopCode() const {
  static constexpr std::array<std::uint8_t, 6> kCodes{15, 13, 10, 9, 5, 4};
  return knownCode(hoopType_->getCachedValue(), kCodes);
}

TBytes CEmbroideryModuleNGOutputPoint::position(std::uint8_t letter, std::uint16_t value) const {
  // For 'v' and 1671 (0x0687) the answer is 76 06 87 70, the last byte being 76 XOR 06.
  return {letter, hi(value), lo(value), static_cast<std::uint8_t>(letter ^ hi(value))};
}

void CEmbroideryModuleNGOutputPoint::answer(const TBytes& command) {
  switch (command[0]) {
    case 'C':
    case 'H':
      // Both commands put the position back to the reference point, which a later V, W or U then
      // reports.
      x_ = kReferenceX;
      y_ = kReferenceY;
      (void)feed(TBytes{kAck});
      (void)feed(TBytes{static_cast<std::uint8_t>(command[0] == 'C' ? 'c' : 'h'), 0x00, 0x00});
      return;
    case 'P':
      (void)feed(TBytes{kAck});
      (void)feed(TBytes{'p', 0x00, 0x00});
      return;
    case 'D':
      return move(command, 'd');
    case 'M':
      return move(command, 'm');
    case 'F':
      (void)feed(TBytes{'f', hoopCode()});
      return;
    case 'G':
      (void)feed(TBytes{'g', 0x00, 0x00, 0x00, 0x00, 0x00});
      return;
    case 'I': {
      TBytes identity = toBytes("i010011");
      identity.push_back(xorOf(identity.begin(), identity.end()));
      (void)feed(identity);
      return;
    }
    case 'L':
      return info(command);
    case 'S':
      (void)feed(TBytes{'s', 0x06, 'G'});
      return;
    case 'U':
      return answerUpdate(command);
    case 'V':
      (void)feed(position('v', x_));
      return;
    case 'W':
      (void)feed(position('w', y_));
      return;
    case 'X':
    case 'Y':
    case 'Z':
      (void)feed(TBytes{kAck});
      return;
    default:
      return;
  }
}

void CEmbroideryModuleNGOutputPoint::move(const TBytes& command, std::uint8_t letter) {
  if (command.size() < 5) return refuse(kClassName, command, "a move carries X and Y in bytes 2 to 5");
  // High byte first: 06 87 gives 0x0687, which is 1671. Bytes after the fifth are ignored.
  x_ = static_cast<std::uint16_t>(command[1] << 8 | command[2]);
  y_ = static_cast<std::uint16_t>(command[3] << 8 | command[4]);
  // The answer echoes the target and pads it with zeros: with the checksum, 8 bytes for 'd' and 9
  // for 'm'.
  TBytes final{letter, command[1], command[2], command[3], command[4], 0x00, 0x00};
  if (letter == 'm') final.push_back(0x00);
  final.push_back(xorOf(final.begin(), final.end()));
  {
    // Kept before EFControl is looked at. If it were kept after, EFControl could fall to 0 in
    // between, `evaluate` would find no answer to release, and the machine would wait in vain.
    const std::lock_guard<std::mutex> guard(moveAnswerLock_);
    moveAnswer_ = final;
  }
  oxf::clock::sleepMs(kMoveDelayMs);
  (void)feed(TBytes{kAck});
  // EFControl not 0 ends the write call with the ACK alone; `evaluate` starts the release once the
  // value is 0.
  if (efControl_->getCachedValue() != 0.0) return;
  oxf::clock::sleepMs(kMoveAnswerDelayMs);
  (void)feed(final);
}

void CEmbroideryModuleNGOutputPoint::info(const TBytes& command) {
  if (command.size() < 2) return refuse(kClassName, command, "an info request carries its selector");
  // The selector is a plain number, not a digit: 0x01 is accepted, '1' (0x31) is refused.
  const std::uint8_t selector = command[1];
  TBytes block{kAck, 'l', selector};
  TBytes data;
  switch (selector) {
    case 1:
      data = toBytes("0123456789");
      break;
    case 2:
    case 8:
      data = toBytes("01234567");
      break;
    case 3:
      data = toBytes("1966.03.08");
      break;
    case 4:
      data = toBytes("0123456789abcd");
      break;
    case 5:
      data = toBytes("0123");
      // The '.' pushes the selector to index 3, so for this selector the checksum below covers it
      // as well: 05 XOR "0123" gives 05.
      block.insert(block.begin() + 2, '.');
      break;
    case 6:
    case 7:
    case 9:
    case 10:
      data = {0x00, 0x00};
      break;
    default:
      return refuse(kClassName, command, "the info selector lies outside 1 to 10");
  }
  block.insert(block.end(), data.begin(), data.end());
  // Index 3 is otherwise the first data byte, so ACK, 'l' and selector stay out of the checksum.
  // Selector 1 sends "0123456789" and the checksum 01.
  block.push_back(xorOf(block.begin() + 3, block.end()));
  (void)feed(block);
}

void CEmbroideryModuleNGOutputPoint::answerUpdate(const TBytes& command) {
  if (command.size() != 3) return refuse(kClassName, command, "an update command has three bytes");
  const std::uint8_t axis = command[2];
  // Here the selector is a digit character. "U1X" is answered in three feeds, "U5X" in two,
  // without the 'u' block; 's' goes only with '5'.
  if (command[1] == '1' && (axis == 'X' || axis == 'Y')) {
    (void)feed(TBytes{kAck});
    (void)feed(TBytes{'u', 0x00, 0x00});
    (void)feed(position('v', x_));
    return;
  }
  if (command[1] == '5' && (axis == 'X' || axis == 'Y' || axis == 's')) {
    (void)feed(TBytes{kAck});
    (void)feed(position('v', x_));
    return;
  }
  refuse(kClassName, command, "no such update command");
}

// --- ANS module ---

void CEmbroideryModuleANSOutputPoint::resolve() {
  CUartOutputPoint::resolve();
  connected_ = &takeInput("Connected");
  freearmAttached_ = &takeInput("FreearmAttached");
  hoopType_ = &takeInput("HoopType");
  // Read with the others so that the network file stays the same for both
  // modules; the ANS module has no held answers.
  (void)takeInput("EFControl");
}

void CEmbroideryModuleANSOutputPoint::onWritten(std::int32_t) {
  const TBytes command = takeAll();
  if (connected_->getCachedValue() == 0.0) {
    // A write while disconnected ends the session: after a reconnect, 'A' stays unanswered until
    // '4' has come again.
    connectedFlag_ = false;
    return;
  }
  if (!command.empty()) answer(command);
}

void CEmbroideryModuleANSOutputPoint::onTimeout(MSGI::CMsgTimer&) { (void)feed(TBytes{kAck}); }

std::uint8_t CEmbroideryModuleANSOutputPoint::status() {
  // The end of a move is noticed only here, when a status is asked for; no event clears the flag.
  if (moving_ && UMSI::CMsgUMSDriveState::getLastState() == 0) moving_ = false;
  // Hoop codes are at most 15 and so never touch the two flag bits. Hoop 15, moving, with the free
  // arm gives 0x0F | 0x40 | 0x80 = 0xCF.
  std::uint8_t status = hoopCode_;
  if (moving_) status |= kStatusMoving;
  if (freearmAttached_->getCachedValue() != 0.0) status |= kStatusFreearm;
  return status;
}

void CEmbroideryModuleANSOutputPoint::answer(const TBytes& command) {
  switch (command[0]) {
    case '4':
      connectedFlag_ = true;
      (void)feed(TBytes{kAck});
      return;
    case 'A':
      if (connectedFlag_) (void)feed(TBytes{status()});
      return;
    case 'C':
    case 'F': {
      static constexpr std::array<std::uint8_t, 6> kCodes{15, 13, 11, 9, 7, 5};
      // The hoop is sampled only by 'C' and 'F'; 'A' repeats the code last sampled, even if
      // HoopType has changed since. The codes differ from the NG module's: 11 and 7 are known
      // here, 10 and 4 are not.
      hoopCode_ = knownCode(hoopType_->getCachedValue(), kCodes);
      (void)feed(TBytes{status()});
      return;
    }
    case 'D':
      (void)feed(TBytes{kAck});
      // With the drive at rest the timer sends the second ACK. Otherwise that ACK never comes, and
      // the machine can see the end of the move only in the status byte.
      if (UMSI::CMsgUMSDriveState::getLastState() == 0) {
        startOnce(kDriveDelayMs);
      } else {
        moving_ = true;
      }
      return;
    case '(':
      return storeOffsets(command);
    case 'E':
      // `readEeprom` relies on this check when it reads the second byte.
      if (command.size() < 2) return;
      if (command[1] == 'B') {
        (void)feed(TBytes{'O'});
        return;
      }
      return readEeprom(command);
    case 'H':
      (void)feed(TBytes{'O'});
      return;
    case 'P':
      if (command.size() == 1) {
        (void)feed(TBytes{kAck});
      } else if (command == toBytes("PB20")) {
        (void)feed(toBytes("PB20OE"));
      } else {
        refuse(kClassName, command, "the only long P command is PB20");
      }
      return;
    case 'S':
      (void)feed(toBytes("SBOS"));
      return;
    case 'V':
      (void)feed(toBytes("V15"));
      return;
    case 'X':
    case 'Y':
    case 'Z':
    case 'q':
    case 'x':
    case 'y':
      (void)feed(TBytes{kAck});
      return;
    default:
      refuse(kClassName, command, "no such command");
      return;
  }
}

void CEmbroideryModuleANSOutputPoint::readEeprom(const TBytes& command) {
  TBytes value;
  switch (command[1]) {
    case '1':
      value = toBytes("0123498765");
      break;
    case '2':
    case '3':
      value = toBytes("08.03.1966");
      break;
    case '6':
    case '7':
      value = toBytes("01.00");
      break;
    case '8':
    case '9':
      value = {0x00, 0x00, 0x00, 0x00};
      break;
    case 'A':
      value = {offsetX_};
      break;
    case 'C':
      value = {offsetY_};
      break;
    default:
      return refuse(kClassName, command, "no such EEPROM value");
  }
  value.push_back('O');
  (void)feed(value);
}

void CEmbroideryModuleANSOutputPoint::storeOffsets(const TBytes& command) {
  if (command.size() != 6) return refuse(kClassName, command, "the offsets command has 6 bytes");
  // A wrong checksum leaves the stored offsets as they were. With X 05 and Y FE the command is 28
  // 54 2A 05 FE AD and the reply 2A 05 FE D1.
  if (xorOf(command.begin(), command.begin() + 5) != command[5]) {
    return refuse(kClassName, command, "the offsets command's checksum is wrong");
  }
  offsetX_ = command[3];
  offsetY_ = command[4];
  TBytes reply{'*', offsetX_, offsetY_};
  reply.push_back(xorOf(reply.begin(), reply.end()));
  (void)feed(reply);
}

}  // namespace PFE
