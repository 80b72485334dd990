// Test support of the in-process runs: a hand on the front panel's knobs.
// A knob is a network item ("Knob1", "Knob2") that the panel sets to the
// knob's position; the emulated knob tells each change of position as so
// many ticks to the machine (96 a rotation). The hand keeps each knob's
// position and sets the item, from a working thread of its own, as a
// host's item change does. It is taken off the knobs before the system
// ends: its thread goes before the system's threads do.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "system/thm/thread_mgr.h"

namespace apptest {

class CKnobHand {
 public:
  CKnobHand() {
    THM::CThreadMgr::instance().registerThreadOwner(&owner_);
    hand_ = std::make_unique<vyxtest::CRunner>(owner_.getThread());
    hand_->run([this] { items_ = std::make_unique<CItems>(); });
  }
  ~CKnobHand() {
    hand_->run([this] { items_.reset(); });
    hand_.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
  }
  CKnobHand(const CKnobHand&) = delete;
  CKnobHand& operator=(const CKnobHand&) = delete;

  // Knob 1 or 2 turned by so many ticks (negative: back); the process
  // comes to rest after the item's change.
  void turn(int knob, int ticks) {
    const std::string item = "Knob" + std::to_string(knob);
    const double position = positions_[knob] += ticks;
    hand_->run([&] { (void)items_->send(item.c_str(), position); });
  }

 private:
  class CItems final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {};

  vyxtest::CWorkOwner owner_{"SEWER", 12};
  std::unique_ptr<vyxtest::CRunner> hand_;
  std::unique_ptr<CItems> items_;
  std::map<int, double> positions_;
};

}  // namespace apptest
