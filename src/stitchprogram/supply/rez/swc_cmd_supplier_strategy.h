// The stitch history and the strategies of the regular command supplier.
//
// The history keeps the last stitches sewn, newest first, as private copies,
// so that the sewer can step back along them and forth again. Three
// strategies work on it, one at a time, chosen by their owner (the regular
// command supplier, swc_command_supplier.h):
// - regular sewing takes each stitch from the processor and records it;
// - back-stepping active walks from the newest stitch towards older ones and
//   hands each one out with its feed reversed, so the machine sews back along
//   what it has just sewn;
// - back-stepping restoring walks forward again, handing out the recorded
//   stitches as they were, and gives way to regular sewing at the newest one.
//
// Shared state. The back-stepping position (an iterator into the history and
// its distance from the newest entry), the history limit, the count of move
// commands and the back-stepping flags are class-wide: the system has one
// regular command supplier, and all three strategies must see one position.
// Tests reset them with `resetSharedState`.
//
// Walks are circular: past the oldest entry comes the newest and past the
// newest the oldest. The iterator stands at the list end only while the
// history is empty (or before the first entry is added); it never refers to
// an entry that has left the history.
//
// Threads: the sewing controller's thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <list>

#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"

namespace REZ {

class CSwcCommandSupplierCB;
class IProcessor;

// Newest first.
using TCommandHistory = std::list<RcCommandPtr>;

class ISwcCmdSupplierStrategy {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/iswccmdsupplierstrategy";
  static constexpr std::int32_t kDefaultMaxHistoryStitches = 20;

  // Neither may be missing (an assertion failure). Sets the shared iterator
  // to the history's front.
  ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* owner, TCommandHistory* history);
  // The shared position lets go of the history when its strategies go.
  virtual ~ISwcCmdSupplierStrategy();
  ISwcCmdSupplierStrategy(const ISwcCmdSupplierStrategy&) = delete;
  ISwcCmdSupplierStrategy& operator=(const ISwcCmdSupplierStrategy&) = delete;

  // ---- in slot order ----
  // Records a copy of the command as the newest entry, stamped with the last
  // published thread tension and with its break marks cleared; drops the
  // oldest entry first when the history is full, and points the iterator at
  // the new entry. None is an assertion failure.
  virtual void addToHistory(const RcCommandPtr& command);
  // The next command given the one being executed; here the plain form.
  virtual RcCommandPtr getNextCommand(RcCommandPtr& current);
  // None here.
  virtual RcCommandPtr getNextCommand();
  // The recomputed previous and current command after a parameter change,
  // as the first and second entry of the (empty) list.
  virtual bool getUpdatedCommands(CCommandList& list, bool shifted) = 0;
  virtual bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                                  std::int32_t parameterId, bool flag) = 0;
  virtual bool hasMoveCommands() const { return false; }
  virtual void removeOldest();
  virtual void removeNewest();
  virtual void appendOldest(const RcCommandPtr& command);
  virtual void addNewest(const RcCommandPtr& command);
  virtual void addSegmentLength(float length) { (void)length; }

  // Empties the history; the iterator then stands at the list end.
  void clearHistory();
  bool isHistoryEmpty() const noexcept { return history_->empty(); }
  std::size_t getHistorySize() const noexcept { return history_->size(); }
  bool isIteratorAtHistoryEnd() const noexcept;
  // At the newest entry.
  bool isIteratorAtHistoryBegin() const noexcept;
  // Counts from the newest entry: false with the iterator's index when it is
  // found, true with the number of entries when it is not.
  bool getIteratorPosition(std::int32_t& index) const;
  // To the newest entry (index 0); nothing for an empty history.
  void resetIterator();
  bool stepTowardsOldest(bool wrap);
  bool stepTowardsNewest(bool wrap);
  // Lists every entry, newest first, at warning level (the entry at the
  // iterator with kind master); a null entry is an assertion failure.
  void monitorHistoryList() const;
  // The entry at the iterator; none at the list end.
  RcCommandPtr getIteratorCommand() const;

  // ---- the shared state ----
  static std::int32_t getIteratorIndex() noexcept;
  static std::int32_t getMaxHistoryStitches() noexcept;
  static void setMaxHistoryStitches(std::int32_t count) noexcept;
  static std::int32_t getMoveCommandCount() noexcept;
  static void setMoveCommandCount(std::int32_t count) noexcept;
  static bool isFirstBackStep() noexcept;
  static void setFirstBackStep(bool first) noexcept;
  static bool isBackStepMade() noexcept;
  static void setBackStepMade(bool made) noexcept;
  static bool isRestoredToNewest() noexcept;
  static void setRestoredToNewest(bool restored) noexcept;
  // Every shared value back to its start; the iterator to the list end.
  static void resetSharedState() noexcept;

 protected:
  CSwcCommandSupplierCB& owner() const noexcept { return *owner_; }
  TCommandHistory& history() const noexcept { return *history_; }
  // The processor the stitch supply works with.
  static IProcessor& processor();
  // Counted when it is a dual-layered move.
  static void countMove(const RcCommandPtr& command, std::int32_t delta);
  // The entry at the iterator and the three after it towards the oldest (or
  // the newest); the iterator ends where it started.
  void peekFour(bool towardsOldest, RcCommandPtr (&entries)[4]);

 private:
  CSwcCommandSupplierCB* owner_;
  TCommandHistory* history_;
};

// Takes each stitch from the processor and records it.
class CSwcCmdSupplierRegularSewing final : public ISwcCmdSupplierStrategy {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswccmdsupplierregularsewing";
  using ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy;

  using ISwcCmdSupplierStrategy::getNextCommand;
  // The processor's next command, recorded; none while the history is empty
  // or the processor has nothing processed.
  RcCommandPtr getNextCommand() override;
  bool getUpdatedCommands(CCommandList& list, bool shifted) override;
  bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                          std::int32_t parameterId, bool flag) override;
  // Adds the length to the segment's accumulated length at the processor.
  void addSegmentLength(float length) override;

  // The newest entry becomes the command itself (no copy, no stamp); the
  // iterator keeps its place.
  void replaceNewest(const RcCommandPtr& command);
};

// What both back-stepping strategies share: the count of moves, and updates
// rebuilt from four neighbouring entries of the history, answered only for
// the back-stepping parameter.
class ABackSteppingStrategy : public ISwcCmdSupplierStrategy {
 public:
  using ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy;

  bool getUpdatedCommands(CCommandList& list, bool shifted) override;
  bool getUpdatedCommands(CCommandList& list, bool shifted, const RcCommandPtr& command,
                          std::int32_t parameterId, bool flag) override;
  bool hasMoveCommands() const override { return getMoveCommandCount() > 0; }

 protected:
  // Before an update for a parameter.
  virtual void prepareUpdate() {}
  virtual bool canUpdate() const = 0;
  virtual void collectUpdate(CCommandList& list, bool shifted) = 0;
};

// Hands the history out backwards with the feed reversed.
class CSwcCmdSupplierBackSteppingActive final : public ABackSteppingStrategy {
 public:
  static constexpr const char* kAssertSource =
      "rez/defaultconfig/cswccmdsupplierbacksteppingactive";
  using ABackSteppingStrategy::ABackSteppingStrategy;

  using ISwcCmdSupplierStrategy::getNextCommand;
  // The back step after `current`; at the end of the history `current`
  // itself, and the owner moves on to restoring.
  RcCommandPtr getNextCommand(RcCommandPtr& current) override;

  // Replaces the command by the next back step; false at the list end.
  bool getBackSteppingActiveCommand(RcCommandPtr& command);

 private:
  // Finds the iterator again and reports where it stands.
  void prepareUpdate() override;
  bool canUpdate() const override { return !isHistoryEmpty() && !isIteratorAtHistoryEnd(); }
  // From the iterator towards the oldest, each with its own feed reversed.
  void collectUpdate(CCommandList& list, bool shifted) override;
};

// Hands the recorded stitches out again up to the newest one.
class CSwcCmdSupplierBackSteppingRestoring final : public ABackSteppingStrategy {
 public:
  using ABackSteppingStrategy::ABackSteppingStrategy;

  using ISwcCmdSupplierStrategy::getNextCommand;
  // The recorded stitch; at the newest one the owner returns to regular
  // sewing.
  RcCommandPtr getNextCommand() override;

  // The entry at the iterator (the history's own command); false when it is
  // the newest, else the iterator moves one towards the newest.
  bool getRestoringCommand(RcCommandPtr& command);

 private:
  bool canUpdate() const override { return !isHistoryEmpty(); }
  // From the iterator towards the newest, each with the feed of the one
  // before it.
  void collectUpdate(CCommandList& list, bool shifted) override;
};

}  // namespace REZ
