// `CCommandSplitter`: fits each assembled sew command into the machine's feed
// ranges, one part per call.
//
// A command whose fabric feed in X or Y exceeds what the machine feeds in one
// stitch goes out as several equal parts: the leading parts as moves (X
// distance 0, type `eMoveDualLayered`), the last one with the command's own
// type. The carry command counts how much of the command's feed has been sent
// on each axis; an axis whose feed has been sent (within its tolerance) sends
// 0 in the parts still needed by the other axis.
//
// The ranges are the limits of the processor's control inputs
// `SEW_MACHINE_RANGE_FFX` and `SEW_MACHINE_RANGE_Y`. An axis whose control
// input, or one of whose limits, is missing has no range to keep: its feed is
// sent whole in the first part.
//
// The splitter also keeps the last three parts it produced for the
// dual-layered command update: a part of a command that had to be split, or
// none for a command that was in range.
//
// The processor owns the splitter; the processor is not owned. Everything
// runs on the sewing processor's thread.
#pragma once

#include <cstdint>

#include "stitchprogram/processor/rez/command.h"

namespace REZ {

class CProcessor;

class CCommandSplitter {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccommandsplitter";
  // How close the carry must come to a feed for the axis to count as sent.
  static constexpr double kToleranceX = 0.01;
  static constexpr double kToleranceY = 0.05;

  CCommandSplitter() = default;
  CCommandSplitter(const CCommandSplitter&) = delete;
  CCommandSplitter& operator=(const CCommandSplitter&) = delete;

  // Keeps the processor (none is an assertion failure) and makes the carry
  // within the processor's machine X range.
  void setProcessor(CProcessor* processor);
  // Nothing has been sent of the next command: the carry's feeds become 0.
  void reset();

  // One part of the pending command into the output: a clone of the pending
  // command with the part's feeds. When the part is the last one, the pending
  // command is released (set to none) and the answer is true. Without a
  // pending command nothing happens (false).
  bool fitCommandInRanges(RcCommandPtr& pending, RcCommandPtr& output);

  // The part of the last fitting when its command had to be split (else
  // none), and the two before.
  RcCommandPtr getMyCommandCurrent() const { return myCommandCurrent; }
  RcCommandPtr getMyCommandPrev() const { return myCommandPrev; }
  RcCommandPtr getMyCommandPrevPrev() const { return myCommandPrevPrev; }
  // Clones of the previous part and the one before it (none where there is
  // none); always false.
  bool clonePreviousCommands(RcCommandPtr& previous, RcCommandPtr& previousOfPrevious) const;
  // The number of parts of the last axis whose part count was computed.
  std::int32_t getPartCount() const noexcept { return myParts; }

 private:
  // One axis of one part; see the .cpp.
  struct CAxis {
    double feed;   // the command's feed on the axis
    double carry;  // what has been sent of it so far
    bool hasRange;
    double minimum;
    double maximum;
    double tolerance;
  };
  // The part's feed on the axis; the carry grows by it. `finished` tells
  // whether the axis has been sent whole, `inRange` is ANDed with whether
  // the feed fits in one stitch.
  double splitAxis(CAxis& axis, bool& finished, bool& inRange);
  // The part's feeds and type; true when both axes are finished.
  bool splitCommand(CCommand& part, bool& inRange);
  // The limits of the control input, when it has both.
  bool rangeOf(std::int32_t id, double& minimum, double& maximum) const;
  void traceFitting(const CCommand& output, bool inRange) const;
  void traceKeptParts() const;

  RcCommandPtr myCarry;
  RcCommandPtr myCommandCurrent;
  RcCommandPtr myCommandPrev;
  RcCommandPtr myCommandPrevPrev;
  std::int32_t myParts = 1;
  CProcessor* myProcessor = nullptr;
};

}  // namespace REZ
