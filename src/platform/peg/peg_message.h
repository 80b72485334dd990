// The kit's message record and its message queue with the per-thing timers.
//
// Messages are copied whole. A message without a target is routed by the
// presentation manager (pointer messages by position). The queue's four
// operations (push, pop, fold, purge) are virtual so that a thread of the
// system can feed the kit from its own event loop; the base queue keeps its
// messages in a list that any thread may push to.
//
// Timers belong to things and count ticks of 50 ms. Each tick counts every
// timer down; one that reaches 0 sends a timer message (type 31, data the
// timer id) to its thing through `fold`, so a slow reader sees one timer
// message, not a pile, and restarts with its period (period 0: once).
#pragma once

#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/peg/peg_types.h"

namespace peg {

class PegThing;

struct PegMessage {
  std::uint16_t type = 0;
  // A signed 16-bit value (key code, button state, timer id) or a float.
  std::int32_t data = 0;
  PegPoint point;
  PegThing* target = nullptr;
  PegThing* source = nullptr;
  PegMessage* next = nullptr;
  // A 32-bit word (key flags) and a movement (dx, dy).
  std::uint32_t userWord = 0;
  std::int16_t userMove[2] = {0, 0};

  PegMessage() = default;
  explicit PegMessage(std::uint16_t t, PegThing* to = nullptr) noexcept : type(t), target(to) {}

  std::int16_t value() const noexcept { return static_cast<std::int16_t>(data); }
  void setValue(std::int16_t v) noexcept { data = v; }
  float floatData() const noexcept { return std::bit_cast<float>(data); }
  void setFloatData(float f) noexcept { data = std::bit_cast<std::int32_t>(f); }
};

// Pointer messages are routed by their point when they have no target.
constexpr bool isPointerMessage(std::uint16_t type) noexcept {
  return type == eMsgPointerMove || type == eMsgLButtonDown || type == eMsgLButtonUp ||
         (type >= eMsgZoomBegin && type <= eMsgTwoFingerTap);
}

class PegMessageQueue {
 public:
  // One timer tick in milliseconds.
  static constexpr std::uint32_t kTickMs = 50;

  PegMessageQueue() = default;
  virtual ~PegMessageQueue();
  PegMessageQueue(const PegMessageQueue&) = delete;
  PegMessageQueue& operator=(const PegMessageQueue&) = delete;

  // Appends a message. Any thread.
  virtual void push(const PegMessage& m);
  // Takes the oldest message. When none waits, the idle handler (if any) is
  // called until one arrives or the handler answers false; answers false
  // when no message could be taken.
  virtual bool pop(PegMessage& out);
  // Overwrites the oldest waiting message of the same type, target and
  // 16-bit data in place, else appends.
  virtual void fold(const PegMessage& m);
  // Drops every waiting message addressed to the thing.
  virtual void purge(PegThing* thing);

  // What the base queue's `pop` does while it has nothing: typically waits
  // for input of a display and services the timers. Window thread only.
  using IdleHandler = std::function<bool(PegMessageQueue&)>;
  void setIdleHandler(IdleHandler handler) { idle_ = std::move(handler); }

  bool isEmpty() const;
  std::size_t size() const;

  // Timers (window thread only): count and period in ticks. A second timer
  // of the same thing and id replaces the first. `killTimer` with id 0 kills
  // all of the thing's.
  void setTimer(PegThing* thing, std::uint16_t id, std::int32_t count, std::int32_t period);
  void killTimer(PegThing* thing, std::uint16_t id);
  bool hasTimer(const PegThing* thing, std::uint16_t id) const noexcept;
  // One tick: counts all timers down and sends those that expire.
  void timerTick();
  // The ticks that the platform clock says are due since the last call (the
  // first call starts counting); answers how many ran.
  std::uint32_t serviceTimers();
  // Milliseconds until the next tick is due by the platform clock (0 when
  // due, -1 when there are no timers).
  std::int32_t msUntilNextTick() const noexcept;

 private:
  struct Timer {
    PegThing* thing;
    std::uint16_t id;
    std::int32_t count;
    std::int32_t period;
  };

  mutable std::mutex m_;
  std::deque<PegMessage> messages_;
  IdleHandler idle_;
  std::vector<Timer> timers_;
  bool clockStarted_ = false;
  std::uint64_t nextTickUs_ = 0;
};

}  // namespace peg
