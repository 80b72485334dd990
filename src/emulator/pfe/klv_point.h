// The simulated optical motion sensor of the stitch-regulator foot at the far
// end of the regulator link's UART.
//
// Each write of the machine software is one command, answered before the
// write returns. While a measurement runs, the sensor also sends a motion
// report of its own every 10 ms from a timer on the emulator's thread. The
// fabric motion comes from two position expressions of the network, divided
// by the sensor's resolution, so that operating items or simulated axes can
// move the fabric under the foot.
//
// The sensor starts in its bootloader, which takes a firmware download into
// its flash without installing anything (the application keeps its
// version): 'e' erases the flash, '@' sets the word address, 'M' loads the
// page buffer, 'm' writes the buffer at the address, and 'R' answers the
// word at the address and moves on to the next. The mode, the address, the
// page buffer and the flash belong to the sensor hardware, not to one
// network: they are shared by every sensor point of the process
// (`resetShared` puts them back to their start).
//
// Threads: commands run on the regulator link's thread inside its write
// (transmit lock held); motion reports run on the emulator's thread and feed
// under the receive lock.
#pragma once

#include <atomic>
#include <mutex>
#include <cstdint>
#include <string>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "emulator/pfe/uart_point.h"

namespace PFE {

class CKlvOutputPoint final : public CUartDevicePoint, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kClassName = "KlvOutputPoint";
  static constexpr std::uint32_t kReportPeriodMs = 10;
  static constexpr std::uint8_t kPageSize = 0x20;

  ~CKlvOutputPoint() override;

  const char* getClassName() const override { return kClassName; }
  // The record, then Connected, PositionX, PositionY, ResolutionX,
  // ResolutionY and Behavior.
  void resolve() override;
  // 1 while the LED is on or a measurement runs.
  double evaluate() override { return led_.load(std::memory_order_relaxed); }
  void onWritten(std::int32_t length) override;
  // Stops a running measurement; the answers not yet read stay.
  void reset() override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  // The whole counts of a motion from `last` to `position` at `resolution`
  // units (mm) per count, truncated toward 0: 0 for a resolution of 0,
  // saturated beyond 32 bits.
  static std::int32_t increments(float position, float last, float resolution) noexcept;
  // Bootloader mode, address 0, page buffer and flash erased.
  static void resetShared();
  static bool isApplicationMode() noexcept;
  // The flash word at the word address (0xFFFF where erased).
  static std::uint16_t flashWord(std::uint16_t wordAddress);

 private:
  using TBytes = std::vector<std::uint8_t>;

  bool answerCommon(const TBytes& command);
  void answerApplication(const TBytes& command);
  void answerBootloader(const TBytes& command);
  void refuseUnconnected(const TBytes& command);
  struct SMotion {
    std::int32_t dx;
    std::int32_t dy;
  };
  // Makes a motion report: the counts since the last one, at most `limit`
  // either way (what the report's field holds). What is not counted, the
  // fraction of a count and the excess over the limit, stays for the next
  // report.
  SMotion report(std::int32_t limit);
  void setLed(double value);
  void stopMeasurement();
  // A level-4 line of kind In: "KLV_FOOT" and the command's text.
  static void traceCommand(const std::string& text);

  CExpression* connected_ = nullptr;
  CExpression* positionX_ = nullptr;
  CExpression* positionY_ = nullptr;
  CExpression* resolutionX_ = nullptr;
  CExpression* resolutionY_ = nullptr;
  std::atomic<double> led_{0.0};
  // Reports come from the link's "Z" and from the timer.
  std::mutex reportLock_;
  float lastX_ = 0.0F;
  float lastY_ = 0.0F;
  std::int32_t dx_ = 0;
  std::int32_t dy_ = 0;
  std::atomic<bool> measuring_{false};
};

}  // namespace PFE
