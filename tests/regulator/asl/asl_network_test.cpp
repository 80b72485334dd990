// The main statechart against the emulated regulator foot of the factory
// network, in-process on virtual time: with "AttachedPresserFootType" 3 the
// foot is found, initialised and published; set to another foot it is
// noticed as gone within the poll and the time-outs and its values are
// emptied; set back, it is found again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/klv_point.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "klv_fixture.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/asl.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/mode.h"
#include "sewing_fixture.h"
#include "support/factory_dir.h"
#include "support/msg_bus_runtime.h"

namespace asl_network_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// What the user interface sees of the foot: 248, the eight values (a value
// or "-"), the range.
class CFootWatcher final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public ASLI::CMsgASLRange::CMsgASLRangeReceiver {
 public:
  CFootWatcher() {
    // The ids must be registered before the statechart starts, or the first publication of the
    // foot would be missed.
    setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, true);
    for (std::int32_t id = 441; id <= 448; ++id) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    // Turns a value into a short text that does not depend on the emulated data. A missing value,
    // an empty string and the number 0 all become "-"; parameter 248 keeps its true or false,
    // since false is a real answer there. The string type is tested first, so that the number is
    // not read from a text value.
    const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
    std::string text = "-";
    if (v != nullptr && v->getType() == PARI::eVariantString) text = v->getString().empty() ? "-" : "set";
    else if (v != nullptr && p->getId() == PARI::KLV_PRESSER_FOOT_INSTALLED) text = v->getBool() ? "true" : "false";
    else if (v != nullptr) text = v->getFloat() == 0.0F ? "-" : "set";
    seen.add(std::to_string(p->getId()) + " " + text);
  }
  void onMessage(ASLI::CMsgASLRange& m) override {
    char text[64];
    std::snprintf(text, sizeof text, "range %u %u %g", m.StitchLengthMin, m.StitchLengthMax,
                  static_cast<double>(m.StitchLengthResolution));
    seen.add(text);
  }
  vyxtest::CStringLog seen;
};

// Runs the emulator, the bus, a GUI thread, a drive thread and the regulator's thread in one
// process, all on virtual time. The tests change the emulated foot from the GUI side and look at
// what the watcher, the shaft control and the drive double have collected.
class RegulatorOnTheNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    // The shared output point and the UART activation are static and outlive a test. They are
    // reset before the emulator and the statechart are built, so that no case inherits the state
    // of the one before.
    PFE::CKlvOutputPoint::resetShared();
    ASL::CASL::resetUartActivation();
    MSGI::startMessageDelivery();
    // The emulator works on a copy of the factory files under the test's root. Files that are
    // already there under the same name are replaced instead of making the copy fail.
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    PFE::CPlatformEmulatorMGR::create();
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
    bus_.start();
    gui_ = &thread("GUI", 12);
    asl_ = &thread("ASL", 10);
    gui_->run([this] {
      items_ = std::make_unique<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>();
      watcher_ = std::make_unique<CFootWatcher>();
      shaft_ = std::make_unique<CShaftControl>();
    });
    drive_ = &thread("DRIVE", 14);
    driveDouble_ = makeOn<vyxtest::asl::CDriveDouble>(*drive_);
    // The foot is attached before the statechart exists, so its first query already meets the
    // right foot.
    setFoot(3);
    asl_->run([this] {
      mode_ = std::make_unique<ASL::CMode>(asl_->getReactiveThread());
      asl = std::make_unique<ASL::CASL>(mode_.get(), asl_->getReactiveThread());
      // The configurations are read before the relations are resolved and the statechart is
      // started. A failed assertion leaves just this lambda, so the start is then skipped while
      // SetUp() itself goes on.
      ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, vyxtest::asl::factoryConfigurationText(),
                                    asl->getConfigurations()),
                SERI::eStateOk);
      ASSERT_TRUE(asl->resolveRelations());
      mode_->start(phase_.token());
      asl->start(phase_.token());
      // Detection begins with the calibration, so this comes last, after both the mode object and
      // the statechart are running.
      asl->calibrate(phase_.token());
    });
  }
  void TearDown() override {
    // The statechart goes before the mode object it was given a plain pointer to. The thread
    // objects remain until the base class is torn down, because each of these resets still has to
    // run on its own thread.
    asl_->run([this] {
      asl.reset();
      mode_.reset();
    });
    drive_->run([this] { driveDouble_.reset(); });
    gui_->run([this] {
      shaft_.reset();
      watcher_.reset();
      items_.reset();
    });
    bus_.stop();
    PFE::CKlvOutputPoint::resetShared();
    EmulatorRuntime::TearDown();
  }
  void setFoot(double type) {
    gui_->run([&] { (void)items_->send("AttachedPresserFootType", type); });
  }
  Texts seen() {
    // Lets messages still in the queues arrive before the log is emptied; otherwise a text could
    // turn up in the next call's result.
    VirtualClock::drain();
    return watcher_->seen.take();
  }
  std::string state() {
    std::string name;
    asl_->run([&] { name = asl->getInnermostStateName(); });
    return name;
  }

  // The regulator shaft control's side of regulated sewing.
  class CShaftControl final : public ASLI::CMsgASLSew::CMsgASLSewSender,
                              public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver {
   public:
    void onCMsgASLSewResult(ASLI::CMsgASLSewResult& m) override {
      // Compares the answer's Id with that of the latest request, so that an answer to an older or
      // a foreign request shows up in the text.
      answers.add(std::to_string(m.getResult()) + (m.getId() == lastId ? " with its Id" : " with another Id"));
    }
    std::int32_t lastId = -1;
    vyxtest::CStringLog answers;
  };
  void sew(std::int32_t command) {
    // The Id returned by send() is stored in the same call on the GUI thread, and the queues are
    // drained afterwards, so the answer finds it in place.
    gui_->run([&] { shaft_->lastId = static_cast<std::int32_t>(shaft_->send(command)); });
    VirtualClock::drain();
  }
  Texts answers() {
    VirtualClock::drain();
    return shaft_->answers.take();
  }
  Texts moves() {
    VirtualClock::drain();
    return driveDouble_->moves.take();
  }
  void enterRegulatorMode() {
    // The run mode and the sewing flag are set first, so that the two requests which follow
    // already find the regulator in a sewing mode.
    asl_->run([this] {
      asl->setRunMode(6);
      asl->setKlvSewingMode(true);
      asl->requestRegulatorMode(phase_.token());
      mode_->enterStitchRegulatorMode(phase_.token());
    });
  }

  std::unique_ptr<ASL::CASL> asl;

 private:
  vyxtest::CRunner* drive_ = nullptr;
  std::unique_ptr<vyxtest::asl::CDriveDouble> driveDouble_;
  std::unique_ptr<CShaftControl> shaft_;
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CPhaseRecorder phase_;
  vyxtest::CRunner* gui_ = nullptr;
  vyxtest::CRunner* asl_ = nullptr;
  std::unique_ptr<ASL::CMode> mode_;
  std::unique_ptr<CFootWatcher> watcher_;
  std::unique_ptr<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> items_;
};

const Texts kEightSet = {"441 set", "442 set", "443 set", "444 set", "445 set", "446 set", "447 set", "448 set"};

bool contains(const Texts& texts, const std::string& text) {
  for (const std::string& t : texts) {
    if (t == text) return true;
  }
  return false;
}

TEST_F(RegulatorOnTheNetwork, TheAttachedFootIsFoundGoesWithinAPollAndIsFoundAgain) {
  VirtualClock::advance(5000);
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
  const Texts found = seen();
  EXPECT_TRUE(contains(found, "248 true"));
  EXPECT_TRUE(contains(found, "range 1000 4000 0.02"));
  for (const std::string& value : kEightSet) EXPECT_TRUE(contains(found, value)) << value;
  EXPECT_TRUE(asl->isFootAvailable());

  setFoot(0);
  const std::uint64_t from = VirtualClock::nowMs();
  Texts gone;
  // Advances in steps of 10 ms until the loss is published, so the measured time is exact to one
  // step. The limit of 3000 ms keeps the loop from running forever if nothing comes. Each seen()
  // empties the log, which is why the texts are gathered in one list.
  while (!contains(gone, "248 false") && VirtualClock::nowMs() - from < 3000) {
    VirtualClock::advance(10);
    for (const std::string& t : seen()) gone.push_back(t);
  }
  EXPECT_LE(VirtualClock::nowMs() - from, 900U);
  // The eight values may be emptied after 248 has changed, so another second is allowed before
  // they are checked.
  VirtualClock::advance(1000);
  for (const std::string& t : seen()) gone.push_back(t);
  for (std::int32_t id = 441; id <= 448; ++id) {
    EXPECT_TRUE(contains(gone, std::to_string(id) + " -")) << id << " emptied";
  }
  EXPECT_FALSE(asl->isFootAvailable());

  setFoot(3);
  VirtualClock::advance(5000);
  EXPECT_TRUE(contains(seen(), "248 true"));
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
}

TEST_F(RegulatorOnTheNetwork, InTheRegulatorModeASewRequestRunsAndIsAnsweredWithItsId) {
  VirtualClock::advance(5000);
  ASSERT_EQ(state(), "CASL_applicationIsStarted_idle");
  enterRegulatorMode();
  VirtualClock::advance(500);
  // Command 1 starts sewing and command 0 ends it. The one answer, result 1, belongs to the start
  // request and must carry its Id, although it is read after the stop.
  sew(1);
  EXPECT_EQ(state(), "CASL_running");
  // The statechart is already in CASL_running here; the second gives the emulated foot time to
  // report fabric movement that the drive has to follow.
  VirtualClock::advance(1000);
  EXPECT_FALSE(moves().empty()) << "the drive is asked to move";
  sew(0);
  VirtualClock::advance(5000);
  EXPECT_EQ(answers(), Texts{"1 with its Id"});
  EXPECT_EQ(state(), "CASL_applicationIsStarted_idle");
}

}  // namespace
}  // namespace asl_network_test
