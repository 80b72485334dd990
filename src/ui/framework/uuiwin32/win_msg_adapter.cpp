/*
 * Runs the screen window and carries its input to the kit. run opens the display, installs the
 * kit's screen, queue and presentation, and then stays in the kit's loop. waitForInput collects
 * the display's events: keys, wheel and exposes become kit messages directly, while pointer events
 * leave as pointing states and reach the kit when onCMsgPDCPointingStateChanged receives them.
 * Events without room wait in held_, in their order. The gInjection lock protects the open adapter
 * against other threads that inject mouse events or wake the window.
 */
#include "ui/framework/uuiwin32/win_msg_adapter.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

#include "core/msgi/msg_channel.h"
#include "platform/os/settings_store.h"
#include "platform/peg/peg_headless_display.h"
#include "system/sym/system_mgr.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuiwin32/key_translation.h"
#include "ui/framework/uuiwin32/uuiwin32_trace.h"

namespace UUIWin32 {
namespace {

constexpr std::int32_t kButton = 1;

CWinMsgAdapter* gAdapter = nullptr;
// Held while another thread hands an event to the open adapter's display,
// and while the adapter opens or goes.
std::mutex gInjection;
// The last mouse position, written by mouse moves only.
peg::PegPoint gLastMouse;
// Whether the pointer is down, for the kit's pointer moves.
bool gPressed = false;
// Set while the open adapter holds input back: the room a pointing state
// leaves when it goes then wakes the window's wait.
std::atomic<bool> gHolding{false};

void wakeWhileHolding() {
  // The flag is tested without the lock to keep the usual case cheap. The adapter may go right
  // after that, so its pointer is read again under the lock.
  if (!gHolding.load(std::memory_order_acquire)) return;
  const std::lock_guard lock(gInjection);
  if (gAdapter != nullptr) gAdapter->wake();
}

std::unique_ptr<peg::PegDisplay> chosenDisplay() {
  std::string error;
  std::unique_ptr<peg::PegDisplay> display = peg::makeDisplay(error);
  if (display) return display;
  std::fprintf(stderr, "vyx: %s; the screen runs headless\n", error.c_str());
  return std::make_unique<peg::PegHeadlessDisplay>();
}

// The screen manager's window manager; the default one while no screen
// manager exists.
UUII::IUUIWindowManager* windowManager() {
  static UUII::IUUIMGR::CDefaultWindowManager fallback;
  UUII::IUUIMGR* manager = UUII::IUUIMGR::instance();
  return manager != nullptr ? manager->getWindowManager() : &fallback;
}

// Where the machine screen (the window manager's root window) lies in the
// window: touches count from there.
peg::PegPoint screenOrigin() {
  UUII::IUUIWindowManager* manager = windowManager();
  const peg::PegThing* root = manager != nullptr ? manager->getRootWindow() : nullptr;
  // With no root window, or with the presentation itself as root, the screen's corner is the
  // window's corner.
  if (root == nullptr || root == peg::PegThing::presentation()) return peg::PegPoint{0, 0};
  return peg::PegPoint{root->real().left, root->real().top};
}

std::string titleOf(UUII::IUUIWindowManager* manager) {
  if (manager != nullptr && manager->getName() != nullptr) return manager->getName();
  SYM::CSystemMGR* system = SYM::CSystemMGR::peekInstance();
  return system != nullptr ? system->getVersionInfo().toString() : "";
}

peg::PegMessage exitMessage() { return peg::PegMessage(peg::eMsgExit, peg::PegThing::presentation()); }

}  // namespace

CWinMsgAdapter::CWinMsgAdapter() : CWinMsgAdapter(chosenDisplay()) {}

CWinMsgAdapter::CWinMsgAdapter(std::unique_ptr<peg::PegDisplay> display) : display_(std::move(display)) {}

CWinMsgAdapter::~CWinMsgAdapter() {
  {
    // Waits for an injection or wake in progress on another thread; once the pointer is cleared,
    // no new one can reach the display that is destroyed below.
    const std::lock_guard lock(gInjection);
    // An adapter that is not the registered one must leave the registration and the callback
    // alone, as they belong to another.
    if (gAdapter == this) {
      gAdapter = nullptr;
      gHolding.store(false);
      PDCI::CMsgPDCPointingStateChanged::setRoomCallback(nullptr);
    }
  }
  open_.store(false, std::memory_order_release);
  // The kit's things go before its queue and screen; nobody uses the kit
  // after its loop has ended.
  desktop_.reset();
  // The kit's global pointers are cleared just where they still point to this adapter's objects,
  // so that another adapter's stay in place.
  if (peg::PegThing::presentation() == presentationManager_.get()) peg::PegThing::setPresentation(nullptr);
  presentationManager_.reset();
  if (peg::PegThing::messageQueue() == messageQueue_.get()) peg::PegThing::setMessageQueue(nullptr);
  messageQueue_.reset();
  if (peg::PegThing::screen() == screen_.get()) peg::PegThing::setScreen(nullptr);
  screen_.reset();
  // The display goes last, because the screen was built on a reference to it.
  display_.reset();
}

CWinMsgAdapter* CWinMsgAdapter::current() noexcept { return gAdapter; }

bool CWinMsgAdapter::injectMouse(const peg::PegDisplayEvent& event) {
  // The destructor takes the same lock before it tears anything down, so the adapter and its
  // display last for the whole call.
  const std::lock_guard lock(gInjection);
  return gAdapter != nullptr && gAdapter->open_.load(std::memory_order_acquire) && gAdapter->display_->inject(event);
}

void CWinMsgAdapter::run(SYMI::TConfirmationTokenPtr token) {
  UUII::IUUIWindowManager* manager = windowManager();
  // This size holds when there is no window manager to ask.
  int width = 320;
  int height = 240;
  if (manager != nullptr) manager->getScreenSize(width, height);
  int x = kDefaultLeft;
  int y = kDefaultTop;
  std::string error;
  if (!display_->open(width, height, titleOf(manager), error)) {
    std::fprintf(stderr, "vyx: %s; the screen runs headless\n", error.c_str());
    // The failed display is replaced before anything refers to it; screen and desktop are built
    // later, on the one that opened.
    display_ = std::make_unique<peg::PegHeadlessDisplay>();
    if (!display_->open(width, height, titleOf(manager), error)) {
      std::fprintf(stderr, "vyx: %s\n", error.c_str());
      return;
    }
  }
  int desktopWidth = 0;
  int desktopHeight = 0;
  if (display_->desktopSize(desktopWidth, desktopHeight)) {
    // Centres the window: 480 x 272 on a desktop of 1920 x 1080 gives 720, 404. A stored position
    // then replaces this.
    x = (desktopWidth - width) / 2;
    y = (desktopHeight - height) / 2;
  }
  loadWindowPosition(x, y);
  // A window larger than the desktop, or a stored place left of or above it, gives negative
  // values; these become 0.
  display_->placeFrame(x < 0 ? 0 : x, y < 0 ? 0 : y);
  {
    const std::lock_guard lock(gInjection);
    gAdapter = this;
    PDCI::CMsgPDCPointingStateChanged::setRoomCallback(wakeWhileHolding);
  }
  // Set after the registration: from here on other threads may inject. Their events wait in the
  // display until this thread takes them, by which time the kit's objects exist.
  open_.store(true, std::memory_order_release);

  screen_ = std::make_unique<CPegWinScreen32Bit>(*display_, screenCopyFolder());
  peg::PegThing::setScreen(screen_.get());
  messageQueue_ = std::make_unique<UUII::CVyxPegMessageQueue>(UUII::CUUIWinThread::getInstance());
  peg::PegThing::setMessageQueue(messageQueue_.get());
  // Edges are inclusive, so the bottom edge at height gives the extra row: 272 shown rows make 273
  // here, to match the screen.
  presentationManager_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, width - 1, height));
  presentationManager_->setBackgroundColor(peg::pegRgb(255, 255, 255));
  peg::PegThing::setPresentation(presentationManager_.get());
  desktop_ = peg::PegDesktopWindow::fromEnvironment();
  if (desktop_) {
    desktop_->placeBeside(*display_);
    (void)desktop_->takeEventsFrom(*display_);
  }
  // The window's first paint.
  push(peg::PegMessage(peg::eMsgDraw, presentationManager_.get()));
  if (manager != nullptr) manager->update();
  // The screenshot is of the machine screen; the whole window's of its own.
  peg::PegThing* root = manager != nullptr ? manager->getRootWindow() : nullptr;
  screen_->narrowScreenshot(root != nullptr ? root->real() : peg::PegRect(0, 0, -1, -1));
  // The token must go before the loop starts, as execute does not return until the loop ends; held
  // longer, it would keep the initialisation phase waiting.
  token = nullptr;
  (void)presentationManager_->execute();
}

void CWinMsgAdapter::wake() {
  // Before open_ is set, run may still exchange the display for a headless one, so an earlier wake
  // is dropped.
  if (open_.load(std::memory_order_acquire)) display_->wake();
}

void CWinMsgAdapter::copyScreenToClipboard() {
  // There is nothing to copy until run has built the screen.
  if (!screen_) return;
  UUII::IUUIWindowManager* manager = windowManager();
  peg::PegThing* root = manager != nullptr ? manager->getRootWindow() : presentationManager_.get();
  // Without a root window the whole presentation is copied; copyToClipboard cuts off its hidden
  // row.
  if (root == nullptr) root = presentationManager_.get();
  lastScreenCopy_ = screen_->copyToClipboard(root->real());
}

void CWinMsgAdapter::keepLastScreen() {
  if (!screen_) return;
  screen_->keepScreenshots();
}

void CWinMsgAdapter::flushRedraw() { UIF::CUIFWidget::flushRedraw(); }

namespace {
// One counter serves all adapters in the process, since it is a local static.
MSGI::CInputDrops& heldDrops() {
  static MSGI::CInputDrops drops("window events", "the window's input held back");
  return drops;
}
}  // namespace

const MSGI::CInputDrops& CWinMsgAdapter::windowDrops() noexcept { return heldDrops(); }

// Pointer events need room among the pointing states, because that is how they travel; the others
// listed need room in the kit's waiting list.
bool CWinMsgAdapter::hasRoomFor(const peg::PegDisplayEvent& event) noexcept {
  using Event = peg::PegDisplayEvent;
  switch (event.kind) {
    case Event::ePointerMove:
      return PDCI::CMsgPDCPointingStateChanged::hasRoomFor(PDCI::CMsgPDCPointingStateChanged::eMoved);
    case Event::eButtonDown:
      return PDCI::CMsgPDCPointingStateChanged::hasRoomFor(PDCI::CMsgPDCPointingStateChanged::ePressed);
    case Event::eButtonUp:
      return PDCI::CMsgPDCPointingStateChanged::hasRoomFor(PDCI::CMsgPDCPointingStateChanged::eReleased);
    case Event::eWheel:
    case Event::eExpose:
    case Event::eKeyDown:
    case Event::eKeyUp:
    case Event::eText: {
      const UUII::CUUIWinThread* thread = UUII::CUUIWinThread::peekInstance();
      const std::size_t waiting = thread != nullptr ? thread->getWaitingCount() : 0;
      // A key brings one message per repeat: with room for two more, a wheel step fits but a key
      // repeated 3 times is held back. A repeat of 0 is counted as 1.
      const std::size_t brings = event.kind == Event::eWheel || event.kind == Event::eExpose
                                     ? 1
                                     : static_cast<std::size_t>(event.repeat > 0 ? event.repeat : 1);
      return waiting + brings <= kKitMessageLimit;
    }
    default:
      // Events such as quit, close and a moved window are not limited by what is waiting.
      return true;
  }
}

void CWinMsgAdapter::take(const peg::PegDisplayEvent& event) {
  // A wake has done its work by ending the wait.
  if (event.kind == peg::PegDisplayEvent::eWake) return;
  // Room alone is not enough: while a press is held back, its release must queue behind it and not
  // overtake it.
  if (held_.empty() && hasRoomFor(event)) {
    handle(event);
    return;
  }
  // When the list is full the newest event is lost; those already held keep their place.
  if (held_.size() >= kHeldLimit) {
    heldDrops().drop();
    return;
  }
  held_.push_back(event);
}

void CWinMsgAdapter::waitForInput(oxf::OMThread& /*thread*/) {
  // What was held back goes first, as far as there is room for it now; the
  // rest waits for the next round, after the thread's events.
  while (!held_.empty() && hasRoomFor(held_.front())) {
    // Copied before it is removed, since pop_front would end the life of a reference to it.
    const peg::PegDisplayEvent event = held_.front();
    held_.pop_front();
    handle(event);
  }
  // A burst of drops ends once what was held back has gone. While input is
  // held back, the room that another thread's receivers leave wakes the
  // wait below; the room the kit's messages leave comes on this thread.
  if (held_.empty()) heldDrops().taken();
  // The wait lasts until the earliest thing due, and a negative value means nothing is due: with
  // the timers at -1, screenshots at 40 and the desktop at 25, it is 25.
  std::int32_t timeout = messageQueue_->msUntilNextTick();
  if (const std::int32_t due = screen_->serviceScreenshots(); due >= 0 && (timeout < 0 || due < timeout)) {
    timeout = due;
  }
  if (desktop_) {
    const std::int32_t due = desktop_->service();
    if (due >= 0 && (timeout < 0 || due < timeout)) timeout = due;
  }
  peg::PegDisplayEvent event;
  // The first call may block; the following ones, with timeout 0, empty the display's queue
  // without waiting.
  bool got = display_->waitEvent(event, timeout);
  while (got) {
    take(event);
    got = display_->waitEvent(event, 0);
  }
  // Set at the end of the round, so that it already stands when the next round tests for room.
  // Room that comes after that test then still wakes the wait.
  gHolding.store(!held_.empty(), std::memory_order_release);
  if (desktop_) desktop_->serviceInput(*messageQueue_);
  (void)messageQueue_->serviceTimers();
}

// Usable from the moment run has made the queue until the destructor drops it.
void CWinMsgAdapter::push(const peg::PegMessage& m) { messageQueue_->push(m); }

void CWinMsgAdapter::handle(const peg::PegDisplayEvent& event) {
  const std::int32_t x = event.point.x;
  const std::int32_t y = event.point.y;
  switch (event.kind) {
    // A quit queues behind the messages already waiting, whereas a close hands the exit message to
    // the presentation at once.
    case peg::PegDisplayEvent::eQuit:
      push(exitMessage());
      return;
    case peg::PegDisplayEvent::eClose:
      (void)presentationManager_->message(exitMessage());
      return;
    case peg::PegDisplayEvent::eExpose:
      push(peg::PegMessage(peg::eMsgDraw, presentationManager_.get()));
      return;
    case peg::PegDisplayEvent::eMoved:
      saveWindowPosition(x, y);
      return;
    case peg::PegDisplayEvent::ePointerMove:
      // A repeated report of the same place is no move. Button events do not update the remembered
      // place.
      if (event.point.x == gLastMouse.x && event.point.y == gLastMouse.y) return;
      gLastMouse = event.point;
      // Until message delivery has started, a move is remembered but not sent.
      if (MSGI::isMessageDeliveryStarted()) {
        const peg::PegPoint origin = screenOrigin();
        (void)sender_.send(PDCI::CMsgPDCPointingStateChanged::eMoved, kButton, x - origin.x, y - origin.y);
      }
      return;
    case peg::PegDisplayEvent::eButtonDown:
    case peg::PegDisplayEvent::eButtonUp:
      if (MSGI::isMessageDeliveryStarted()) {
        const peg::PegPoint origin = screenOrigin();
        (void)sender_.send(event.kind == peg::PegDisplayEvent::eButtonDown
                               ? PDCI::CMsgPDCPointingStateChanged::ePressed
                               : PDCI::CMsgPDCPointingStateChanged::eReleased,
                           kButton, x - origin.x, y - origin.y);
      }
      return;
    case peg::PegDisplayEvent::eWheel: {
      peg::PegMessage m(peg::eMsgZoom);
      m.point = event.point;
      // The direction counts, not the distance: values 1 and 3 both give 1.2, and 0 or less gives
      // 0.8.
      m.setFloatData(event.value > 0 ? 1.2f : 0.8f);
      push(m);
      return;
    }
    case peg::PegDisplayEvent::eKeyDown:
    case peg::PegDisplayEvent::eKeyUp:
    case peg::PegDisplayEvent::eText:
      handleKey(event);
      return;
    default:
      return;
  }
}

void CWinMsgAdapter::handleKey(const peg::PegDisplayEvent& event) {
  peg::PegMessage m;
  const bool down = event.kind != peg::PegDisplayEvent::eKeyUp;
  bool handled = false;
  if (event.kind == peg::PegDisplayEvent::eText) {
    handled = translateKey(m, event.value, true, 0, event.keyStates, this);
  } else {
    handled = translateKey(m, 0, down, event.virtualKey, event.keyStates, this);
    // The desktop's own text of these shortcuts is the control character;
    // the window gets no text for them, so it is made here.
    const bool ctrlOnly = (event.keyStates & (peg::kKeyStateCtrl | peg::kKeyStateAlt)) == peg::kKeyStateCtrl;
    if (!handled && down && ctrlOnly &&
        (event.virtualKey == 'C' || event.virtualKey == 'V' || event.virtualKey == 'X')) {
      // The letter's place in the alphabet is its control character: C gives 67 - 65 + 1 = 3, V
      // gives 22 and X gives 24. This second call also remembers the value for the key's release.
      handled = translateKey(m, event.virtualKey - 'A' + 1, true, 0, event.keyStates, this);
    }
  }
  if (!handled) return;
  // A held key sends the same message once per repeat; a repeat of 0 sends nothing.
  for (std::int32_t i = 0; i < event.repeat; ++i) push(m);
}

void CWinMsgAdapter::onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) {
  const PDCI::CMsgPDCPointingStateChanged::SState s = message.getState();
  peg::PegMessage m;
  // Touches count from the machine screen's corner; the kit's from the
  // window's.
  const peg::PegPoint origin = screenOrigin();
  // Undoes the shift made on sending: with the root window at 100, 50, a press at 130, 70 travels
  // as 30, 20 and is 130, 70 again here.
  m.point = peg::PegPoint{static_cast<std::int16_t>(s.positionX + origin.x),
                          static_cast<std::int16_t>(s.positionY + origin.y)};
  m.userMove[0] = static_cast<std::int16_t>(s.deltaX);
  m.userMove[1] = static_cast<std::int16_t>(s.deltaY);
  switch (s.action) {
    case PDCI::CMsgPDCPointingStateChanged::ePressed:
      // Kept from the received states and not from the raw events, so that it changes in step with
      // the moves that read it below.
      gPressed = true;
      m.type = peg::eMsgLButtonDown;
      m.setValue(1);
      push(m);
      return;
    case PDCI::CMsgPDCPointingStateChanged::eReleased:
      gPressed = false;
      m.type = peg::eMsgLButtonUp;
      m.setValue(0);
      push(m);
      return;
    case PDCI::CMsgPDCPointingStateChanged::eMoved:
      m.type = peg::eMsgPointerMove;
      m.setValue(gPressed ? 1 : 0);
      messageQueue_->fold(m);
      return;
    default:
      return;
  }
}

// The place is stored as unsigned 32-bit values; a left edge of -5 is kept as 4294967291 and turns
// back into -5 on loading.
void CWinMsgAdapter::saveWindowPosition(int left, int top) {
  std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(kPositionKey);
  if (!key) return;
  // A failed first write skips the second, and one line is traced for both.
  if (key->writeDword("xTopLeft", static_cast<std::uint32_t>(left)) != osl::eSettingOk ||
      key->writeDword("yTopLeft", static_cast<std::uint32_t>(top)) != osl::eSettingOk) {
    traceError("the window's place cannot be kept");
  }
}

void CWinMsgAdapter::loadWindowPosition(int& x, int& y) {
  std::optional<osl::CSettingsKey> key = osl::CSettingsStore::processStore().openKey(kPositionKey);
  if (!key) return;
  std::uint32_t value = 0;
  // The two values are read independently: one that is missing leaves the caller's value, which in
  // run is the centred or default place.
  if (key->readDword("xTopLeft", value) == osl::eSettingOk) x = static_cast<std::int32_t>(value);
  if (key->readDword("yTopLeft", value) == osl::eSettingOk) y = static_cast<std::int32_t>(value);
}

}  // namespace UUIWin32
