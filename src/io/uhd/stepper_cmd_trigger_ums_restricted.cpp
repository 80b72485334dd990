/*
 * Holds back one stepper command at a time until a main drive window lets it go. `arm` either
 * releases at once or parks the callback, which `onWindowReached` takes at the next entry.
 * `release` sets the moving flag, and it stays set until `disarm`, which `onCmdFinished` also runs
 * through. A newly named window is registered beside the watched one and swapped in by `disarm`,
 * or by its own first message when nothing is armed or moving.
 */
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"

#include <algorithm>

#include "io/uhd/uhd_trace.h"
#include "system/tcsi/assertion.h"

namespace UHD {
namespace {

constexpr const char* kTriggerSource = "uhd/defaultconfig/csteppercmdtriggerumsrestricted";

// The drive state of a positioning run: a window the shaft stands in then
// releases nothing at arming.
constexpr std::int32_t kDrivePositioning = 1;

// Caps from above only: 250000 becomes 200000, 150000 stays. Callers filter out negative times
// first.
std::int32_t limitedWindowTime(std::int32_t windowTimeUs) {
  return std::min(windowTimeUs, CStepperCmdTriggerUMSRestricted::kMaxWindowTimeUs);
}

}  // namespace

CStepperCmdTriggerUMSRestricted::CStepperCmdTriggerUMSRestricted()
    : CMsgUMSPositionWindowReachedReceiver(MSGI::EReceiverRank::eAheadOfAll) {}

CStepperCmdTriggerUMSRestricted::CStepperCmdTriggerUMSRestricted(const std::string& windowName)
    : CMsgUMSPositionWindowReachedReceiver(MSGI::EReceiverRank::eAheadOfAll), windowName_(windowName) {
  registerWindow(windowName_, 0);
}

void CStepperCmdTriggerUMSRestricted::arm(UHDI::IStepperCmd* cmd, UHDI::IStepperCmdTriggerCB* cb) {
  TCSI::assertThat(cmd != nullptr && cb != nullptr, kTriggerSource);
  requiredTimeUs_ = static_cast<std::uint32_t>(cmd->calculateTimeUs());
  // With a configured minimum of 5000, a motion of 8000 µs sends 8000; one of 4000 sends nothing,
  // as the configured minimum covers it.
  if (requiredTimeUs_ != 0 && requiredTimeUs_ > minWindowTimeUs_) sendMinWindowTime(requiredTimeUs_);
  if (isReady()) {
    // The callback runs before `arm` returns, so the caller must be ready for `onTriggered` by
    // then.
    release(*cb, false);
  } else {
    setPendingCallback(cb);
  }
}

bool CStepperCmdTriggerUMSRestricted::isReady() {
  return inWindow_ && UMSI::CMsgUMSDriveState::getLastState() != kDrivePositioning;
}

void CStepperCmdTriggerUMSRestricted::disarm() {
  moving_ = false;
  setPendingCallback(nullptr);
  // Must come before the window change: the request goes out under `windowName_`, so the old
  // window is the one that gets its minimum back.
  if (requiredTimeUs_ != 0) {
    // Gives back what arming asked for.
    if (requiredTimeUs_ > minWindowTimeUs_) sendMinWindowTime(minWindowTimeUs_);
    requiredTimeUs_ = 0;
  }
  if (!nextWindowName_.empty()) {
    changeWindow();
    // Messages of the new window were set aside while the old one was in use; without one, this
    // means outside and a budget of 0.
    inWindow_ = nextInWindow_;
    windowTimeUs_ = nextWindowTimeUs_;
  }
}

void CStepperCmdTriggerUMSRestricted::onCmdFinished(UHDI::IStepperCmd*) {
  if (!inWindow_ && moving_ && isTraceEnabled(TCSI::eTraceError)) {
    openLine(TCSI::eTraceError)
        ->writeCString("Stepper used ")
        .writeLong(sinceStartUs())
        .writeCString(" us and finished out of Window: ")
        .writeString(windowName_);
  }
  if (probe_ != nullptr && moving_) (void)probe_->setValue(0);
  disarm();
}

void CStepperCmdTriggerUMSRestricted::setWindow(const std::string& name) {
  if (name == windowName_) return;
  // An empty name withdraws a change that is still pending; the watched window stays.
  if (!nextWindowName_.empty() && nextWindowName_ != name) unregisterWindow(nextWindowName_);
  if (name == nextWindowName_) return;
  nextWindowName_ = name;
  if (name.empty()) return;
  nextInWindow_ = false;
  nextWindowTimeUs_ = 0;
  registerWindow(name, minWindowTimeUs_);
}

void CStepperCmdTriggerUMSRestricted::setMinWindowTime(std::uint32_t minTimeUs) {
  if (minTimeUs == minWindowTimeUs_) return;
  minWindowTimeUs_ = minTimeUs;
  // The armed motion keeps its time: with 8000 required, a new minimum of 5000 still sends 8000,
  // and `disarm` sends the 5000 later.
  sendMinWindowTime(std::max(minTimeUs, requiredTimeUs_));
}

void CStepperCmdTriggerUMSRestricted::onWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  const std::string& name = message.getWindowName();
  const bool inWindow = message.isInWindow();
  const std::int32_t windowTimeUs = message.getWindowTimeUs();
  if (!nextWindowName_.empty() && name == nextWindowName_) {
    if (getPendingCallback() == nullptr && !moving_) {
      // Nothing waits for the old window: this message is the new one's.
      changeWindow();
    } else {
      nextInWindow_ = inWindow;
      if (windowTimeUs >= 0) nextWindowTimeUs_ = limitedWindowTime(windowTimeUs);
    }
  }
  // After a change just above, the name matches and the message counts for the new window.
  if (name != windowName_) return;
  if (windowTimeUs >= 0) windowTimeUs_ = limitedWindowTime(windowTimeUs);
  inWindow_ = inWindow;
  if (inWindow) {
    if (UHDI::IStepperCmdTriggerCB* cb = getPendingCallback()) {
      // Cleared before the release, so that a callback armed from within `onTriggered` is not
      // wiped out.
      setPendingCallback(nullptr);
      release(*cb, true);
    }
  } else if (moving_ && isTraceEnabled(TCSI::eTraceError)) {
    openLine(TCSI::eTraceError)
        ->writeCString("Stepper is still moving since ")
        .writeLong(sinceStartUs())
        .writeCString(" us BUT window has been left! Window: ")
        .writeString(name);
  }
}

void CStepperCmdTriggerUMSRestricted::sendMinWindowTime(std::uint32_t minTimeUs) {
  CMsgUMSPositionSetMinWindowTimeSender::send(minTimeUs, windowName_);
}

void CStepperCmdTriggerUMSRestricted::changeWindow() {
  if (!windowName_.empty()) unregisterWindow(windowName_);
  windowName_ = nextWindowName_;
  nextWindowName_.clear();
}

// Flag and time stamp are set before the callback, so whatever it calls already finds the trigger
// moving.
void CStepperCmdTriggerUMSRestricted::release(UHDI::IStepperCmdTriggerCB& cb, bool fromWindow) {
  moving_ = true;
  OSSI::ossGetTimeStamp(startTimeStamp_);
  // Only a motion that a window entry released is shown on the probe.
  if (fromWindow && probe_ != nullptr) (void)probe_->setValue(1);
  cb.onTriggered();
}

std::int32_t CStepperCmdTriggerUMSRestricted::sinceStartUs() const {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return OSSI::ossGetTimeStampDiff(startTimeStamp_, now);
}

}  // namespace UHD
