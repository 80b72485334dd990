// The simulated embroidery modules at the far end of the module link's UART.
//
// Each write of the machine software is one command; the module takes all
// written bytes, looks at the first one and feeds its answer, normally before
// the write returns. Network expressions decide whether the module is
// connected, which hoop is attached and, for the NG module, when a move is
// finished (EFControl not 0 holds the final move answer back).
//
// Delays are sleeps of the writing thread on the platform clock, so they
// delay the machine's write call. The NG module's held move answer and the
// ANS module's end of a move at rest are fed later from a timer on the
// emulator's thread, never from a recomputation under the network lock nor
// from a sleep under the stream's lock. Commands that a module does not know, or that are
// malformed, are traced and not answered: scripts and the host can send
// anything.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "emulator/pfe/uart_point.h"

namespace PFE {

// The NG generation: answers with lower-case letters and tells moves apart
// from their completion.
class CEmbroideryModuleNGOutputPoint final : public CUartDevicePoint, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kClassName = "EmbroideryModuleNGOutputPoint";
  static constexpr std::uint16_t kReferenceX = 1671;
  static constexpr std::uint16_t kReferenceY = 2000;
  static constexpr std::uint32_t kMoveDelayMs = 50;
  static constexpr std::uint32_t kMoveAnswerDelayMs = 100;
  static constexpr std::uint32_t kReleaseDelayMs = 50;

  const char* getClassName() const override { return kClassName; }
  // The record, then Connected, HoopType and EFControl.
  void resolve() override;
  // The value of EFControl; while it is 0, a kept move answer is fed again
  // shortly after.
  double evaluate() override;
  void onWritten(std::int32_t length) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  void answer(const std::vector<std::uint8_t>& command);
  void move(const std::vector<std::uint8_t>& command, std::uint8_t letter);
  void info(const std::vector<std::uint8_t>& command);
  void answerUpdate(const std::vector<std::uint8_t>& command);
  std::uint8_t hoopCode() const;
  // The position's answer: letter, hi, lo and the checksum of letter and hi.
  std::vector<std::uint8_t> position(std::uint8_t letter, std::uint16_t value) const;

  CExpression* connected_ = nullptr;
  CExpression* hoopType_ = nullptr;
  CExpression* efControl_ = nullptr;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
  std::mutex moveAnswerLock_;
  std::vector<std::uint8_t> moveAnswer_;
};

// The ANS variant: one answer per command and a status byte.
class CEmbroideryModuleANSOutputPoint final : public CUartDevicePoint, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kClassName = "EmbroideryModuleANSOutputPoint";
  // Set in the status byte while a move runs: from a "D" that the drive
  // did not let finish (its last state not 0, so the second ACK is
  // withheld) until the drive's last state is 0 again.
  static constexpr std::uint8_t kStatusMoving = 0x40;
  static constexpr std::uint8_t kStatusFreearm = 0x80;
  // A move at rest: its second ACK this long after the first.
  static constexpr std::uint32_t kDriveDelayMs = 100;

  const char* getClassName() const override { return kClassName; }
  // The record, then Connected, FreearmAttached, HoopType and EFControl.
  void resolve() override;
  void onWritten(std::int32_t length) override;
  // The second ACK of a move at rest.
  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  void answer(const std::vector<std::uint8_t>& command);
  void readEeprom(const std::vector<std::uint8_t>& command);
  // "(T*", X, Y and the XOR of the five: X and Y are stored and echoed
  // after "*" with the XOR of the three.
  void storeOffsets(const std::vector<std::uint8_t>& command);
  // The hoop code, the moving bit and the free arm; a move has ended once
  // the drive stands.
  std::uint8_t status();

  CExpression* connected_ = nullptr;
  CExpression* freearmAttached_ = nullptr;
  CExpression* hoopType_ = nullptr;
  std::uint8_t hoopCode_ = 0;
  bool connectedFlag_ = false;
  bool moving_ = false;
  // The correction offsets stored by "(", read back as EEPROM "A" and "C".
  std::uint8_t offsetX_ = 0;
  std::uint8_t offsetY_ = 0;
};

}  // namespace PFE
