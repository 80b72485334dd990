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
// window on the screen thread. The members are compiled once, in
// window_bed.cpp (the test-support library vyx_test_windows); a test that
// reaches into the data root, the archives or the fonts includes their
// headers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/factory_dir.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/util/uicutil/bus_recorder.h"
#include "ui/util/uicutil/kit_screen.h"

namespace PLA {
class CZIPFileHandler;
}
namespace UICMirel1 {
class CNG2Fonts;
}
namespace UICUtil {
class CUIBitmapStreamFactory;
}
namespace peg {
class PegThing;
}
namespace vyxtest {
class CDataRoot;
}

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
  explicit WindowBed(std::string folder);
  ~WindowBed() override;

  void SetUp() override;
  void TearDown() override;

  void onUi(const std::function<void()>& job);
  // What waits on the timers and the kit's queue handled, and what changed
  // drawn.
  void settle();
  // The finger put down, moved and lifted at screen points.
  void press(int x, int y, std::uint16_t type);
  void down(int x, int y);
  void move(int x, int y);
  void up(int x, int y);
  void touch(int x, int y);
  // The kit's timers moved on by the ticks, one at a time.
  void tick(int ticks);
  // The draw messages for the whole screen waiting in the kit's queue, the
  // queue left as it was.
  int queuedDraws();
  // A service test's state (0 not started, 1 running, 2 stepping, 3 passed,
  // 4 failed) as its runner reports it on the bus.
  void respond(std::int32_t state);
  // The parameter's value published by its owner.
  void publish(PARI::CParameter* parameter);
  template <class V>
  void publish(std::int32_t id, V value) {
    publish(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // From now on the windows find the knobs' action map; call before the
  // window is built.
  void useKnobStacks();

  // From now on the channel's messages written as lines, as `line` writes
  // them; `prepare` readies the receiver (a parameter message's filter).
  template <class Receiver, class Message>
  void tapChannel(std::function<std::string(Message&)> line, std::function<void(Receiver&)> prepare = {}) {
    onUi([&] {
      auto tap = std::make_shared<TChannelTap<Receiver, Message>>(std::move(line), channelLines());
      if (prepare) prepare(*tap);
      keepTap(std::move(tap));
    });
  }
  // The change requests of the parameters, each "ID=VALUE" (the value's
  // text, "none" without one or with a null one).
  void tapParameterChanges(std::initializer_list<std::int32_t> ids);

  // The lines of the bus since the last call.
  std::vector<std::string> busSent();
  // The lines of the tapped channels since the last call.
  std::vector<std::string> channelSent();
  // The lines of the bus and the tapped channels since the last call, in
  // the order sent.
  std::vector<std::string> sentInOrder();
  std::uint32_t shownAt(int x, int y);
  ::testing::AssertionResult screenMatches(const std::string& name);
  // The tree below the widget as text (kind, place, look, model, help page,
  // state, visible), against the reviewed file of the window's folder.
  ::testing::AssertionResult treeMatches(peg::PegThing* tree, const std::string& name);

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
  // What a channel tap writes its lines with.
  std::function<void(std::string)> channelLines();
  // The tap kept until the test ends (window thread).
  void keepTap(std::shared_ptr<void> tap);
  void write(bool bus, std::string line);
  std::vector<std::string> takeSent(bool bus, bool channels);

  std::unique_ptr<mirel1test::CKnobMainApp> knobApp_;
  std::vector<std::shared_ptr<void>> taps_;
  std::mutex linesLock_;
  // Each line, true for the bus's, in the order sent.
  std::vector<std::pair<bool, std::string>> sentLines_;
};

}  // namespace windowstest
