// Script activations: a script runs once for every change of a digital input
// to the configured value that the 200 ms sampling sees; points that are no
// digital input and scripts that cannot be loaded are warned about; a stop and
// a new start keep the point and read its value anew; stored lists are read
// through the persistence manager and their activations built on the caller's
// working thread.
#include "emulator/pfe/script_activator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_value.h"
#include "emulator/pfe/listener_mgr.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/text_file.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/real_persistence.h"
#include "support/test_io_points.h"

namespace script_activator_test {
namespace {

using PFE::CScriptActivator;
using TActivation = CScriptActivator::CScriptActivation;

constexpr const char* kKey = "IO_ScriptKey";
// Registered like the key but as an analog input, so that a look-up finds the name and still gets
// the wrong kind of point.
constexpr const char* kAnalog = "IO_ScriptKnob";

// Counts the values "ran" that the activation's script sends.
class CRuns final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  // The script sends "ran" once per run, so the number of log entries is the number of runs.
  void onMessage(MSGI::CMsgValue& message) override { log.add(message.Name); }
  vyxtest::CStringLog log;
};

// Sets up two simulated points, a script that reports its own run, and separate threads for the
// activations and for the receiver that counts the runs. Time is virtual, so a test moves the
// sampling on by advancing the clock.
class ScriptActivations : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }

  void SetUp() override {
    ChannelRuntime::SetUp();
    // A manager that is already there is kept, and this fixture does not delete the one it sets.
    // The points are members of the fixture, so TearDown must unregister them or the manager would
    // keep pointers to destroyed objects.
    if (IOPI::getIOPointMGR() == nullptr) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(kKey, &key_);
    IOPI::getIOPointMGR()->registerIOPoint(kAnalog, &knob_);
    // The script first sets the variable "ran" and then sends it, which is the message CRuns logs.
    root_.write("key.xml", vyxtest::script({vyxtest::setVariable("ran", "1"),
                                            {"CCmdSendVariable", vyxtest::value("Name", vyxtest::quoted("ran"))}}));
    pfe_ = &thread("PFE", 13);
    receiving_ = &thread("RECEIVER", 12);
    runs_ = makeOn<CRuns>(*receiving_);
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    // Activations and their executers go while their thread still runs.
    activator_.reset();
    // Lets work still queued after the reset run out before the receiver and the points go.
    oxf::VirtualClock::drain();
    receiving_->run([this] { runs_.reset(); });
    IOPI::getIOPointMGR()->unregisterIOPoint(kKey);
    IOPI::getIOPointMGR()->unregisterIOPoint(kAnalog);
    ChannelRuntime::TearDown();
  }

  // Makes an activation on "PFE", since constructing one on the main thread is an assertion
  // failure, and hands it to the activator. The tests never delete it; the reference is good only
  // while the current activator_ lives.
  TActivation& add(const std::string& pointId, std::uint32_t value, const std::string& script) {
    TActivation* made = nullptr;
    pfe_->run([&] { made = new TActivation(); });
    made->setConfiguration(pointId, value, script);
    activator_->addActivation(made);
    return *made;
  }
  void start() {
    pfe_->run([this] { activator_->startActivations(); });
  }
  void stop() {
    pfe_->run([this] { activator_->stopActivations(); });
  }
  // Counts since the fixture was set up. The log is not cleared between table rows, so a test with
  // several rows compares against a count taken before each.
  std::size_t runs() { return runs_->log.entries().size(); }

  vyxtest::CDataRoot root_;
  vyxtest::CLineCapture lines_;
  vyxtest::CTestDigitalInput key_;
  vyxtest::CTestAnalogInput knob_;
  vyxtest::CRunner* pfe_ = nullptr;
  vyxtest::CRunner* receiving_ = nullptr;
  std::unique_ptr<CRuns> runs_;
  std::unique_ptr<CScriptActivator> activator_ = std::make_unique<CScriptActivator>();
};

// The key is set to the value and virtual time then advances by ms.
struct SHold {
  std::int32_t value;
  std::uint32_t ms;
};

struct SSampling {
  const char* what;
  std::vector<SHold> holds;
  std::size_t runs;
};

// Samples are 200 ms apart. Holds of 300 ms are each seen at least once, so 1, 0, 1 makes two
// changes to 1 and two runs. A hold of 50 ms from the start is over before the first sample, so it
// is missed. The value 2 is a change, but not to the configured 1.
const SSampling kSamplings[] = {
    {"to the value and staying", {{1, 1000}}, 1},
    {"to the value, back and again, each longer than a sample", {{1, 300}, {0, 300}, {1, 300}}, 2},
    {"to the value and back within one sample", {{1, 50}, {0, 1000}}, 0},
    {"to another value", {{2, 1000}}, 0},
};

TEST_F(ScriptActivations, RunOncePerChangeToTheValueThatTheSamplingSees) {
  for (const SSampling& c : kSamplings) {
    SCOPED_TRACE(c.what);
    // Must come before start(), because the value found at the start counts as already known. The
    // first row leaves the key at 1, and without this the second would miss its first change.
    key_.value = 0;
    // A new activator drops the activation of the row before; otherwise start() would start that
    // one again too and runs would be counted twice.
    activator_ = std::make_unique<CScriptActivator>();
    add(kKey, 1, "key.xml");
    start();
    const std::size_t before = runs();
    for (const SHold& hold : c.holds) {
      key_.value = hold.value;
      oxf::VirtualClock::advance(hold.ms);
    }
    EXPECT_EQ(runs() - before, c.runs);
    stop();
  }
}

TEST_F(ScriptActivations, AValueHeldAtTheStartRunsNothingUntilItLeavesAndReturns) {
  key_.value = 1;
  add(kKey, 1, "key.xml");
  start();
  // Long enough for several samples, all of which see the value already read at the start.
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(runs(), 0u);
  key_.value = 0;
  // Longer than one sample, so the 0 is seen and the return to 1 counts as a change.
  oxf::VirtualClock::advance(300);
  key_.value = 1;
  oxf::VirtualClock::advance(300);
  EXPECT_EQ(runs(), 1u);
}

TEST_F(ScriptActivations, StopAndStartKeepThePointAndReadItsValueAnew) {
  TActivation& activation = add(kKey, 1, "key.xml");
  start();
  EXPECT_TRUE(activation.isObserving());
  stop();
  EXPECT_FALSE(activation.isObserving());
  // The key changes while nothing samples it, and the change must not be made up for later.
  key_.value = 1;
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(runs(), 0u) << "stopped";
  // Found once, the point is not looked up again.
  IOPI::getIOPointMGR()->unregisterIOPoint(kKey);
  // The name is no longer registered, so this start works only with the point kept from the first
  // one. It reads 1 as the starting value, which is why no run follows until the key has gone to 0
  // and back.
  start();
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(runs(), 0u) << "the point already had the value at the new start";
  key_.value = 0;
  oxf::VirtualClock::advance(300);
  key_.value = 1;
  oxf::VirtualClock::advance(300);
  EXPECT_EQ(runs(), 1u);
  // A second look-up would have failed and left this warning.
  EXPECT_FALSE(lines_.has("could not be resolved as IDigitalInput!"));
  // Puts the name back so that TearDown finds it to unregister.
  IOPI::getIOPointMGR()->registerIOPoint(kKey, &key_);
}

struct SFaulty {
  const char* pointId;
  const char* script;
  const char* warning;
};

// Three separate faults: a registered point of the wrong kind, a name that is not registered, and
// a good point whose script file does not exist.
const SFaulty kFaulty[] = {
    {kAnalog, "key.xml", "PFE/Warning/Default> pointId 'IO_ScriptKnob' could not be resolved as IDigitalInput!"},
    {"IO_Nowhere", "key.xml", "PFE/Warning/Default> pointId 'IO_Nowhere' could not be resolved as IDigitalInput!"},
    {kKey, "missing.xml", "PFE/Warning/Default> Script 'missing.xml' could not be loaded"},
};

TEST_F(ScriptActivations, AnUnknownPointOrAnUnloadableScriptIsWarnedAboutAndRunsNothing) {
  for (const SFaulty& c : kFaulty) {
    SCOPED_TRACE(c.warning);
    key_.value = 0;
    knob_.value = 0;
    activator_ = std::make_unique<CScriptActivator>();
    TActivation& activation = add(c.pointId, 1, c.script);
    start();
    EXPECT_TRUE(lines_.has(c.warning));
    // Observing means started, not able to run: it is true even when the point or the script was
    // not found.
    EXPECT_TRUE(activation.isObserving());
    // Both points change to the configured value, so the missing run comes from the fault and not
    // from a missing change.
    key_.value = 1;
    knob_.value = 1;
    oxf::VirtualClock::advance(1000);
    EXPECT_EQ(runs(), 0u);
    stop();
  }
}

TEST_F(ScriptActivations, WithoutAPersistenceManagerNoneAreRead) {
  bool read = false;
  pfe_->run([&] { read = activator_->readConfiguration(); });
  // Having no persistence manager is no failure: the read answers true and leaves the list empty.
  EXPECT_TRUE(read);
  EXPECT_TRUE(activator_->getActivations().empty());
}

TEST_F(ScriptActivations, AnActivationOnTheMainThreadIsAnAssertionFailure) {
  // The lambda runs on the test's own thread, which is no working thread. This is the rule that
  // makes add() construct on "PFE".
  EXPECT_EQ(vyxtest::assertionSourceOf([] { TActivation activation; }),
            "pfe/defaultconfig/cscriptactivation");
}

TEST_F(ScriptActivations, TheEmulatorsManagerStartsThemWhenTheSystemIsUpAndStopsThemAtTheEnd) {
  // This manager has an activator of its own, apart from the fixture's, and it exists only after
  // doCreateSubSystem(). As a local it goes at the end of the body, while "PFE" still runs.
  PFE::CListenerMGR manager;
  EXPECT_EQ(manager.getScriptActivator(), nullptr);
  manager.doCreateSubSystem();
  ASSERT_NE(manager.getScriptActivator(), nullptr);
  bool read = false;
  pfe_->run([&] { read = manager.doReadConfiguration(); });
  EXPECT_TRUE(read);
  TActivation* activation = nullptr;
  pfe_->run([&] { activation = new TActivation(); });
  activation->setConfiguration(kKey, 1, "key.xml");
  manager.getScriptActivator()->addActivation(activation);
  // The manager starts the activations here; the test itself never calls startActivations().
  pfe_->run([&] { manager.onSystemInitialized(); });
  EXPECT_TRUE(activation->isObserving());
  pfe_->run([&] { manager.doPrepareTerminate(SYMI::TConfirmationTokenPtr()); });
  EXPECT_FALSE(activation->isObserving());
}

// --- a stored list, through the real persistence manager ---

class StoredScriptActivations : public ScriptActivations {
 protected:
  // Persistence ends before the base fixture takes down the threads and the runtime.
  void TearDown() override {
    persistence_.reset();
    ScriptActivations::TearDown();
  }
  void writeCatalog() {
    persistence_->writeCatalog(40, "PFE_ScriptActivator", "Emulator.oba", "ScriptActivator");
  }
  void startPersistence() { persistence_->start(); }

  // Optional so that TearDown can end it early; a plain member would live until the fixture itself
  // is destroyed.
  std::optional<vyxtest::CRealPersistence> persistence_{std::in_place};
};

TEST_F(StoredScriptActivations, AreBuiltOnTheReadersThreadAndRun) {
  writeCatalog();
  {
    CScriptActivator stored;
    // createRecord() gives an activation that may be made on the main thread, where the
    // constructor would assert. It serves only to be written to the file.
    stored.addActivation(TActivation::createRecord());
    stored.getActivations()[0]->setConfiguration(kKey, 1, "key.xml");
    SERI::CTextFileOutput out("ScriptActivator1.xml", 2);
    out.doWriteObject(stored);
  }
  startPersistence();
  bool read = false;
  pfe_->run([&] { read = activator_->readConfiguration(); });
  EXPECT_TRUE(read);
  ASSERT_EQ(activator_->getActivations().size(), 1u);
  TActivation& activation = *activator_->getActivations()[0];
  EXPECT_EQ(activation.getPointId(), kKey);
  EXPECT_EQ(activation.getValue(), 1u);
  EXPECT_EQ(activation.getScriptName(), "key.xml");
  // The record was written from the main thread, but the activation read back belongs to the
  // thread that called readConfiguration().
  EXPECT_EQ(activation.getReactiveThread(), pfe_->getReactiveThread());
  start();
  key_.value = 1;
  oxf::VirtualClock::advance(300);
  EXPECT_EQ(runs(), 1u);
}

// An entry of another class makes the file a damaged one: named, not taken,
// kept as it is, and the activator goes on without activations; nor is an
// object stored before read into the part the file filled.
TEST_F(StoredScriptActivations, AnEntryOfAnotherClassIsAFaultOfTheFileThatNothingIsBuiltFrom) {
  writeCatalog();
  // Writes a list of two entries and then renames the class of the second in the text. Given the
  // real class name, the replacement changes nothing and the list stays good.
  const auto writeList = [this](const char* secondClass) {
    CScriptActivator stored;
    for (int i = 0; i < 2; ++i) {
      stored.addActivation(TActivation::createRecord());
      stored.getActivations()[static_cast<std::size_t>(i)]->setConfiguration(kKey, 1, "key.xml");
    }
    {
      SERI::CTextFileOutput out("ScriptActivator1.xml", 2);
      out.doWriteObject(stored);
    }
    std::string text = root_.read("ScriptActivator1.xml");
    // The inner search finds the first occurrence, and starting one character after it gives the
    // second.
    const std::size_t second = text.find("PFE_ScriptActivation", text.find("PFE_ScriptActivation") + 1);
    ASSERT_NE(second, std::string::npos);
    text.replace(second, std::string("PFE_ScriptActivation").size(), secondClass);
    root_.write("ScriptActivator1.xml", text);
  };
  startPersistence();
  // A good list first, taken in and stored.
  writeList("PFE_ScriptActivation");
  bool read = false;
  pfe_->run([&] { read = activator_->readConfiguration(); });
  ASSERT_EQ(activator_->getActivations().size(), 2u);
  // A good file is gone once it is taken in, so from here on a stored object with two activations
  // exists beside whatever file is written next.
  ASSERT_FALSE(root_.exists("ScriptActivator1.xml"));

  writeList("PFE_Stranger");
  const std::string damaged = root_.read("ScriptActivator1.xml");
  // A new activator, so that an empty list below cannot be confused with entries left from the
  // good read.
  activator_ = std::make_unique<CScriptActivator>();
  pfe_->run([&] { read = activator_->readConfiguration(); });
  EXPECT_TRUE(read);
  // Empty means that neither the good first entry of the damaged file nor the two activations
  // stored earlier were used.
  EXPECT_TRUE(activator_->getActivations().empty());
  EXPECT_EQ(root_.read("ScriptActivator1.xml"), damaged);
  EXPECT_TRUE(lines_.has("PFE/Error/Default> CScriptActivator: an entry of the class "
                         "'PFE_Stranger' is no script activation"));
  const std::vector<std::string> lines = lines_.lines();
  const std::string named = "PLA/Error/Default> CClassClass::importObject: " +
                            root_.file("ScriptActivator1.xml") + " cannot be read";
  // Exactly one report may name the file. Only its start and end are compared, which leaves the
  // reason between them open.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) {
                            return line.starts_with(named) &&
                                   line.ends_with("; it is not taken and stays as it is");
                          }),
            1);
}

TEST_F(StoredScriptActivations, NoneStoredMeansNoActivations) {
  // The catalog has the entry but no list file was written, which counts as a successful read of
  // nothing.
  writeCatalog();
  startPersistence();
  bool read = false;
  pfe_->run([&] { read = activator_->readConfiguration(); });
  EXPECT_TRUE(read);
  EXPECT_TRUE(activator_->getActivations().empty());
}

}  // namespace
}  // namespace script_activator_test
