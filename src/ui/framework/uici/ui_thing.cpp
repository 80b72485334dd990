/*
 * Passes each life-cycle phase down a tree of things: the default phase methods hand it to the
 * container, which calls its children in the order they were added. Phases with a result combine
 * the children's answers, while token phases leave completion to the token's holders. Both lists
 * hold bare pointers, so a child must stay alive until terminate or forgetAll has emptied them.
 */
#include "ui/framework/uici/ui_thing.h"

#include <algorithm>

#include "system/tcsi/assertion.h"

namespace UICI {

namespace {
constexpr const char* kSource = "uici/cuithingcontainer";

template <class List, class Call>
bool callAll(const List& list, Call call) {
  bool all = true;
  // The call stands left of && so that an earlier false cannot short-circuit it: with answers
  // false, then true, the second item is still called and the result stays false. An empty list
  // gives true.
  for (auto* item : list) all = call(*item) && all;
  return all;
}
}  // namespace

IUIThing::IUIThing() = default;

IUIThing::~IUIThing() {
  // Reaches the children through their pointers, unless an earlier terminate or forgetAll left the
  // lists empty.
  if (container_ != nullptr) container_->terminate();
}

bool IUIThing::create() { return getContainer().create(); }
void IUIThing::deinitialize(CUIConfirmationTokenPtr token) { getContainer().deinitialize(token); }
void IUIThing::initialize(CUIConfirmationTokenPtr token) { getContainer().initialize(token); }
bool IUIThing::readConfiguration() { return getContainer().readConfiguration(); }
bool IUIThing::resolveRelations() { return getContainer().resolveRelations(); }
void IUIThing::terminate() { getContainer().terminate(); }

CUIThingContainer& IUIThing::getContainer() {
  if (container_ == nullptr) container_ = std::make_unique<CUIThingContainer>();
  return *container_;
}

void CUIThingContainer::addThing(IUIThing* thing) {
  TCSI::assertThat(thing != nullptr, kSource);
  TCSI::assertThat(std::find(things_.begin(), things_.end(), thing) == things_.end(), kSource);
  things_.push_back(thing);
  // A thing that is no behaviour gives null here, so startBehavior and start pass it by.
  if (auto* behavior = dynamic_cast<IUIBehavior*>(thing)) behaviors_.push_back(behavior);
}

bool CUIThingContainer::create() {
  return callAll(things_, [](IUIThing& t) { return t.create(); });
}
bool CUIThingContainer::readConfiguration() {
  return callAll(things_, [](IUIThing& t) { return t.readConfiguration(); });
}
bool CUIThingContainer::resolveRelations() {
  return callAll(things_, [](IUIThing& t) { return t.resolveRelations(); });
}
void CUIThingContainer::initialize(CUIConfirmationTokenPtr token) {
  for (IUIThing* thing : things_) thing->initialize(token);
}
void CUIThingContainer::deinitialize(CUIConfirmationTokenPtr token) {
  for (IUIThing* thing : things_) thing->deinitialize(token);
}
bool CUIThingContainer::startBehavior(oxf::OMThread* thread) {
  return callAll(behaviors_, [thread](IUIBehavior& b) { return b.startBehavior(thread); });
}
void CUIThingContainer::start() {
  for (IUIBehavior* behavior : behaviors_) behavior->start();
}
void CUIThingContainer::terminate() {
  for (IUIThing* thing : things_) thing->terminate();
  forgetAll();
}

void CUIThingContainer::forgetAll() noexcept {
  things_.clear();
  behaviors_.clear();
}

}  // namespace UICI
