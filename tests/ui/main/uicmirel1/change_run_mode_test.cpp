// The run-mode change: which request each run-mode number puts on the bus,
// the end of the system, and what happens without a bus or system manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "support/trace_capture.h"
#include "ui/main/uicmirel1/change_run_mode.h"
#include "ui/util/uicutil/bus_recorder.h"

namespace change_run_mode_test {
namespace {

using UICMirel1::CUIChangeRunMode;

// Each message sent, as "name" or "name/sub mode" for those that carry one.
class CRunModeRequests {
 public:
  // Hooks the bus recorder so that each message sent while this object lives is added to sent as
  // text. A test that makes none runs without a bus, which is how the dropped requests are
  // provoked.
  CRunModeRequests() {
    bus_.onSend = [this](MSBI::IMsg& msg) {
      std::string text = msg.getName();
      // The casts pick out the messages with a sub mode: service mode 0 becomes
      // "MsgEnterServiceMode/0", while sewing mode matches no branch and stays a bare name.
      if (const auto* service = dynamic_cast<MSBI::CMsgEnterServiceMode*>(&msg)) {
        text += "/" + std::to_string(service->getSubMode());
      } else if (const auto* setup = dynamic_cast<MSBI::CMsgEnterSetupMode*>(&msg)) {
        text += "/" + std::to_string(setup->getSubMode());
      } else if (const auto* test = dynamic_cast<MSBI::CMsgEnterProductionTestMode*>(&msg)) {
        text += "/" + std::to_string(test->getSubMode());
      } else if (const auto* klv = dynamic_cast<MSBI::CMsgEnterStitchRegulatorMode*>(&msg)) {
        text += "/" + std::to_string(klv->getSubMode());
      }
      sent.push_back(text);
    };
  }
  // Declared before bus_ and so destroyed after it, because the recorder's callback writes here.
  std::vector<std::string> sent;

 private:
  uicutiltest::CBusRecorder bus_;
};

// The thing deletes itself at its terminate, as its owner's container calls.
CUIChangeRunMode* makeChanger() { return new CUIChangeRunMode(); }

TEST(ChangeRunMode, EachRunModeNumberSendsItsRequestWithItsSubMode) {
  // Setup goes out with sub mode 1 and the stitch regulator with 6. The numbers 5, 7 and
  // 0xFFFFFFFF, which is -1 taken as unsigned, send nothing.
  const struct {
    std::uint32_t runMode;
    std::vector<std::string> sent;
  } cases[] = {
      {0, {"MsgEnterSewingMode"}},
      {1, {"MsgEnterEmbroideryMode"}},
      {2, {"MsgEnterServiceMode/0"}},
      {3, {"MsgEnterSetupMode/1"}},
      {4, {"MsgEnterProductionTestMode/0"}},
      {5, {}},
      {6, {"MsgEnterStitchRegulatorMode/6"}},
      {7, {}},
      {0xFFFFFFFFu, {}},
  };
  CUIChangeRunMode* changer = makeChanger();
  for (const auto& c : cases) {
    // A new recorder per case starts with an empty list, while one changer serves all cases and
    // has to find the bus of the moment.
    CRunModeRequests requests;
    changer->changeRunMode(c.runMode);
    EXPECT_EQ(requests.sent, c.sent) << c.runMode;
  }
  // Has to come last, since the changer is gone afterwards.
  changer->terminate();
}

TEST(ChangeRunMode, TheBuiltNameSaysWhetherItSent) {
  CRunModeRequests requests;
  CUIChangeRunMode* changer = makeChanger();
  EXPECT_TRUE(changer->change(3));
  EXPECT_FALSE(changer->change(5));
  EXPECT_FALSE(changer->change(-1));
  // Three calls leave one message, so a false answer also means that nothing went out.
  EXPECT_EQ(requests.sent, std::vector<std::string>{"MsgEnterSetupMode/1"});
  changer->terminate();
}

TEST(ChangeRunMode, TerminateSystemSendsOneRequestToEndTheSystem) {
  CRunModeRequests requests;
  CUIChangeRunMode* changer = makeChanger();
  changer->terminateSystem();
  EXPECT_EQ(requests.sent, std::vector<std::string>{"MsgTerminateSystem"});
  // The thing's own end sends nothing.
  changer->terminate();
  EXPECT_EQ(requests.sent.size(), 1u);
}

TEST(ChangeRunMode, WithoutABusTheRequestIsDroppedWithAnErrorLine) {
  // In place before the changer is used, so that both error lines are counted.
  vyxtest::CTraceCapture trace;
  CUIChangeRunMode* changer = makeChanger();
  changer->changeRunMode(0);
  changer->terminateSystem();
  // Each count names the message, so one line per dropped request is required and not just some
  // error.
  EXPECT_EQ(trace.count("No message bus: MsgEnterSewingMode dropped"), 1u);
  EXPECT_EQ(trace.count("No message bus: MsgTerminateSystem dropped"), 1u);
  changer->terminate();
}

TEST(ChangeRunMode, RelationsNeedTheSystemManager) {
  vyxtest::CTraceCapture trace;
  CUIChangeRunMode* changer = makeChanger();
  EXPECT_FALSE(changer->resolveRelations());
  EXPECT_EQ(trace.count("CUIChangeRunMode: no SYM::CSystemMGR available!"), 1u);
  // Creation succeeds even though the relations could not be resolved.
  EXPECT_TRUE(changer->create());
  changer->terminate();
}

}  // namespace
}  // namespace change_run_mode_test
