// `IRepeatCondition`: what decides whether a repeatable element (combination,
// pattern, segment) is sewn once more after it has been worked through.
//
// A condition watches operands, mostly control links, through which the
// sewing controller's counters, switches and measured lengths reach the
// stitch program; the counters themselves live in those parameters, so the
// rest of the system sees them and they outlast the condition. The element
// asks whether the condition is fulfilled (the current pass is the last),
// whether it would be after a further length, resets it, and updates it after
// each pass; a pattern clears the state flag of its segments' conditions.
//
// Conditions keep their reference count in themselves (a plain 16-bit
// counter, like operands) and are shared through `TRepeatConditionPtr`.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"

namespace REZ {

class IRepeatCondition;
using TRepeatConditionPtr = MMU::CRcPtr<IRepeatCondition>;

class IRepeatCondition {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/irepeatcondition";

  // The label names what the condition watches; it is not copied and must
  // outlive the condition (labels are string literals).
  explicit IRepeatCondition(const char* label) noexcept : label_(label) {}
  virtual ~IRepeatCondition();
  IRepeatCondition(const IRepeatCondition&) = delete;
  IRepeatCondition& operator=(const IRepeatCondition&) = delete;

  // ---- in table order ----
  // The state flag (false at first).
  virtual bool getState() const { return state_; }
  // Whether the current pass is the last one.
  virtual bool isFulfilled() const = 0;
  // Whether it would be after the element had advanced by the length; false
  // unless the condition looks ahead.
  virtual bool isFulfilledAfter(const double* extraLength) const;
  // Restarts the condition (reloads a counter, clears a trigger).
  virtual void reset() = 0;
  virtual void setState(bool state) { state_ = state; }
  // The condition's state as an info line, where the condition has one.
  virtual void trace() const = 0;
  // Advances the condition after a pass; true when the counters moved.
  virtual bool update() = 0;

  void addRef();
  // Drops a reference; the last one deletes the condition.
  void release();
  std::uint16_t getRefCount() const noexcept { return refCount_; }
  const char* getLabel() const noexcept { return label_; }

 private:
  bool state_ = false;
  std::uint16_t refCount_ = 0;
  const char* label_;
};

}  // namespace REZ
