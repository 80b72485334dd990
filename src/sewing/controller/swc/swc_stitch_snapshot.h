// The sewing controller's picture of the stitches that the sewing screen
// draws: requests are merged, released from the sewing processor and posted
// on the message bus at the next send point, as the whole combination or as
// one pattern.
//
// The controller owns exactly one and is the only path into it; every
// operation runs on the sewing controller's thread (no lock of its own).
// What goes on the bus is the snapshot's state at the send point: a pattern
// that the snapshot stretches afterwards is first given a copy of its own,
// so a message already sent never changes under its reader.
#pragma once

#include <cstdint>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcStitchSnapShot : public ASwcObject {
 public:
  // The controller may not be null.
  explicit CSwcStitchSnapShot(ISewingController* controller);
  ~CSwcStitchSnapShot() override;

  // ---- the operations the controller forwards one for one ----
  // Each of the first four does nothing while the controller's snapshots
  // are disabled.
  virtual void requestCompleteSnapShot();
  virtual void requestPatternSnapShot(std::int32_t patternIndex);
  // Both arguments are ignored: as the form without arguments.
  virtual void requestCompleteSnapShot(std::int32_t patternIndex, bool flag);
  virtual void resetSnapShot();
  // The send point: releases a pending request, stretches the pattern at the
  // list position by the factor (whole-combination data only) and sends what
  // is pending; true when a snapshot was sent. A negative position resets
  // the stretch factor to 1.0.
  virtual bool applyStretchAndSend(std::int32_t patternIndex, double factor);

  // ---- requests, release and send ----
  // Records a release request; a negative pattern asks for the whole
  // combination. While one is pending with the merge flag set, a further
  // request widens it to the whole combination.
  void requestSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  // The fourth argument is ignored.
  void requestSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag);
  // Empties the stitch data and marks it for sending.
  void clearSnapShot();
  // Has the processor fill the stitch data and hands the derived overall
  // sizes back to it as control-link values; true when it did.
  bool releaseSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  // Rewrites the segment and action index of the processor's position into
  // an index of the snapshot's stitch list; always answers false.
  bool restateElementIndices(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action);
  // Releases the current combination index with the restricted X range
  // widened to the machine range while it is released (only when asked);
  // the stitch data, or null when nothing was released.
  MSBI::CSewCombinationStitches* getSnapShotInMachineRange(bool adjustRange);
  void resetSegmentLoopCount();
  // The send point without the stretch.
  bool flushSnapShot();

  // ---- measuring and tracing stitch data ----
  // Width and length of the whole combination, in the processor's unit / 1000.
  bool getCombinationSize(const MSBI::CSewCombinationStitches& stitches, double& width,
                          double& length);
  // Of the first pattern with the pattern number; false, and the outputs
  // untouched, when none has it.
  bool getPatternSize(const MSBI::CSewCombinationStitches& stitches, std::int32_t patternNumber,
                      double& width, double& length);
  // The data as a table on the trace (only when Info is enabled).
  void traceSnapShot(const MSBI::CSewCombinationStitches& stitches);

  // ---- state, for the controller's and the tests' reading ----
  const MSBI::CSewCombinationStitches& getStitches() const noexcept { return myStitchSnapShot; }
  MSBI::CSewCombinationStitches& getStitches() noexcept { return myStitchSnapShot; }
  std::int32_t getSnapShotNumber() const noexcept { return mySnapShotNumber; }
  std::int32_t getSnapshotSegmentLoopCount() const noexcept { return mySnapshotSegmentLoopCount; }
  std::int32_t getLoopStitchOffset() const noexcept { return myLoopStitchOffset; }
  bool isReleasePending() const noexcept { return myReleasePending; }
  bool isSendPending() const noexcept { return mySendPending; }
  bool isMergeRequests() const noexcept { return myMergeRequests; }
  std::int32_t getPendingPatternIdx() const noexcept { return myPatternIdx; }

 private:
  // The send point's steps after the stretch; `note` and `modified` come
  // from the stretch (empty and false without it).
  bool sendPending(const char* note, bool modified, bool keepMerge, bool traceNote);
  // Hands a parameter with the value to the processor as a control link.
  void setControlLinkValue(std::int32_t id, float value);
  // Sets the parameter's range through the processor, traced when refused.
  void setControlLinkRange(const PARI::TParameterPtr& parameter);

  std::int32_t myActionIdx = -1;
  bool myCompleteRequested = false;
  bool myMergeRequests = true;
  std::int32_t myPatternIdx = -1;
  std::int32_t mySegmentIdx = -1;
  bool myReleasePending = false;
  bool mySendPending = false;
  std::int32_t myRestatedActionIdx = -1;
  std::int32_t mySnapShotNumber = 0;
  std::int32_t myRestatedPatternIdx = -1;
  std::int32_t myRestatedSegmentIdx = -1;
  std::int32_t mySnapshotSegmentLoopCount = 0;
  std::int32_t myLoopStitchOffset = 0;
  MSBI::CSewCombinationStitches myStitchSnapShot;
  ISewingController* itsCSewingController;
};

}  // namespace SWC
