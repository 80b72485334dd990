/*
 * Builds the state tree and holds the default behaviour of its nodes. Constructors link each state
 * to its owner and parent and derive its full name from the root's, so the root must exist before
 * its sub-states and a composite before its children.
 */
#include "platform/oxf/om_state.h"

#include <cstdio>
#include <cstdlib>

#include "platform/oxf/om_reactive.h"

namespace oxf {

OMState::OMState(OMReactive& owner, OMOrState* parent, std::string fullName)
    : owner_(owner),
      parent_(parent),
      name_(std::move(fullName)),
      depth_(parent == nullptr ? 0 : parent->depth_ + 1) {
  // Members are constructed in declaration order, so the first sub-state declared becomes the
  // default target; later siblings leave it alone.
  if (parent != nullptr && parent->firstChild_ == nullptr) parent->firstChild_ = this;
}

std::string OMState::nameUnder(const OMOrState& parent, const char* name) {
  const OMState* root = &parent;
  while (root->parent_ != nullptr) root = root->parent_;
  // The root is "Class_ROOT": its prefix is the class.
  static constexpr std::size_t kRootSuffix = sizeof("ROOT") - 1;
  // Cutting four characters from "CDrive_ROOT" leaves "CDrive_", so "running" becomes
  // "CDrive_running", however deep the state lies.
  std::string full = root->name_.substr(0, root->name_.size() - kRootSuffix);
  full += name;
  return full;
}

TakeEventStatus OMState::handle(OMEvent&) { return eEventNotConsumed; }
TakeEventStatus OMState::completion() {
  noCompletion_ = true;
  return eEventNotConsumed;
}

void OMState::scheduleTimeout(std::uint32_t ms) {
  // The old time-out goes first, because overwriting its handle would leave it outstanding with
  // nothing here to cancel it by.
  owner_.cancelTimeout(timeout_);
  timeout_ = owner_.scheduleTimeout(ms, this);
}

bool OMState::isTimeout(const OMEvent& ev) const noexcept {
  // With no time-out armed, no event matches.
  return !timeout_.isNull() && OMReactive::isTimeout(ev, timeout_);
}

OMOrState::OMOrState(const char* name, OMOrState& parent, bool shallowHistory)
    : OMState(parent.getReactive(), &parent, nameUnder(parent, name)), history_(shallowHistory) {}

OMOrState::OMOrState(OMReactive& owner, std::string rootName)
    : OMState(owner, nullptr, std::move(rootName)) {}

OMState& OMOrState::defaultTransition() {
  if (firstChild_ == nullptr) {
    std::fprintf(stderr, "oxf: composite state %s has no sub-state to enter\n", getName());
    std::abort();
  }
  return *firstChild_;
}

OMComponentState::OMComponentState(OMReactive& owner, const char* className)
    : OMOrState(owner, std::string(className) + "_ROOT") {
  owner.root_ = this;
}

OMLeafState::OMLeafState(const char* name, OMOrState& parent)
    : OMState(parent.getReactive(), &parent, nameUnder(parent, name)) {}

}  // namespace oxf
