// Test support for the function chains: both chains on a sewing-controller
// thread driven on virtual time, a processor whose control links are a
// table by id and pattern (answered with the asked id), a controller mock
// that notes its calls, and the LED and mode-change messages the chains
// send, noted on another thread.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace swcchaintest {

// Notes the LED switches and the mode requests, in the order they arrive.
class CMessageRecorder final : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver,
                               public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                               public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
 public:
  // The log is not owned and must outlive the recorder; the fixture resets the recorder in
  // TearDown while the log still exists.
  explicit CMessageRecorder(vyxtest::CStringLog* log) : log_(log) {}
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& m) override {
    log_->add("led " + std::to_string(m.getLEDID()) + (m.getActivate() ? " on" : " off"));
  }
  // Run mode and sub mode in that order: sendings of 0 and 149 read "mode 0/149".
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& m) override {
    log_->add("mode " + std::to_string(m.getRunMode()) + "/" + std::to_string(m.getSubMode()));
  }
  // Required by the receiver interface and left empty, so a mode reported by reportSystemMode()
  // leaves no entry among the messages.
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged&) override {}

 private:
  vyxtest::CStringLog* log_;
};

// The pointer must not be null. Bool is tested before the number is read, so a false link reads
// "false" and an integer 0 reads "0"; a missing or null value reads "none".
inline std::string valueText(const PARI::TParameterConstPtr& p) {
  const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
  if (v == nullptr || v->isNull()) return "none";
  if (v->isBool()) return v->getBool() ? "true" : "false";
  return std::to_string(v->getLong());
}

// The chains live on the "SWC" runner and the recorder on the "UI" runner, so what the chains send
// is noted by another thread. The mocks answer from plain fields, which a test changes before it
// runs a job.
class SwcFunctionChains : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last system mode is kept outside the fixture; resetting it before and after a test keeps
    // one test's mode from reaching the next.
    MACI::detail::resetLastSystemMode();
    swc_ = &thread("SWC", 13);
    ui_ = &thread("UI", 12);
    MSGI::startMessageDelivery();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    // The processor is reached through a global setter, not a constructor argument. It is set and
    // wired before the chains are made, so they never meet an unwired mock.
    SWC::setUniversalSewingProcessor(&processor);
    wireProcessor();
    wireController();
    recorder_ = makeOn<CMessageRecorder>(*ui_, &messages);
    // The cast hands over the interface pointer, because makeOn takes its arguments as they are
    // and would otherwise see the mock's type.
    securing = makeOn<SWC::CSwcFunctionChainSecuring>(*swc_, static_cast<SWC::ISewingController*>(&controller),
                                                       swc_->getReactiveThread());
    backKick = makeOn<SWC::CSwcFunctionChainFootControllerBackKick>(
        *swc_, static_cast<SWC::ISewingController*>(&controller), swc_->getReactiveThread());
  }
  void TearDown() override {
    // The chains are destroyed on the thread they work on, and before the global processor pointer
    // is set back to null.
    onSwc([&] {
      securing.reset();
      backKick.reset();
    });
    recorder_.reset();
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::traceSource().resetLevel();
    MACI::detail::resetLastSystemMode();
    ChannelRuntime::TearDown();
  }

  // Runs the job on the sewing controller's thread, then everything it
  // queued or sent.
  void onSwc(const std::function<void()>& job) { swc_->run(job); }

  // Starts both statecharts and forgets what the start did.
  void startChains() {
    // To be called once per test, as a chain refuses a second start. A failed ASSERT leaves only
    // the job, not the calling test.
    onSwc([&] {
      ASSERT_TRUE(securing->startBehavior());
      ASSERT_TRUE(backKick->startBehavior());
    });
    forget();
  }
  // take() returns the entries and empties the log; the result is dropped on purpose.
  void forget() {
    calls.take();
    messages.take();
    lines.clear();
  }
  // The machine's last mode change, as the machine controller reports it.
  void reportSystemMode(std::int32_t runMode, std::int32_t subMode) {
    // Sent from the UI thread, so the chains get the report as a message and not as a direct call.
    ui_->run([runMode, subMode] {
      MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
      sender.send(runMode, subMode);
    });
  }

  // The control link of the id for the pattern (-1: the current element's).
  void link(std::int32_t id, std::int32_t pattern, bool value) {
    // The pair is matched exactly: a link stored under -1 is not found when pattern 3 is asked
    // for, and -1 is not translated to currentPattern. Storing the same pair again replaces the
    // link.
    links[{id, pattern}] = PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // The type of the value picks the overload and with it the type of the variant: false makes a
  // bool, std::int32_t{0} an integer.
  void link(std::int32_t id, std::int32_t pattern, std::int32_t value) {
    links[{id, pattern}] = PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
  }

  // The chain's lines of the "SWC" source, heads kept, in order.
  std::vector<std::string> chainLines() {
    std::vector<std::string> out;
    for (const std::string& l : lines.lines()) {
      // rfind with position 0 can match at the start only, so a line that has "SWC/" further on is
      // not taken.
      if (l.rfind("SWC/", 0) == 0) out.push_back(l);
    }
    return out;
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  std::map<std::pair<std::int32_t, std::int32_t>, PARI::TParameterConstPtr> links;
  // Read by the processor mock at the time of each call, so a test may change it between two jobs.
  std::int32_t currentPattern = 2;
  std::int32_t groupSecond = 7;
  bool combinationMode = false;
  vyxtest::CStringLog calls;
  vyxtest::CStringLog messages;
  vyxtest::CLineCapture lines;
  std::unique_ptr<SWC::CSwcFunctionChainSecuring> securing;
  std::unique_ptr<SWC::CSwcFunctionChainFootControllerBackKick> backKick;

 private:
  void wireProcessor() {
    using ::testing::_;
    // ON_CALL gives default behaviour and expects nothing; whether and in which order calls were
    // made is judged from the `calls` log.
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault([this](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = currentPattern;
          s = 0;
          a = 5;
          return 0;
        });
    ON_CALL(processor, getParameter(_, _, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t pattern, std::int32_t, std::int32_t, bool) {
          // An unknown pair answers with a null pointer, which is how a test presents a control
          // link that does not exist. The remaining arguments are ignored.
          const auto found = links.find({id, pattern});
          return found == links.end() ? PARI::TParameterConstPtr() : found->second;
        });
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const PARI::TParameterPtr& p, const USPI::CElementScope* scope, bool reprocess,
                              bool propagate, bool force, std::int32_t layer) {
          // "write 56=false p-1 ttf L2" reads: id 56, value false, pattern index -1, reprocess and
          // propagate true, force false, layer 2. A null scope shows as p-9, which keeps it apart
          // from the index -1.
          calls.add("write " + std::to_string(p->getId()) + "=" + valueText(p) + " p" +
                    std::to_string(scope == nullptr ? -9 : scope->itsPatternIndex) + " " +
                    (reprocess ? "t" : "f") + (propagate ? "t" : "f") + (force ? "t" : "f") + " L" +
                    std::to_string(layer));
          return true;
        });
    ON_CALL(processor, getPatternGroupBounds(_, _, _))
        .WillByDefault([this](std::int32_t& first, std::int32_t& second, std::int32_t& third) {
          // Notes the bounds as the caller passed them in, then overwrites only the second; the
          // first and third stay as they were.
          calls.add("bounds " + std::to_string(first) + " " + std::to_string(second) + " " +
                    std::to_string(third));
          second = groupSecond;
          return true;
        });
  }
  void wireController() {
    using ::testing::_;
    ON_CALL(controller, prepareFunctionChainProcessing()).WillByDefault([this] {
      calls.add("prepare");
      return true;
    });
    ON_CALL(controller, endFunctionChainProcessing()).WillByDefault([this] { calls.add("end"); });
    ON_CALL(controller, isCombinationMode()).WillByDefault([this] { return combinationMode; });
    ON_CALL(controller, rewindProcessor(_, _, _))
        .WillByDefault([this](std::int32_t p, std::int32_t s, std::int32_t a) {
          calls.add("rewind " + std::to_string(p) + " " + std::to_string(s) + " " + std::to_string(a));
          return true;
        });
    ON_CALL(controller, doForceProcessTrigger()).WillByDefault([this] {
      calls.add("force");
      return true;
    });
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const PARI::TParameterConstPtr& p) {
      calls.add("publish " + std::to_string(p->getId()) + "=" + valueText(p));
    });
    ON_CALL(controller, changeSecuringStitchMode(_, _))
        .WillByDefault([this](const PARI::TParameterConstPtr& p, bool value) {
          // The value of the parameter and the separate flag are both noted: "securing 620=2
          // true".
          calls.add("securing " + std::to_string(p->getId()) + "=" + valueText(p) + (value ? " true" : " false"));
          return true;
        });
    ON_CALL(controller, startFadingImmediately()).WillByDefault([this] { calls.add("fade"); });
    // A fixed text that does not follow currentPattern; error lines that end in "P2 S0 A5" get it
    // from here.
    ON_CALL(controller, getCombinationInfo(_)).WillByDefault([](std::string& text) { text = "P2 S0 A5"; });
  }

  // Both runners are owned by the base fixture; these are only references to them, valid from
  // SetUp on.
  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CMessageRecorder> recorder_;
};

}  // namespace swcchaintest
