// The script commands that keep a session variable tied to an input after
// they have completed.
//
// `CCmdIOPInputToVariablePermanently` copies the input (a digital or analog
// input, the upper-shaft position or speed measuring, the value taken as
// unsigned) into "Variable": once when it runs, then every PollingTimeMs, or
// at every change of a digital input when the period is negative (its
// interrupt mode).
//
// `CCmdIOPInputTiesVariablePermanently` counts: it adds every change of the
// input's raw value to a current value that starts at "InitialValue" and
// stays within "RangeMin" to "RangeMax", taking the change the shorter way
// round the input's range (one raw step from the top of the range to its
// bottom counts +1; a change of exactly half the range counts forward), and
// stores the current value in "Variable" at every poll. The upper-shaft
// position has the range 0 to 143.
//
// PollingTimeMs names a session variable, or else is a decimal number (text
// after it is ignored; neither: "PollingTimeMs-Variable: <text> not
// defined!"). A tie that polls a variable follows its changes: a positive
// value polls with that period, a negative one switches a digital input to
// interrupts (the copy command) or stops polling (the tie), 0 stops polling.
// A period longer than the timer can count (655350 ms) is refused:
// "PollingTimeMs <n> is longer than 655350 ms".
//
// A tie runs from its first execution, whatever its result, until it is
// aborted; executing a running tie succeeds at once and changes nothing. A
// later execution starts the tie again (the tie command going on from its
// current value). Reads that fail after the first are ignored. Destroying
// the command ends the tie.
//
// Threads: the tie's timer, its interrupt receiver and the variables are the
// session's, on the session's thread; a digital input's interrupt only posts
// the receiver's one event (never twice while it is queued) and the read
// happens on the session's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "io/iopi/io_point_kinds.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/timed_cmd.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd.h"
#include "system/sym/state_table.h"

namespace IOPI {

// What both ties share: the attributes of the input and the period, the
// running flag, the polling timer and the polling variable.
class ACmdIOPPermanentInput : public ACmdIOPTimed, public CMDI::CVariableContext::IVariableChangedCB {
 public:
  // The longest period the timer can count.
  static constexpr std::int32_t kLongestPeriodMs = 655350;

  // Ends the tie.
  ~ACmdIOPPermanentInput() override;

  bool isRunning() const noexcept { return running_; }

  std::string Name;
  std::string Variable;
  std::string PollingTimeMs;

 protected:
  ACmdIOPPermanentInput() = default;
  ACmdIOPPermanentInput(std::string name, std::string variable, std::string pollingTimeMs);

  // Stops listening and polling and clears the running flag.
  void onAbort() override;
  // The polling timer: one read or update; its result does not count.
  void onTimerExpired() override { poll(); }
  virtual void poll() = 0;

  // The period: the polling variable (then the command listens to it), else
  // the number written; false with the not-defined message when neither.
  bool readPollingPeriod(std::int32_t& period, bool& fromVariable);
  // Polls with the period, or refuses one that is too long (traced).
  bool startPolling(std::int32_t periodMs);
  // "<text>" at level 2, then failure.
  void failWith(const std::string& text);
  // The message of a missing point or failed first read, and failure.
  void failInvalidInput();
  // The polling variable's new value, when it is the one that counts.
  bool isPollingChange(const std::string& name) const { return running_ && name == PollingTimeMs; }

  bool running_ = false;

 private:
  void stopListening();
};

class CCmdIOPInputToVariablePermanently final : public ACmdIOPPermanentInput {
 public:
  static constexpr const char* kClassName = "CCmdIOPInputToVariablePermanently";

  // Turns a digital input's interrupts into reads on the session's thread.
  class CInterruptReceiver final : public oxf::OMReactive, public IInterruptCB {
   public:
    // None: the thread of the calling OS thread; none there, or the
    // framework's main thread, is an assertion failure.
    CInterruptReceiver(CCmdIOPInputToVariablePermanently& owner, oxf::OMThread* thread);

    // On the input's thread: posts the event unless it is queued already.
    void onInterrupt() override;

   private:
    oxf::TakeEventStatus inRunning(oxf::OMEvent& ev);

    CCmdIOPInputToVariablePermanently& owner_;
    TKeptEvent<evIOPIOnInterrupt> interrupt_;
    oxf::OMComponentState root_{*this, "CInterruptReceiver"};
    SYM::TLeaf<CInterruptReceiver> running_{*this, "state_Running", root_, &CInterruptReceiver::inRunning};
  };

  CCmdIOPInputToVariablePermanently() = default;
  CCmdIOPInputToVariablePermanently(std::string name, std::string variable, std::string pollingTimeMs)
      : ACmdIOPPermanentInput(std::move(name), std::move(variable), std::move(pollingTimeMs)) {}
  ~CCmdIOPInputToVariablePermanently() override;

  const char* getClassName() const override { return kClassName; }
  // "Name", "Variable", "PollingTimeMs".
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onAbort() override;
  void onVariableChanged(const std::string& name, double value) override;

  // One read into the variable; false when it failed or nothing is bound.
  bool readInput();
  bool isInterruptModeRunning() const noexcept { return receiver_ != nullptr; }

 private:
  void poll() override { (void)readInput(); }
  void startInterruptMode();
  void stopInterruptMode();

  IDigitalInput* digital_ = nullptr;
  IAnalogInput* analog_ = nullptr;
  IMachinePosition* position_ = nullptr;
  ISpeedMeasuring* speed_ = nullptr;
  std::unique_ptr<CInterruptReceiver> receiver_;
};

class CCmdIOPInputTiesVariablePermanently final : public ACmdIOPPermanentInput {
 public:
  static constexpr const char* kClassName = "CCmdIOPInputTiesVariablePermanently";
  // The positions of the upper shaft.
  static constexpr std::int32_t kShaftPositions = 144;

  CCmdIOPInputTiesVariablePermanently() = default;
  CCmdIOPInputTiesVariablePermanently(std::string name, std::string variable, std::string pollingTimeMs,
                                      double initialValue, double rangeMin, double rangeMax)
      : ACmdIOPPermanentInput(std::move(name), std::move(variable), std::move(pollingTimeMs)),
        InitialValue(initialValue),
        RangeMin(rangeMin),
        RangeMax(rangeMax) {}

  const char* getClassName() const override { return kClassName; }
  // "Name", "Variable", "PollingTimeMs", "InitialValue", "RangeMin",
  // "RangeMax".
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;
  void onVariableChanged(const std::string& name, double value) override;

  // The value the tie starts from, then its current value.
  double InitialValue = 0;
  double RangeMin = 0;
  double RangeMax = 0;

 private:
  void poll() override { update(); }
  bool readRaw(std::int32_t& value);
  // Adds the change of the raw value to the current value and stores it.
  void update();

  std::int32_t rawMax_ = 0;
  std::int32_t rawMin_ = 0;
  std::int32_t lastRaw_ = 0;
  IDigitalInput* digital_ = nullptr;
  IAnalogInput* analog_ = nullptr;
  IMachinePosition* position_ = nullptr;
};

}  // namespace IOPI
