// The upper shaft's position encoder of the simulated machine,
// "IO_MachinePosition": the network computes the shaft's position as a whole
// number 0 to RangeMax (one revolution has RangeMax + 1 positions), and the
// point turns every change of it into a walk, one position at a time, the
// shorter way round, reporting each marked position it passes.
//
// A walk reports the new position when it is marked and never the old one;
// a change of exactly half a revolution goes forward when it is positive.
// Until the main drive installs its callback the position moves silently.
//
// Threads: a walk runs inside the propagation, on the thread that changed the
// network and with the network lock held, and so do the reports. The marks
// change under the same lock, so a walk never reads them while they grow.
// `getPosition` reads the position without the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "emulator/pfe/io_points.h"

namespace PFE {

inline constexpr const char* kMachinePositionPointName = "IO_MachinePosition";

class CMachinePositionInputPoint final : public COutputExpression,
                                         public TSimPoint<IOPI::IMachinePosition> {
 public:
  static constexpr const char* kClassName = "MachinePositionInputPoint";
  CMachinePositionInputPoint();
  const char* getClassName() const override { return kClassName; }

  // Description, RangeMin (which must be 0), RangeMax, then the input "Value".
  void resolve() override;
  void registerPoints() override;
  void onFirstValue(double value) override;
  void onValueChanged(double value) override;
  virtual std::uint32_t getRangeMax() const noexcept { return record_.getRangeMax(); }
  virtual std::uint32_t getRangeMin() const noexcept { return record_.getRangeMin(); }

  bool getPosition(std::int32_t& position) override;
  bool isSynchronized(bool& synchronized) override;
  // A position outside the range is a programming error (assertion).
  bool enablePositionInterrupt(std::int32_t position) override;
  bool setInterruptCB(IOPI::IInterruptCB* callback) override;
  // Reports the present position, forward, at once.
  bool setSyncCB(IOPI::IInterruptCB* callback) override;
  // Reports come on the thread that changes the network, whatever is asked.
  void setInterruptThread(oxf::OMThread* thread) override;
  bool disablePositionInterrupt(std::int32_t position) override;

 private:
  void setMark(std::int32_t position, bool on);
  // The word of the marks that holds the position's bit (0 beyond them).
  std::uint64_t marksWord(std::int64_t position) const noexcept;
  // The steps from `from` in the walk's direction to the first marked
  // position at most `limit` steps on; 0 when there is none.
  std::int64_t stepsToMark(std::int64_t from, std::int64_t limit, bool forward,
                           std::int64_t positions) const noexcept;
  // The position `steps` steps on from `position`, round the revolution.
  static std::int64_t stepped(std::int64_t position, std::int64_t steps, bool forward,
                              std::int64_t positions) noexcept;

  CNumericIOPoint record_;
  // One bit a position, 64 a word; guarded by the network lock.
  std::vector<std::uint64_t> marks_;
  std::atomic<std::int32_t> position_{0};
  bool initialized_ = false;
  std::atomic<IOPI::IInterruptCB*> callback_{nullptr};
};

}  // namespace PFE
