// Things and their container: every phase reaches every child in order,
// results are the conjunction of all children's, tokens are copied to each
// child and never kept, behaviours alone are started, and destroying a thing
// terminates its children without deleting them.
#include "ui/framework/uici/ui_thing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "support/phase_recorder.h"

namespace ui_thing_test {
namespace {

using UICI::CUIConfirmationToken;
using UICI::CUIConfirmationTokenPtr;
using UICI::CUIThingContainer;
using Log = std::vector<std::string>;

// A thing that notes the calls it gets and answers as it was told.
class CNotingThing : public UICI::IUIThing {
 public:
  // The log is held by reference and must outlive the thing, so tests declare it first. Things
  // that share one log write to a single list, which is how a test sees the order of calls between
  // children.
  CNotingThing(Log& log, std::string name, bool answer = true) : log_(log), name_(std::move(name)), answer_(answer) {}
  bool create() override { return note("create"); }
  bool readConfiguration() override { return note("readConfiguration"); }
  bool resolveRelations() override { return note("resolveRelations"); }
  // By default the token is dropped when the call returns, so a thing that was not told to keep it
  // never holds a phase open. After keepTokens() the copy in kept holds the phase open until the
  // test resets it.
  void initialize(CUIConfirmationTokenPtr token) override {
    note("initialize");
    if (keep_) kept = token;
  }
  void deinitialize(CUIConfirmationTokenPtr) override { note("deinitialize"); }
  void terminate() override { note("terminate"); }
  void keepTokens() { keep_ = true; }
  CUIConfirmationTokenPtr kept;

 protected:
  // Writes one entry such as "a create" and hands back the preset answer, so the phases that
  // return bool can return it directly; the void ones discard it.
  bool note(const char* what) {
    log_.push_back(name_ + " " + what);
    return answer_;
  }

 private:
  Log& log_;
  std::string name_;
  bool answer_;
  bool keep_ = false;
};

// Implements the behaviour interface and still goes through the same addThing() as a plain thing.
// Both start calls and terminate() are logged, so a test can tell a started child from one that
// was merely ended.
class CNotingBehavior final : public UICI::IUIBehavior {
 public:
  CNotingBehavior(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  bool startBehavior(oxf::OMThread*) override {
    log_.push_back(name_ + " startBehavior");
    return true;
  }
  void start() override { log_.push_back(name_ + " start"); }
  void terminate() override { log_.push_back(name_ + " terminate"); }

 private:
  Log& log_;
  std::string name_;
};

TEST(UIThingContainer, AnEmptyContainerAnswersTrueAndKeepsNoCopyOfTheToken) {
  CUIThingContainer container;
  EXPECT_TRUE(container.create());
  EXPECT_TRUE(container.readConfiguration());
  EXPECT_TRUE(container.resolveRelations());
  EXPECT_TRUE(container.startBehavior(nullptr));
  vyxtest::CPhaseRecorder phase;
  // The phase token is wrapped in a UI token that this pointer owns; the phase is reported done
  // once the last holder lets go.
  CUIConfirmationTokenPtr token(new CUIConfirmationToken(phase.token(), nullptr));
  container.initialize(token);
  // A count of 1 means that only the local pointer is left: the container has handed the token to
  // nobody and kept no copy itself.
  EXPECT_EQ(token->getCount(), 1);
  token.reset();
  EXPECT_EQ(phase.done, 1);
}

TEST(UIThingContainer, EveryChildIsCalledAndOneFalseMakesTheResultFalse) {
  struct Case {
    const char* phase;
    // A pointer to member lets one test body run all three bool phases, which share the same
    // signature.
    bool (CUIThingContainer::*call)();
  };
  constexpr std::array kCases{Case{"create", &CUIThingContainer::create},
                              Case{"readConfiguration", &CUIThingContainer::readConfiguration},
                              Case{"resolveRelations", &CUIThingContainer::resolveRelations}};
  for (const Case& c : kCases) {
    Log log;
    // The false answer sits in the middle on purpose: a container that stopped at the first false
    // would never reach the third child, and its entry would be missing from the log.
    CNotingThing a(log, "a"), b(log, "b", false), d(log, "c");
    CUIThingContainer container;
    container.addThing(&a);
    container.addThing(&b);
    container.addThing(&d);
    EXPECT_FALSE((container.*c.call)()) << c.phase;
    // For the "create" row the expected log is "a create", "b create", "c create", which proves
    // both the order and that the false answer of b cut nothing short.
    const std::string p = c.phase;
    EXPECT_EQ(log, (Log{"a " + p, "b " + p, "c " + p})) << c.phase;
  }
}

TEST(UIThingContainer, EachChildGetsItsOwnCopyAndThePhaseEndsWithTheLastHolder) {
  Log log;
  CNotingThing a(log, "a"), b(log, "b");
  a.keepTokens();
  b.keepTokens();
  CUIThingContainer container;
  container.addThing(&a);
  container.addThing(&b);
  vyxtest::CPhaseRecorder phase;
  container.initialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(phase.token(), nullptr)));
  // The two holders are a.kept and b.kept. The temporary passed to initialize() is gone by the end
  // of that statement, so a count of 3 would mean that the container had kept a copy.
  EXPECT_EQ(a.kept->getCount(), 2);
  a.kept.reset();
  // One child has let go and the other still holds its copy, so the count is 1 and the phase must
  // stay open.
  EXPECT_EQ(phase.done, 0);
  b.kept.reset();
  EXPECT_EQ(phase.done, 1);
}

TEST(UIThingContainer, TerminateTwiceTerminatesTheChildrenOnce) {
  Log log;
  CNotingThing a(log, "a");
  CNotingBehavior b(log, "b");
  CUIThingContainer container;
  container.addThing(&a);
  container.addThing(&b);
  container.terminate();
  // The first call leaves both lists empty, so the second finds no child to call and the log stays
  // at two entries.
  container.terminate();
  EXPECT_EQ(log, (Log{"a terminate", "b terminate"}));
  EXPECT_TRUE(container.getThings().empty());
  EXPECT_TRUE(container.getBehaviors().empty());
}

TEST(UIThingContainer, ForgettingTheThingsCallsNoneOfThem) {
  Log log;
  CNotingBehavior b(log, "b");
  CUIThingContainer container;
  container.addThing(&b);
  // Unlike terminate(), this empties the lists without a call to the children, so the terminate()
  // that follows has nothing left to reach.
  container.forgetAll();
  EXPECT_TRUE(container.getBehaviors().empty());
  container.terminate();
  EXPECT_EQ(log, Log{});
}

TEST(UIThingContainer, AThingThatIsNoBehaviourIsNeverStarted) {
  Log log;
  CNotingThing a(log, "a");
  CNotingBehavior b(log, "b");
  CUIThingContainer container;
  container.addThing(&a);
  container.addThing(&b);
  EXPECT_TRUE(container.startBehavior(nullptr));
  container.start();
  EXPECT_EQ(log, (Log{"b startBehavior", "b start"}));
  // A behaviour is listed twice, among the things and among the behaviours, while a plain thing is
  // listed only among the things. Hence the sizes 2 and 1 for one of each.
  EXPECT_EQ(container.getThings().size(), 2u);
  EXPECT_EQ(container.getBehaviors().size(), 1u);
}

TEST(UIThingContainer, DestroyingAThingTerminatesItsChildrenWithoutDeletingThem) {
  Log log;
  // Declared outside the inner block so that it outlives its parent; the call to create() at the
  // end relies on that.
  CNotingThing child(log, "child");
  {
    // The parent writes to a log of its own, so the child's log can be compared exactly with the
    // single expected entry.
    Log parentLog;
    CNotingThing parent(parentLog, "parent");
    parent.getContainer().addThing(&child);
    // Repeated calls must give the same container, or children added through one call would be
    // lost to the next.
    EXPECT_EQ(&parent.getContainer(), &parent.getContainer());
  }
  EXPECT_EQ(log, (Log{"child terminate"}));
  EXPECT_TRUE(child.create());  // still alive
}

TEST(UIThingContainer, ANullOrDoubledThingAsserts) {
  Log log;
  CNotingThing a(log, "a");
  CUIThingContainer container;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { container.addThing(nullptr); }), "uici/cuithingcontainer");
  container.addThing(&a);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { container.addThing(&a); }), "uici/cuithingcontainer");
  // Neither refused call changed the list: it holds the one valid entry, neither a null nor a
  // second pointer to the same thing.
  EXPECT_EQ(container.getThings().size(), 1u);
}

TEST(UIThing, TheDefaultsPassEveryPhaseToTheChildren) {
  Log log;
  CNotingThing child(log, "child");
  // A plain IUIThing is needed here, because the overrides of CNotingThing only log and do not
  // pass the call on to the container.
  UICI::IUIThing parent;
  parent.getContainer().addThing(&child);
  EXPECT_TRUE(parent.create());
  EXPECT_TRUE(parent.readConfiguration());
  EXPECT_TRUE(parent.resolveRelations());
  // An empty token pointer is enough, since the child keeps no tokens and never looks into the one
  // it gets.
  parent.initialize(CUIConfirmationTokenPtr());
  parent.deinitialize(CUIConfirmationTokenPtr());
  parent.terminate();
  EXPECT_EQ(log, (Log{"child create", "child readConfiguration", "child resolveRelations", "child initialize",
                      "child deinitialize", "child terminate"}));
}

}  // namespace
}  // namespace ui_thing_test
