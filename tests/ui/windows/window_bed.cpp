/*
 * Runs windows on a simulated UI thread with a virtual clock, feeds them input and messages, and
 * collects what they send and draw. Work that touches the widgets goes through onUi, and the input
 * helpers follow it with settle so its effects are complete before a test looks. Bus and channel
 * traffic lands in one ordered list of lines, which takeSent filters and empties. TearDown
 * releases the UI objects on their own thread before the kit and the data root go.
 */
#include "ui/windows/window_bed.h"

#include <utility>

#include "core/msbi/msg_types.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/widget_tree_dump.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/window_screens.h"

namespace windowstest {

WindowBed::WindowBed(std::string folder) : folder_(std::move(folder)) {}

WindowBed::~WindowBed() = default;

void WindowBed::SetUp() {
  ChannelRuntime::SetUp();
  PARI::detail::forgetLastParameterValues();
  UICMirel1::detail::forgetFontFiles();
  MSGI::startMessageDelivery();
  root_ = std::make_unique<vyxtest::CDataRoot>();
  // Both installs write below root_'s path, so the root has to exist first.
  vyxtest::installFactoryUiFiles(root_->path());
  vyxtest::installUiTestData(root_->path());
  zip_ = std::make_unique<PLA::CZIPFileHandler>();
  kit_ = std::make_unique<uicutiltest::CKitScreen>();
  UIF::CUIFWidget::flushRedraw();
  // A line is the message's name, with a space and a number added for the two types that carry
  // one: sub-mode 3 gives the name followed by " 3".
  bus_.onSend = [this](MSBI::IMsg& message) {
    std::string line = message.getName();
    if (auto* mode = dynamic_cast<MSBI::CMsgEnterServiceMode*>(&message)) {
      line += " " + std::to_string(mode->getSubMode());
    } else if (auto* command = dynamic_cast<MSBI::CMsgSrcCommand*>(&message)) {
      line += " " + std::to_string(command->getCommand());
    }
    write(true, std::move(line));
  };
  ui_ = &thread("UI", 10);
  onUi([this] {
    // The process's hoop model keeps the hoop status an earlier test gave
    // it (its sensors, the attached hoop); every window starts without.
    UICEby::CUICEbyModelHoop::getInstance()->reset();
    bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
    fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
  });
}

void WindowBed::TearDown() {
  // The knob application was given the address of knobs_, so it goes while that member is still
  // alive.
  knobApp_.reset();
  onUi([this] {
    // Taps are dropped on the UI thread while the channel runtime is still up;
    // ChannelRuntime::TearDown comes last.
    taps_.clear();
    (void)kit_->root().execute();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    fonts_.reset();
    bitmaps_.reset();
  });
  // Work still pending after the release runs here, while the kit and the files exist.
  oxf::VirtualClock::drain();
  kit_.reset();
  zip_.reset();
  root_.reset();
  UICMirel1::detail::forgetFontFiles();
  PARI::detail::forgetLastParameterValues();
  ChannelRuntime::TearDown();
}

// Callers capture locals by reference and read them straight afterwards, so this depends on run()
// returning only once the job is done.
void WindowBed::onUi(const std::function<void()>& job) { ui_->run(job); }

// The first drain lets waiting work post its messages, the UI job then handles them and flushes
// redraws, and the second drain runs whatever that handling started.
void WindowBed::settle() {
  oxf::VirtualClock::drain();
  onUi([this] {
    (void)kit_->root().execute();
    UIF::CUIFWidget::flushRedraw();
  });
  oxf::VirtualClock::drain();
}

void WindowBed::press(int x, int y, std::uint16_t type) {
  onUi([&] {
    peg::PegMessage m(type, nullptr);
    // Coordinates are narrowed to 16 bits, so they must lie within -32768 to 32767.
    m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    kit_->queue().push(m);
  });
  settle();
}

void WindowBed::down(int x, int y) { press(x, y, peg::eMsgLButtonDown); }

void WindowBed::move(int x, int y) { press(x, y, peg::eMsgPointerMove); }

void WindowBed::up(int x, int y) { press(x, y, peg::eMsgLButtonUp); }

void WindowBed::touch(int x, int y) {
  down(x, y);
  up(x, y);
}

// Settling after each tick means tick(3) handles the effects of one tick before the next arrives.
// Zero or a negative count does nothing.
void WindowBed::tick(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    onUi([this] { kit_->queue().timerTick(); });
    settle();
  }
}

// Doesn't settle first, since settling flushes redraws and would change the count.
int WindowBed::queuedDraws() {
  int draws = 0;
  onUi([&] { draws = queuedScreenDraws(*kit_); });
  return draws;
}

void WindowBed::respond(std::int32_t state) {
  onUi([&] { bus_.deliver(new MSBI::CMsgSrcResponse(state)); });
  settle();
}

void WindowBed::publish(PARI::CParameter* parameter) {
  onUi([&] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(PARI::TParameterConstPtr(parameter));
  });
  settle();
}

void WindowBed::useKnobStacks() { knobApp_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_); }

void WindowBed::tapParameterChanges(std::initializer_list<std::int32_t> ids) {
  using Receiver = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver;
  // Copied because the initializer list's storage may end with the call, while the filter lambda
  // keeps its own vector.
  const std::vector<std::int32_t> filter(ids);
  tapChannel<Receiver, PARI::CMsgPARChangeParameter>(
      [](PARI::CMsgPARChangeParameter& message) {
        const PARI::TParameterConstPtr parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        // Stays "none" when the TEMP value is missing or null. Otherwise id 12 with the text "40 "
        // gives "12=40".
        std::string text = "none";
        if (value != nullptr && !parameter->isValueNull(PARI::TEMP, true)) (void)value->toString(text);
        // A number's text ends with a blank.
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return std::to_string(parameter->getId()) + "=" + text;
      },
      [filter](Receiver& receiver) {
        for (const std::int32_t id : filter) receiver.setParamFilter(id, true);
      });
}

std::vector<std::string> WindowBed::busSent() { return takeSent(true, false); }

std::vector<std::string> WindowBed::channelSent() { return takeSent(false, true); }

std::vector<std::string> WindowBed::sentInOrder() { return takeSent(true, true); }

std::uint32_t WindowBed::shownAt(int x, int y) {
  std::uint32_t rgb = 0;
  onUi([&] { rgb = shownPixel(kit_->screen(), x, y); });
  return rgb;
}

::testing::AssertionResult WindowBed::screenMatches(const std::string& name) {
  ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
  // The "not compared" failure set before is overwritten here, so it would surface only if the job
  // never ran.
  onUi([&] { matches = windowScreenMatches(*kit_, folder_, name); });
  return matches;
}

::testing::AssertionResult WindowBed::treeMatches(peg::PegThing* tree, const std::string& name) {
  std::string dump;
  // The tree is read on the UI thread and must not be null; the text comparison needs no widgets
  // and runs on the caller's thread.
  onUi([&] { dump = vyxtest::dumpWidgetTree(*tree); });
  return vyxtest::matchesTreeFile(dump, vyxtest::factoryDir() + "/../tests/ui/windows/" + folder_ + "/screens/" +
                                            name);
}

// The returned function holds this bed's address, so it must not be called after the bed is gone.
std::function<void(std::string)> WindowBed::channelLines() {
  return [this](std::string text) { write(false, std::move(text)); };
}

void WindowBed::keepTap(std::shared_ptr<void> tap) { taps_.push_back(std::move(tap)); }

// Can be reached from several threads, hence the lock; the flag is true for bus lines and false
// for channel lines.
void WindowBed::write(bool bus, std::string line) {
  const std::lock_guard<std::mutex> hold(linesLock_);
  sentLines_.emplace_back(bus, std::move(line));
}

std::vector<std::string> WindowBed::takeSent(bool bus, bool channels) {
  // Drains before taking the lock, because work run by the drain may call write, which needs the
  // same non-recursive mutex.
  oxf::VirtualClock::drain();
  std::vector<std::string> lines;
  const std::lock_guard<std::mutex> hold(linesLock_);
  std::erase_if(sentLines_, [&](const std::pair<bool, std::string>& sent) {
    // Lines of a kind not asked for stay for a later call. With bus A, channel B, bus C,
    // takeSent(true, false) returns A and C and keeps B.
    if (sent.first ? !bus : !channels) return false;
    lines.push_back(sent.second);
    return true;
  });
  // The bus keeps its own record of sent messages, emptied along with the bus lines; a
  // channel-only call leaves it alone.
  if (bus) bus_.sent.clear();
  return lines;
}

}  // namespace windowstest
