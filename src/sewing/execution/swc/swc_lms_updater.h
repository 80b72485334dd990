// The process-wide length-measurement updater, which records measured fabric
// lengths into the segment being sewn. The sewing controller creates it when
// it is built and deletes it when it goes.
//
// While the sensor measures (`activate` .. `deactivate`), the out-operation
// of SEW_LMS_CURRENT_LENGTH tells when the stitching enters and leaves a
// segment whose length can be recorded; every measured delta then reaches
// `requestUpdateLMSValue`, and the updater adds the ones that count to the
// SEW_LMS_CURRENT_LENGTH link of the segment it records.
//
// States: ROOT -> inactiveLMS | activeLMS (nonRecordableSegment (idle |
// lastLMSValueConsumed) | waitingOnFirstLMSValue | additionalLMSValue).
// Values count in `waitingOnFirstLMSValue`, `additionalLMSValue` and once
// more in `lastLMSValueConsumed` (the value after leaving the segment);
// elsewhere they are dropped. Every other event is consumed without effect.
//
// Which segment a value goes to: entering a recordable segment forgets the
// recorded indexes, so values are lost until the updater has followed the
// processor into a segment. It follows a change of segment one value late
// (a process-wide countdown, 1 after every switch): the first value that
// finds the processor in another segment still goes to the recorded one and
// only counts down; the next one also goes there, then completes that
// segment's recording and moves the recording on.
//
// Threads: bound to the sewing controller's working thread. `activate`,
// `deactivate` and `requestUpdateLMSValue` take their event at once, inside
// the call, and must be called on that thread; the two segment requests
// queue theirs.
#pragma once

#include <cstdint>
#include <memory>

#include "parameters/pari/parameter.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}  // namespace oxf

namespace SWC {

class CSwcLMSUpdater final : public TCSI::CObservableReactive {
 public:
  CSwcLMSUpdater(const CSwcLMSUpdater&) = delete;
  CSwcLMSUpdater& operator=(const CSwcLMSUpdater&) = delete;

  // Creates the instance on the thread when none exists and starts it; a
  // failed start is traced.
  static void createInstance(oxf::OMThread* thread);
  // Deletes the instance when one exists.
  static void deleteInstance();
  // The instance; none is an assertion failure.
  static CSwcLMSUpdater* getInstance();
  static bool hasInstance();

  // The countdown that delays following a change of segment (for tests:
  // it is process-wide and outlives the instance).
  static std::int32_t getSegmentCountdown();
  static void setSegmentCountdown(std::int32_t countdown);

  void activate();
  void deactivate();
  // Queue their event unless one of its class is pending anywhere; a
  // refused queueing is an assertion failure.
  void enterRecordableSegment();
  void exitRecordableSegment();
  // The delta (a SEW_LMS_CURRENT_LENGTH in millimetres).
  void requestUpdateLMSValue(const PARI::TParameterConstPtr& delta);
  // Both recorded indexes become -1.
  void resetSegmentIndexes();

  std::int32_t getRecordedPatternIndex() const { return myRecordedPatternIndex; }
  std::int32_t getRecordedSegmentIndex() const { return myRecordedSegmentIndex; }

  // Which state is active (for the monitor and the tests).
  bool isInInactiveLMS() const;
  bool isInActiveLMS() const;
  bool isInIdle() const;
  bool isInLastLMSValueConsumed() const;
  bool isInWaitingOnFirstLMSValue() const;
  bool isInAdditionalLMSValue() const;

 private:
  class CRoot;
  class CInactive;
  class CActive;
  class CNonRecordable;
  class CIdle;
  class CLastValueConsumed;
  class CWaitingOnFirstValue;
  class CAdditionalValue;

  explicit CSwcLMSUpdater(oxf::OMThread* thread);
  ~CSwcLMSUpdater() override;

  // Adds the delta to the recorded segment's link, then follows the
  // processor's segment.
  void updateLMSValue(const PARI::TParameterConstPtr& delta);
  void addToRecordedSegment(const PARI::TParameterConstPtr& delta);
  void followSegment();

  std::int32_t myRecordedPatternIndex = -1;
  std::int32_t myRecordedSegmentIndex = -1;

  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CInactive> itsInactive;
  std::unique_ptr<CActive> itsActive;
  std::unique_ptr<CNonRecordable> itsNonRecordable;
  std::unique_ptr<CIdle> itsIdle;
  std::unique_ptr<CLastValueConsumed> itsLastValueConsumed;
  std::unique_ptr<CWaitingOnFirstValue> itsWaitingOnFirstValue;
  std::unique_ptr<CAdditionalValue> itsAdditionalValue;
};

}  // namespace SWC
