// The window encoder manager: turns the shaft position into the configured
// named windows and reports their edges.
//
// Geometry. EncoderSize positions make one revolution. Edge e lies between
// position e - 1 (EncoderSize - 1 for edge 0) and position e: crossing it
// forward leaves the shaft at e, backward at e - 1. A window is the
// inclusive range Start .. Stop, wrapping through 0 when Stop < Start; its
// width is Stop - Start + 1 (plus EncoderSize when it wraps). A window as
// wide as the revolution is always entered and has no edges; any other has
// its entry edge at Start and its exit edge at Stop + 1. A trigger is one
// position whose every crossing is reported as an entry.
//
// A window is active while it has callbacks: only active windows are bound
// to their edges (so only their edges are watched) and limit the speed
// through their minimum time. Until the shaft is synchronised, edges reach
// no window and a registration is not answered with the state, except by a
// window as wide as the revolution.
//
// Everything here runs on the main-drive thread; no lock is taken.
//
// Crossings. The position point reports each watched position that the shaft
// arrives at, on the point's own thread (under its lock): the manager only
// posts the crossed edge's event there, and the edge, an active object of
// the main-drive thread, tells its windows. Edge e is crossed forward on
// arriving at e and backward on arriving at e - 1, so each watched edge
// marks both positions (counted, as neighbouring edges share them); a
// report of a position whose edge is not watched is dropped. Each edge owns
// one event per direction and re-posts it, taking no memory: a crossing
// that comes while the same crossing still waits is covered by the waiting
// one.
//
// Stored form "UMS_WindowEncoderManager": "EncoderSize" and "Windows", a map
// from window name to a "UMS_Window2Encoder" ("Start", "Stop") or a
// "UMS_Trigger2Encoder" ("Trigger"). The stored set is input: a size of 0, a
// bound beyond the revolution or an unknown window class fails the reading
// with a trace instead of stopping the system.
//
// Synchronisation. The position point reports the sync mark to the sync
// observer, an active object of the main-drive thread (like the windows it
// evaluates), which also polls "diSyncState" every 20 ms until the first
// sync: at the mark every active window takes the position as a crossing,
// then the manager is synchronised. A lost sync, reported by the point to
// the sync-lost observer, blocks the drive ("Sync Error", condition item
// "MainShaftPositionSynchronized" not fulfilled); the manager stays
// synchronised.
//
// While the drive does not move the shaft towards a window, the shaft angle
// is published every 100 ms as parameter 151, and the two bits of
// "eDI_AbsoluteMachinePosition" as parameters 146 and 147, each when it
// changes.
//
// The optional output "doProbe1" is high while an edge is taken, for
// measuring the latency from outside.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <atomic>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/window_data.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace IOPI {
class IMachinePosition;
class IDigitalInput;
class IDigitalOutput;
}  // namespace IOPI

namespace UMSI {
class CWindow2ReceiverList;
}

namespace UMS {

class CWindowEncoderManager;
class CManager2Encoder;

// How windows report minimum times and activation to the minimum time
// manager.
class CMinTimeCB {
 public:
  virtual ~CMinTimeCB() = default;
  virtual void onWindowActivated(CManager2Encoder& /*window*/) {}
  virtual void onWindowDeactivated(CManager2Encoder& /*window*/) {}
  virtual void onNewTimeSet(CManager2Encoder& /*window*/) {}
};

// The base of every main-drive object that follows a window directly.
class CWindowCB {
 public:
  virtual ~CWindowCB() = default;
  void setManager(CWindowEncoderManager* manager) noexcept { manager_ = manager; }
  CWindowEncoderManager* getManager() const noexcept { return manager_; }

  // The window was entered (or left) in `direction` (1 forward, -1
  // backward, 0 at rest: only in the answer to a registration).
  virtual void onWindow(const std::string& /*windowName*/, bool /*inWindow*/, std::int32_t /*direction*/,
                        std::int32_t /*windowTimeUs*/, UMSI::CWindow2ReceiverList* /*context*/) {}

  // Follows the named window (add) or stops following it; notifyNow asks
  // for the window's state at once. A context other than null becomes the
  // window's.
  void registerWindow(const std::string& name, bool add, bool notifyNow,
                      UMSI::CWindow2ReceiverList* context = nullptr);
  void registerAtWindow(CManager2Encoder& window, bool add, bool notifyNow, UMSI::CWindow2ReceiverList* context);
  void setMaxSpeed(const std::string& name, std::uint32_t rpm, bool useBrake);
  void setMinWindowTime(const std::string& name, std::uint32_t us, bool useBrake);

 private:
  CWindowEncoderManager* manager_ = nullptr;
};

// A window as the manager and its edges see it.
class CManager2Encoder : public SERI::IComplexType {
 public:
  static constexpr std::uint32_t kNoLimit = 2147483647;

  CManager2Encoder(std::uint32_t start, std::uint32_t stop) : start_(start), stop_(stop) {}
  CManager2Encoder(const CManager2Encoder&) = delete;
  CManager2Encoder& operator=(const CManager2Encoder&) = delete;

  using IComplexType::read;
  using IComplexType::write;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

  virtual void init(CWindowEncoderManager& manager, const std::string& name) = 0;
  virtual bool isInWindow() const { return inWindow_; }
  virtual std::uint32_t getMaxSpeed() const { return kNoLimit; }
  virtual std::uint32_t getWindowTimeAt(std::uint32_t /*speed*/) const { return 0; }
  virtual std::uint32_t getLatencyAllowance() const { return 0; }
  virtual bool isUseBrake() const { return useBrake_; }
  // The shaft crossed an edge of the window.
  virtual void onEdge(std::uint32_t edge, bool forward) = 0;
  virtual void addCallback(CWindowCB* callback, bool notifyNow) = 0;
  virtual void setMaxSpeed(std::uint32_t /*rpm*/, bool /*useBrake*/) {}
  virtual void setMinWindowTime(std::uint32_t /*us*/, bool /*useBrake*/) {}
  // False when the callback was not there.
  virtual bool removeCallback(CWindowCB* callback) = 0;

  const std::string& getName() const noexcept { return name_; }
  std::uint32_t getStart() const noexcept { return start_; }
  std::uint32_t getStop() const noexcept { return stop_; }
  std::uint32_t getWidth() const noexcept { return width_; }
  std::uint32_t getMinTimeUs() const noexcept { return minTimeUs_; }
  bool isActive() const noexcept { return active_; }
  std::size_t getCallbackCount() const noexcept { return callbacks_.size(); }
  void setContext(UMSI::CWindow2ReceiverList* context) noexcept { context_ = context; }
  void setMinTimeCB(CMinTimeCB* callback) noexcept { minTimeCB_ = callback; }
  // Whether the position lies inside Start .. Stop.
  bool contains(std::uint32_t position) const noexcept;

 protected:
  // Tells every callback, in registration order.
  void notifyCallbacks(bool inWindow, std::int32_t direction);
  // Enters the callback once; false when it was there already.
  bool appendCallback(CWindowCB* callback);
  bool eraseCallback(CWindowCB* callback);

  bool inWindow_ = false;
  std::int32_t maxSpeed_ = -1;
  std::uint32_t minTimeUs_ = 0;
  std::int32_t windowTimeUs_ = 0;
  bool active_ = false;
  std::uint32_t start_;
  std::uint32_t stop_;
  bool useBrake_ = false;
  std::string name_;
  std::uint32_t width_ = 0;
  UMSI::CWindow2ReceiverList* context_ = nullptr;
  CMinTimeCB* minTimeCB_ = nullptr;
  std::vector<CWindowCB*> callbacks_;
};

class CWindowEncoderManager final : public oxf::OMReactive,
                                    public IOPI::IInterruptCB,
                                    public SERI::IComplexType,
                                    public SERI::IComplexTypeFactory,
                                    public CCVI::CMsgCCVConditionItemStateChanged::
                                        CMsgCCVConditionItemStateChangedSender {
 public:
  static constexpr const char* kClassName = "UMS_WindowEncoderManager";
  static constexpr const char* kProbeOutputName = "doProbe1";
  static constexpr std::int32_t kSyncItem = 48;

  class CEncoder2Window;
  class CWindow2Encoder;
  class CTrigger2Encoder;
  class CWindow2Msg;
  class CSyncReport;
  class CSyncObserver;
  class CSyncLostObserver;
  class CPropagatePosParam;
  class CWindowData;

  explicit CWindowEncoderManager(oxf::OMThread* thread);
  ~CWindowEncoderManager() override;

  // The manager made for the thread, else null.
  static CWindowEncoderManager* getInstanceForThread(oxf::OMThread* thread);

  void setMinTimeCB(CMinTimeCB* callback) noexcept { minTimeCB_ = callback; }
  CMinTimeCB* getMinTimeCB() const noexcept { return minTimeCB_; }
  // The relations it needs are there.
  bool checkRelations() const noexcept { return true; }
  // Loads the stored form and checks it (see above), readies the probe
  // output when there is one and makes the window data.
  bool readConfiguration();
  // Finds and readies the position point and the direction and moving
  // inputs (a missing one is a fatal error on the token), has the position
  // point report to this manager on its thread, makes the sync observers,
  // the message bridge and the position publisher.
  void initialize(SYMI::TConfirmationTokenPtr token);

  using IComplexType::read;
  using IComplexType::write;
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  // The window classes of the stored map; none for another name.
  SERI::IComplexType* create(const std::string& className) override;
  std::uint32_t getStoredEncoderSize() const noexcept { return storedEncoderSize_; }
  // Whether the stored set as read can be used; traces what it cannot use.
  bool checkConfiguration();

  // The position point: the shaft arrived at a watched position.
  void onPositionInterrupt(std::uint32_t position, bool forward) override;
  void onInterrupt() override {}

  // Sets the revolution's size and makes one edge per position (an
  // assertion failure when the size is 0 or edges exist), then binds every
  // window, in name order.
  void createEdges(std::uint32_t encoderSize);
  // Takes a window under its name, with the minimum time callback in force;
  // before `createEdges`.
  void addWindow(const std::string& name, std::unique_ptr<CManager2Encoder> window);
  // The window of the name; an unknown name is traced and an assertion
  // failure.
  CManager2Encoder& findWindow(const std::string& name);
  bool hasWindow(const std::string& name) const { return windows_.count(name) != 0; }
  std::size_t getWindowCount() const noexcept { return windows_.size(); }
  const std::map<std::string, CManager2Encoder*>& getWindows() const noexcept { return windows_; }
  std::uint32_t getEncoderSize() const noexcept { return encoderSize_; }
  CEncoder2Window& getEdge(std::uint32_t index);

  // The shaft position point and its direction and moving inputs.
  // The points as `initialize` finds them (tests give their own).
  void setPoints(IOPI::IMachinePosition* position, IOPI::IDigitalInput* direction, IOPI::IDigitalInput* moving);
  bool readPosition(std::int32_t& position);
  bool readDirectionInput();
  // 1 forward, -1 backward, 0 at rest.
  std::int32_t getDirection();
  bool isSynchronized() const noexcept { return synchronized_; }
  void setSynchronized(bool synchronized) noexcept { synchronized_ = synchronized; }
  // Every active window takes the position as a crossing, in name order;
  // then the manager is synchronised.
  void synchronize(std::uint32_t position, bool forward);
  // The sync was lost: the drive is blocked.
  void onSyncError();
  void setCurrentSpeed(std::int32_t rpm) noexcept { currentSpeed_ = rpm; }
  std::int32_t getCurrentSpeed() const noexcept { return currentSpeed_; }
  void enableEdgeInterrupt(std::uint32_t edge);
  void disableEdgeInterrupt(std::uint32_t edge);
  // An edge event taken on the manager's thread: every window bound to the
  // edge hears of it, once the shaft is synchronised.
  void consumeEdge(std::uint32_t edge, bool forward);
  CWindow2Msg* getMessageBridge() const noexcept { return bridge_.get(); }
  CSyncObserver* getSyncObserver() const noexcept { return syncObserver_.get(); }
  CSyncLostObserver* getSyncLostObserver() const noexcept { return syncLostObserver_.get(); }
  CPropagatePosParam* getPositionPublisher() const noexcept { return publisher_.get(); }
  CWindowData* getWindowData() const noexcept { return windowData_.get(); }
  // "doProbe1" when it is there and ready, else null.
  IOPI::IDigitalOutput* getProbeOutput() const noexcept { return probe_; }
  void setProbe(bool high);

 private:
  // Marks or unmarks the position with the point (counted).
  void markPosition(std::uint32_t position, bool mark);

  void deleteWindows();

  std::uint32_t storedEncoderSize_ = 10;
  bool unknownWindowClass_ = false;
  std::vector<std::uint8_t> marks_;
  std::unique_ptr<CWindow2Msg> bridge_;
  std::unique_ptr<CSyncObserver> syncObserver_;
  std::unique_ptr<CSyncLostObserver> syncLostObserver_;
  std::unique_ptr<CPropagatePosParam> publisher_;
  std::unique_ptr<CWindowData> windowData_;
  IOPI::IDigitalOutput* probe_ = nullptr;
  std::int32_t currentSpeed_ = 0;
  std::uint32_t encoderSize_ = 0;
  bool synchronized_ = false;
  std::vector<std::unique_ptr<CEncoder2Window>> edges_;
  // Owned (the stored map holds plain pointers).
  std::map<std::string, CManager2Encoder*> windows_;
  CMinTimeCB* minTimeCB_ = nullptr;
  IOPI::IMachinePosition* position_ = nullptr;
  IOPI::IDigitalInput* direction_ = nullptr;
  IOPI::IDigitalInput* moving_ = nullptr;
};

// A crossing of an edge, stamped when it was posted.
class evUMSEncoder final : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = 1601;
  evUMSEncoder(std::int32_t edge, bool forward) noexcept : OMEvent(kId), edge_(edge), forward_(forward) {
    setDeleteAfterConsume(false);
  }
  std::int32_t getEdge() const noexcept { return edge_; }
  bool isForward() const noexcept { return forward_; }
  std::int64_t getTimeStamp() const noexcept { return timeStamp_.load(std::memory_order_acquire); }
  void setTimeStamp(std::int64_t stamp) noexcept { timeStamp_.store(stamp, std::memory_order_release); }

 private:
  std::int32_t edge_;
  bool forward_;
  std::atomic<std::int64_t> timeStamp_{0};
};

// One edge, an active object of the manager's thread: the windows bound to
// it, and whether its crossings are watched.
class CWindowEncoderManager::CEncoder2Window final : public oxf::OMReactive {
 public:
  CEncoder2Window(CWindowEncoderManager& manager, std::uint32_t index);
  ~CEncoder2Window() override;

  // Binds (add) or unbinds the window; the edge is watched while a window is
  // bound to it.
  void registerWindow(CManager2Encoder& window, bool add);
  // From the position point's thread: posts the crossing, unless the same
  // crossing still waits.
  void postEdge(bool forward);
  // Tells the bound windows, once the shaft is synchronised.
  void onCrossed(bool forward);
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  std::uint32_t getIndex() const noexcept { return index_; }
  bool isInterruptEnabled() const noexcept { return interruptEnabled_.load(std::memory_order_acquire); }

 private:
  CWindowEncoderManager& manager_;
  std::uint32_t index_;
  std::atomic<bool> interruptEnabled_{false};
  std::vector<CManager2Encoder*> windows_;
  evUMSEncoder* backward_;
  evUMSEncoder* forward_;
};

// A report of the position point about the sync mark, taken from the
// point's thread to the manager's: the point only posts (one event, re-posted;
// a report that comes while the last one waits is the same report). A
// report without a position is read on the manager's thread.
class CWindowEncoderManager::CSyncReport : public oxf::OMReactive, public IOPI::IInterruptCB {
 public:
  explicit CSyncReport(CWindowEncoderManager& manager);
  ~CSyncReport() override;

  void onPositionInterrupt(std::uint32_t position, bool forward) override;
  void onInterrupt() override;
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 protected:
  // On the manager's thread.
  virtual void onReport(std::uint32_t position, bool forward) = 0;

  CWindowEncoderManager& manager_;

 private:
  std::atomic<std::uint32_t> position_{0};
  std::atomic<bool> forward_{true};
  evUMSEncoder* event_;
};

// Synchronises the manager at the sync mark, and polls "diSyncState" (when
// there is one) until the first sync.
class CWindowEncoderManager::CSyncObserver final : public CSyncReport, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kPollMs = 20;

  explicit CSyncObserver(CWindowEncoderManager& manager);
  ~CSyncObserver() override;

  // The poll.
  void onTimeout(MSGI::CMsgTimer& message) override;
  bool isSynced() const noexcept { return synced_; }
  bool isPolling() const noexcept { return isArmed(); }

 protected:
  void onReport(std::uint32_t position, bool forward) override;

 private:
  IOPI::IDigitalInput* input_ = nullptr;
  bool synced_ = false;
};

// Blocks the drive when the sync is lost.
class CWindowEncoderManager::CSyncLostObserver final : public CSyncReport {
 public:
  using CSyncReport::CSyncReport;

 protected:
  void onReport(std::uint32_t position, bool forward) override;
};

// Publishes the shaft angle and the absolute-position bits while the drive
// does not move the shaft towards a window.
class CWindowEncoderManager::CPropagatePosParam final
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public MSGI::CMsgTimerReceiver,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver {
 public:
  static constexpr std::uint32_t kPeriodMs = 100;

  // Publishes everything once, then every period.
  explicit CPropagatePosParam(CWindowEncoderManager& manager);
  ~CPropagatePosParam() override;

  // What changed since the last time (everything when forced).
  void publish();
  void onTimeout(MSGI::CMsgTimer& message) override;
  // State 1 (moving towards a window) stops the publication, any other
  // starts it.
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  bool isPublishing() const noexcept { return isArmed(); }

 private:
  void publishBit(std::int32_t id, bool bit, bool& last);

  CWindowEncoderManager& manager_;
  IOPI::IDigitalInput* absolute_ = nullptr;
  bool force_ = true;
  bool lastBit0_ = false;
  bool lastBit1_ = false;
  std::uint32_t lastPosition_ = 0;
  TCSI::CObservableFloat angle_;
};

// The windows' geometry for readers of other subsystems, by name.
class CWindowEncoderManager::CWindowData final : public UMSI::IWindowData {
 public:
  explicit CWindowData(CWindowEncoderManager* manager) noexcept : manager_(manager) {}
  // A name that no window has is traced: false.
  bool getBounds(const std::string& name, std::uint16_t& start, std::uint16_t& stop) override;
  // A name that no window has is traced: 0xFFFF.
  std::uint16_t getSize(const std::string& name) override;

 private:
  const CManager2Encoder* find(const std::string& name) const;

  CWindowEncoderManager* manager_;
};

// Turns window notifications into window messages, and the messages that
// register windows and set their minimum times into calls on the windows;
// on the manager's thread. A name that no window has is traced and ignored.
class CWindowEncoderManager::CWindow2Msg final
    : public CWindowCB,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender,
      public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
      public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver,
      public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver {
 public:
  explicit CWindow2Msg(oxf::OMThread* thread);

  void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList* context) override;
  void onCMsgUMSPositionRegisterWindow(UMSI::CMsgUMSPositionRegisterWindow& message) override;
  void onCMsgUMSPositionSetMinWindowTime(UMSI::CMsgUMSPositionSetMinWindowTime& message) override;
  void onCMsgUMSPositionSetMaxSpeed(UMSI::CMsgUMSPositionSetMaxSpeed& message) override;

 private:
  bool isKnown(const std::string& windowName);
};

class CWindowEncoderManager::CWindow2Encoder final : public CManager2Encoder {
 public:
  static constexpr std::uint32_t kLatencyAllowanceUs = 2300;

  static constexpr const char* kClassName = "UMS_Window2Encoder";
  CWindow2Encoder() : CManager2Encoder(0, 0) {}
  using CManager2Encoder::CManager2Encoder;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void init(CWindowEncoderManager& manager, const std::string& name) override;
  std::uint32_t getMaxSpeed() const override { return static_cast<std::uint32_t>(maxSpeed_); }
  std::uint32_t getWindowTimeAt(std::uint32_t speed) const override;
  std::uint32_t getLatencyAllowance() const override { return kLatencyAllowanceUs; }
  void onEdge(std::uint32_t edge, bool forward) override;
  void addCallback(CWindowCB* callback, bool notifyNow) override;
  void setMaxSpeed(std::uint32_t rpm, bool useBrake) override;
  void setMinWindowTime(std::uint32_t us, bool useBrake) override;
  bool removeCallback(CWindowCB* callback) override;

 private:
  std::uint32_t maximumSpeed() const;

  bool checkTwice_ = true;
  CWindowEncoderManager* manager_ = nullptr;
  CEncoder2Window* startEdge_ = nullptr;
  CEncoder2Window* endEdge_ = nullptr;
};

class CWindowEncoderManager::CTrigger2Encoder final : public CManager2Encoder {
 public:
  static constexpr const char* kClassName = "UMS_Trigger2Encoder";
  explicit CTrigger2Encoder(std::uint32_t trigger = 0) : CManager2Encoder(trigger, trigger) {}

  const char* getClassName() const override { return kClassName; }
  // "Trigger"; Stop follows Start.
  void describe(SERI::ISerContext& context) override;

  void init(CWindowEncoderManager& manager, const std::string& name) override;
  void onEdge(std::uint32_t edge, bool forward) override;
  void addCallback(CWindowCB* callback, bool notifyNow) override;
  bool removeCallback(CWindowCB* callback) override;

 private:
  CWindowEncoderManager* manager_ = nullptr;
  CEncoder2Window* edge_ = nullptr;
};

}  // namespace UMS
