// The runner list's relation checks: a manager cannot need itself, a manager
// without runner or none, and relations may not form a cycle.
#include "system/sym/sub_system_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recording_manager.h"
#include "support/assertion_catcher.h"
#include "support/system_runtime.h"
#include "system/sym/sub_system_runner.h"

namespace sub_system_list_test {
namespace {

class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override {}
};

class SubSystemList : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    for (const char* name : {"A", "B", "C"}) {
      auto* manager = new symtest::CRecordingMGR(name, log_);
      manager->registerWithThreadManager();
      managers_.push_back(manager);
      list_.add(new SYM::CSubSystemRunner(manager, gate_));
    }
  }
  void TearDown() override {
    // Runners of this test never run; they are deleted here, with their managers.
    for (SYM::CSubSystemRunner* runner : list_.getRunners()) delete runner;
    SystemRuntime::TearDown();
  }
  std::string order() {
    std::string out;
    for (SYM::CSubSystemRunner* r : list_.getRunners()) out += r->getName();
    return out;
  }
  // Puts the cursor on the runner of `name`, as the relation step does.
  void resolving(const std::string& name) {
    list_.first();
    while (list_.current()->getName() != name) list_.next();
    list_.markCurrentResolved();
  }

  symtest::CLog log_;
  CQuietCB cb_;
  SYMI::TManagerCBGatePtr gate_ = std::make_shared<SYMI::CManagerCBGate>(cb_);
  std::vector<symtest::CRecordingMGR*> managers_;
  SYM::CSubSystemList list_;
};

constexpr const char* kSource = "sym/defaultconfig/csubsystemlist";

TEST_F(SubSystemList, NeededLaterManagerMovesJustBeforeTheCurrentOne) {
  resolving("A");
  list_.resolveRelation(managers_[2]);
  EXPECT_EQ(order(), "CAB");
  EXPECT_STREQ(list_.current()->getName(), "A") << "the cursor stays on the current runner";
  list_.resolveRelation(managers_[2]);
  EXPECT_EQ(order(), "CAB") << "an earlier manager stays where it is";
}

TEST_F(SubSystemList, SelfNullAndUnknownRelationsAreAssertions) {
  resolving("B");
  symtest::CLog otherLog;
  symtest::CRecordingMGR stranger("X", otherLog);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { list_.resolveRelation(managers_[1]); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { list_.resolveRelation(nullptr); }), kSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { list_.resolveRelation(&stranger); }), kSource);
}

TEST_F(SubSystemList, CycleIsAnAssertion) {
  resolving("A");
  list_.resolveRelation(managers_[1]);  // A needs B: B, A, C
  resolving("B");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { list_.resolveRelation(managers_[0]); }), kSource)
      << "B needs A, which needs B";
}

TEST_F(SubSystemList, CursorWalksBothWaysAndStopsAtTheEnds) {
  list_.first();
  EXPECT_FALSE(list_.previous());
  EXPECT_STREQ(list_.current()->getName(), "A");
  EXPECT_TRUE(list_.next());
  EXPECT_TRUE(list_.next());
  EXPECT_FALSE(list_.next());
  EXPECT_EQ(list_.current(), nullptr);
  list_.last();
  EXPECT_STREQ(list_.current()->getName(), "C");
}

}  // namespace
}  // namespace sub_system_list_test
