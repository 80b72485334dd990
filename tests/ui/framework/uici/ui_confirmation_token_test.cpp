// The UI confirmation token: done travels up a chain of tokens to the system
// manager's token once the last holder anywhere lets go, a failure goes up
// as a fatal error instead, and the pointer counts every holder once.
#include "ui/framework/uici/ui_confirmation_token.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_thing.h"

namespace ui_confirmation_token_test {
namespace {

using UICI::CUIConfirmationToken;
using UICI::CUIConfirmationTokenPtr;

// Notes every answer under its name, in the order they come.
class CNamedCB final : public UICI::IUIConfirmationCB {
 public:
  // The log is held by reference, so several callbacks can share one and show their order relative
  // to each other; it has to outlive them all.
  CNamedCB(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void onUIConfirmDone() override { log_.push_back(name_ + " done"); }
  void onUIConfirmFailed() override { log_.push_back(name_ + " failed"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(UIConfirmationToken, ATokenOfTheSystemLetGoAtOnceEndsThePhaseAsDone) {
  vyxtest::CPhaseRecorder phase;
  std::vector<std::string> log;
  CNamedCB cb(log, "ui");
  {
    // The pointer is the only holder, so the end of this scope is what confirms the phase; nothing
    // calls for it explicitly.
    CUIConfirmationTokenPtr token(new CUIConfirmationToken(phase.token(), &cb));
    EXPECT_EQ(phase.done, 0);
  }
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"ui done"}));
}

TEST(UIConfirmationToken, AChainIsDoneAfterTheGrandchildsLastHolderWithCallbacksFromBelow) {
  vyxtest::CPhaseRecorder phase;
  std::vector<std::string> log;
  CNamedCB uiCB(log, "ui"), childCB(log, "child"), grandchildCB(log, "grandchild");
  CUIConfirmationTokenPtr ui(new CUIConfirmationToken(phase.token(), &uiCB));
  // Each token keeps a hold on the one it was built from: grandchild holds child, child holds ui,
  // and ui holds the system's token. Resetting the local pointers to ui and child therefore ends
  // nothing.
  CUIConfirmationTokenPtr child(new CUIConfirmationToken(ui, &childCB));
  CUIConfirmationTokenPtr grandchild(new CUIConfirmationToken(child, &grandchildCB));
  CUIConfirmationTokenPtr secondHolder = grandchild;
  ui.reset();
  child.reset();
  grandchild.reset();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(phase.done, 0);
  // Only now does the grandchild's count reach zero. It reports done and lets go of its parent,
  // which does the same in turn, so the callbacks run from the bottom up and the phase ends last.
  secondHolder.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"grandchild done", "child done", "ui done"}));
  EXPECT_EQ(phase.done, 1);
}

TEST(UIConfirmationToken, TwoHoldersOfOneTokenGiveOneCallbackWhenTheSecondLetsGo) {
  std::vector<std::string> log;
  CNamedCB cb(log, "child");
  // With an empty system token there is nothing above to confirm, and the callback is the only one
  // told.
  CUIConfirmationTokenPtr first(new CUIConfirmationToken(SYMI::TConfirmationTokenPtr(), &cb));
  CUIConfirmationTokenPtr second(first);
  EXPECT_EQ(first->getCount(), 2);
  first.reset();
  EXPECT_TRUE(log.empty());
  second.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"child done"}));
}

TEST(UIConfirmationToken, AFatalErrorTellsFailedOnlyAndTheSystemSeesAFatalError) {
  vyxtest::CPhaseRecorder phase;
  std::vector<std::string> log;
  CNamedCB cb(log, "ui");
  CUIConfirmationTokenPtr token(new CUIConfirmationToken(phase.token(), &cb));
  // The failure is reported at once, while the token is still held. Letting it go afterwards must
  // not add a "done", neither in the log nor for the phase.
  token->confirmFatalError();
  EXPECT_TRUE(token->isFailed());
  token.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"ui failed"}));
  EXPECT_EQ(phase.fatal, 1);
  EXPECT_EQ(phase.done, 0);
}

TEST(UIConfirmationToken, APointerAssignedToItselfKeepsTheCount) {
  CUIConfirmationTokenPtr token(new CUIConfirmationToken(SYMI::TConfirmationTokenPtr(), nullptr));
  CUIConfirmationTokenPtr& same = token;
  // A pointer that released its old token before taking the new one would destroy the token here,
  // since the count is only 1.
  token = same;
  EXPECT_EQ(token->getCount(), 1);
  CUIConfirmationTokenPtr other = token;
  // The pointer already holds this token, so the take and the release cancel out and the count
  // stays 2.
  other = token;
  EXPECT_EQ(token->getCount(), 2);
}

TEST(UIConfirmationToken, AReleaseAtCountZeroAsserts) {
  // A new token starts at count 0 and is counted only once a pointer takes it, so this release has
  // no hold to give back.
  auto* token = new CUIConfirmationToken(SYMI::TConfirmationTokenPtr(), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { token->release(); }), "uici/cuiconfirmationtoken");
  CUIConfirmationTokenPtr owner(token);  // lets the token go the ordinary way
}

}  // namespace
}  // namespace ui_confirmation_token_test
