// Test bed of a generated window on the headless 480 x 272 screen: the
// screen thread "UI" with the kit, on virtual time (a job's timers run when
// the clock is drained, never by waiting); the data root with the factory's
// fonts and the UI's test data set (every picture a plain field of its
// name's colour, `vyxtest::uiTestColour`), the picture lookup and the fonts
// made on the screen thread; the message bus tapped (each message sent on it
// as a line: its name, and the number it carries for the service-mode and
// test-command messages), and a message handed to the bus's subscribers as
// the bus would (a test state from the test's runner, `respond`); channels
// tapped the same way (`tapChannel`, `tapParameterChanges`: each message a
// line as it is sent, on the sending thread), and the bus's and the
// channels' lines together in the order sent (`sentInOrder`); a
// parameter's value published as its owner publishes it; the knobs' action
// map as a main application offers it, keeping each knob's stack of
// bindings (`useKnobStacks`); the finger down, moved and up at screen
// points, kit timer ticks of 50 ms, pixels and the screen against a reviewed
// picture of the window's folder, and the widget tree as text.
//
// A window's own bed derives from it and makes the sub-application and the
// window on the screen thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/widget_tree_dump.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/bus_recorder.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/window_screens.h"

namespace windowstest {

// A receiver of one channel that writes each message it takes as a line,
// at once on the sending thread, so that its lines and the bus's keep the
// order the window sent them in.
template <class Receiver, class Message>
class TChannelTap final : public Receiver {
 public:
  TChannelTap(std::function<std::string(Message&)> line, std::function<void(std::string)> write)
      : line_(std::move(line)), write_(std::move(write)) {
    this->setSynchronous(true);
  }
  void onMessage(Message& message) override { write_(line_(message)); }

 private:
  std::function<std::string(Message&)> line_;
  std::function<void(std::string)> write_;
};

class WindowBed : public vyxtest::ChannelRuntime {
 protected:
  // The window's folder of reviewed screens (tests/ui/windows/FOLDER/screens).
  explicit WindowBed(std::string folder) : folder_(std::move(folder)) {}

  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    UICMirel1::detail::forgetFontFiles();
    MSGI::startMessageDelivery();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    vyxtest::installUiTestData(root_->path());
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    UIF::CUIFWidget::flushRedraw();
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
  void TearDown() override {
    knobApp_.reset();
    onUi([this] {
      taps_.clear();
      (void)kit_->root().execute();
      UIF::CUIFStreamedBitmapProvider::unloadAll();
      fonts_.reset();
      bitmaps_.reset();
    });
    oxf::VirtualClock::drain();
    kit_.reset();
    zip_.reset();
    root_.reset();
    UICMirel1::detail::forgetFontFiles();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  void onUi(const std::function<void()>& job) { ui_->run(job); }
  // What waits on the timers and the kit's queue handled, and what changed
  // drawn.
  void settle() {
    oxf::VirtualClock::drain();
    onUi([this] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
    oxf::VirtualClock::drain();
  }
  // The finger put down, moved and lifted at screen points.
  void press(int x, int y, std::uint16_t type) {
    onUi([&] {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    });
    settle();
  }
  void down(int x, int y) { press(x, y, peg::eMsgLButtonDown); }
  void move(int x, int y) { press(x, y, peg::eMsgPointerMove); }
  void up(int x, int y) { press(x, y, peg::eMsgLButtonUp); }
  void touch(int x, int y) {
    down(x, y);
    up(x, y);
  }
  // The kit's timers moved on by the ticks, one at a time.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      onUi([this] { kit_->queue().timerTick(); });
      settle();
    }
  }
  // The draw messages for the whole screen waiting in the kit's queue, the
  // queue left as it was.
  int queuedDraws() {
    int draws = 0;
    onUi([&] { draws = queuedScreenDraws(*kit_); });
    return draws;
  }
  // A service test's state (0 not started, 1 running, 2 stepping, 3 passed,
  // 4 failed) as its runner reports it on the bus.
  void respond(std::int32_t state) {
    onUi([&] { bus_.deliver(new MSBI::CMsgSrcResponse(state)); });
    settle();
  }
  // The parameter's value published by its owner.
  void publish(PARI::CParameter* parameter) {
    onUi([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(parameter));
    });
    settle();
  }
  template <class V>
  void publish(std::int32_t id, V value) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // From now on the windows find the knobs' action map; call before the
  // window is built.
  void useKnobStacks() { knobApp_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_); }

  // From now on the channel's messages written as lines, as `line` writes
  // them; `prepare` readies the receiver (a parameter message's filter).
  template <class Receiver, class Message>
  void tapChannel(std::function<std::string(Message&)> line, std::function<void(Receiver&)> prepare = {}) {
    onUi([&] {
      auto tap = std::make_shared<TChannelTap<Receiver, Message>>(
          std::move(line), [this](std::string text) { write(false, std::move(text)); });
      if (prepare) prepare(*tap);
      taps_.push_back(std::move(tap));
    });
  }
  // The change requests of the parameters, each "ID=VALUE" (the value's
  // text, "none" without one or with a null one).
  void tapParameterChanges(std::initializer_list<std::int32_t> ids) {
    using Receiver = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver;
    const std::vector<std::int32_t> filter(ids);
    tapChannel<Receiver, PARI::CMsgPARChangeParameter>(
        [](PARI::CMsgPARChangeParameter& message) {
          const PARI::TParameterConstPtr parameter = message.getParameter();
          const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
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

  // The lines of the bus since the last call.
  std::vector<std::string> busSent() { return takeSent(true, false); }
  // The lines of the tapped channels since the last call.
  std::vector<std::string> channelSent() { return takeSent(false, true); }
  // The lines of the bus and the tapped channels since the last call, in
  // the order sent.
  std::vector<std::string> sentInOrder() { return takeSent(true, true); }
  std::uint32_t shownAt(int x, int y) {
    std::uint32_t rgb = 0;
    onUi([&] { rgb = shownPixel(kit_->screen(), x, y); });
    return rgb;
  }
  ::testing::AssertionResult screenMatches(const std::string& name) {
    ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
    onUi([&] { matches = windowScreenMatches(kit_->screen(), folder_, name); });
    return matches;
  }
  // The tree below the widget as text (kind, place, look, model, help page,
  // state, visible), against the reviewed file of the window's folder.
  ::testing::AssertionResult treeMatches(peg::PegThing* tree, const std::string& name) {
    std::string dump;
    onUi([&] { dump = vyxtest::dumpWidgetTree(*tree); });
    return vyxtest::matchesTreeFile(dump, vyxtest::factoryDir() + "/../tests/ui/windows/" + folder_ + "/screens/" +
                                              name);
  }

  std::string folder_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  uicutiltest::CBusRecorder bus_;
  // Each knob's stack of bindings, once `useKnobStacks` made them found.
  mirel1test::CKnobStacks knobs_;

 private:
  void write(bool bus, std::string line) {
    const std::lock_guard<std::mutex> hold(linesLock_);
    sentLines_.emplace_back(bus, std::move(line));
  }
  std::vector<std::string> takeSent(bool bus, bool channels) {
    oxf::VirtualClock::drain();
    std::vector<std::string> lines;
    const std::lock_guard<std::mutex> hold(linesLock_);
    std::erase_if(sentLines_, [&](const std::pair<bool, std::string>& sent) {
      if (sent.first ? !bus : !channels) return false;
      lines.push_back(sent.second);
      return true;
    });
    if (bus) bus_.sent.clear();
    return lines;
  }

  std::unique_ptr<mirel1test::CKnobMainApp> knobApp_;
  std::vector<std::shared_ptr<void>> taps_;
  std::mutex linesLock_;
  // Each line, true for the bus's, in the order sent.
  std::vector<std::pair<bool, std::string>> sentLines_;
};

}  // namespace windowstest
