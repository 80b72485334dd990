// The out-operations of length control: a pattern's length is controlled by
// the length-measurement sensor, a stitch counter, a millimetre counter or
// by hand, each counter and the sensor with a recording and a replay mode,
// held in the processor's SEW_LENGTH_CONTROL_MODE:
//
//   0 none, 1 LMS_REPLAY, 2 STITCH_COUNTER_RECORDING, 3 STITCH_COUNTER_REPLAY,
//   4 MANUAL, 5 LMS_RECORDING, 6 MM_COUNTER_RECORDING, 7 MM_COUNTER_REPLAY.
//
// `COutOpLengthControlMode` switches the sensor (on in 1 and 5), writes each
// mode's companion link and has the combination starter rewind to the
// pattern the mode uses; `COutOpRecordingFinished` turns a finished
// recording into its replay mode; `COutOpLMSCurrentLength` tells the
// length-measurement updater when the stitching enters and leaves a segment
// whose length can be recorded.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>
#include <string_view>

#include "sewing/execution/swc/out_operation.h"

namespace SWC {

class CSwcCombinationStarter;
class CSwcLMSSensorCB;

// SEW_LENGTH_CONTROL_MODE and its companions SEW_LMS_IS_ACTIVE,
// SEW_MM_COUNTER_IS_ACTIVE, SEW_STITCH_COUNTER_IS_ACTIVE and
// SEW_MANUAL_IS_ACTIVE (control links).
class COutOpLengthControlMode : public COutOperation {
 public:
  // Takes the controller's sensor callback and combination starter.
  COutOpLengthControlMode(ISewingController* controller, CSwcLMSSensorCB* lmsSensor);
  const char* getOperationName() const override;
  // A value change, a scope entry and a scope exit as below; the rest take
  // the common path.
  void onNotification(ENotification notification, std::int32_t id) override;

  CSwcLMSSensorCB* getItsCSwcLMSSensorCB() const { return itsCSwcLMSSensorCB; }
  CSwcCombinationStarter* getItsCSwcCombinationStarter() const { return itsCSwcCombinationStarter; }
  // The mode's name ("" outside 1 to 7).
  static std::string_view getModeName(std::int32_t mode);

 private:
  // A change of the mode applies it: an unknown mode is published without
  // value, a known one (or none) takes the common path. The companions'
  // changes are only traced.
  void changeValue(std::int32_t id);
  // Entering the mode's scope enters the mode; a first pattern without
  // length-control links means no length control (0).
  void enterScope(std::int32_t id);
  // Leaving the mode's scope switches the sensor off.
  void exitScope(std::int32_t id);
  // Switches the sensor by the mode in the processor's link and has the
  // combination starter apply it; true for a mode outside 1 to 7.
  bool applyLengthControlMode(std::int32_t id);
  void setLMSMode(bool recording);
  void setStitchCounterMode(bool recording);
  void setMmCounterMode(bool recording);
  void setManualMode();
  void switchSensor(bool on);
  void writeMode(std::int32_t mode, std::int32_t companionId, bool companion);

  CSwcLMSSensorCB* itsCSwcLMSSensorCB;
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// SEW_RECORDING_OF_PATTERN_IS_FINISHED (state output): a finished recording
// switches the recording mode to its replay mode (2 to 3, 5 to 1, 6 to 7).
class COutOpRecordingFinished : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
};

// SEW_LMS_CURRENT_LENGTH (control link): entering its scope starts the
// recording of a segment from 0, leaving it ends the segment.
class COutOpLMSCurrentLength : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  // The link's value is published as it stands at leaving.
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void handleEnterRecordableSegment();
  void traceLMSCurrentLength();

  // The correction and the current length at 0, written at each entry.
  PARI::TParameterConstPtr myCorrectionZero;
  PARI::TParameterConstPtr myCurrentLengthZero;
};

}  // namespace SWC
