// The machine observer: counts how much the machine is used, keeps the
// counts in the EEPROM across power-offs and publishes them as parameters.
//
// What is counted. Per kind of use (sewing, embroidery, stitch regulator) a
// group holds its stitches, its power-on minutes and its working minutes
// (minutes in which the main motor ran); the total holds its own power-on
// minutes, while its stitches and working minutes are the sums of the
// groups'. The run mode entered chooses the current group (`selectRecord`):
// Sewing the sewing group, Embroidery and Setup the embroidery group,
// StitchRegulator the regulator group; in every other run mode, and before
// the first, nothing is counted at all. Each entry into the shaft window
// "MAC_Stitchcounter" is one stitch of the current group; each minute tick
// is one power-on minute of the current group and the total, and, while the
// motor runs, one working minute of both.
//
// What is kept. The EEPROM's counter record holds the total power-on
// minutes and the groups' working minutes and stitches (the groups'
// power-on minutes are counted but not kept); header words 11 and 12 hold
// the weighted stitch counts at the last service and at the last
// lubrication. At every minute tick the record is written when any kept
// count changed since the last write, whether the motor runs or not, so a
// process that is killed loses at most the last minute. A power-down, the
// end of the observer and every change request of a count write it too.
//
// What is published. The twelve counter parameters go out each minute
// while the motor stands, when it stops, after reading the EEPROM and after
// each change request; never while it runs.
//
// States: Working {stopped (default), running} with shallow history, and
// Deinitialized. Each minute tick leaves and re-enters Working, which comes
// back in the sub-state it left, running that state's entry again.
//
// Threads. Window messages are handled synchronously on the main drive's
// thread, which only increments a group's stitch counter. Everything else
// runs on the machine controller's thread, except the power-down, which
// writes the record on the power-down observer's thread. Every count is an
// atomic; a write takes one copy of the counts under the writer's lock and
// then the EEPROM device's lock, so a record always holds one moment's
// counts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "machine/mac/mac_events.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "sensors/pdoi/power_down_observer.h"
#include "serialization/seri/complex_type.h"
#include "storage/fsai/eeprom_device.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}

namespace MAC {

// The observer's stored configuration ("MAC_CMachineObserver").
class CMachineObserverConfiguration final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "MAC_CMachineObserver";

  const char* getClassName() const override { return kClassName; }
  // "StoreCountersAtPowerdown".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
  std::int32_t getVersion() const override { return 1; }

  // Register with the power-down observer and write the counts at a
  // power-down.
  bool StoreCountersAtPowerdown = true;
};

class CMachineObserver final : public TCSI::CObservableReactive,
                               public PDOI::IPowerDownCB,
                               public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                               public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  static constexpr const char* kWindowName = "MAC_Stitchcounter";
  static constexpr std::uint32_t kMinuteMs = 60000;
  // The header words of the weighted stitch counts at the last service and
  // at the last lubrication.
  static constexpr std::int32_t kMaintenanceWord = 11;
  static constexpr std::int32_t kLubricationWord = 12;

  // The kinds of use that have a group.
  enum EGroup : std::int32_t { eNoGroup = -1, eSewingGroup = 0, eEmbroideryGroup = 1, eRegulatorGroup = 2 };

  // What a group counts.
  struct CGroupCounts {
    std::int32_t stitches = 0;
    std::int32_t powerOnMinutes = 0;
    std::int32_t workingMinutes = 0;
  };

  // Made on the machine controller's thread: its receivers bind to it.
  explicit CMachineObserver(oxf::OMThread* thread);
  // Leaves the window and the power-down observer when the de-initialisation
  // did not.
  ~CMachineObserver() override;

  // The manager's phases. Reading: the stored configuration, then, with an
  // EEPROM device, the kept counts and references (true then, whatever the
  // load of the configuration answered), corrected and published.
  bool readConfiguration();
  // Asks for the power-down observer's manager; always true.
  bool resolveRelations();
  // Starts the statechart (a failure confirms a fatal error), subscribes to
  // the counting window and, when so configured, registers for power-downs.
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  // Queues `evMACDeInit` with the token.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  // Chooses the group counted from now on.
  void selectRecord(std::int32_t runMode);

  // Writes the kept counts, when an EEPROM device is installed (any thread).
  void storeCounters();
  // The twelve counter parameters, in their order.
  void publishCounters();
  // One minute: counts it, publishes the free flash space and writes the
  // kept counts when they changed.
  void countMinute();
  // Sewing stitches plus half the embroidery and half the regulator
  // stitches (each half truncated).
  std::int32_t weightedStitches() const noexcept;

  // IPowerDownCB: priority 5, the machine controller's thread raised; the
  // call writes the counts (on the power-down observer's thread).
  std::uint32_t getPriority() override { return 5; }
  oxf::OMThread* getThread() override { return getReactiveThread(); }
  void onPowerDown() override { storeCounters(); }

  // Receivers.
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  void onMessage(PARI::CMsgPARChangeParameter& message) override;

  // The counts as they stand (any thread).
  CGroupCounts getGroup(EGroup group) const noexcept;
  std::int32_t getTotalPowerOnMinutes() const noexcept { return totalPowerOnMinutes_.load(std::memory_order_relaxed); }
  std::int32_t getTotalWorkingMinutes() const noexcept;
  std::int32_t getTotalStitches() const noexcept;
  // The kept counts as one record.
  FSAI::COperationCounters getCounters() const noexcept;
  EGroup getCurrentGroup() const noexcept { return currentGroup_.load(std::memory_order_relaxed); }
  std::int32_t getLubricationReference() const noexcept { return lubricationReference_; }
  std::int32_t getMaintenanceReference() const noexcept { return maintenanceReference_; }
  bool isMotorRunning() const noexcept { return motorRunning_; }
  const CMachineObserverConfiguration& getConfiguration() const noexcept { return configuration_; }
  // The innermost active state's full name ("CMachineObserver_stopped"), ""
  // before the start.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TChartLeaf<CMachineObserver>;
  using TOrState = SYM::TChartComposite<CMachineObserver>;

  // The three groups' counters, written by the main drive's thread (the
  // stitches) and the machine controller's (the rest).
  struct CGroupCounters {
    std::atomic<std::int32_t> stitches{0};
    std::atomic<std::int32_t> powerOnMinutes{0};
    std::atomic<std::int32_t> workingMinutes{0};
  };

  void post(oxf::OMEvent* ev);
  // Writes the counts when they differ from the record last written.
  void storeChangedCounters();
  // The power-down observer, when one is registered.
  static PDOI::IPowerDownObserver* powerDownObserver();
  void leaveWindowAndPowerDown();
  // The header word := the weighted count; answers whether it was written.
  bool writeReference(std::int32_t word, std::int32_t weighted);
  void resetLubrication();
  void resetMaintenance();

  // Reactions and actions.
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopped(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  void enterWorking();
  void enterStopped();

  CMachineObserverConfiguration configuration_;
  std::array<CGroupCounters, 3> groups_;
  std::atomic<std::int32_t> totalPowerOnMinutes_{0};
  std::atomic<EGroup> currentGroup_{eNoGroup};
  std::int32_t lubricationReference_ = 0;
  std::int32_t maintenanceReference_ = 0;
  bool motorRunning_ = false;
  // Whether this observer is registered with the power-down observer.
  bool powerDownRegistered_ = false;
  bool windowRegistered_ = false;

  // The writers' lock and the record last written (what was read at the
  // start until the first write).
  std::mutex storeMutex_;
  FSAI::COperationCounters lastWritten_;

  oxf::OMComponentState root_{*this, "CMachineObserver"};
  TOrState working_{*this,   "Working", root_, &CMachineObserver::onWorking, &CMachineObserver::enterWorking,
                    nullptr, nullptr,   true};
  TLeafState stopped_{*this, "stopped", working_, &CMachineObserver::onStopped, &CMachineObserver::enterStopped};
  TLeafState running_{*this, "running", working_, &CMachineObserver::onRunning};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

}  // namespace MAC
