// Test support of condition checking: the real message handler on its own
// "CCV" working thread with condition sets made in the test, a client
// thread that sends requests and notes the answers, a second client thread,
// and a user-interface thread that publishes item states, notes violated
// items and answers for the user. A small step language drives them:
//
//   "A check S" / "A assert S" / "A ignore S"   client A (or B) and set S
//   "pub 19 F" / "pub 19 T" / "pub 56 FC" / "pub 56 TC"
//                                               item state: fulfilled (T or
//                                               F), C: needs confirmation
//   "confirm 56" / "cancel 56"                  the user's answer
//   "sew" / "embroider"                         the system mode published
//   "param 91 0" / "param 91 1" / "param 91 -"  the last published value
//                                               (- : none)
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/ccv/ccv_msg_handler.h"
#include "machine/ccv/condition_sets.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "support/string_log.h"

namespace ccvtest {

using Lines = std::vector<std::string>;

// A client of condition checking: sends the requests, notes every result
// ("S=1" / "S=0") and every set cancel ("S") it receives.
class CClient final : public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
                      public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender,
                      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
                      public CCVI::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledReceiver {
 public:
  void onCMsgCCVConditionSetResult(CCVI::CMsgCCVConditionSetResult& m) override {
    results.add(m.getConditionName() + (m.isOk() ? "=1" : "=0"));
  }
  void onCMsgCCVConditionSetUserCancelled(CCVI::CMsgCCVConditionSetUserCancelled& m) override {
    cancels.add(m.getConditionName());
  }
  vyxtest::CStringLog results;
  vyxtest::CStringLog cancels;
};

// Another client: only sends.
class CQuietClient final : public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                           public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
                           public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender {};

// The user interface: publishes item states and the user's answers, notes
// every violated item.
class CUserSide final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                        public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
                        public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender,
                        public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
                        public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender {
 public:
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& m) override {
    violated.add(std::to_string(m.getConditionItem()));
  }
  vyxtest::CStringLog violated;
};

// `Base` is a channel runtime (it makes the threads).
template <class Base>
class TCheckingRuntime : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    MSGI::startMessageDelivery();
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
    MACI::detail::resetLastSystemMode();
    sets_ = std::make_unique<CCV::CConditionSetDescriptorList>();
    ccv_ = &this->thread("CHECKING", 20);
    a_ = &this->thread("CLIENT_A", 15);
    b_ = &this->thread("CLIENT_B", 15);
    ui_ = &this->thread("UI", 16);
    ccv_->run([this] { handler_ = std::make_unique<CCV::CCCVMsgHandler>(*sets_); });
    client_ = this->template makeOn<CClient>(*a_);
    other_ = this->template makeOn<CQuietClient>(*b_);
    user_ = this->template makeOn<CUserSide>(*ui_);
  }
  void TearDown() override {
    ccv_->run([this] { handler_.reset(); });
    a_->run([this] { client_.reset(); });
    b_->run([this] { other_.reset(); });
    ui_->run([this] { user_.reset(); });
    sets_.reset();
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
    MACI::detail::resetLastSystemMode();
    Base::TearDown();
  }

  // A set of the item names.
  void configure(const std::string& name, const Lines& conditions) {
    auto* set = new CCV::CConditionSetDescriptorList::CConditionSetDescriptor();
    set->Conditions = conditions;
    sets_->setConditionSet(name, set);
  }

  // One step of the language above; a step it does not know fails the test.
  void step(const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    std::string what;
    std::string how;
    in >> verb >> what >> how;
    if (verb == "A" || verb == "B") {
      const bool a = verb == "A";
      auto run = [&](auto& sender, auto send) { (a ? a_ : b_)->run([&] { send(sender); }); };
      if (what == "check") {
        if (a) run(*client_, [&](CClient& c) { c.CMsgCCVCheckConditionSetSender::send(how, false); });
        else run(*other_, [&](CQuietClient& c) { c.CMsgCCVCheckConditionSetSender::send(how, false); });
      } else if (what == "assert") {
        if (a) run(*client_, [&](CClient& c) { c.CMsgCCVCheckAndAssertConditionSetSender::send(how, false); });
        else run(*other_, [&](CQuietClient& c) { c.CMsgCCVCheckAndAssertConditionSetSender::send(how, false); });
      } else if (what == "ignore") {
        if (a) run(*client_, [&](CClient& c) { c.CMsgCCVIgnoreConditionSetSender::send(how); });
        else run(*other_, [&](CQuietClient& c) { c.CMsgCCVIgnoreConditionSetSender::send(how); });
      } else {
        ADD_FAILURE() << "unknown step " << text;
      }
    } else if (verb == "pub") {
      const std::int32_t item = std::stoi(what);
      const bool fulfilled = how.find('T') != std::string::npos;
      const bool confirm = how.find('C') != std::string::npos;
      ui_->run([&] { user_->CMsgCCVConditionItemStateChangedSender::send(item, fulfilled, confirm); });
    } else if (verb == "confirm") {
      ui_->run([&] { user_->CMsgCCVConditionItemUserConfirmedSender::send(std::stoi(what)); });
    } else if (verb == "cancel") {
      ui_->run([&] { user_->CMsgCCVConditionItemUserCancelledSender::send(std::stoi(what)); });
    } else if (verb == "sew" || verb == "embroider") {
      ui_->run([&] { user_->CMsgMACSystemModeChangedSender::send(verb == "sew" ? 0 : 1, 0); });
    } else if (verb == "param") {
      const std::int32_t id = std::stoi(what);
      PARI::CVariant* value = how == "-" ? nullptr : new PARI::CVariant(how == "1");
      PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    } else {
      ADD_FAILURE() << "unknown step " << text;
    }
  }
  void steps(const Lines& all) {
    for (const std::string& s : all) step(s);
  }

  std::unique_ptr<CCV::CConditionSetDescriptorList> sets_;
  std::unique_ptr<CCV::CCCVMsgHandler> handler_;
  vyxtest::CRunner* ccv_ = nullptr;
  vyxtest::CRunner* a_ = nullptr;
  vyxtest::CRunner* b_ = nullptr;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CClient> client_;
  std::unique_ptr<CQuietClient> other_;
  std::unique_ptr<CUserSide> user_;
};

using CheckingRuntime = TCheckingRuntime<vyxtest::ChannelRuntime>;

}  // namespace ccvtest
