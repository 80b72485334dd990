// `CSwcCommandSupplier`: the generator of ordinary sewing. It keeps the
// stitch history and hands every request to one of its three strategies
// (swc_cmd_supplier_strategy.h): regular sewing, back-stepping active,
// back-stepping restoring. It owns the switch between them and announces
// each switch as `SEW_BACK_STEPPING_MODE` (0 regular sewing, 1 back-stepping
// active, 2 restoring).
//
// It exists once in the process (`getInstance`); tests make their own, one
// at a time, since the strategies share one back-stepping position.
#pragma once

#include <cstdint>

#include "stitchprogram/supply/rez/swc_cmd_supplier_strategy.h"
#include "stitchprogram/supply/rez/swc_command_generator.h"
#include "stitchprogram/supply/rez/swc_command_supplier_cb.h"

namespace REZ {

class CSwcCommandSupplier final : public CSwcCommandSupplierCB, public ISwcCommandGenerator {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswccommandsupplier";

  // The values of `SEW_BACK_STEPPING_MODE`.
  enum EBackSteppingMode : std::int32_t {
    eModeRegularSewing = 0,
    eModeBackSteppingActive = 1,
    eModeBackSteppingRestoring = 2,
  };

  static CSwcCommandSupplier& getInstance();

  // Makes the history and the strategies and starts with regular sewing.
  CSwcCommandSupplier();
  ~CSwcCommandSupplier() override;
  CSwcCommandSupplier(const CSwcCommandSupplier&) = delete;
  CSwcCommandSupplier& operator=(const CSwcCommandSupplier&) = delete;

  // ---- CSwcCommandSupplierCB ----
  // To restoring after a back step; to regular sewing when nothing was
  // stepped back (and, with a warning, when back-stepping is not active).
  void startBackSteppingRestoring() override;
  void startRegularSewing() override;

  // ---- its own, in slot order ----
  virtual void clearHistory();
  // Regular sewing, with the history prepared up to the start of the pattern.
  virtual void prepareCommandListFrom(std::int32_t patternIndex);
  virtual void startBackSteppingActive();

  // ---- ISwcCommandGenerator ----
  RcCommandPtr getNextCommand(RcCommandPtr& current) override;
  RcCommandPtr getNextCommand() override;
  std::int32_t getGeneratorType() const override { return eRegularGenerator; }
  bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                          std::int32_t parameterId, bool flag) override;
  bool hasMoveCommands() const override;
  // Regular sewing.
  void restart(std::int32_t value) override;
  void addSegmentLength(float length) override;

  // Adds the processor's stitches before the position to the history (a
  // negative index counts as 0), or dummy stitches when the processor has
  // nothing processed.
  void prepareCommandList(std::int32_t patternIndex, std::int32_t segmentIndex,
                          std::int32_t actionIndex);
  void prepareIfHistoryEmpty();
  // `prepareCommandList` at the processor's current position.
  void prepareCommandListAtCurrentPosition();
  void resetHistoryIterator();
  bool isRegularSewing() const noexcept { return current_ == regularSewing_; }
  void setMaxHistoryStitches(std::int32_t count) noexcept;

  // For tests and diagnostics: the strategy in charge and the history.
  const ISwcCmdSupplierStrategy* getCurrentStrategy() const noexcept { return current_; }
  const TCommandHistory& getHistory() const noexcept { return *history_; }
  // How often restoring was asked for outside back-stepping (process-wide).
  static std::int32_t getMisplacedRestoringCount() noexcept;
  static void resetMisplacedRestoringCount() noexcept;

 private:
  void publishMode(EBackSteppingMode mode);

  TCommandHistory* history_;
  CSwcCmdSupplierBackSteppingActive* backSteppingActive_ = nullptr;
  CSwcCmdSupplierBackSteppingRestoring* backSteppingRestoring_ = nullptr;
  CSwcCmdSupplierRegularSewing* regularSewing_ = nullptr;
  ISwcCmdSupplierStrategy* current_ = nullptr;
};

}  // namespace REZ
