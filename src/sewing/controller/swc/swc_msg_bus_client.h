// The sewing controller's client of the message bus: takes the sewing
// screens' requests to load, edit, save and rewind combinations and to reset
// or save stitch settings, and paces the stitch snapshots and parameter
// notifications that keep the screens up to date.
//
// Threads: made, started and driven on the sewing controller's thread. The
// bus only posts each accepted message into this client's queue, so every
// handler runs here, one at a time; the reset-to-factory message is posted
// here too. `forceNotification` takes its step inside the caller's call and
// must be called on this thread.
//
// States: ROOT -> Listening (shallow history) with SnapshotEnabled (default)
// and SnapshotDisabled. Each snapshot state schedules its period's time-out
// on entry. A time-out that falls while notifications are suspended is
// dropped, and the periodic notification stays off until a snapshot state is
// entered again (a forced notification, a disable/enable pair or a
// recalculation of the largest coordinate differences).
#pragma once

#include <cstdint>

#include "core/msbi/msg_bus_client.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_state.h"
#include "platform/oxf/om_timeout.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/sym/state_table.h"

namespace SWC {

class CStitchManager;
class CSwcOperations;
class ISewingController;

class CSwcMsgBusClient : public MSBI::CMsgBusClient,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public ASwcObject,
                         public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver {
 public:
  // The bus priority and the message types it enables, in that order.
  static constexpr std::int32_t kBusPriority = 1;

  explicit CSwcMsgBusClient(oxf::OMThread* thread);
  // Destroying it while subscribed is an assertion failure.
  ~CSwcMsgBusClient() override;

  // ---- set-up ----
  void setItsCStitchManager(CStitchManager* stitchManager) noexcept { itsCStitchManager = stitchManager; }
  void setItsCSwcOperations(CSwcOperations* operations) noexcept { itsCSwcOperations = operations; }
  void setItsISewingController(ISewingController* controller) noexcept { itsISewingController = controller; }
  CStitchManager* getItsCStitchManager() const noexcept { return itsCStitchManager; }
  CSwcOperations* getItsCSwcOperations() const noexcept { return itsCSwcOperations; }
  ISewingController* getItsISewingController() const noexcept { return itsISewingController; }
  // Starts the statechart; a failure is traced and answered false.
  bool startBehavior() override;
  // Takes the periods (the running time-out keeps its own) and the hot
  // flag, subscribes on the bus, switches the parameter observation on and
  // enables the eight sewing message types.
  // Then it takes the messages it held, in arrival order.
  void subscribe(std::uint16_t enabledTimeout, std::uint16_t disabledTimeout, bool hotSnapshotEnabled);
  // When not subscribed: subscribes on the bus with the eight sewing types
  // enabled and holds what they bring until `subscribe`; nothing else.
  void subscribeHeld();
  // Leaves the bus, lets the held messages go and switches the parameter
  // observation off; the enabled types stay enabled.
  void unsubscribe();

  // ---- notification control ----
  void suspendNotifications();
  void resumeNotifications();
  // When notifications are allowed: the statechart's forced step, at once.
  void forceNotification();
  void disableSnapshot();
  void enableSnapshot();
  void notifyEnterAbsoluteCoordsActive();
  // ORs the flag into the pending ones and posts the recalculation unless
  // one is still outstanding (then the flag travels with that one).
  void requestMaxDifferenceRecalculation(bool flag);
  bool isSubscribed() const noexcept { return mySubscribed; }
  // The parameter joins those published with the next notification (not
  // copied; none is an assertion failure).
  void addParameterToPublish(const PARI::CParameter* parameter);

  // ---- bus handler ----
  const char* getHandlerName() const override { return "SwcMsgBusClient"; }
  void onMsgSewLoadAndInsertCombination(MSBI::CMsgSewLoadAndInsertCombination& msg) override;
  void onMsgSewLoadCombinationAndReplacePattern(MSBI::CMsgSewLoadCombinationAndReplacePattern& msg) override;
  void onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& msg) override;
  void onMsgSewRemovePatternFromCombination(MSBI::CMsgSewRemovePatternFromCombination& msg) override;
  void onMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings& msg) override;
  void onMsgSewRewindToStart(MSBI::CMsgSewRewindToStart& msg) override;
  void onMsgSewSaveCombination(MSBI::CMsgSewSaveCombination& msg) override;
  void onMsgSewSaveStitchSettings(MSBI::CMsgSewSaveStitchSettings& msg) override;

  // ---- channel receiver: reset to factory ----
  void onMessage(PARI::CMsgPARResetParameterToFactory& message) override;

  // ---- framework ----
  // Clears the current time-out when it is the one thrown away.
  bool onTimeoutCancelled(oxf::OMTimeoutHandle handle) override;

  // ---- state, for the controller's and the tests' reading ----
  bool isNotificationsAllowed() const noexcept { return notificationsAllowed; }
  bool isHotSnapshotEnabled() const noexcept { return hotSnapshotEnabled; }
  std::uint16_t getEnabledTimeout() const noexcept { return enabledTimeout; }
  std::uint16_t getDisabledTimeout() const noexcept { return disabledTimeout; }
  bool isSnapshotEnabledActive() const noexcept { return isIn(mySnapshotEnabled); }
  bool isSnapshotDisabledActive() const noexcept { return isIn(mySnapshotDisabled); }
  bool hasCurrentTimeout() const noexcept { return !myCurrentTimeout.isNull(); }
  std::int32_t getParameterCountToPublish() const noexcept { return myParameterSet.size(); }

 private:
  // Enables the eight sewing types, then subscribes on the bus: the bus
  // thread reads the enabled set, so it is complete before the handler is
  // there and no message of those types is refused in between.
  void subscribeWithTypesEnabled();

  // The root's default transition allows notifications before Listening is
  // entered.
  class CRoot final : public oxf::OMComponentState {
   public:
    explicit CRoot(CSwcMsgBusClient& owner)
        : OMComponentState(owner, "CSwcMsgBusClient"), owner_(owner) {}

   protected:
    oxf::OMState& defaultTransition() override;

   private:
    CSwcMsgBusClient& owner_;
  };
  // Listening keeps its last snapshot state (shallow history).
  class CListening final : public oxf::OMOrState {
   public:
    CListening(CSwcMsgBusClient& owner, oxf::OMOrState& parent)
        : OMOrState("Listening", parent, /*shallowHistory=*/true), owner_(owner) {}

   protected:
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override { return owner_.onListening(ev); }

   private:
    CSwcMsgBusClient& owner_;
  };
  using TLeaf = SYM::TLeaf<CSwcMsgBusClient>;

  // The statechart's triggered operation of a forced notification.
  class CForceNotificationEvent;

  // ---- statechart ----
  oxf::TakeEventStatus onListening(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSnapshotEnabled(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSnapshotDisabled(oxf::OMEvent& ev);
  void enterSnapshotEnabled();
  void enterSnapshotDisabled();
  void exitSnapshotState();
  // Whether the event is the current time-out and notifications are
  // allowed.
  bool isCurrentTimeoutTaken(const oxf::OMEvent& ev) const;
  // Posts an event of the client to itself; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* ev);

  // ---- publishing ----
  void publishParameters();
  void publishSnapshot();
  bool isHotSnapshotPossible();
  void publishHotSnapshot();
  void notifyPendingMaxDifference();
  // The structural handlers' common refusal while the machine runs.
  bool refuseWhileRunning(const char* warning);

  bool hotSnapshotEnabled = false;
  bool mySubscribed = false;
  PARI::CReadParamSet myParameterSet;
  bool notificationsAllowed = false;
  std::uint16_t disabledTimeout = 100;
  std::uint16_t enabledTimeout = 333;
  bool pendingMaxDifferenceFlags = false;
  CStitchManager* itsCStitchManager = nullptr;
  CSwcOperations* itsCSwcOperations = nullptr;
  ISewingController* itsISewingController = nullptr;
  oxf::OMTimeoutHandle myCurrentTimeout;

  CRoot myRoot{*this};
  CListening myListening{*this, myRoot};
  TLeaf mySnapshotEnabled{*this, "SnapshotEnabled", myListening, &CSwcMsgBusClient::onSnapshotEnabled,
                          &CSwcMsgBusClient::enterSnapshotEnabled, &CSwcMsgBusClient::exitSnapshotState};
  TLeaf mySnapshotDisabled{*this, "SnapshotDisabled", myListening, &CSwcMsgBusClient::onSnapshotDisabled,
                           &CSwcMsgBusClient::enterSnapshotDisabled, &CSwcMsgBusClient::exitSnapshotState};
};

}  // namespace SWC
