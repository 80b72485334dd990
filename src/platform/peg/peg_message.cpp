/*
 * Holds waiting messages in a list under a mutex and the timers in a second list that the mutex
 * does not cover. Expired timers enter the message list through fold, and pop takes from its
 * front, running the idle handler while it is empty. serviceTimers turns clock time into calls of
 * timerTick.
 */
#include "platform/peg/peg_message.h"

#include <algorithm>

#include "platform/oxf/clock.h"

namespace peg {

PegMessageQueue::~PegMessageQueue() = default;

void PegMessageQueue::push(const PegMessage& m) {
  std::lock_guard lk(m_);
  messages_.push_back(m);
}

bool PegMessageQueue::pop(PegMessage& out) {
  for (;;) {
    {
      std::lock_guard lk(m_);
      if (!messages_.empty()) {
        out = messages_.front();
        messages_.pop_front();
        return true;
      }
    }
    // Runs with the lock released, because the handler may push or fold and the mutex is not
    // recursive. A true answer only leads to another look at the list.
    if (!idle_ || !idle_(*this)) return false;
  }
}

void PegMessageQueue::fold(const PegMessage& m) {
  std::lock_guard lk(m_);
  for (auto& w : messages_) {
    // Pointer moves with data 1 and 0 therefore stay apart. The overwritten message keeps its
    // place in the order.
    if (w.type == m.type && w.target == m.target && w.value() == m.value()) {
      w = m;
      return;
    }
  }
  messages_.push_back(m);
}

void PegMessageQueue::purge(PegThing* thing) {
  std::lock_guard lk(m_);
  // Only messages go; the thing's timers run on until killTimer.
  std::erase_if(messages_, [thing](const PegMessage& w) { return w.target == thing; });
}

bool PegMessageQueue::isEmpty() const {
  std::lock_guard lk(m_);
  return messages_.empty();
}

std::size_t PegMessageQueue::size() const {
  std::lock_guard lk(m_);
  return messages_.size();
}

void PegMessageQueue::setTimer(PegThing* thing, std::uint16_t id, std::int32_t count,
                               std::int32_t period) {
  std::erase_if(timers_, [&](const Timer& t) { return t.thing == thing && t.id == id; });
  if (count <= 0) count = 1;
  timers_.push_back({thing, id, count, period < 0 ? 0 : period});
}

void PegMessageQueue::killTimer(PegThing* thing, std::uint16_t id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.thing == thing && (id == 0 || t.id == id); });
}

bool PegMessageQueue::hasTimer(const PegThing* thing, std::uint16_t id) const noexcept {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.thing == thing && t.id == id; });
}

void PegMessageQueue::timerTick() {
  // Expired timers are sent after the walk, so that a handler that sets or
  // kills timers (the fold of a derived queue may dispatch) finds a settled
  // list.
  std::vector<PegMessage> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // With count 2 and period 3 a timer fires on ticks 2, 5 and 8.
    if (--it->count > 0) {
      ++it;
      continue;
    }
    PegMessage m(eMsgTimer, it->thing);
    m.setValue(static_cast<std::int16_t>(it->id));
    due.push_back(m);
    if (it->period > 0) {
      it->count = it->period;
      ++it;
    } else {
      it = timers_.erase(it);
    }
  }
  for (const auto& m : due) fold(m);
}

std::uint32_t PegMessageQueue::serviceTimers() {
  const std::uint64_t now = oxf::clock::nowUs();
  if (!clockStarted_) {
    clockStarted_ = true;
    nextTickUs_ = now + kTickMs * 1000;
    return 0;
  }
  std::uint32_t ran = 0;
  // Catches up on missed ticks: due at 50000 with now at 160000, it runs three and leaves 200000.
  // Stepping from the due time, not from now, avoids drift.
  while (now >= nextTickUs_) {
    timerTick();
    nextTickUs_ += kTickMs * 1000;
    ++ran;
  }
  return ran;
}

std::int32_t PegMessageQueue::msUntilNextTick() const noexcept {
  if (timers_.empty()) return -1;
  if (!clockStarted_) return static_cast<std::int32_t>(kTickMs);
  const std::uint64_t now = oxf::clock::nowUs();
  if (now >= nextTickUs_) return 0;
  // Rounds up, so 1200 us left gives 2 ms and a wait of that length does not end before the tick.
  return static_cast<std::int32_t>((nextTickUs_ - now + 999) / 1000);
}

}  // namespace peg
