// Condition servers: the machine's own facts turned into condition item
// states. Each server watches a few inputs and publishes the state of one
// item (`CMsgCCVConditionItemStateChanged`) whenever they change; some also
// act on their item: asked by a violation or by the user's confirmation,
// they request the parameter changes that make the item true.
//
// - Parameter servers: one bool parameter has the expected value. They
//   publish at creation. A server with a delay publishes a not-fulfilled
//   value only when it is still not fulfilled when the delay has run out,
//   counted from the first not-fulfilled change (changes back and forth do
//   not restart it). A violation of the item asks the parameter's owner, when
//   there is one, to set the expected value, whoever reported the violation
//   (a host included).
// - The needle-height server: item 20 follows the entries into and exits
//   from the window "CCV_NeedleTop"; while the drive moves it leaves the
//   window, so the item keeps the state it had when the drive started.
// - Tool servers: the fitted presser foot, stitch plate (and, for punching,
//   needle) are those of the tool. They publish on their first notification
//   only; a not-fulfilled tool item always needs the user's confirmation, and
//   the confirmation requests the tool's needle, plate and foot.
//
// Every server reads the last published values (published_values.h), never
// the notification that woke it. Everything here runs on the "CCV" working
// thread the servers are made on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"

namespace CCV {

// The presser feet of the sewing tools, by the names under which the
// presser-foot loader publishes them (`VYX_PRESSER_FOOT_NAME`).
inline constexpr const char* kPunchFoot = "PN";
inline constexpr const char* kCutFoot = "CT";
inline constexpr const char* kCrystalFoot = "CR";
inline constexpr const char* kPaintFoot = "PT";
inline constexpr const char* kLoopingFoot = "LP";
inline constexpr std::array<const char*, 5> kToolFeet{kPunchFoot, kCutFoot, kCrystalFoot, kPaintFoot,
                                                      kLoopingFoot};

// The stitch plate and needle of punching.
inline constexpr const char* kPunch = "PUNCH";

class CCVCommonConditionServer {
 public:
  class CConditionServer : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
   public:
    ~CConditionServer() override = default;

   protected:
    void publish(std::int32_t item, bool fulfilled, bool needsUserConfirmation) {
      (void)CMsgCCVConditionItemStateChangedSender::send(item, fulfilled, needsUserConfirmation);
    }
  };

  // The nine parameter servers, the needle-top server and the five tool
  // servers, made in this order on the calling thread.
  CCVCommonConditionServer();
  // Deletes them in the same order.
  ~CCVCommonConditionServer();
  CCVCommonConditionServer(const CCVCommonConditionServer&) = delete;
  CCVCommonConditionServer& operator=(const CCVCommonConditionServer&) = delete;

  const std::vector<std::unique_ptr<CConditionServer>>& getServers() const noexcept { return servers_; }

 private:
  std::vector<std::unique_ptr<CConditionServer>> servers_;
};

class CParamServer final : public CCVCommonConditionServer::CConditionServer,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public MSGI::CMsgTimerReceiver,
                           public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // Subscribes to the parameter's notifications, then publishes
  // (item, `isFulfilled`, false). A delay of 0 publishes every change at once.
  CParamServer(std::int32_t parameterId, bool expected, std::int32_t conditionItem, std::uint32_t delayMs);
  ~CParamServer() override;

  // The parameter has a value and it reads as the expected bool.
  bool isFulfilled() const;

  void onParameterChanged();
  // The delay has run out: a value still not fulfilled is published.
  void onTimeout(MSGI::CMsgTimer& message) override;
  void onConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message);

  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { onParameterChanged(); }
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override {
    onConditionItemViolated(message);
  }

  std::int32_t getConditionItem() const noexcept { return item_; }
  std::int32_t getParameterId() const noexcept { return parameterId_; }
  bool isExpected() const noexcept { return expected_; }
  std::uint32_t getDelayMs() const noexcept { return delayMs_; }
  bool isTimerRunning() const noexcept { return timerRunning_; }

 private:
  const std::int32_t item_;
  const std::uint32_t delayMs_;
  bool timerRunning_ = false;
  const std::int32_t parameterId_;
  const bool expected_;
};

class CNeedleZServer final : public CCVCommonConditionServer::CConditionServer,
                             public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                             public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  static constexpr const char* kTopWindow = "CCV_NeedleTop";
  static constexpr const char* kBottomWindow = "CCV_NeedleBottom";
  static constexpr std::int32_t kTopItem = 20;

  // Subscribes to its window, with no minimum window time.
  explicit CNeedleZServer(bool top);
  ~CNeedleZServer() override;

  void onDriveState(UMSI::CMsgUMSDriveState& message);
  void onPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message);

  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override { onDriveState(message); }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    onPositionWindowReached(message);
  }

  bool isInWindow() const noexcept { return inWindow_; }
  bool isTop() const noexcept { return top_; }
  const char* getWindowName() const noexcept { return top_ ? kTopWindow : kBottomWindow; }

 private:
  bool inWindow_ = true;
  const bool top_;
};

// What a tool server watches and what it requests; the five servers below
// differ only in these.
struct SToolsServerTraits {
  struct SWatched {
    std::int32_t parameterId;
    std::vector<std::string> texts;  // matches when the value is one of them
  };

  std::int32_t conditionItem;
  std::vector<SWatched> watched;
  // Requested first, in order, whatever the available plates are.
  std::vector<std::pair<std::int32_t, std::string>> fixedRequests;
  // The available plates (`VYX_STITCH_PLATE_AVAILABLE_NAMES`) that are
  // requested, in the list's order.
  std::vector<std::string> plateChoices;
  const char* foot;
};

class CToolsServer : public CCVCommonConditionServer::CConditionServer,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                     public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver {
 public:
  // Subscribes to the watched parameters; publishes nothing yet.
  explicit CToolsServer(SToolsServerTraits traits);
  ~CToolsServer() override;

  // Every watched parameter is a text of its list.
  bool isFulfilled() const;

  // Publishes (item, fulfilled, not fulfilled).
  void onParameterChanged();
  // For its item: the change requests of the tool.
  void onConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message);

  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { onParameterChanged(); }
  void onCMsgCCVConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) override {
    onConditionItemUserConfirmed(message);
  }

  std::int32_t getConditionItem() const noexcept { return traits_.conditionItem; }
  const SToolsServerTraits& getTraits() const noexcept { return traits_; }

 private:
  void request(std::int32_t id, const std::string& text);

  const SToolsServerTraits traits_;
};

class CPunchToolsServer final : public CToolsServer {
 public:
  CPunchToolsServer();
};

class CCutToolsServer final : public CToolsServer {
 public:
  CCutToolsServer();
};

class CCrystalToolsServer final : public CToolsServer {
 public:
  CCrystalToolsServer();
};

class CPaintToolsServer final : public CToolsServer {
 public:
  CPaintToolsServer();
};

class CLoopingToolsServer final : public CToolsServer {
 public:
  CLoopingToolsServer();
};

}  // namespace CCV
