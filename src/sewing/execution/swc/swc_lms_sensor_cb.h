// The sewing controller's link to the length-measurement sensor: switches the
// sensor on and off (waiting while the mounted presser foot cannot carry
// it), turns the sensor's count deltas into millimetres through the
// published SEW_LMS_TOOL_RESOLUTION and hands every measured length to the
// operations registry as a change request of SEW_LMS_CURRENT_LENGTH. It tells
// the sewing worker whether the stitch clock waits for length values, wakes
// it when one arrived, and switches the length-measurement updater with the
// sensor.
//
// States: ROOT -> working (inactive | active |
// waitForLmsPresserFootNotification). A switch-on goes to `active` when the
// foot can carry the sensor, else it waits for the foot: the signal that a
// suitable foot is mounted then goes on to `active` as well. Leaving
// `active` switches the sensor, the clock's waiting and the updater off.
// Sensor values count only in `active`; every other event is consumed
// without effect.
//
// The resolution (micrometres per count) is the last published positive
// SEW_LMS_TOOL_RESOLUTION, 333 until one was published; a published one of 0
// or less is traced and ignored. Counts times resolution is worked out in
// 64 bits.
//
// Threads: bound to the sewing controller's working thread, where the
// channel delivers CMsgLMSValueChanged. The switching requests and
// `reportLMSValue` take their event at once, inside the call, and must be
// called on that thread; the waiting for the foot and its signal are queued.
#pragma once

#include <cstdint>
#include <memory>

#include "sensors/lmsi/lms_msgs.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}  // namespace oxf

namespace SWC {

class CSwcOperations;
class ISewingController;

class CSwcLMSSensorCB final : public TCSI::CObservableReactive,
                              public ASwcObject,
                              public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedReceiver,
                              public LMSI::CMsgLMSActivate::CMsgLMSActivateSender {
 public:
  // Length of one sensor count in micrometres until a resolution is published.
  static constexpr std::int32_t kDefaultResolution = 333;

  // No controller is an assertion failure; neither is owned. The statechart
  // and the message callbacks run on the thread.
  CSwcLMSSensorCB(ISewingController* controller, oxf::OMThread* thread);
  ~CSwcLMSSensorCB() override;

  // Starts the statechart; traces and answers false when that fails.
  bool startBehavior() override;
  void setOperations(CSwcOperations* operations) { itsCSwcOperations = operations; }
  CSwcOperations* getOperations() const { return itsCSwcOperations; }

  // (mm × 1000, truncated) / resolution, integer division; the resolution is
  // refreshed from the last published SEW_LMS_TOOL_RESOLUTION first.
  std::int32_t convertMmToCounts(float mm);
  // A relative measurement of `counts`.
  void reportLMSValue(std::int32_t counts);
  std::int32_t getResolution() const { return myResolution; }

  // Switching requests.
  void receiveEvSwcActivateLmsSensor();
  void receiveEvSwcDeActivateLmsSensor();
  // A presser foot that can carry the sensor is mounted.
  void receiveEvSwcLmsPresserFootIsPossibleSignaled();

  void onMessage(LMSI::CMsgLMSValueChanged& message) override;

  // Not supported: an assertion failure.
  virtual void reservedOperation();

  ISewingController* getItsISewingController() const { return itsISewingController; }

  // Which state is active (for the monitor and the tests).
  bool isInInactive() const;
  bool isInActive() const;
  bool isInWaitForLmsPresserFootNotification() const;

 private:
  class CRoot;
  class CWorking;
  class CInactive;
  class CActive;
  class CWaitForFoot;

  void refreshResolution();
  // On: the clock waits for values (`wait`) and the updater records; off:
  // neither.
  void setLMSActive(bool active, bool wait);
  // The sensor on: the message, then the clock and the updater.
  void switchOn();
  // counts × resolution / 1000 mm as a new SEW_LMS_CURRENT_LENGTH, handed to
  // the registry as a change when absolute, else as a change request; then
  // the clock is woken.
  void calcLMSValue(std::int32_t counts, bool absolute);

  std::int32_t myResolution = kDefaultResolution;
  ISewingController* itsISewingController;
  CSwcOperations* itsCSwcOperations = nullptr;

  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CWorking> itsWorking;
  std::unique_ptr<CInactive> itsInactive;
  std::unique_ptr<CActive> itsActive;
  std::unique_ptr<CWaitForFoot> itsWaitForFoot;
};

}  // namespace SWC
