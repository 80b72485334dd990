/*
 * Tells callbacks when the main shaft enters or leaves named ranges of encoder positions. The
 * position point reports a position on its own thread; the manager maps it to an edge and posts
 * that edge's event, and on the manager's thread the edge passes it to its windows, which notify
 * their callbacks. Crossings count only after the sync mark has been seen. Windows switch position
 * interrupts on while they have callbacks. The configuration must be read before initialize, which
 * builds the edges and binds the windows to them.
 */
#include "maindrive/ums/window_encoder_manager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/ossi/os_service_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/ums_points.h"
#include "maindrive/ums/ums_trace.h"
#include "maindrive/ums/ums_config.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "serialization/seri/collections.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr const char* kManagerSource = "ums/defaultconfig/cwindowencodermanager";
constexpr const char* kWindowSource = "ums/defaultconfig/cmanager2encoder";
constexpr const char* kCallbackSource = "ums/defaultconfig/cwindowcb";
// Stands in for the encoder size in the time and speed formulas while a window has no manager.
constexpr std::uint32_t kDefaultEncoderSize = 144;
// The windows the main drive follows itself.
constexpr const char* kNeededWindows[] = {"MMP_SpeedMeasuring"};

// A list's elements as they were when the walk over them began, for a walk
// whose calls may change the list. A handful of windows share an edge and a
// handful of callbacks a window, and an edge is crossed many times a
// stitch: so short a list is copied onto the stack, only a longer one to
// the heap.
template <class T>
class TWalkCopy {
 public:
  // The size alone decides where the copy lives: eight elements stay on the stack, nine go to the
  // heap, and begin() makes the same choice.
  explicit TWalkCopy(const std::vector<T>& list) : size_(list.size()) {
    if (size_ > kOnStack) {
      onHeap_.assign(list.begin(), list.end());
    } else {
      std::copy(list.begin(), list.end(), onStack_.begin());
    }
  }
  const T* begin() const noexcept { return size_ > kOnStack ? onHeap_.data() : onStack_.data(); }
  const T* end() const noexcept { return begin() + size_; }

 private:
  static constexpr std::size_t kOnStack = 8;
  std::size_t size_;
  std::array<T, kOnStack> onStack_{};
  std::vector<T> onHeap_;
};

// The largest deviation between the position a window evaluated and the
// position read right after, until level 4 reports it.
std::int32_t gMaxDeviation = 0;
// The managers made, for the objects of their threads to find (the system
// makes one; tests make one per thread).
std::mutex gInstanceLock;
// Every access holds gInstanceLock, since managers may be made, sought and destroyed on different
// threads.
std::vector<CWindowEncoderManager*> gInstances;
// Whether a clock error was traced in this process already.
std::atomic<bool> gClockErrorSeen{false};
constexpr std::int32_t kDelayReportUs = 1000;
// The position of a sync report that is read when the report is taken.
constexpr std::uint32_t kReadLater = 0xFFFFFFFFu;

}  // namespace

// --- callbacks ---

void CWindowCB::registerWindow(const std::string& name, bool add, bool notifyNow,
                               UMSI::CWindow2ReceiverList* context) {
  TCSI::assertThat(manager_ != nullptr, kCallbackSource);
  // An unknown name ends in findWindow's assertion, so a caller with an unchecked name has to test
  // it first.
  registerAtWindow(manager_->findWindow(name), add, notifyNow, context);
}

void CWindowCB::registerAtWindow(CManager2Encoder& window, bool add, bool notifyNow,
                                 UMSI::CWindow2ReceiverList* context) {
  // Leaving ignores notifyNow and the context.
  if (!add) {
    (void)window.removeCallback(this);
    return;
  }
  // The context is set first because addCallback may notify at once and passes it along. It
  // belongs to the window, so all its callbacks see the latest one; null keeps the one already
  // there.
  if (context != nullptr) window.setContext(context);
  window.addCallback(this, notifyNow);
}

void CWindowCB::setMaxSpeed(const std::string& name, std::uint32_t rpm, bool useBrake) {
  TCSI::assertThat(manager_ != nullptr, kCallbackSource);
  manager_->findWindow(name).setMaxSpeed(rpm, useBrake);
}

void CWindowCB::setMinWindowTime(const std::string& name, std::uint32_t us, bool useBrake) {
  TCSI::assertThat(manager_ != nullptr, kCallbackSource);
  manager_->findWindow(name).setMinWindowTime(us, useBrake);
}

// --- windows ---

bool CManager2Encoder::contains(std::uint32_t position) const noexcept {
  // Both bounds belong to the window. A start above the stop means that the window runs across
  // position 0: from 140 to 5, positions 143 and 3 are inside and 70 is not.
  if (start_ <= stop_) return start_ <= position && position <= stop_;
  return position >= start_ || position <= stop_;
}

void CManager2Encoder::notifyCallbacks(bool inWindow, std::int32_t direction) {
  // A callback may leave the window from inside its notification.
  const TWalkCopy<CWindowCB*> callbacks(callbacks_);
  for (CWindowCB* callback : callbacks) {
    // The copy may still hold a callback that an earlier one removed and perhaps destroyed, so the
    // live list is asked before each call. A callback added during the walk waits for the next
    // notification.
    if (std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) continue;
    callback->onWindow(name_, inWindow, direction, windowTimeUs_, context_);
  }
}

bool CManager2Encoder::appendCallback(CWindowCB* callback) {
  // A callback is kept once however often it registers, so a single removal is enough to take it
  // out.
  if (std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end()) return false;
  callbacks_.push_back(callback);
  return true;
}

bool CManager2Encoder::eraseCallback(CWindowCB* callback) {
  const auto found = std::find(callbacks_.begin(), callbacks_.end(), callback);
  if (found == callbacks_.end()) return false;
  callbacks_.erase(found);
  return true;
}

void CWindowEncoderManager::CWindow2Encoder::describe(SERI::ISerContext& context) {
  addMandatory(context, "Start", &start_);
  addMandatory(context, "Stop", &stop_);
}

void CWindowEncoderManager::CTrigger2Encoder::describe(SERI::ISerContext& context) {
  addMandatory(context, "Trigger", &start_);
  // A trigger is a window of one position. The equal stop lets the bounds check and getSize treat
  // it like any other window, with size 1.
  stop_ = start_;
}

void CWindowEncoderManager::CWindow2Encoder::init(CWindowEncoderManager& manager, const std::string& name) {
  manager_ = &manager;
  name_ = name;
  const std::uint32_t size = manager.getEncoderSize();
  // The edges are indexed by these bounds, and checkConfiguration has refused larger ones among
  // the windows it read; the assertion also covers windows added directly.
  TCSI::assertThat(start_ < size && stop_ < size, kWindowSource);
  // The width counts both bounds: 10 to 19 is 10 positions, and with 144 positions 140 to 5 is 5 +
  // 144 - 140 + 1 = 10.
  width_ = stop_ >= start_ ? stop_ - start_ + 1 : stop_ + size - start_ + 1;
  // A window over the full circle has no border to cross. Its edge pointers stay null, which
  // addCallback and removeCallback must respect.
  if (width_ != size) {
    startEdge_ = &manager.getEdge(start_);
    // The end edge is the first position behind the window; a stop of 143 with size 144 wraps to
    // edge 0.
    endEdge_ = &manager.getEdge((stop_ + 1) % size);
  }
}

std::uint32_t CWindowEncoderManager::CWindow2Encoder::getWindowTimeAt(std::uint32_t speed) const {
  // At standstill the shaft would stay in the window without end, which kNoLimit stands for.
  if (speed == 0) return kNoLimit;
  const std::uint32_t size = manager_ != nullptr ? manager_->getEncoderSize() : kDefaultEncoderSize;
  // A minute has 60000000 us; the factor 10 is applied last so that the 32-bit product holds for
  // widths up to 715 instead of 71. The result is a multiple of 10 us: width 10 at 100 rpm with
  // size 144 gives 60000000 / 14400 = 4166, so 41660 us.
  return width_ * 6000000u / (speed * size) * 10u;
}

std::uint32_t CWindowEncoderManager::CWindow2Encoder::maximumSpeed() const {
  // An inactive window, or one with a minimum time below 10 us, does not limit the speed.
  if (minTimeUs_ < 10 || !active_) return kNoLimit;
  const std::uint32_t size = manager_ != nullptr ? manager_->getEncoderSize() : kDefaultEncoderSize;
  // The inverse of getWindowTimeAt, rounded down to a multiple of 10 rpm. Width 10, size 144 and
  // 50000 us give 60000000 / 7200000 = 8, so 80 rpm where the exact value is about 83.
  return width_ * 6000000u / (size * minTimeUs_) * 10u;
}

void CWindowEncoderManager::CWindow2Encoder::onEdge(std::uint32_t edge, bool forward) {
  const std::uint32_t size = manager_->getEncoderSize();
  // An edge lies between two positions, and p is the one the shaft arrives at: edge 10 gives 10
  // forward and 9 backward, and edge 0 backward gives 143 with size 144.
  const std::uint32_t p = forward ? edge : (edge == 0 ? size - 1 : edge - 1);
  const bool previous = inWindow_;
  inWindow_ = contains(p);
  // Crossings of a window's borders should alternate between in and out. The same state twice is
  // traced but still reported to the callbacks. The test is skipped while the previous state was
  // not known.
  if (checkTwice_ && inWindow_ == previous) {
    trace(getTraceSource(), TCSI::eTraceError, "zweimal Inwindow! ", inWindow_, " ", name_, " ", p, " ", start_,
          " ", stop_);
  }
  checkTwice_ = true;
  const std::int32_t direction = forward ? 1 : -1;
  const auto speed = static_cast<std::uint32_t>(manager_->getCurrentSpeed());
  // The time at the present speed is worked out only for a window with a minimum time; otherwise
  // the callbacks get 0.
  windowTimeUs_ = minTimeUs_ != 0 ? static_cast<std::int32_t>(getWindowTimeAt(speed)) : 0;
  trace(getTraceSource(), TCSI::eTraceInfo, "Window reached ", inWindow_, " ", name_, " ", p);
  notifyCallbacks(inWindow_, direction);
  // Reading the position after the callbacks shows how far the shaft moved on meanwhile: p of 20
  // and a reading of 23 count as 3. The largest value over all windows is kept until it is traced.
  std::int32_t position = 0;
  TCSI::assertThat(manager_->readPosition(position), kWindowSource);
  gMaxDeviation = std::max(gMaxDeviation, position - static_cast<std::int32_t>(p));
  if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) {
    trace(getTraceSource(), TCSI::eTraceInfo, "Maximale Fensterabweichung: ", gMaxDeviation);
    gMaxDeviation = 0;
  }
}

void CWindowEncoderManager::CWindow2Encoder::addCallback(CWindowCB* callback, bool notifyNow) {
  const std::int32_t direction = manager_->getDirection();
  // Only a synchronized encoder gives a known starting state, so only then may the next edge be
  // checked against it.
  checkTwice_ = manager_->isSynchronized();
  const std::uint32_t size = manager_->getEncoderSize();
  // The first callback puts the window on its two edges, which switches their interrupts on. Later
  // ones share them, and a full-circle window has no edges to join.
  if (callbacks_.empty() && width_ < size) {
    startEdge_->registerWindow(*this, true);
    endEdge_->registerWindow(*this, true);
    active_ = true;
    if (minTimeCB_ != nullptr) minTimeCB_->onWindowActivated(*this);
  }
  active_ = true;
  std::int32_t position = 0;
  if (width_ == size) {
    inWindow_ = true;
  } else if (manager_->isSynchronized() && manager_->readPosition(position)) {
    // The present position gives the state at once, without waiting for the next border.
    inWindow_ = contains(static_cast<std::uint32_t>(position));
  } else {
    // The state is still unknown, so the callback hears nothing until synchronize or an edge
    // settles it.
    notifyNow = false;
  }
  trace(getTraceSource(), TCSI::eTraceInfo, "Register Window ", name_);
  (void)appendCallback(callback);
  // Runs after the append so that the new callback is included; callbacks registered earlier are
  // told again as well.
  if (notifyNow) notifyCallbacks(inWindow_, direction);
}

bool CWindowEncoderManager::CWindow2Encoder::removeCallback(CWindowCB* callback) {
  // Removing a callback that is not registered changes nothing, so the window cannot be switched
  // off by a stranger.
  if (!eraseCallback(callback)) return false;
  if (callbacks_.empty()) {
    active_ = false;
    // Null for a full-circle window, which never joined an edge.
    if (startEdge_ != nullptr) {
      startEdge_->registerWindow(*this, false);
      endEdge_->registerWindow(*this, false);
    }
    if (minTimeCB_ != nullptr) minTimeCB_->onWindowDeactivated(*this);
  }
  return true;
}

void CWindowEncoderManager::CWindow2Encoder::setMinWindowTime(std::uint32_t us, bool useBrake) {
  // The allowance makes a required time longer and thus the allowed speed lower. 0 stays 0, since
  // it means that there is no minimum.
  if (us != 0) us += kLatencyAllowanceUs;
  useBrake_ = useBrake;
  // An inactive window takes over the brake choice but drops the time, so callers must register
  // before they set a minimum.
  if (!active_) return;
  minTimeUs_ = us;
  maxSpeed_ = static_cast<std::int32_t>(maximumSpeed());
  if (minTimeCB_ != nullptr) minTimeCB_->onNewTimeSet(*this);
}

void CWindowEncoderManager::CWindow2Encoder::setMaxSpeed(std::uint32_t rpm, bool useBrake) {
  // The allowance is taken off because setMinWindowTime adds it again. For 100 rpm, width 10 and
  // size 144 the window thus keeps 41660 us, from which maximumSpeed returns 100.
  setMinWindowTime(getWindowTimeAt(rpm) - kLatencyAllowanceUs, useBrake);
}

void CWindowEncoderManager::CTrigger2Encoder::init(CWindowEncoderManager& manager, const std::string& name) {
  manager_ = &manager;
  name_ = name;
  TCSI::assertThat(start_ < manager.getEncoderSize(), kWindowSource);
  width_ = 1;
  inWindow_ = false;
  edge_ = &manager.getEdge(start_);
}

void CWindowEncoderManager::CTrigger2Encoder::onEdge(std::uint32_t, bool forward) {
  // A trigger has no inside to leave, so each crossing is reported as true with its direction.
  notifyCallbacks(true, forward ? 1 : -1);
}

void CWindowEncoderManager::CTrigger2Encoder::addCallback(CWindowCB* callback, bool notifyNow) {
  const std::int32_t direction = manager_->getDirection();
  if (callbacks_.empty()) edge_->registerWindow(*this, true);
  active_ = true;
  (void)appendCallback(callback);
  // False marks this as the answer to the registration and not as a crossing.
  if (notifyNow) notifyCallbacks(false, direction);
}

bool CWindowEncoderManager::CTrigger2Encoder::removeCallback(CWindowCB* callback) {
  if (!eraseCallback(callback)) return false;
  if (callbacks_.empty()) {
    active_ = false;
    edge_->registerWindow(*this, false);
  }
  return true;
}

// --- edges ---

CWindowEncoderManager::CEncoder2Window::CEncoder2Window(CWindowEncoderManager& manager, std::uint32_t index)
    : OMReactive(manager.getReactiveThread()),
      manager_(manager),
      index_(index),
      backward_(new evUMSEncoder(static_cast<std::int32_t>(index), false)),
      forward_(new evUMSEncoder(static_cast<std::int32_t>(index), true)) {
  // Crossings must be handled on the subsystem's own thread, so an edge bound to the main thread
  // is refused.
  TCSI::assertThat(getReactiveThread() != &oxf::OMThread::getMainThread(), kManagerSource);
  startBehavior();
}

CWindowEncoderManager::CEncoder2Window::~CEncoder2Window() {
  // The two events are reused for each crossing and belong to the edge, which gives them up only
  // here.
  oxf::OMEvent::releaseKept(backward_);
  oxf::OMEvent::releaseKept(forward_);
}

void CWindowEncoderManager::CEncoder2Window::registerWindow(CManager2Encoder& window, bool add) {
  if (add) {
    if (windows_.empty()) {
      // The flag goes up before the interrupt is enabled; otherwise onPositionInterrupt could
      // discard a crossing that arrives at once.
      interruptEnabled_.store(true, std::memory_order_release);
      manager_.enableEdgeInterrupt(index_);
    }
    windows_.push_back(&window);
    return;
  }
  const auto found = std::find(windows_.begin(), windows_.end(), &window);
  if (found == windows_.end()) return;
  windows_.erase(found);
  if (windows_.empty()) {
    // The reverse order of switching on: a crossing that still arrives while the interrupt is
    // being disabled is already ignored.
    interruptEnabled_.store(false, std::memory_order_release);
    manager_.disableEdgeInterrupt(index_);
  }
}

void CWindowEncoderManager::CEncoder2Window::postEdge(bool forward) {
  evUMSEncoder* const event = forward ? forward_ : backward_;
  // There is one event per direction. While it waits in the queue a further crossing is dropped,
  // and its time stamp must stay that of the crossing it was sent for.
  if (event->isQueued()) return;
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  event->setTimeStamp(now);
  (void)send(event);
}

oxf::TakeEventStatus CWindowEncoderManager::CEncoder2Window::handleEvent(oxf::OMEvent& ev) {
  if (ev.getId() != evUMSEncoder::kId) return oxf::eEventNotConsumed;
  const auto& crossing = static_cast<const evUMSEncoder&>(ev);
  OSSI::TTimeStamp entered = 0;
  OSSI::ossGetTimeStamp(entered);
  // The probe output is high for as long as a crossing is being handled, so the duration can be
  // measured from outside.
  manager_.setProbe(true);
  onCrossed(crossing.isForward());
  OSSI::TTimeStamp done = 0;
  OSSI::ossGetTimeStamp(done);
  const std::int32_t consumeUs = OSSI::ossGetTimeStampDiff(entered, done);
  // The time from posting to handling, that is, the wait in the queue; consumeUs is the time spent
  // in the windows and callbacks.
  const std::int32_t sendUs = OSSI::ossGetTimeStampDiff(crossing.getTimeStamp(), entered);
  const TCSI::CTraceSource& source = getTraceSource();
  if (consumeUs > kDelayReportUs) {
    trace(source, TCSI::eTraceInfo, " Delay on CWindow2Encoder::consumeEvent: ", consumeUs, " us");
  }
  if (sendUs > kDelayReportUs) {
    trace(source, TCSI::eTraceInfo, " Delay on CWindow2Encoder::sendEvent: ", sendUs, " us. Pos: ", index_);
  } else if (sendUs < 0) {
    // A negative wait means that the clock readings disagree. The exchange lets only the first
    // case in the process through as an error; later ones are warnings.
    const bool seen = gClockErrorSeen.exchange(true);
    trace(source, seen ? TCSI::eTraceWarning : TCSI::eTraceError, " Fehler bei der Berechnung ", sendUs,
          " us. Pos: ", index_);
  }
  manager_.setProbe(false);
  return oxf::eEventConsumed;
}

void CWindowEncoderManager::CEncoder2Window::onCrossed(bool forward) {
  trace(getTraceSource(), TCSI::eTraceInfo, "consumeEvent on Edge ", index_, " direction: ", forward);
  // Before the sync mark the encoder's position is not tied to the shaft, so an edge says nothing
  // about a window.
  if (!manager_.isSynchronized()) return;
  // A window may leave the edge from inside a callback.
  const TWalkCopy<CManager2Encoder*> windows(windows_);
  // A window that left during the walk is still called. It leaves an edge only after its last
  // callback has gone, so unless one joins again nobody is notified.
  for (CManager2Encoder* window : windows) window->onEdge(index_, forward);
}

// --- sync mark ---

CWindowEncoderManager::CSyncReport::CSyncReport(CWindowEncoderManager& manager)
    : OMReactive(manager.getReactiveThread()), manager_(manager), event_(new evUMSEncoder(144, true)) {
  startBehavior();
}

CWindowEncoderManager::CSyncReport::~CSyncReport() { oxf::OMEvent::releaseKept(event_); }

void CWindowEncoderManager::CSyncReport::onPositionInterrupt(std::uint32_t position, bool forward) {
  // A report that is still queued keeps its position and direction; a second one is dropped. Both
  // values are stored before the send so that the handler finds them.
  if (event_->isQueued()) return;
  position_.store(position, std::memory_order_release);
  forward_.store(forward, std::memory_order_release);
  (void)send(event_);
}

// This form carries no position, so the marker makes handleEvent read position and direction on
// the manager's thread.
void CWindowEncoderManager::CSyncReport::onInterrupt() { onPositionInterrupt(kReadLater, true); }

oxf::TakeEventStatus CWindowEncoderManager::CSyncReport::handleEvent(oxf::OMEvent& ev) {
  if (&ev != event_) return oxf::eEventNotConsumed;
  std::uint32_t position = position_.load(std::memory_order_acquire);
  bool forward = forward_.load(std::memory_order_acquire);
  if (position == kReadLater) {
    std::int32_t read = 0;
    // A report whose position cannot be read stands for position 0.
    position = manager_.readPosition(read) && read >= 0 ? static_cast<std::uint32_t>(read) : 0;
    forward = manager_.readDirectionInput();
  }
  onReport(position, forward);
  return oxf::eEventConsumed;
}

CWindowEncoderManager::CSyncObserver::CSyncObserver(CWindowEncoderManager& manager) : CSyncReport(manager) {
  input_ = findOptionalPoint("diSyncState", &IOPI::castToDigitalInput);
  // The sync state is polled as well as reported by interrupt, because the mark may have been
  // passed before the callback was set. Without the input only the interrupt remains.
  if (input_ != nullptr) {
    (void)prepare(input_);
    startCyclic(kPollMs);
  }
}

CWindowEncoderManager::CSyncObserver::~CSyncObserver() { MSGI::CMsgTimerReceiver::stop(); }

void CWindowEncoderManager::CSyncObserver::onReport(std::uint32_t position, bool forward) {
  trace(getTraceSource(), TCSI::eTraceInfo, "Sync Event on Edge ", position, " Direction ", forward);
  // A repeated report is warned about but still synchronizes the windows again.
  if (synced_) trace(getTraceSource(), TCSI::eTraceWarning, "Second Sync Event!");
  synced_ = true;
  manager_.synchronize(position, forward);
  MSGI::CMsgTimerReceiver::stop();
}

void CWindowEncoderManager::CSyncObserver::onTimeout(MSGI::CMsgTimer&) {
  std::int32_t state = 0;
  // Anything but a readable state of 1 leaves the timer running for another try.
  if (synced_ || input_ == nullptr || !input_->getValue(state) || state != 1) return;
  std::int32_t position = 0;
  // Without a position the mark means nothing yet: the poll goes on.
  if (!manager_.readPosition(position) || position < 0) return;
  manager_.synchronize(static_cast<std::uint32_t>(position), manager_.getDirection() != 0);
  MSGI::CMsgTimerReceiver::stop();
}

void CWindowEncoderManager::CSyncLostObserver::onReport(std::uint32_t position, bool forward) {
  trace(getTraceSource(), TCSI::eTraceFatalError, "Sync Lost on Edge ", position, " Direction ", forward);
  manager_.onSyncError();
}

// --- position parameters ---

CWindowEncoderManager::CPropagatePosParam::CPropagatePosParam(CWindowEncoderManager& manager)
    : manager_(manager), angle_("Position (deg)", getTraceSource(), 0.0F) {
  absolute_ = findOptionalPoint("eDI_AbsoluteMachinePosition", &IOPI::castToDigitalInput);
  if (absolute_ != nullptr) (void)prepare(absolute_);
  publish();
  // From here on only changes are sent; the first publish above could still be forced.
  force_ = false;
  startCyclic(kPeriodMs);
}

CWindowEncoderManager::CPropagatePosParam::~CPropagatePosParam() { MSGI::CMsgTimerReceiver::stop(); }

void CWindowEncoderManager::CPropagatePosParam::publish() {
  std::int32_t read = 0;
  const std::uint32_t size = manager_.getEncoderSize();
  if (manager_.readPosition(read) && size != 0) {
    const auto position = static_cast<std::uint32_t>(read);
    // A shaft at rest causes no messages. Position 36 of 144 is sent as 90 degrees.
    if (position != lastPosition_ || force_) {
      const auto angle = static_cast<float>(static_cast<double>(position) / size * 360.0);
      angle_.value = angle;
      send(PARI::makeParameter(PARI::SRC_PPRINT_POSITION, new PARI::CVariant(angle)));
      lastPosition_ = position;
    }
  }
  std::int32_t bits = 0;
  if (absolute_ != nullptr && absolute_->getValue(bits)) {
    // The two lowest bits are published apart: 1 sets the first, 2 the second and 3 both.
    const std::int32_t v = bits & 3;
    publishBit(PARI::SRC_PPRINT_1, v == 1 || v == 3, lastBit0_);
    publishBit(PARI::SRC_PPRINT_2, v == 2 || v == 3, lastBit1_);
  }
}

void CWindowEncoderManager::CPropagatePosParam::publishBit(std::int32_t id, bool bit, bool& last) {
  // The last value changes only together with a send, so it stays equal to what the receivers were
  // told.
  if (bit == last && !force_) return;
  send(PARI::makeParameter(id, new PARI::CVariant(bit), new PARI::CVariant(false), new PARI::CVariant(true)));
  last = bit;
}

void CWindowEncoderManager::CPropagatePosParam::onTimeout(MSGI::CMsgTimer&) { publish(); }

void CWindowEncoderManager::CPropagatePosParam::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  // State 1 stops the periodic publishing. Another state starts it again, unless the timer is
  // still armed, so repeated messages do not restart the period.
  if (message.getState() == 1) {
    MSGI::CMsgTimerReceiver::stop();
  } else if (!isArmed()) {
    startCyclic(kPeriodMs);
  }
}

// --- window data ---

const CManager2Encoder* CWindowEncoderManager::CWindowData::find(const std::string& name) const {
  // The set does not change after it was read; another thread may ask.
  const auto& windows = manager_->getWindows();
  const auto found = windows.find(name);
  if (found != windows.end()) return found->second;
  trace(getTraceSource(), TCSI::eTraceError, "Unknown Window: ", name);
  return nullptr;
}

bool CWindowEncoderManager::CWindowData::getBounds(const std::string& name, std::uint16_t& start,
                                                   std::uint16_t& stop) {
  // On failure the two output bounds stay as the caller left them.
  if (manager_ == nullptr) return false;
  const CManager2Encoder* window = find(name);
  if (window == nullptr) return false;
  start = static_cast<std::uint16_t>(window->getStart());
  stop = static_cast<std::uint16_t>(window->getStop());
  return true;
}

std::uint16_t CWindowEncoderManager::CWindowData::getSize(const std::string& name) {
  if (manager_ == nullptr) return kUnknownSize;
  const CManager2Encoder* window = find(name);
  if (window == nullptr) return kUnknownSize;
  // The width is known once the window is bound; before, from its bounds.
  const std::uint32_t size = manager_->getStoredEncoderSize();
  const std::uint32_t start = window->getStart();
  const std::uint32_t stop = window->getStop();
  // The same count as in init: with size 144, bounds 140 and 5 give 10.
  return static_cast<std::uint16_t>(stop >= start ? stop - start + 1 : stop + size - start + 1);
}

// --- message bridge ---

CWindowEncoderManager::CWindow2Msg::CWindow2Msg(oxf::OMThread* thread) {
  CMsgUMSPositionRegisterWindowReceiver::setThread(thread);
}

bool CWindowEncoderManager::CWindow2Msg::isKnown(const std::string& windowName) {
  // findWindow asserts on an unknown name, so names from messages are tested here first and a
  // wrong one costs only a trace line.
  if (getManager() != nullptr && getManager()->hasWindow(windowName)) return true;
  trace(getTraceSource(), TCSI::eTraceError, "Unknown Window: ", windowName);
  return false;
}

void CWindowEncoderManager::CWindow2Msg::onWindow(const std::string& windowName, bool inWindow,
                                                  std::int32_t direction, std::int32_t windowTimeUs,
                                                  UMSI::CWindow2ReceiverList* context) {
  send(windowName, inWindow, direction, windowTimeUs, nullptr, context);
}

void CWindowEncoderManager::CWindow2Msg::onCMsgUMSPositionRegisterWindow(
    UMSI::CMsgUMSPositionRegisterWindow& message) {
  if (!isKnown(message.getWindowName())) return;
  // The minimum time is cleared while the window is still active, because setMinWindowTime ignores
  // the time of an inactive one. After the removal a speed limit could remain.
  if (!message.isAdd()) CWindowCB::setMinWindowTime(message.getWindowName(), 0, true);
  registerWindow(message.getWindowName(), message.isAdd(), true, message.getReceiverList());
}

void CWindowEncoderManager::CWindow2Msg::onCMsgUMSPositionSetMinWindowTime(
    UMSI::CMsgUMSPositionSetMinWindowTime& message) {
  if (!isKnown(message.getWindowName())) return;
  CWindowCB::setMinWindowTime(message.getWindowName(), message.getMinTimeUs(), message.isUseBrake());
}

void CWindowEncoderManager::CWindow2Msg::onCMsgUMSPositionSetMaxSpeed(UMSI::CMsgUMSPositionSetMaxSpeed& message) {
  if (!isKnown(message.getWindowName())) return;
  CWindowCB::setMaxSpeed(message.getWindowName(), message.getSpeedRpm(), message.isUseBrake());
}

// --- manager ---

CWindowEncoderManager::CWindowEncoderManager(oxf::OMThread* thread) : OMReactive(thread) {
  // The manager can be found by its thread from here on, before any configuration is read.
  const std::lock_guard<std::mutex> guard(gInstanceLock);
  gInstances.push_back(this);
}

CWindowEncoderManager* CWindowEncoderManager::getInstanceForThread(oxf::OMThread* thread) {
  const std::lock_guard<std::mutex> guard(gInstanceLock);
  for (CWindowEncoderManager* manager : gInstances) {
    if (manager->getReactiveThread() == thread) return manager;
  }
  return nullptr;
}

CWindowEncoderManager::~CWindowEncoderManager() {
  {
    // Leaving the list comes first, so that a search by thread no longer finds a manager whose
    // parts are going.
    const std::lock_guard<std::mutex> guard(gInstanceLock);
    gInstances.erase(std::remove(gInstances.begin(), gInstances.end(), this), gInstances.end());
  }
  // The position point calls from its own thread, so its callbacks are taken away before the
  // observers and edges they lead to are destroyed.
  if (position_ != nullptr) {
    (void)position_->setInterruptCB(nullptr);
    (void)position_->setSyncCB(nullptr);
    (void)position_->setSyncLostCB(nullptr);
  }
  // The parts that use windows go first, then the windows, and last the edges to which the windows
  // point.
  windowData_.reset();
  publisher_.reset();
  bridge_.reset();
  syncObserver_.reset();
  syncLostObserver_.reset();
  deleteWindows();
  edges_.clear();
}

void CWindowEncoderManager::deleteWindows() {
  // The map holds plain pointers that the manager owns, so clearing it alone would leak the
  // windows.
  for (auto& [name, window] : windows_) delete window;
  windows_.clear();
}

void CWindowEncoderManager::describe(SERI::ISerContext& context) {
  addMandatory(context, "EncoderSize", &storedEncoderSize_);
  // The manager passes itself along as the factory, so that create makes each window from its
  // stored class name.
  SERI::CComplexMap<std::string, CManager2Encoder> windows("Windows", &windows_, this);
  context.addCollection(windows);
}

SERI::IComplexType* CWindowEncoderManager::create(const std::string& className) {
  if (className == CWindow2Encoder::kClassName) return new CWindow2Encoder();
  if (className == CTrigger2Encoder::kClassName) return new CTrigger2Encoder();
  trace(getTraceSource(), TCSI::eTraceError, "Unknown window class: ", className);
  // Null alone would only lose the window; the flag makes checkConfiguration refuse the whole set.
  unknownWindowClass_ = true;
  return nullptr;
}

bool CWindowEncoderManager::readConfiguration() {
  unknownWindowClass_ = false;
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: \"", kClassName, "\" could not be read");
  // Windows report activation and new times to this callback, so it must have been set before the
  // configuration is read.
  for (auto& [name, window] : windows_) window->setMinTimeCB(minTimeCB_);
  const bool usable = checkConfiguration();
  // With the set empty, initialize builds no edges and the encoder size in use stays 0, so
  // position interrupts are ignored.
  if (!usable) deleteWindows();
  probe_ = nullptr;
  IOPI::IDigitalOutput* probe = findOptionalPoint(kProbeOutputName, &IOPI::castToDigitalOutput);
  if (probe != nullptr && prepare(probe)) {
    (void)probe->setValue(0);
    probe_ = probe;
  }
  windowData_.reset();
  // Created anew even after a failed read; each question then finds no window instead of a stale
  // one.
  windowData_ = std::make_unique<CWindowData>(this);
  return loaded && usable;
}

bool CWindowEncoderManager::checkConfiguration() {
  bool usable = !unknownWindowClass_;
  if (storedEncoderSize_ == 0) {
    trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: EncoderSize 0");
    // Returns at once, because against size 0 the bounds test below would report each window as
    // well.
    return false;
  }
  for (const char* needed : kNeededWindows) {
    if (windows_.count(needed) == 0) {
      trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: window ", needed, " missing");
      usable = false;
    }
  }
  for (const auto& [name, window] : windows_) {
    if (window->getStart() >= storedEncoderSize_ || window->getStop() >= storedEncoderSize_) {
      trace(getTraceSource(), TCSI::eTraceError, "readConfiguration: window ", name, " beyond EncoderSize ",
            storedEncoderSize_);
      usable = false;
    }
  }
  return usable;
}
void CWindowEncoderManager::initialize(SYMI::TConfirmationTokenPtr token) {
  // Edges are built once, and only for a usable set of windows.
  if (edges_.empty() && !windows_.empty()) createEdges(storedEncoderSize_);
  IOPI::IMachinePosition* position = findPoint("IO_MachinePosition", &IOPI::castToMachinePosition);
  if (position != nullptr) {
    (void)prepare(position);
    position->setInterruptThread(getReactiveThread());
    (void)position->setInterruptCB(this);
  }
  IOPI::IDigitalInput* direction = findPoint("diUmsAbDirection", &IOPI::castToDigitalInput);
  IOPI::IDigitalInput* moving = findPoint("diSpeed2", &IOPI::castToDigitalInput);
  const bool ok = position != nullptr && direction != nullptr && moving != nullptr;
  if (ok) {
    (void)prepare(direction);
    (void)prepare(moving);
  }
  // Set before the observers and the publisher are made, since these read the position and
  // direction through the manager.
  setPoints(position, direction, moving);
  syncObserver_ = std::make_unique<CSyncObserver>(*this);
  if (position != nullptr) {
    (void)position->setSyncCB(syncObserver_.get());
    syncLostObserver_ = std::make_unique<CSyncLostObserver>(*this);
    (void)position->setSyncLostCB(syncLostObserver_.get());
  }
  // A missing point is confirmed as fatal, yet the remaining parts are still built, so later calls
  // find them.
  if (!ok && !token.isNull()) token->confirmFatalError();
  bridge_ = std::make_unique<CWindow2Msg>(getReactiveThread());
  // The bridge's calls on windows assert that a manager is set.
  bridge_->setManager(this);
  publisher_ = std::make_unique<CPropagatePosParam>(*this);
}

void CWindowEncoderManager::onPositionInterrupt(std::uint32_t position, bool forward) {
  // The point's thread, under its lock: only post.
  if (encoderSize_ == 0 || position >= encoderSize_) return;
  // The reported position is the one arrived at, and backward its edge is the one above: with size
  // 144, position 5 is edge 5 forward and edge 6 backward, and 143 backward is edge 0. onEdge
  // turns this back into the position.
  const std::uint32_t edge = forward ? position : (position + 1) % encoderSize_;
  CEncoder2Window& crossed = *edges_[edge];
  if (crossed.isInterruptEnabled()) crossed.postEdge(forward);
}

void CWindowEncoderManager::markPosition(std::uint32_t position, bool mark) {
  // Neighbouring edges share a position: edge 10 needs 10 for forward and edge 11 needs it for
  // backward. The count switches the interrupt on with the first mark and off only with the last,
  // and with two users at most it stays small.
  std::uint8_t& marks = marks_[position];
  if (mark) {
    if (marks++ == 0 && position_ != nullptr) {
      (void)position_->enablePositionInterrupt(static_cast<std::int32_t>(position));
    }
  } else if (marks != 0 && --marks == 0 && position_ != nullptr) {
    (void)position_->disablePositionInterrupt(static_cast<std::int32_t>(position));
  }
}

void CWindowEncoderManager::createEdges(std::uint32_t encoderSize) {
  TCSI::assertThat(encoderSize != 0 && edges_.empty(), kManagerSource);
  // The size and the marks must be in place before the windows are bound, and the edges too, since
  // init fetches them by index.
  encoderSize_ = encoderSize;
  marks_.assign(encoderSize, 0);
  edges_.reserve(encoderSize);
  for (std::uint32_t index = 0; index < encoderSize; ++index) {
    edges_.push_back(std::make_unique<CEncoder2Window>(*this, index));
  }
  for (auto& [name, window] : windows_) window->init(*this, name);
}

void CWindowEncoderManager::addWindow(const std::string& name, std::unique_ptr<CManager2Encoder> window) {
  window->setMinTimeCB(minTimeCB_);
  // The manager takes ownership, and a window of the same name is deleted. Windows are bound in
  // createEdges only, so a new one has to be added before that.
  CManager2Encoder*& slot = windows_[name];
  delete slot;
  slot = window.release();
}

CManager2Encoder& CWindowEncoderManager::findWindow(const std::string& name) {
  const auto found = windows_.find(name);
  if (found == windows_.end()) {
    trace(getTraceSource(), TCSI::eTraceError, "Unknown Window: ", name);
    // Callers get a reference and cannot be told of a miss, so an unknown name is an assertion
    // here, unlike in find.
    TCSI::assertionFailed(kManagerSource, __LINE__);
  }
  return *found->second;
}

CWindowEncoderManager::CEncoder2Window& CWindowEncoderManager::getEdge(std::uint32_t index) {
  TCSI::assertThat(index < edges_.size(), kManagerSource);
  return *edges_[index];
}

void CWindowEncoderManager::setPoints(IOPI::IMachinePosition* position, IOPI::IDigitalInput* direction,
                                      IOPI::IDigitalInput* moving) {
  // Each may be null; the readers below test for that and answer with failure, false or 0.
  position_ = position;
  direction_ = direction;
  moving_ = moving;
}

bool CWindowEncoderManager::readPosition(std::int32_t& position) {
  return position_ != nullptr && position_->getPosition(position);
}

bool CWindowEncoderManager::readDirectionInput() {
  std::int32_t value = 0;
  // A missing or unreadable input counts as backward.
  return direction_ != nullptr && direction_->getValue(value) && value != 0;
}

std::int32_t CWindowEncoderManager::getDirection() {
  std::int32_t moving = 0;
  // 0 stands for a shaft at rest and equally for a moving input that is missing or cannot be read.
  if (moving_ == nullptr || !moving_->getValue(moving) || moving == 0) return 0;
  return readDirectionInput() ? 1 : -1;
}

void CWindowEncoderManager::enableEdgeInterrupt(std::uint32_t edge) {
  trace(getTraceSource(), TCSI::eTraceInfo, "Register Interrupt on Edge ", edge);
  // Forward the shaft arrives at the edge's position, backward at the one
  // before it.
  markPosition(edge, true);
  // Adding the size first keeps the unsigned sum from falling below 0: edge 0 with size 144 marks
  // 143.
  markPosition((edge + encoderSize_ - 1) % encoderSize_, true);
}

void CWindowEncoderManager::disableEdgeInterrupt(std::uint32_t edge) {
  trace(getTraceSource(), TCSI::eTraceInfo, "Unregister Interrupt on Edge ", edge);
  markPosition(edge, false);
  markPosition((edge + encoderSize_ - 1) % encoderSize_, false);
}

void CWindowEncoderManager::synchronize(std::uint32_t position, bool forward) {
  if (position < encoderSize_) {
    for (auto& [name, window] : windows_) {
      // Windows that registered before the mark get their first state here. onEdge is called
      // directly because onCrossed would still discard the crossing.
      if (window->isActive()) window->onEdge(position, forward);
    }
  }
  // Set last, so a callback that registers during the walk above still finds the encoder
  // unsynchronized and gets no immediate notification. A position outside the encoder skips the
  // windows but sets the mark too.
  synchronized_ = true;
}

void CWindowEncoderManager::onSyncError() {
  EXMI::raise(new EXMI::CVYX_MainDriveBlocked("Sync Error"));
  // Reports the sync condition as not met, in addition to the exception raised above.
  CMsgCCVConditionItemStateChangedSender::send(kSyncItem, false, false);
  trace(getTraceSource(), TCSI::eTraceError, "Main Motor Blocked: Sync Error");
}

void CWindowEncoderManager::setProbe(bool high) {
  if (probe_ != nullptr) (void)probe_->setValue(high ? 1 : 0);
}

// Enters behind the event queue, so the crossing is handled at once on the caller's thread,
// without time stamps or probe.
void CWindowEncoderManager::consumeEdge(std::uint32_t edge, bool forward) { getEdge(edge).onCrossed(forward); }

}  // namespace UMS
