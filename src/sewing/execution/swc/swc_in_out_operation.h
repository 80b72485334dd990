// What the in- and out-operations of stitch execution share: the sewing
// controller they serve, the senders of condition-item messages (which no
// operation sends), and the services several operations use to write the
// processor's control links, to gate and fit geometry changes, to fit a
// length to the stitch length, to update the stitch and the snapshot, to
// work out the presser-foot recommendation and to trace a notification.
//
// The operations whose own work is not built yet keep the calls that reached
// them (`COperationRecording`).
//
// Without a stitch program processor the services do nothing. Threads:
// everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/parameter.h"

namespace SWC {

class ISewingController;

// One call that reached an operation: its name, the parameter id (-1 when
// the call carries none, as a key function's run) and its place among all
// calls that reached any operation (rising), which shows the order in which
// several operations were reached.
struct COperationCall {
  const char* operation;
  std::int32_t id;
  std::uint64_t sequence;
};

// The sequence number of the next call that any operation records.
std::uint64_t nextOperationCallSequence();

// What the operations whose own work is not built yet keep: the calls that
// reached them, oldest first.
class COperationRecording {
 public:
  const std::vector<COperationCall>& getCalls() const { return myCalls; }
  void clearCalls() { myCalls.clear(); }

 protected:
  COperationRecording() = default;
  ~COperationRecording() = default;
  void record(const char* operation, std::int32_t id);

 private:
  std::vector<COperationCall> myCalls;
};

class CSwcInOutOperation
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender,
      public COperationRecording {
 public:
  ~CSwcInOutOperation() override;
  CSwcInOutOperation(const CSwcInOutOperation&) = delete;
  CSwcInOutOperation& operator=(const CSwcInOutOperation&) = delete;

  ISewingController* getItsISewingController() const { return itsISewingController; }

  // Writes the parameter into the processor's control link of its id (no
  // element scope, reprocess and propagate, not forced, TEMP layer); nothing
  // for no parameter; a refusal is traced. What the processor is given is a
  // copy: the copy written last under the id again while the operation alone
  // holds it and it is the same as the parameter, else a new one, kept for
  // the next write.
  void writeControlLink(const PARI::TParameterConstPtr& parameter);
  // Whether the geometry may change now: never during a multi-pattern move
  // while updates in the stitch window are vetoed (the drive runs); always
  // while they are not; otherwise unless the allowed needle-bar range last
  // published is empty or holds more than two entries.
  bool isGeometryChangeAllowed();
  // Clears the controller's needle-bar range correction unless updates in
  // the stitch window are vetoed.
  void resetNeedleBarRangeCorrection();
  // Fits the value and limits of the cutting-space width or a scale to the
  // resolution of its axis, or to the configured GUI resolution; other ids,
  // and a resolution not above 0, leave it as it is.
  void fitParameterToResolution(const PARI::TParameterPtr& parameter);
  // When both have a value, the target becomes a parameter of the limits'
  // id whose value is the multiple of the stitch length nearest to the
  // target's value (halves up), no more than the limits' maximum (10000 when
  // none) and no less than their minimum (0 when none or negative), with that
  // minimum and maximum as its limits. A stitch length not above 0 leaves the
  // target as it is.
  void fitToStitchLengthMultiple(PARI::TParameterPtr& target, const PARI::TParameterConstPtr& limits,
                                 float stitchLength);
  // Works out the presser-foot recommendation and publishes it as
  // VYX_PRESSER_FOOT_RECOMMENDATION.
  void updatePresserFootRecommendation();
  // The controller's stitch update.
  void updateCurrentStitch(std::int32_t stitch, bool immediately);
  // The snapshot of the whole combination (negative index) or of a pattern.
  void updateSnapShot(std::int32_t patternIndex);
  // The stitch update, then the snapshot; the flag is not used.
  void updateStitchAndSnapShot(std::int32_t patternIndex, std::int32_t stitch, bool flag,
                               bool immediately);
  // False: no notification is suppressed.
  bool isNotificationSuppressed() const { return false; }
  // The trace line of a notification of the processor, written only for
  // SEW_LENGTH_CONTROL_MODE (Info, kind Out): the handler's name, the
  // parameter's name padded to 25 characters, its TEMP and DEFAULT values
  // and its limits, as integers.
  void traceNotification(const PARI::TParameterConstPtr& parameter, std::string_view handlerName) const;

 protected:
  // No controller is an assertion failure (the caller's source file names it).
  CSwcInOutOperation(ISewingController* controller, const char* source);

  // The copy of the parameter to give the processor for a write (see
  // `writeControlLink`); the parameter is not none.
  PARI::TParameterPtr writtenCopyOf(const PARI::TParameterConstPtr& parameter);

 private:
  ISewingController* itsISewingController;
  // The copies written last, one per id; an operation writes few ids.
  std::vector<PARI::TParameterPtr> myWrittenCopies;
};

}  // namespace SWC
