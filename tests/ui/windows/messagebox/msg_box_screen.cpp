/*
 * Runs a message box on a headless 480 x 272 screen in virtual time, so a test can touch it and
 * read its pixels. SetUp builds the data root, the window thread and the UI objects in dependency
 * order, and TearDown undoes this from the service downwards. Widget work goes to the window
 * thread through two runners: one holds the job that opens a box, the other stays free to inspect
 * or close it. The test's own thread injects input and moves the clock.
 */
#include "ui/windows/messagebox/msg_box_screen.h"

#include <string_view>
#include <utility>

#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_headless_display.h"
#include "platform/peg/peg_presentation_manager.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/msg_bus_msg_box.h"
#include "ui/util/uicutil/visual_style_factory.h"
#include "ui/windows/messagebox/win_msg_box.h"

namespace msgboxtest {

class CNotedPages final : public UICUtil::CUIBitmapStreamFactory {
 public:
  UIF::IUIFTextProvider* getPage(std::string_view name) override {
    // Noted before the lookup and without removing duplicates, so a page asked for twice is listed
    // twice, whatever the lookup returns.
    pages.emplace_back(name);
    return CUIBitmapStreamFactory::getPage(name);
  }
  std::vector<std::string> pages;
};

MsgBoxScreen::MsgBoxScreen() = default;

// Defined here because the header only forward-declares classes held by unique_ptr, whose deletion
// needs the complete types.
MsgBoxScreen::~MsgBoxScreen() = default;

void MsgBoxScreen::SetUp() {
  ChannelRuntime::SetUp();
  PARI::detail::forgetLastParameterValues();
  MSGI::startMessageDelivery();
  bus_.start();
  root_ = std::make_unique<vyxtest::CDataRoot>();
  vyxtest::installFactoryUiFiles(root_->path());
  if (onTestDataSet()) vyxtest::installUiTestData(root_->path());
  zip_ = std::make_unique<PLA::CZIPFileHandler>();
  UICMirel1::detail::forgetFontFiles();
  UUII::IUUIWindowManager::setScreenSize(480, 272);
  UUII::CUUIWinThread& thread = UUII::CUUIWinThread::getInstance();
  window_ = std::make_unique<vyxtest::CRunner>(&thread);
  opener_ = std::make_unique<vyxtest::CRunner>(&thread);
  auto display = std::make_unique<peg::PegHeadlessDisplay>();
  // The raw pointer is taken before ownership moves into the adapter; it is for injecting input
  // and reading pixels, never for deleting.
  display_ = display.get();
  window_->run([&] { thread.startWinLoop(new UUIWin32::CWinMsgAdapter(std::move(display)), nullptr); });
  window_->run([&] {
    fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
    styles_ = std::make_unique<UICUtil::CUIVisualStyleFactory>();
    pictures_ = std::make_unique<CNotedPages>();
    pictures_->initialize(UICI::CUIConfirmationTokenPtr());
    UICUtil::IUIWinMsgBox::setFactory(new UICMirel1::CUIWinMsgBox::CFactory);
    service_ = std::make_unique<UICUtil::CUIMsgBusMsgBox>();
    // A list hides the controls it does not need, whatever a
    // sub-application of an earlier test chose.
    keptControls_ = (UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls) != 0;
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
  });
  ASSERT_TRUE(service_->resolveRelations());
  ASSERT_TRUE(service_->startBehavior(&thread));
  vyxtest::CPhaseRecorder init;
  service_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
  oxf::VirtualClock::drain();
  // Exactly one confirmation is required: neither an unanswered token nor a second answer passes.
  ASSERT_EQ(init.done, 1);
  service_->start();
  settle();
}

void MsgBoxScreen::TearDown() {
  // A box left on screen ends its modal run first.
  window_->run([&] { service_->closeAll(); });
  // A box from openAtOnce may still be inside create(); giving it a result lets that job return
  // during settle(), before the objects it uses are destroyed.
  if (box_ != nullptr) window_->run([&] { box_->setResult(UICUtil::IUIWinMsgBox::kEscaped); });
  settle();
  // Released on the window thread, in the reverse of the order SetUp made them.
  window_->run([&] {
    if (service_->isSubscribed()) service_->unsubscribe();
    service_.reset();
    UICUtil::IUIWinMsgBox::deleteFactory();
    pictures_->deinitialize(UICI::CUIConfirmationTokenPtr());
    pictures_.reset();
    styles_.reset();
    fonts_.reset();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, keptControls_);
  });
  UUII::CUUIWinThread::getInstance().terminateWinLoop();
  oxf::VirtualClock::drain();
  // Both runners were built on the window thread's address, so they go before the instance is
  // destroyed.
  opener_.reset();
  window_.reset();
  UUII::CUUIWinThread::destroyInstance();
  UUII::IUUIWindowManager::setScreenSize(320, 240);
  zip_.reset();
  root_.reset();
  PARI::detail::forgetLastParameterValues();
  bus_.stop();
  ChannelRuntime::TearDown();
}

// SetUp asks this once; an override returning false leaves only the factory files installed.
bool MsgBoxScreen::onTestDataSet() const { return true; }

// Ready work runs first, so timers it starts fall within the 100 ms that follow.
void MsgBoxScreen::settle() {
  oxf::VirtualClock::drain();
  oxf::VirtualClock::advance(100);
}

void MsgBoxScreen::open(std::int32_t kind, std::string text, PARI::TParameterPtr parameter) {
  openAtOnce(kind, std::move(text), std::move(parameter));
  oxf::VirtualClock::advance(100);
}

void MsgBoxScreen::openAtOnce(std::int32_t kind, std::string text, PARI::TParameterPtr parameter) {
  text_ = std::move(text);
  result_.reset();
  // Posted, not run, because create() returns only when the box closes. It gets a pointer into
  // text_, a member that outlives this call, so close one box before opening the next. Until
  // create() returns, result_ stays empty.
  opener_->post([this, kind, parameter] {
    result_ = UICUtil::IUIWinMsgBox::create(kind, text_.c_str(), parameter, &box_);
  });
  oxf::VirtualClock::drain();
}

void MsgBoxScreen::touch(int x, int y) {
  for (const auto kind : {peg::PegDisplayEvent::eButtonDown, peg::PegDisplayEvent::eButtonUp}) {
    peg::PegDisplayEvent event;
    event.kind = kind;
    event.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    display_->inject(event);
    // Draining after each event lets the press be handled before the release arrives.
    oxf::VirtualClock::drain();
  }
  settle();
}

void MsgBoxScreen::hold(int x, int y, std::uint32_t ms) {
  peg::PegDisplayEvent event;
  event.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  event.kind = peg::PegDisplayEvent::eButtonDown;
  display_->inject(event);
  oxf::VirtualClock::drain();
  // Timers due while the finger is down fire here: with ms = 500, half a second of virtual time
  // passes between press and release.
  oxf::VirtualClock::advance(ms);
  event.kind = peg::PegDisplayEvent::eButtonUp;
  display_->inject(event);
  settle();
}

// Does not switch threads itself, so call it inside window_->run(). Only the presentation's direct
// children are searched, and the first dialog found wins.
UIF::CUIFWidget* MsgBoxScreen::shownRoot() {
  for (peg::PegThing* t = peg::PegThing::presentation()->first(); t != nullptr; t = t->next()) {
    if (auto* dialog = dynamic_cast<UIF::CUIFDialog*>(t)) return dialog->getContent();
  }
  return nullptr;
}

int MsgBoxScreen::dialogsShown() {
  int count = 0;
  window_->run([&] {
    for (peg::PegThing* t = peg::PegThing::presentation()->first(); t != nullptr; t = t->next()) {
      if (dynamic_cast<UIF::CUIFDialog*>(t) != nullptr) ++count;
    }
  });
  return count;
}

// Also null when the thing at the point is not a CUIFWidget. Use the result in window-thread jobs,
// and only while its box exists.
UIF::CUIFWidget* MsgBoxScreen::widgetAt(int x, int y) {
  UIF::CUIFWidget* found = nullptr;
  window_->run([&] {
    found = dynamic_cast<UIF::CUIFWidget*>(peg::PegThing::presentation()->thingAt(
        peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
  });
  return found;
}

// The mask drops the top byte, so 0xFF102030 reads as 0x102030 and compares equal to a plain RGB
// value.
std::uint32_t MsgBoxScreen::shownAt(int x, int y) const { return display_->shownAt(x, y) & 0xFFFFFFu; }

std::vector<std::uint32_t> MsgBoxScreen::shownScreen() {
  std::vector<std::uint32_t> pixels;
  window_->run([&] {
    pixels = display_->shown();
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  });
  return pixels;
}

std::vector<std::string> MsgBoxScreen::pagesAskedFor() {
  std::vector<std::string> pages;
  // Copied in a window-thread job, giving the caller a snapshot that later lookups do not change.
  window_->run([&] { pages = pictures_->pages; });
  return pages;
}

std::string MsgBoxScreen::dataRoot() const { return root_->path(); }

}  // namespace msgboxtest
