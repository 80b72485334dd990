// Test support for the message-box window on the screen as the machine runs
// it: the window thread with its kit loop on the headless 480 x 272 screen,
// on virtual time; the data root with the factory's fonts and the UI's test
// data set (every picture a plain field of its name's colour), the fonts,
// the visual styles and the picture lookup made on the window thread; the
// message-box factory registered, and the bus's and channel's message-box
// service started there. A box is opened from a job of its own on the
// window thread, whose modal run goes on while the test touches the screen
// (through the screen's input, as a touch panel does) and reads what it
// shows; a second job queue on the same thread looks at the tree meanwhile.
// The members are compiled once, in msg_box_screen.cpp (the test-support
// library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/parameter.h"
#include "support/msg_bus_runtime.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace PLA {
class CZIPFileHandler;
}
namespace UICMirel1 {
class CNG2Fonts;
}
namespace UICUtil {
class CUIMsgBusMsgBox;
class CUIVisualStyleFactory;
}  // namespace UICUtil
namespace UIF {
class CUIFWidget;
}
namespace peg {
class PegHeadlessDisplay;
}
namespace vyxtest {
class CDataRoot;
}

namespace msgboxtest {

// A point of the screen.
struct SPoint {
  int x;
  int y;
};

// The picture lookup, noting every help page asked for.
class CNotedPages;

class MsgBoxScreen : public vyxtest::ChannelRuntime {
 public:
  // The box on screen, or none (window thread).
  UICUtil::IUIWinMsgBox* boxOnScreen() const noexcept { return box_; }

 protected:
  MsgBoxScreen();
  ~MsgBoxScreen() override;

  void SetUp() override;
  void TearDown() override;

  // The screens compared with reviewed pictures run on the test data set,
  // whose pictures keep their colours whatever the factory's drawings.
  virtual bool onTestDataSet() const;

  // The kit's ticks draw what changed, and the process comes to rest.
  static void settle();

  // Opens a box from the opener's job; answers once the box is on screen
  // (or has already returned) and the kit's ticks have drawn it.
  void open(std::int32_t kind, std::string text, PARI::TParameterPtr parameter = {});
  // The same without a tick: the box is on screen at the moment it was shown.
  void openAtOnce(std::int32_t kind, std::string text, PARI::TParameterPtr parameter = {});
  // The result of the last box, none while it is on screen.
  std::optional<std::int32_t> result() const { return result_; }
  bool boxShown() const { return box_ != nullptr; }

  // A finger down and up at the screen point.
  void touch(int x, int y);
  // A finger held down at the point for the time, then lifted.
  void hold(int x, int y, std::uint32_t ms);

  // The root panel of the box on screen, or none (window thread).
  static UIF::CUIFWidget* shownRoot();
  // The dialogs on the screen.
  int dialogsShown();
  // The front-most widget shown at the point, or none.
  UIF::CUIFWidget* widgetAt(int x, int y);
  std::uint32_t shownAt(int x, int y) const;
  // What the screen shows now, as RGB.
  std::vector<std::uint32_t> shownScreen();
  // The help pages looked up so far.
  std::vector<std::string> pagesAskedFor();

  // The data root's folder, where the language and theme archives lie.
  std::string dataRoot() const;

  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<vyxtest::CRunner> window_;
  std::unique_ptr<vyxtest::CRunner> opener_;
  peg::PegHeadlessDisplay* display_ = nullptr;
  std::unique_ptr<UICUtil::CUIMsgBusMsgBox> service_;

 private:
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  std::unique_ptr<UICUtil::CUIVisualStyleFactory> styles_;
  std::unique_ptr<CNotedPages> pictures_;
  std::string text_;
  std::optional<std::int32_t> result_;
  UICUtil::IUIWinMsgBox* box_ = nullptr;
  // The lists' global option as the test found it.
  bool keptControls_ = false;
};

}  // namespace msgboxtest
