// Saving and restoring published values within a session (first in, first
// out per id) and the test of a number against the ranges of a vector
// parameter.
#include "parameters/pari/param_store_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "param_cmd_fixture.h"
#include "parameters/pari/param_change_cmds.h"
#include "parameters/pari/param_set_packer.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "system/sym/manager_slot.h"

namespace param_store_cmds_test {
namespace {

using PARI::CVariant;
using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

using namespace paritest::ids;

using paritest::longOf;

// Commands run against the runtime inherited from ParamCmdRuntime. An owner made by own records
// the requests that reach it, and the tests read that record to see what a pop asked for.
class StoreCmds : public paritest::ParamCmdRuntime {
 protected:
  // One command class serves both directions and the flag picks which. Each call makes a fresh
  // command, so a test step never reruns an earlier one.
  PARI::CCmdPARPushPopParameter& pushPop(const std::string& key, bool push) {
    auto& command = make<PARI::CCmdPARPushPopParameter>(key);
    command.push = push;
    return command;
  }
};

// --- push and pop ---

TEST_F(StoreCmds, ValuesOfOneIdComeBackFirstInFirstOut) {
  paritest::CTestOwner& owner = own(kLong, longOf(5));
  publishOwned(owner);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  // Published straight over the owner's 5, so the second push saves 7 while the first saved value
  // is still waiting.
  publish(kLong, longOf(7));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  // A pop reaches the owner as a request. The order 5, 7 tells a queue from a stack, which would
  // give 7, 5.
  EXPECT_EQ(owner.requests.entries(), (std::vector<std::string>{"5 ", "7 "}));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed) << "nothing left";
}

// The speed is pushed first but the thickness is popped first. With one queue shared by both ids,
// that pop would hand out the speed's 5.
TEST_F(StoreCmds, EachIdTakesBackOnlyItsOwnValues) {
  paritest::CTestOwner& speed = own(kLong, longOf(5));
  paritest::CTestOwner& thickness = own(kFloat, new CVariant(1.5F));
  publishOwned(speed);
  publishOwned(thickness);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", false)), eCmdSucceeded);
  EXPECT_EQ(thickness.requests.entries(), std::vector<std::string>{"1.500000e+000 "});
  EXPECT_TRUE(speed.requests.entries().empty());
  // The thickness has nothing left although a speed value is still saved; the next pop shows that
  // this failure did not consume it.
  EXPECT_EQ(run(pushPop("EBY_FABRIC_THICKNESS", false)), eCmdFailed);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdSucceeded);
  EXPECT_EQ(speed.requests.entries(), std::vector<std::string>{"5 "});
}

// The owner exists but publishOwned is not called, so the push finds no value. It still succeeds,
// and only the later pop fails.
TEST_F(StoreCmds, APushOfAValueNeverPublishedGivesNothingToTakeBack) {
  paritest::CTestOwner& owner = own(kLong, longOf(5));
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed) << "a pop without a push";
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", true)), eCmdSucceeded);
  EXPECT_EQ(run(pushPop("VYX_ACTUAL_MAX_SPEED", false)), eCmdFailed);
  EXPECT_TRUE(owner.requests.entries().empty());
  auto* saved = session().findContext<PARI::CCmdPARPushPopParameter::CContext>();
  ASSERT_NE(saved, nullptr) << "one per session, made by the first push or pop";
  EXPECT_EQ(saved->getSavedCount(), 1u) << "the empty entry stays";
}

TEST_F(StoreCmds, APushOrPopOfAnUnknownKeyFails) {
  EXPECT_EQ(run(pushPop("NO_SUCH_KEY", true)), eCmdFailed);
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARPushPopParameter: Invalid ParamName: NO_SUCH_KEY"));
}

// --- through an owned, stored set ---

// A persistence manager that keeps each stored object's byte stream by class
// name, answering on the caller's thread.
class CStoringPersistence final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // The using line above keeps the base's other loadObject overloads visible, which this override
  // would hide. An unknown class name gives false before the iterator is dereferenced; bytes that
  // cannot be read back also give false.
  bool loadObject(SERI::IComplexType& object) override {
    const auto found = stored.find(object.getClassName());
    return found != stored.end() &&
           vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, found->second, object) == SERI::eStateOk;
  }
  // A second store under the same class name replaces the first. The callback must not be null and
  // is called before this returns, once the bytes are in the map.
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    stored[object->getClassName()] = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, *object);
    callback->onRequestDone(PLAI::eRequestDone);
  }
  std::map<std::string, std::string> stored;
};

using TPersistenceSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;

// Stored, user-clearable.
constexpr std::int32_t kStored = PARI::EBY_SPEED_LIMIT;
// Must name the same parameter as kStored: commands look it up by key, while the owner and
// published() use the id.
constexpr const char* kStoredKey = "EBY_SPEED_LIMIT";
// Also the key in the store: SetUp files the bytes under this name, and loadObject finds them
// through the packer's getClassName().
constexpr const char* kSetName = "ScriptedSettings";

class OwnedSetCmds : public StoreCmds {
 protected:
  // The order matters. The persistence manager has to be in its slot and the factory bytes in its
  // map before the owner loads, because that load reads them and publishes the 5.
  void SetUp() override {
    StoreCmds::SetUp();
    TPersistenceSlot::keep(&persistence_, "test");
    // The set as the factory delivers it: 5 within 0 to 10.
    PARI::CParamSetPacker factory(kSetName);
    factory.getParameterSet().add(PARI::TParameterPtr(
        new PARI::CParameter(kStored, longOf(5), longOf(0), longOf(10))));
    // Written in the same stream form that loadObject reads.
    persistence_.stored[kSetName] = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, factory);
    ownerThread().run([this] {
      owner_ = std::make_unique<PARI::CPublicParamSetPacker>(kSetName);
      owner_->load();
    });
  }
  // The owner goes first, on its own thread and while the runtime still stands; left to the
  // fixture's destructor, it would die after the teardown on another thread. The slot is cleared
  // last.
  void TearDown() override {
    ownerThread().run([this] { owner_.reset(); });
    StoreCmds::TearDown();
    TPersistenceSlot::clear(&persistence_);
  }

  // Asks the owner and waits for its answer; 0 fails unless the value is
  // published already.
  CMDI::ICmd& change(std::int32_t value, std::int32_t timeoutMs = -1) {
    auto& command = make<PARI::CCmdPARChangeParameterConfirmed>(kStoredKey);
    command.timeoutMs = timeoutMs;
    command.paramValue = longOf(value);
    return command;
  }
  // Every owner saves what it holds.
  void saveAll() {
    // Tests rely on the store being written on return: a change to 9 made afterwards must not get
    // into a saved 8.
    ownerThread().run([] { PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender().send(); });
    oxf::VirtualClock::drain();
  }
  // The value the owner holds in effect.
  std::string ownersValue() {
    std::string text;
    // The lambda writes to a local by reference, so run has to finish it before returning.
    ownerThread().run([&] { text = paritest::valueText(owner_->getParameter(kStored)); });
    return text;
  }
  // This command names a set and not a parameter, so it is built without a key.
  PARI::CCmdPARSendParamSet& sendSet(const std::string& name) {
    auto& command = keep(new PARI::CCmdPARSendParamSet());
    command.name = name;
    return command;
  }

  CStoringPersistence persistence_;

 private:
  // Created, read and destroyed only inside ownerThread().run.
  std::unique_ptr<PARI::CPublicParamSetPacker> owner_;
};

// The push saves 5, the owner moves to 8, and 12 leaves it there. The pop then brings both the
// owner and the published value back to 5, so it went through the owner and did not merely
// publish.
TEST_F(OwnedSetCmds, APopAsksTheOwnerForTheSavedValueWithinItsLimits) {
  EXPECT_EQ(published(kStored), "5 ") << "published by the owner's load";
  EXPECT_EQ(run(pushPop(kStoredKey, true)), eCmdSucceeded);
  EXPECT_EQ(run(change(8)), eCmdSucceeded);
  EXPECT_EQ(run(change(12, 0)), eCmdFailed) << "above the owner's maximum of 10: refused, nothing asked";
  EXPECT_EQ(ownersValue(), "8 ");
  EXPECT_EQ(run(pushPop(kStoredKey, false)), eCmdSucceeded);
  EXPECT_EQ(published(kStored), "5 ");
  EXPECT_EQ(ownersValue(), "5 ");
}

// The store holds 8 and the owner 9 when the set is sent. Sending publishes the stored 8 without
// asking the owner.
TEST_F(OwnedSetCmds, AStoredSetIsPublishedWhileTheOwnerKeepsItsValue) {
  EXPECT_EQ(run(change(8)), eCmdSucceeded);
  saveAll();
  EXPECT_EQ(run(change(9)), eCmdSucceeded);
  EXPECT_EQ(run(sendSet(kSetName)), eCmdSucceeded);
  EXPECT_EQ(published(kStored), "8 ") << "the saved value";
  EXPECT_EQ(ownersValue(), "9 ");
  const std::size_t before = lines().size();
  EXPECT_EQ(run(sendSet("NoSuchSet")), eCmdFailed);
  EXPECT_EQ(lines().size(), before + 2) << "its start and end lines, no report";
}

TEST_F(OwnedSetCmds, ASetIsNeverLoadedOnThePersistenceThreadItself) {
  // Makes the thread that runs the command the persistence thread as well, which the command
  // refuses.
  persistence_.setThread(sessionThread());
  EXPECT_EQ(run(sendSet(kSetName)), eCmdFailed);
  EXPECT_TRUE(traced("CCmdPARSendParamSet: Cannot load ParamSet: ScriptedSettings on the persistence thread"));
  persistence_.setThread(nullptr);
}

// The owner takes 7, then sending the set publishes the stored 5 over it. The comparison has a
// timeout of 0, so the 5 must already be published when it starts.
TEST_F(OwnedSetCmds, AScriptComparesWithTheSavedSet) {
  const std::string outcome =
      runScript({{"CCmdPARChangeParameterConfirmed",
                  vyxtest::value("TimeoutMs", "100") + paritest::paramName(kStoredKey) + paritest::longValue(7)},
                 {"CCmdPARSendParamSet", paritest::name("Name", kSetName)},
                 {"CCmdPARCompareParameter", vyxtest::value("TimeoutMs", "0") + paritest::paramName(kStoredKey) +
                                                 paritest::name("Comparison", "==") +
                                                 vyxtest::value("TargetValue", "5")}});
  EXPECT_EQ(outcome, "successful@0") << "nothing was saved: the set holds the factory value";
  EXPECT_EQ(ownersValue(), "7 ");
}

// --- ranges ---

class RangeCmds : public paritest::ParamCmdRuntime {
 protected:
  // False covers both a value out of range and a command that failed for another reason; tests
  // that need the difference check the trace.
  bool inRange(const std::string& name, double value, double tolerance) {
    auto& command = make<PARI::CCmdPARInRangeVector>(name);
    command.value = value;
    command.tolerance = tolerance;
    return run(command) == eCmdSucceeded;
  }
};

TEST_F(RangeCmds, AValueInsideOrOnABoundaryIsInRange) {
  struct SCase {
    std::vector<double> boundaries;
    double tolerance;
    double value;
    bool inside;
  };
  // Boundaries are read in pairs: 10, 20, 30, 40 means 10 to 20 and 30 to 40, so 25 falls in the
  // gap. A tolerance of 0.5 widens 10 to 20 into 9.5 to 20.5, admitting 9.6 but not 9.4. A
  // reversed pair matches nothing, an unpaired last boundary is open upwards (1000 passes from
  // 30), and an empty vector has no range.
  const std::vector<SCase> cases{
      {{10, 20, 30, 40}, 0, 10, true},  {{10, 20, 30, 40}, 0, 15, true},   {{10, 20, 30, 40}, 0, 20, true},
      {{10, 20, 30, 40}, 0, 30, true},  {{10, 20, 30, 40}, 0, 40, true},   {{10, 20, 30, 40}, 0, 25, false},
      {{10, 20, 30, 40}, 0, 9.5, false}, {{10, 20, 30, 40}, 0, 41, false}, {{10, 20}, 0.5, 9.6, true},
      {{10, 20}, 0.5, 20.4, true},      {{10, 20}, 0.5, 9.4, false},       {{20, 10}, 0, 15, false},
      {{20, 10}, 0, 5, false},          {{10, 20, 30}, 0, 30, true},       {{10, 20, 30}, 0, 1000, true},
      {{10, 20, 30}, 0, 25, false},     {{}, 0, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.boundaries) + " " + std::to_string(c.value));
    publish(kDoubles, new CVariant(c.boundaries));
    EXPECT_EQ(inRange("TR_UMS_SPEED", c.value, c.tolerance), c.inside);
  }
}

TEST_F(RangeCmds, AVectorOfLongsTestsTheWholeValueWithoutTolerance) {
  publish(kLongs, new CVariant(std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(inRange("SEW_ELEMENT_POINTER_INDEX", 3.9, 0));
  EXPECT_FALSE(inRange("SEW_ELEMENT_POINTER_INDEX", 0.9, 5)) << "the tolerance attribute is not used";
  EXPECT_TRUE(inRange("SEW_ELEMENT_POINTER_INDEX::USER", 2, 0)) << "a layer in the name is accepted";
}

TEST_F(RangeCmds, OnlyAPublishedVectorHasRanges) {
  EXPECT_FALSE(inRange("TR_UMS_SPEED", 1, 0)) << "nothing published";
  // A script may publish any value under any id.
  publish(kDoubles, new CVariant("10 20"));
  // 15 would lie between 10 and 20 if the text were read as numbers; a string is not taken as a
  // vector.
  EXPECT_FALSE(inRange("TR_UMS_SPEED", 15, 0));
  EXPECT_FALSE(inRange("VYX_ACTUAL_MAX_SPEED", 1, 0));
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARInRangeVector: Invalid Parameter Type (no Float or Long Vector)"));
  EXPECT_FALSE(inRange("NO_SUCH_KEY", 1, 0));
  EXPECT_TRUE(traced("CMDI/Error/Default> CCmdPARInRangeVector: Invalid Parameter Name: NO_SUCH_KEY"));
}

}  // namespace
}  // namespace param_store_cmds_test
