// Test support of the in-process sewing runs: a fixture that starts the
// whole system into Sewing and puts an operator at the machine, a working
// thread of its own on which the run's watcher (`TWatcher`, a receiver of
// what the run should show that also sends network item changes) is made
// and deleted, with the speed slider at its top so that the pedal alone
// sets the speed. `TBase` is the start-up run fixture the suite builds on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "system/thm/thread_mgr.h"

namespace apptest {

template <class TBase, class TWatcher>
class TSewingAtTheMachine : public TBase {
 protected:
  // The upper shaft control's manager, as the entry installs it.
  bool withTheUpperShaftControlManager() const override { return true; }
  void SetUp() override {
    TBase::SetUp();
    this->runEntry();
    ASSERT_TRUE(this->capture_->has("******** Entering Sewing *********"));
    owner_ = std::make_unique<vyxtest::CWorkOwner>("OPERATOR", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    operator_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    operator_->run([this] { watcher_ = std::make_unique<TWatcher>(); });
    item("aiSsuSlider", 255);
    oxf::VirtualClock::advance(500);
  }
  void TearDown() override {
    if (operator_) operator_->run([this] { watcher_.reset(); });
    operator_.reset();
    if (owner_) THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    TBase::TearDown();
    USCI::detail::resetLastState();
  }

  // A network item set as the operator does through the emulator.
  void item(const char* id, double value) {
    operator_->run([&] { (void)watcher_->PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(id, value); });
  }

  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> operator_;
  std::unique_ptr<TWatcher> watcher_;
};

}  // namespace apptest
