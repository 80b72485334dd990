// The emulator's subsystem manager in the life cycle: the initialisation
// phase lets the items announce themselves and reports a network file at
// fault as a fatal error; every other phase is done at once.
#include "emulator/pfe/listener_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfe/sim_iic_device.h"
#include "io/iopi/io_point_mgr.h"
#include "emulator_fixture.h"
#include "network_file.h"

namespace listener_mgr_test {
namespace {

// Gathers the confirmations in the order they come, so a test sees a missing, doubled or wrong
// answer in one comparison.
class CAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { answers.push_back("done"); }
  void confirmFatalError() override { answers.push_back("fatal"); }
  std::vector<std::string> answers;
};

using Answers = std::vector<std::string>;

class ListenerManager : public vyxtest::pfe::EmulatorRuntime {
 protected:
  // Each phase gets a token of its own, but they all point to the same answers_, which must
  // outlive them.
  SYMI::TConfirmationTokenPtr token() {
    return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_));
  }

  // Declared before the manager and therefore destroyed after it, so a token the manager might
  // still hold finds its receiver alive.
  CAnswers answers_;
  PFE::CListenerMGR manager_;
};

TEST_F(ListenerManager, IsTheSubsystemPfe) {
  EXPECT_STREQ(manager_.getName(), "PFE");
  EXPECT_EQ(manager_.getDefaultPriority(), 13u);
  // These two phases take no token; their answer is the return value.
  EXPECT_TRUE(manager_.doReadConfiguration());
  EXPECT_TRUE(manager_.doResolveRelations());
}

TEST_F(ListenerManager, EveryPhaseButInitialisationIsDoneAtOnce) {
  // Four phases in a row with no emulator created. Exactly four answers must have come by the time
  // the last call returns.
  manager_.doPrepareModeChange(token());
  manager_.doPrepareTerminate(token());
  manager_.doEnterSewingMode(token());
  manager_.doCalibrate(token());
  EXPECT_EQ(answers_.answers, (Answers{"done", "done", "done", "done"}));
}

TEST_F(ListenerManager, InitialisationWithAGoodNetworkIsDone) {
  // The emulator has to exist before the phase starts, as its network is what the initialisation
  // judges. The file comes from the fixture.
  PFE::CPlatformEmulatorMGR::create();
  manager_.doInitialize(token());
  EXPECT_EQ(answers_.answers, Answers{"done"});
}

TEST_F(ListenerManager, InitialisationWithoutAnEmulatorIsDone) {
  // Nothing was created here: a missing emulator counts as nothing to do, not as a fault.
  manager_.doInitialize(token());
  EXPECT_EQ(answers_.answers, Answers{"done"});
}

struct SFaultyNetwork {
  const char* what;
  std::string file;  // empty: no file at all
  // The whole expected trace: the file, the entry at fault where there is one, the reason, and the
  // outcome.
  const char* trace;
};

// The texts differ from case to case, so a trace left from an earlier pass cannot satisfy a later
// one. The cycle is reported at A, the first entry on it. The lamp is a known kind with its
// attributes given, so its point id is what makes it fail.
const SFaultyNetwork kFaultyNetworks[] = {
    {"no file", "", "network file 'V:\\Emulator\\Machine1.xml': cannot be opened; the network stays empty"},
    {"an unknown kind",
     vyxtest::pfe::network(vyxtest::pfe::entry("Sensor", vyxtest::pfe::node("AnalogInputPointX"))),
     "network file 'V:\\Emulator\\Machine1.xml': 'Sensor': unknown kind 'AnalogInputPointX'; the "
     "network stays empty"},
    {"a cycle",
     vyxtest::pfe::network(vyxtest::pfe::entry("A", vyxtest::pfe::reference("B")) +
                           vyxtest::pfe::entry("B", vyxtest::pfe::reference("A"))),
     "network file 'V:\\Emulator\\Machine1.xml': 'A': is its own input through a cycle of "
     "inputs; the network stays empty"},
    {"a point under the emulator's IIC device's name",
     vyxtest::pfe::network(vyxtest::pfe::entry(
         "Lamp", vyxtest::pfe::node(
                     "DigitalOutputPoint",
                     vyxtest::pfe::attribute("PointId", "String", "IO_IicDevice") +
                         vyxtest::pfe::attribute("Description", "String", "lamp") +
                         vyxtest::pfe::attribute("RangeMin", "UnsignedInteger", "0") +
                         vyxtest::pfe::attribute("RangeMax", "UnsignedInteger", "1") +
                         vyxtest::pfe::attribute("InitialValue", "Float", "0")))),
     "network file 'V:\\Emulator\\Machine1.xml': 'Lamp': the point id 'IO_IicDevice' is the "
     "emulator's own IIC device; the network stays empty"},
};

TEST_F(ListenerManager, ANetworkFileAtFaultEndsTheInitialisationInAFatalError) {
  for (const SFaultyNetwork& fault : kFaultyNetworks) {
    SCOPED_TRACE(fault.what);
    // The answers of the previous pass would otherwise stand before this one's "fatal".
    answers_.answers.clear();
    writeFactoryCatalog("Emulator\\Machine");
    // Removes any network file already there, so the first case really finds none and each later
    // one finds just its own.
    std::filesystem::remove_all(root_.file("Emulator"));
    if (!fault.file.empty()) {
      std::filesystem::create_directories(root_.file("Emulator"));
      root_.write("Emulator/Machine1.xml", fault.file);
    }
    // The file must be in place by now: the network is read during create(), and the fault is
    // known before doInitialize() is called.
    PFE::CPlatformEmulatorMGR::create();
    EXPECT_TRUE(PFE::CPlatformEmulatorMGR::instance()->hasNetworkFault());
    EXPECT_TRUE(lines_.has(fault.trace));
    // The EEPROM is still there for the storage layer.
    EXPECT_NE(dynamic_cast<PFE::CSimIIcDevice*>(IOPI::findRegisteredIOPoint("IO_IicDevice")), nullptr);
    manager_.doInitialize(token());
    EXPECT_EQ(answers_.answers, Answers{"fatal"});
    // Ends this emulator, so that the next pass creates one that reads the next file.
    PFE::CPlatformEmulatorMGR::destroy();
  }
}

}  // namespace
}  // namespace listener_mgr_test
