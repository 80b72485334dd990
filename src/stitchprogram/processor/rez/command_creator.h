// `CCommandCreator`: turns the element that the command iterator has just
// reached (combination, pattern, segment or action) into the next stitch
// command, and inserts commands of its own on the fly: the securing stitches
// at the start and the end of a pattern, the concatenation stitch that closes
// a pattern back at the needle position where it began, followed by a
// stop-skip back to X 0, and an emergency command wherever a path would
// otherwise return none.
//
// Sequencing (command_creator.cpp). The iterator hands over each element with
// `setElement` and asks `getNext` while `hasNext` holds. `getNext` answers,
// in this order of precedence: the next command of a running securing run,
// the closing stop-skip of a concatenation that is due, and the element's own
// command (which may start a securing run or become the concatenation
// stitch). A securing run is inserted in front of the command that started
// it: that command is kept as the run's closing command and returned when the
// run ends.
//
// Geometry (command_creator_geometry.cpp). The element's own command is made
// by `createCommand`: the element's X is scaled and placed inside the machine
// X range (plainly, as a letter of an alphabet, or by a reference extent), its
// Y scaled, and the command tapered and distorted. Lengths are millimetres.
//
// Securing data. The securing stitches are one list for the whole process,
// replaced as a whole (`setSecuringData`) and never changed in place. A run
// holds the list it replays through a shared pointer, so a creator copied into
// a history or look-ahead iterator keeps replaying the list it started with
// while a new one is installed: nobody points into a list that has gone. The
// last holder releases a list; the process-wide one goes at exit, before the
// command pool (see core/mmu/pooled.h).
//
// Ownership and threads. The creator is a plain value: each command iterator
// embeds one, and copying the iterator copies it (taking only the state a
// copy continues from). Elements, the position and the processor are held as
// plain pointers, never owned. Everything runs on the sewing processor's
// thread; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/processor/rez/command_list.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class AElement;
class CProcessor;
class IElementPosition;

// The concatenation stitch of the current pattern.
struct CConcatenationStitchState {
  // Where the pattern began (or, when it is not finalized, where it ended).
  double myAbsoluteX = 0.0;
  // Orientation angle of the concatenation stitch.
  double myAngle = 0.0;
  // The concatenation stitch has been made; its stop-skip comes next.
  bool myIsDue = false;
  double myFFX = 0.0;
  double myFFY = 0.0;
  // The start of the pattern has been recorded.
  bool myHasStart = false;
  // The command at which the pattern started, later the concatenation stitch.
  RcCommandPtr myStartCommand;
  // Set on entering a pattern: finalized, or not.
  bool myIsArmedFinalized = false;
  bool myIsArmedOpen = false;

  bool isArmed() const noexcept { return myIsArmedFinalized || myIsArmedOpen; }
  // Disarms and forgets the start; the angle and the feed stay.
  void clear() noexcept;
};

// A run of securing stitches.
struct CSecuringState {
  using TSecuringDataPtr = std::shared_ptr<const CCommandList>;

  bool myActive = false;
  // Where the securing stitches are sewn.
  double myAbsoluteX = 0.0;
  // The closing command receives a break code when the run ends.
  bool myBreakAtEnd = true;
  // The list the run replays (held, so the position stays valid) and the
  // position of its next command.
  TSecuringDataPtr myData;
  CCommandList::const_iterator iter{};
  std::int32_t myPendingAtStart = 0;
  std::int32_t myPendingAtEnd = 0;
  // The command the run was inserted before, returned when the run ends.
  RcCommandPtr myClosingCommand;

  bool getMyActive() const noexcept { return myActive; }
  std::int32_t getPendingAtEnd() const noexcept { return myPendingAtEnd; }
  bool isAtEnd() const noexcept { return myData == nullptr || iter == myData->end(); }
  // The counts, the run and its closing command; the list position stays.
  void clear() noexcept;
};

// Letter metrics of the current pattern in combination mode.
struct CAlphabetPlacement {
  double myAscender = 0.0;
  double myDescender = 0.0;
  bool myIsAlphabet = false;
  bool myIsLowerCase = false;
  double myBaselinePosition = 0.0;

  void clear() noexcept { *this = CAlphabetPlacement(); }
};

class CCommandCreator {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccommandcreator";
  // The hard limits of the needle that `getMyAbsoluteX` keeps.
  static constexpr double kNeedleLimit = 4.5;

  // The table's initial state, then `reset` (combination mode).
  explicit CCommandCreator(bool combinationMode = false);
  // The table's initial state, then assignment from the other.
  CCommandCreator(const CCommandCreator& other);
  // Copies what a copy continues from: every field but the last tapered X
  // and the last command, and of the concatenation only its X, the due and
  // armed flags and whether the start is recorded.
  CCommandCreator& operator=(const CCommandCreator& other);
  ~CCommandCreator() = default;

  // Back to the initial state; keeps the accumulated FFY, the mode, the
  // processor, the start-skip reset, the skip flag, the last tapered X, the
  // last command, the concatenation angle and feed, and the list position.
  void reset(bool combinationMode);
  // None is an assertion failure.
  void setProcessor(CProcessor* processor);
  // Makes the element current (the same element again changes nothing).
  void setElement(AElement* element, IElementPosition* position);
  void setXRange(double min, double max) noexcept {
    myRangeMin = min;
    myRangeMax = max;
  }
  // 0 sewing, 1 snapshot (command lists, the visual snapshot), 2 look-ahead.
  void setMode(std::int32_t mode) noexcept { myMode = mode; }
  std::int32_t getMode() const noexcept { return myMode; }
  void setResetAtStartSkip(bool reset) noexcept { myResetAtStartSkip = reset; }
  bool isResetAtStartSkip() const noexcept { return myResetAtStartSkip; }
  void setAccumulatedFFY(double value) noexcept { myAccumulatedFFY = value; }
  double getAccumulatedFFY() const noexcept { return myAccumulatedFFY; }
  AElement* getPattern() const noexcept { return myPattern; }
  AElement* getSegment() const noexcept { return mySegment; }

  // The element still yields a command, a securing run is going on, or a
  // concatenation stitch waits for its stop-skip.
  bool hasNext() const;
  // The next command; none only when `hasNext` is false. A silent call
  // changes nothing outside the creator (no mark iterators, no one-shot
  // securing switched off); both flags reach every recursive call.
  RcCommandPtr getNext(bool aSilent, bool aUpdatingFadeAndBreak);
  // A new reference to the securing command at the run's position (not
  // advanced); none, with an error, past the end.
  RcCommandPtr getNextSecuringCommand();

  bool getConcatenationAbsoluteX(double& x) const;
  bool getConcatenationAngle(float& angle) const;
  // Also recorded on the current pattern.
  void setConcatenationAbsoluteX(double x);
  // For a command: its absolute X becomes the concatenation X and it the
  // start command. None changes nothing.
  void startConcatenationAt(const RcCommandPtr& command);
  bool hasPendingAtEnd() const noexcept { return mySMSC.myPendingAtEnd > 0; }

  // A deep copy of the list becomes the securing data of the process; the
  // run state is cleared and restarts on the new list.
  void setSecuringData(const CCommandList& commands);
  // A deep copy of the securing data.
  void getSecuringData(CCommandList& commands) const;
  // Five stitches back and forth on the spot (net feed 0).
  void useDefaultSecuringData();

  // ---- geometry (command_creator_geometry.cpp) ----
  // Makes the current element's command and keeps it as the last command.
  RcCommandPtr createCommand();
  // Holds the stored X inside the needle's hard limits (the clamped value is
  // stored) and answers it.
  double getMyAbsoluteX();
  // Stores X held inside the X range.
  void setMyAbsoluteX(double x);
  // Draws the command towards the segment's tapering centre line.
  void taperCommand(const RcCommandPtr& command, double length, double accumulatedFFY,
                    double extent);
  void setAccumulatedX(double value) noexcept { myAccumulatedX = value; }
  double getAccumulatedX() const noexcept { return myAccumulatedX; }

 private:
  // What a pattern without a readable type counts as.
  static constexpr std::int32_t kNoPatternType = -1;

  // ---- sequencing ----
  void enterHierarchy(AElement* element);
  void takeScalingElement(AElement* element);
  void enterPattern(AElement* pattern);
  RcCommandPtr nextSecuringCommand(bool aSilent, bool aUpdatingFadeAndBreak);
  RcCommandPtr closingStopSkip(bool aSilent, bool aUpdatingFadeAndBreak);
  RcCommandPtr ownCommand(bool aSilent, bool aUpdatingFadeAndBreak);
  // The concatenation stitch, or the recorded start, at the element's
  // command; `flagged`: a silent call or one that updates fading.
  void concatenate(const RcCommandPtr& command, double x0, bool aSilent, bool flagged);
  void traceConcatenation(const RcCommandPtr& command, bool atEnd) const;
  void startSecuringRun(const RcCommandPtr& closing, double x, bool breakAtEnd, bool flagged);
  // The command that stands in for a missing one: a plain stitch of zeros.
  static RcCommandPtr makeEmergency();
  // A new replacement for a missing command, with its warning.
  RcCommandPtr replaced() const;
  // A recursive `getNext`; a missing answer is traced with the call site's
  // text and replaced.
  RcCommandPtr recurse(bool aSilent, bool aUpdatingFadeAndBreak, const char* where);
  // The break code of the first securing command, 1 without one.
  static std::int32_t securingBreakCode(const CSecuringState::TSecuringDataPtr& data);
  // The run goes back to the start of the securing data installed now.
  void restartSecuringList();
  bool isFinalizeSet(bool aSilent) const;
  // The processor's control input of the orientation angle, 0 without one.
  double orientationAngleOf(std::int32_t id) const;
  float orientationAngle() const;

  // ---- position queries ----
  static std::int32_t patternTypeOf(const AElement* pattern);
  std::int32_t pendingAtStart() const;
  std::int32_t pendingAtEnd() const;
  // -1: the current pattern.
  bool isConnectingStitchPattern(std::int32_t index) const;
  bool isFirstSegmentInSewingOrder() const;
  bool isLastSegmentInSewingOrder() const;
  std::int32_t breakCodeAtPosition() const;
  // The current element is the action at the index of its segment.
  bool isActionAt(std::int32_t index) const;
  bool isLastActionOfSegment() const;
  bool isInsertSecuringSet() const;

  // ---- geometry ----
  std::int32_t commandTypeOf(const AElement* element) const;
  double scaledY(double y);
  // Answers the scaler X's value it read (none when it yields none).
  std::optional<double> placeNormally(double& x, std::int32_t type);
  void placeByReference(double& x);
  double cuttingSpaceShift() const;
  void fitX(double& x);
  void recordPatternExtremes();
  double convertExtreme(double value);
  double taperFactor(double length, double accumulatedFFY, double extent) const;
  void distort(const RcCommandPtr& command) const;
  // The scaler X's value into the scale, when it yields one.
  bool refreshScaleX();
  std::optional<double> scalerXValue() const;
  double translatorValue() const;
  // The current segment's scaled Y extent, 0 when it has none.
  double segmentExtent() const;
  void takeAlphabet(AElement* element);
  bool hasRefGeometryX() const;
  void machineRangeX(double& min, double& max) const;

  CConcatenationStitchState myConcatenationStitch;
  double myAbsoluteX = 0.0;
  double myAccumulatedX = 0.0;
  double myAccumulatedFFY = 0.0;
  CAlphabetPlacement myAlphabet;
  std::int32_t myCommandLimit = 1;
  std::int32_t myMode = 0;
  std::int32_t myCommandCount = 0;
  double myDesignRangeMin = -10.0;
  double myDesignRangeMax = 10.0;
  IElementPosition* myElementPosition = nullptr;
  bool myIsSkipAction = false;
  bool myIsCombinationMode = false;
  bool myResetAtStartSkip = false;
  double mySkipXDistance = 0.0;
  std::int32_t mySegmentCount = 0;
  std::int32_t mySegmentIndex = -1;
  CProcessor* myProcessor = nullptr;
  TOperandPtr myRefExtX;
  TOperandPtr myRefOffX;
  CSecuringState mySMSC;
  double myScaleX = 1.0;
  TOperandPtr myScalerX;
  TOperandPtr myScalerY;
  double myRangeMin = -10.0;
  double myRangeMax = 10.0;
  double myLastTaperedX = 0.0;
  TOperandPtr myTranslatorX;
  AElement* myElement = nullptr;
  RcCommandPtr myLastCommand;
  AElement* myPattern = nullptr;
  AElement* mySegment = nullptr;
};

}  // namespace REZ
