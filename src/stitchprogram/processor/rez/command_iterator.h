// `CProcessor::CCommandIterator`: walks the loaded combination in sewing order
// and produces the stream of stitch commands, one element at a time.
//
// The walk. The iterator holds a position (an element pointer) and a command
// creator. For the element at the position it asks the creator for the next
// command; when the creator has none left it moves the position on (down into
// the first child, on to the next sibling, or up a level) and asks again. A
// container whose repeat condition is not yet fulfilled stops the climb and
// is walked again from itself: the creator is handed the container once more,
// so its origin command comes again and the creator re-enters it (its counts,
// concatenation and securing runs start afresh for the new pass). A single
// pattern repeats for ever; in combination mode the walk goes on with the
// next pattern, passing over securing patterns, and after the last pattern
// starts again after the last loop marker.
//
// Assembly (command_assembly.cpp). On top of this raw stream the iterator
// folds origins and skip runs into sew commands, skips stitches, marks the
// stitches before a break for fading, turns the result into the dual-layered
// types and rotates it by the orientation angle.
//
// Silent calls are look-ahead, history and snapshot work: they tell no stitch
// listener, change no element state and report no error. Getters that report
// position facts OR them into the caller's flags and never clear them.
//
// The iterator keeps a plain pointer to its processor; the processor owns
// its iterators (its own and the copies for history, look-ahead and marks).
// Everything runs on the sewing processor's thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_creator.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/processor.h"

namespace REZ {

class AElement;

class CProcessor::CCommandIterator final : public IElementPosition {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccommanditerator";
  // How many raw commands a skip run folds at most, beyond the first.
  static constexpr std::int32_t kMaximumSkipFold = 5;
  // The creator's modes the walk tells apart.
  static constexpr std::int32_t kModeSnapshot = 1;
  static constexpr std::int32_t kModeLookAhead = 2;
  // How many siblings a segment sewn once passes over in combination mode.
  static constexpr std::int32_t kSiblingsPassedOver = 10;

  // No processor, no position.
  CCommandIterator();
  // Copies of the position and the creator; the creator gets the processor.
  CCommandIterator(CProcessor* processor, const CElementPointer& position,
                   const CCommandCreator& creator);
  CCommandIterator(const CCommandIterator& other);
  CCommandIterator& operator=(const CCommandIterator& other);
  ~CCommandIterator() override;
  // The processor, position, creator, held temporary break, both last
  // absolute X values and the stitch counter of the other.
  void assign(const CCommandIterator& other);
  void setProcessor(CProcessor* processor);

  // ---- the element position, in slot order ----
  std::int32_t isBreakEP(std::int32_t unused, bool silent) const override;
  std::int32_t getPosition(std::int32_t& pattern, std::int32_t& segment,
                           std::int32_t& action) const override;
  bool isFirstAction() const override;
  // The position is on its segment's last action (the flags change nothing).
  bool isLastAction(bool finalize, bool silent) const override;
  bool isFirstPattern() const override;
  bool isLastPattern() const override;
  bool isFirstSegment() const override;
  bool isLastSegment(bool silent) const override;
  bool isSecondAction() const override;

  // ---- the iterator's own ----
  // Moves to (pattern, segment, action); see the .cpp. False when no
  // element is there.
  virtual bool rewindTo(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                        bool keepState, bool silent);
  // `eMove` and `eStopSkipMove` become `eMoveDualLayered` (true), every other
  // type `eSewDualLayered`; false for none.
  virtual bool makeDualLayered(const RcCommandPtr& command) const;

  bool isEndOfPattern(bool finalize, bool silent) const;
  bool isLastActionInCombination(bool finalize, bool silent) const;
  // Only securing patterns follow before the end or the next loop marker.
  bool isOnlySecuringAhead() const;

  // ---- the raw stream ----
  // The three out flags (last pattern, last action of its segment, end of
  // pattern) are ORed in by every call that takes them.
  // The next command; `updatingFadeAndBreak` goes to the creator (the fading
  // look-ahead sets it).
  RcCommandPtr getNextCommand(bool silent, bool updatingFadeAndBreak, bool& lastPattern,
                              bool& lastActionOfSegment, bool& endOfPattern);
  // `getNextCommand`, then the command's break code.
  RcCommandPtr getNextCommandAndUpdateBreak(bool silent, bool updatingFadeAndBreak,
                                            bool& lastPattern, bool& lastActionOfSegment,
                                            bool& endOfPattern);
  // The number of the pattern sewing continues with after the position's,
  // securing and break patterns passed over when asked; -1 when there is
  // none. The position does not move.
  std::int32_t findNextPattern(bool skipSecuring) const;

  // ---- the assembly (command_assembly.cpp) ----
  // One assembled command for the dual-layered command update (silent).
  RcCommandPtr getNextUpdatedAssembledSewCommand(bool extraFold, bool& lastPattern,
                                                 bool& lastActionOfSegment, bool& endOfPattern);
  // One assembled, dual-layered and oriented command.
  RcCommandPtr getNextAssembledSewCommand(bool silent, bool& lastPattern, bool& lastActionOfSegment,
                                          bool& endOfPattern);
  // Folds origins and skip runs into a sew command (taking the next command
  // when given none); true when it handled a stop-skip.
  bool makeSewCommand(RcCommandPtr& command, bool silent, bool& lastPattern,
                      bool& lastActionOfSegment, bool& endOfPattern);
  // Rotates the command by its angle, the reference by the reference's.
  void applyOrientationAngle(const RcCommandPtr& command, const RcCommandPtr& reference) const;
  double getLastAbsoluteX(bool silent) const { return myLastAbsoluteX[silent ? 1 : 0]; }
  void setLastAbsoluteX(double value, bool silent) { myLastAbsoluteX[silent ? 1 : 0] = value; }
  // Stitch skipping: with the skip count and the stitch counter, turns the
  // command into a move; true when a stop-skip command was skipped.
  static bool applyStitchSkipping(const RcCommandPtr& command, std::int32_t skipCount,
                                  std::int32_t counter, bool fromStopSkip);

  // ---- plain access ----
  CCommandCreator& getCreator() noexcept { return myCreator; }
  const CCommandCreator& getCreator() const noexcept { return myCreator; }
  CElementPointer& getElementPointer() noexcept { return myPosition; }
  const CElementPointer& getElementPointer() const noexcept { return myPosition; }
  std::int32_t getStitchCounter() const noexcept { return myStitchCounter; }
  bool isTemporaryBreakHeld() const noexcept { return myTemporaryBreakHeld; }

 private:
  // ---- the walk ----
  // The next element in sewing order, or none (the position invalid).
  AElement* advance(bool silent);
  // Up from the last action of a segment; the element the walk stops at.
  AElement* climb(bool silent, bool snapshot, bool combination);
  bool breakPatternAhead() const;
  // The creator's snapshot mode or the processor's.
  bool isSnapshot() const;
  bool isCombination() const;
  // The TEMP value of the processor's control input of the id.
  std::optional<double> inputValue(std::int32_t id) const;
  // The element at the processor's current position (this iterator's own
  // when it is the processor's or has none).
  AElement* processorElement() const;
  void traceCombinationBreak(const AElement* segment, bool lastInCombination) const;
  // The pattern after the nearest loop marker before `limit`; 0 when none.
  std::int32_t resumeAfterLoopMarker(std::int32_t limit) const;
  std::int32_t patternCount() const;
  AElement* patternAt(std::int32_t index) const;

  // ---- the assembly ----
  void fold(const RcCommandPtr& command, bool silent, bool& lastPattern, bool& lastActionOfSegment,
            bool& endOfPattern);
  // Folds the raw commands after a stop-skip; the remembered X, the type.
  void foldSkipRun(const RcCommandPtr& command, bool silent, bool& lastPattern,
                   bool& lastActionOfSegment, bool& endOfPattern);
  void markFading(const RcCommandPtr& command);
  void holdTemporaryBreak(const RcCommandPtr& command);
  void orient(const RcCommandPtr& command);
  std::int32_t skipCount() const;

  std::array<double, 2> myLastAbsoluteX{0.0, 0.0};
  std::int32_t myStitchCounter = 0;
  CCommandCreator myCreator;
  CElementPointer myPosition;
  bool myTemporaryBreakHeld = false;
  std::int32_t myMaximumSkipFold = kMaximumSkipFold;
  CProcessor* myProcessor = nullptr;
};

}  // namespace REZ
