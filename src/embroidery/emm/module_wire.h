// The bytes that the machine and its embroidery module exchange over the UART
// point "uartEmbroidery": one place for the line settings, the checksum of the
// commands that carry one, the coordinate fields of a move, the bits of the
// module's status byte, the one-byte answers and the time-outs with which the
// requesting commands wait for a reply.
//
// The protocol has no frame: the machine sends one command (one to three
// ASCII letters, then binary fields) and reads a reply whose length it knows
// before it sends. Replies carry no checksum and the machine checks none;
// only the move and the correction-offset commands end with one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace EMM {

// The point and its line rate; the other line settings keep the point's
// defaults.
inline constexpr const char* kModulePointName = "uartEmbroidery";
inline constexpr std::uint32_t kModuleBaudrate = 57600;

// One-byte answers.
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr char kTextDone = 'O';
inline constexpr char kTextRefused = 'N';

// Sign bytes of a coordinate field.
inline constexpr char kSignPlus = '+';
inline constexpr char kSignMinus = '-';

// How long the requesting commands wait for a reply, in ms.
inline constexpr std::uint32_t kStatusTimeoutMs = 250;
inline constexpr std::uint32_t kCalibrateTimeoutMs = 15000;
inline constexpr std::uint32_t kRelocateHoopTimeoutMs = 7500;
inline constexpr std::uint32_t kEnterBiosTimeoutMs = 500;
inline constexpr std::uint32_t kEepromTimeoutMs = 500;
inline constexpr std::uint32_t kCorrectionOffsetsTimeoutMs = 500;

// The exclusive-or of every byte, starting from 0: the last byte of the
// commands that carry a checksum, computed over all bytes before it.
constexpr std::uint8_t calculateChecksum(std::string_view bytes) noexcept {
  std::uint8_t sum = 0;
  for (const char c : bytes) sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(c));
  return sum;
}

// The sign byte of a distance: "+" for 0 and above, "-" below.
constexpr char signOf(std::int32_t distance) noexcept { return distance < 0 ? kSignMinus : kSignPlus; }

// The magnitude of a distance as sent: only its low 16 bits.
constexpr std::uint16_t magnitudeOf(std::int32_t distance) noexcept {
  const std::uint32_t magnitude =
      distance < 0 ? 0U - static_cast<std::uint32_t>(distance) : static_cast<std::uint32_t>(distance);
  return static_cast<std::uint16_t>(magnitude & 0xFFFFU);
}

// Appends the coordinate field of a distance: sign, magnitude high byte,
// magnitude low byte.
inline void appendCoordinate(std::string& command, std::int32_t distance) {
  const std::uint16_t magnitude = magnitudeOf(distance);
  command += signOf(distance);
  command += static_cast<char>(magnitude >> 8);
  command += static_cast<char>(magnitude & 0xFFU);
}

// The module's status byte, the reply to "A", "C" and "F", bit by bit.
class CModuleStatus {
 public:
  static constexpr std::uint8_t kHoopCodeMask = 0x0F;
  static constexpr std::uint8_t kYSensorFault = 0x10;
  static constexpr std::uint8_t kXSensorFault = 0x20;
  static constexpr std::uint8_t kMoving = 0x40;
  static constexpr std::uint8_t kFreeArmAttached = 0x80;

  constexpr explicit CModuleStatus(std::uint8_t status) noexcept : status_(status) {}

  // Bits 0-3: the code of the attached hoop.
  constexpr std::uint8_t getHoopCode() const noexcept { return status_ & kHoopCodeMask; }
  constexpr bool isYSensorOk() const noexcept { return (status_ & kYSensorFault) == 0; }
  constexpr bool isXSensorOk() const noexcept { return (status_ & kXSensorFault) == 0; }
  constexpr bool isMoving() const noexcept { return (status_ & kMoving) != 0; }
  constexpr bool isFreeArmAttached() const noexcept { return (status_ & kFreeArmAttached) != 0; }

 private:
  std::uint8_t status_;
};

}  // namespace EMM
