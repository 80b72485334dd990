/*
 * Keeps for each parameter id a linked list of observers, its head named by a handle in heads_,
 * and passes values along it. The adapters' filters change when a list gets its first node or
 * loses its last, and an adapter switched on later catches up by walking the heads. Messages enter
 * through take, which turns a step request into a value, and end in notify, which works on a
 * snapshot of the list.
 */
#include "parameters/pari/param_observer_registry.h"

#include <vector>

#include "parameters/pari/pari_trace.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

bool isListId(std::int32_t id) noexcept { return id >= 0 && id < kParameterTableSize; }

void traceRefusedId(std::int32_t id) {
  // -1 is the usual "no parameter" of a caller; only other ids are news.
  if (id == -1 || !TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString("CParameterObserverRegistry: no observer list for the parameter id ")
      .writeLong(id);
}

}  // namespace

CLinkNode::CLinkNode(CLinkNode* previous, IParamObserver* observer) : observer(observer) {
  TCSI::assertThat(observer != nullptr, kAssertSource);
  if (previous != nullptr) {
    // With a list A, C and A as previous, the new B first takes C as its successor, then A points
    // to B. In the other order C would be lost.
    next = previous->next;
    previous->next = this;
  }
}

// heads_ has no initializer of its own, so each head must read as empty before the first lookup.
CParameterObserverRegistry::CParameterObserverRegistry() { heads_.fill(kNoHandle); }

CParameterObserverRegistry::~CParameterObserverRegistry() {
  // The lists go first, while the adapters still exist, so that setFilters can switch their
  // filters off.
  unregisterAll();
  enableChangeRequests(false);
  enableChangedNotifications(false);
}

// Does not check the id: callers test isListId first or loop within the table.
CLinkNode* CParameterObserverRegistry::head(std::int32_t id) const {
  return CLinkNode::fromHandle(heads_[static_cast<std::size_t>(id)]);
}

void CParameterObserverRegistry::setFilters(std::int32_t id, bool on) {
  if (changeAdapter_ != nullptr) changeAdapter_->setParamFilter(id, on);
  if (changedAdapter_ != nullptr) changedAdapter_->setParamFilter(id, on);
}

bool CParameterObserverRegistry::registerObserver(std::int32_t id, IParamObserver* observer) {
  if (!isListId(id)) {
    traceRefusedId(id);
    return false;
  }
  // One walk finds both a duplicate and the tail; last stays null only for an empty list.
  CLinkNode* last = nullptr;
  for (CLinkNode* node = head(id); node != nullptr; node = node->next) {
    if (node->observer == observer) return false;
    last = node;
  }
  auto* node = new CLinkNode(last, observer);
  // Only a first node touches the head and the filters; a later one was already linked by its
  // constructor.
  if (last == nullptr) {
    heads_[static_cast<std::size_t>(id)] = CLinkNode::toHandle(node);
    setFilters(id, true);
  }
  return true;
}

bool CParameterObserverRegistry::unregisterObserver(std::int32_t id, IParamObserver* observer) {
  if (!isListId(id)) {
    traceRefusedId(id);
    return false;
  }
  CLinkNode* previous = nullptr;
  CLinkNode* node = head(id);
  while (node != nullptr && node->observer != observer) {
    previous = node;
    node = node->next;
  }
  if (node == nullptr) return false;
  if (previous != nullptr) {
    previous->next = node->next;
  } else {
    // With A, B registered, removing A makes B the head and leaves the filters on; removing B then
    // switches them off.
    heads_[static_cast<std::size_t>(id)] = CLinkNode::toHandle(node->next);
    if (node->next == nullptr) setFilters(id, false);
  }
  delete node;
  return true;
}

void CParameterObserverRegistry::unregisterAll() {
  for (std::int32_t id = 0; id < kParameterTableSize; ++id) {
    CLinkNode* node = head(id);
    if (node == nullptr) continue;
    heads_[static_cast<std::size_t>(id)] = kNoHandle;
    while (node != nullptr) {
      // The successor is read before the delete, since the node's memory is gone afterwards.
      CLinkNode* const next = node->next;
      delete node;
      node = next;
    }
    setFilters(id, false);
  }
}

void CParameterObserverRegistry::enableChangeRequests(bool on) {
  if (!on) {
    delete changeAdapter_;
    changeAdapter_ = nullptr;
    return;
  }
  // Switching on twice keeps the adapter and its filters.
  if (changeAdapter_ != nullptr) return;
  changeAdapter_ = new CMsgPARChangeAdapter(this);
  for (std::int32_t id = 0; id < kParameterTableSize; ++id) {
    if (head(id) != nullptr) changeAdapter_->setParamFilter(id, true);
  }
}

void CParameterObserverRegistry::enableChangedNotifications(bool on) {
  if (!on) {
    delete changedAdapter_;
    changedAdapter_ = nullptr;
    return;
  }
  if (changedAdapter_ != nullptr) return;
  changedAdapter_ = new CMsgPARChangedAdapter(this);
  for (std::int32_t id = 0; id < kParameterTableSize; ++id) {
    if (head(id) == nullptr) continue;
    // The filter goes on before the last value is fetched, so a change published in between still
    // arrives as a message.
    changedAdapter_->setParamFilter(id, true);
    const TParameterConstPtr last = getLastParameterChanged(id);
    if (!last.isNull()) notifyValue(last);
  }
}

void CParameterObserverRegistry::notifyValue(const TParameterConstPtr& parameter) {
  notify(parameter, false);
}

void CParameterObserverRegistry::notifyIncrement(const TParameterConstPtr& parameter) {
  notify(parameter, true);
}

void CParameterObserverRegistry::take(const CMsgPARChangeParameter& message) {
  const TParameterConstPtr request = message.getParameter();
  // A plain value passes straight on; a null request or an id outside the table goes the same way
  // and is dropped in notify.
  if (message.getStepBase() == nullptr || request.isNull() || !isListId(request->getId())) {
    notifyValue(request);
    return;
  }
  for (const CLinkNode* node = head(request->getId()); node != nullptr; node = node->next) {
    const TParameterConstPtr held = node->observer->getHeldParameter(request->getId());
    if (!held.isNull()) {
      notifyValue(message.resolveFor(held));
      return;
    }
  }
  // Nobody holds a value to step from: the value asked for stands.
  notifyValue(request);
}

void CParameterObserverRegistry::notify(const TParameterConstPtr& parameter, bool increment) {
  if (parameter.isNull() || !isListId(parameter->getId())) return;
  const std::int32_t id = parameter->getId();
  // An observer may unregister itself or others from inside its call: the
  // round runs over the observers as they were, and skips any that left.
  constexpr std::size_t kInPlace = 8;
  // Up to eight observers need no heap memory; the tenth, index 9, lands in more[1].
  std::array<IParamObserver*, kInPlace> inPlace{};
  std::vector<IParamObserver*> more;
  std::size_t count = 0;
  for (const CLinkNode* node = head(id); node != nullptr; node = node->next, ++count) {
    if (count < kInPlace) {
      inPlace[count] = node->observer;
    } else {
      more.push_back(node->observer);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    IParamObserver* observer = i < kInPlace ? inPlace[i] : more[i - kInPlace];
    bool stillThere = false;
    // The live list is searched by address before each call, so an observer that left is compared
    // but not dereferenced. One added during the round waits for the next.
    for (const CLinkNode* node = head(id); node != nullptr && !stillThere; node = node->next) {
      stillThere = node->observer == observer;
    }
    if (!stillThere) continue;
    if (increment) {
      observer->onParameterIncrement(parameter);
    } else {
      observer->onParameterValue(parameter);
    }
  }
}

}  // namespace PARI
