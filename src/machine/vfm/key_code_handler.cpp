/*
 * Routes key presses and releases to callbacks registered for functions. A key message finds the
 * registry of its key, which tells its reflectors; a reflector notes the key's state and asks its
 * delegator, which calls the callback added last if its keys are in the activating state.
 * Delegators, reflectors and registries are made as callbacks are added. State observers use the
 * same path through trigger callbacks owned by the handler. A firing function also requests a key
 * sound, which the handler's audio states limit in rate.
 */
#include "machine/vfm/key_code_handler.h"

#include <algorithm>
#include <mutex>

#include "machine/vfm/key_code_map.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"

namespace VFM {

namespace {

constexpr const char* kSource = "vfm/defaultconfig/ckeycodehandler";
// The functions whose keys count as pressed when they are held already at
// registration: the start-up key states ask for them.
constexpr std::uint16_t kStartUpKeyFunctions[] = {28, 29};
constexpr std::uint32_t kAudioQuietMs = 50;

// The handler with the audio role; read, posted to and cleared under the
// lock, so a firing handler never posts to one that is going.
std::mutex& audioMutex() {
  static std::mutex mutex;
  return mutex;
}
CKeyCodeHandler* gAudioHandler = nullptr;

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("VFM", TCSI::eTraceWarning);
  return source;
}

void buildStatics() {
  (void)traceSource();
  (void)VFMevTerminate::getPool();
  (void)VFMevAudioFeedback::getPool();
}

// ---------------------------------------------------------------- callbacks

IVirtualFunctionCB::~IVirtualFunctionCB() {
  // Set while a delegator lists this callback, so destroying a callback that was not removed
  // leaves no dangling pointer in the delegator's stack.
  if (stackedOn_ != nullptr) stackedOn_->forgetCallback(this);
}

// ---------------------------------------------------------------- reflector

void CKeyStateReflector::onKeyPressed(std::uint16_t keyCode) { receive(keyCode, true); }

void CKeyStateReflector::onKeyReleased(std::uint16_t keyCode) { receive(keyCode, false); }

void CKeyStateReflector::receive(std::uint16_t keyCode, bool pressed) {
  // Marks the reflector as served in this round; dispatch looks at the mark before it delivers to
  // a winner.
  notified_ = true;
  // The state is updated before the delegator is asked, since isActivated reads it.
  if (keyCode == keyCode_) pressed_ = pressed;
  (void)delegator_->onVirtualFunction();
}

// Registering makes the key's registry if there is none yet, whereas unregistering merely looks it
// up and answers false when it is missing.
bool CKeyStateReflector::registerWith(CKeyCodeHandler& handler) { return handler.getRegistry(keyCode_).add(this); }

bool CKeyStateReflector::unregisterFrom(CKeyCodeHandler& handler) {
  CKeyStateReflectorRegistry* registry = handler.findRegistry(keyCode_);
  return registry != nullptr && registry->remove(this);
}

// The test goes one way: it looks for the other function in this entry's list, not for this
// function in the other's.
bool CKeyStateReflector::excludes(const CKeyStateReflector& other) const {
  return contains(entry_->getXorFunctions(), other.entry_->getVirtualFunctionCode());
}

bool CKeyStateReflector::hasHigherPriority(const CKeyStateReflector& other) const {
  return entry_->getPriority() > other.entry_->getPriority();
}

// ---------------------------------------------------------------- registry

bool CKeyStateReflectorRegistry::add(CKeyStateReflector* reflector) {
  // Reflectors of priority 0 are told of every change of their key; the others compete in
  // selectWinners.
  std::vector<CKeyStateReflector*>& list = reflector->getEntry()->getPriority() != 0 ? prioritized_ : plain_;
  if (contains(list, reflector)) return false;
  list.push_back(reflector);
  return true;
}

bool CKeyStateReflectorRegistry::remove(CKeyStateReflector* reflector) {
  for (std::vector<CKeyStateReflector*>* list : {&plain_, &prioritized_}) {
    const auto found = std::find(list->begin(), list->end(), reflector);
    if (found != list->end()) {
      list->erase(found);
      return true;
    }
  }
  return false;
}

// Settles which prioritized reflectors may act on the key. If X has priority 5 and a later Y with
// priority 7 lists X as exclusive, Y takes X's place; with priority 5 Y is left out, because a tie
// keeps the one registered earlier. A candidate that excludes none of the winners so far joins
// them.
std::vector<CKeyStateReflector*> CKeyStateReflectorRegistry::selectWinners() {
  std::vector<CKeyStateReflector*> winners;
  if (prioritized_.empty()) return winners;
  prioritized_.front()->clearNotified();
  winners.push_back(prioritized_.front());
  for (std::size_t i = 1; i < prioritized_.size(); ++i) {
    CKeyStateReflector* const candidate = prioritized_[i];
    candidate->clearNotified();
    bool matched = false;
    for (CKeyStateReflector*& winner : winners) {
      if (!candidate->excludes(*winner)) continue;
      matched = true;
      // A candidate that excludes two winners and outranks both replaces both, so the same pointer
      // can stand in the result twice.
      if (candidate->hasHigherPriority(*winner)) winner = candidate;
    }
    if (!matched) winners.push_back(candidate);
  }
  return winners;
}

template <class Deliver>
void CKeyStateReflectorRegistry::dispatch(Deliver deliver) {
  // On copies: a callback may withdraw itself (or register another one)
  // while it is called, which changes these lists.
  const std::vector<CKeyStateReflector*> plain = plain_;
  for (CKeyStateReflector* reflector : plain) deliver(*reflector);
  // Chosen after the plain reflectors were served, so prioritized registrations changed by their
  // callbacks already count here.
  const std::vector<CKeyStateReflector*> winners = selectWinners();
  for (CKeyStateReflector* winner : winners) {
    // Keeps a reflector that stands twice among the winners from being told twice.
    if (!winner->isNotified()) deliver(*winner);
  }
}

void CKeyStateReflectorRegistry::onKeyPressed(std::uint16_t keyCode) {
  dispatch([keyCode](CKeyStateReflector& reflector) { reflector.onKeyPressed(keyCode); });
}

void CKeyStateReflectorRegistry::onKeyReleased(std::uint16_t keyCode) {
  dispatch([keyCode](CKeyStateReflector& reflector) { reflector.onKeyReleased(keyCode); });
}

// ---------------------------------------------------------------- delegator

CVirtualFunctionDelegator::CVirtualFunctionDelegator(const CKeyCodeMapEntry* entry, CKeyCodeHandler& handler)
    : entry_(entry), handler_(handler) {
  for (const std::uint16_t keyCode : entry_->getKeyCodes()) {
    // Registries keep plain pointers to the reflectors, so these are allocated singly and do not
    // move when the vector grows.
    reflectors_.push_back(std::make_unique<CKeyStateReflector>(entry_, keyCode, this));
  }
}

CVirtualFunctionDelegator::~CVirtualFunctionDelegator() {
  // A callback may outlive the delegator; without this its destructor would call into a deleted
  // object.
  for (IVirtualFunctionCB* callback : callbacks_) callback->stackedOn_ = nullptr;
}

// A combination of two or more keys is active when all are held, whatever the entry says about
// activation on press. A single key is active when its state equals that setting: with activation
// on release, the key going up fires and the key going down does not.
bool CVirtualFunctionDelegator::isActivated() const {
  if (reflectors_.size() >= 2) {
    return std::all_of(reflectors_.begin(), reflectors_.end(), [](const auto& r) { return r->isPressed(); });
  }
  if (reflectors_.size() == 1) return reflectors_.front()->isPressed() == entry_->isActivationOnPressed();
  return false;
}

bool CVirtualFunctionDelegator::onVirtualFunction() {
  if (!isActivated() || callbacks_.empty()) return false;
  CKeyCodeHandler::playAudioFeedback(reflectors_.front()->isPressed());
  // The stack's top hides the callbacks below it, which get their turn again once it is removed.
  return callbacks_.back()->onVirtualFunction();
}

void CVirtualFunctionDelegator::addCallback(IVirtualFunctionCB* callback) {
  callbacks_.push_back(callback);
  callback->stackedOn_ = this;
  // The reflectors join the registries with the first callback; later ones just stack on top.
  if (callbacks_.size() != 1) return;
  for (const auto& reflector : reflectors_) {
    if (!reflector->registerWith(handler_)) break;
  }
}

bool CVirtualFunctionDelegator::removeCallback(IVirtualFunctionCB* callback) {
  if (callbacks_.empty()) return true;
  // A callback that is not on top stays where it is, and the answer is still true; false is kept
  // for a reflector missing from its registry, which the handler asserts on.
  if (callbacks_.back() != callback) return true;
  callbacks_.pop_back();
  // The same callback may be stacked twice, so the back pointer stays until its last copy is gone.
  if (!contains(callbacks_, callback)) callback->stackedOn_ = nullptr;
  if (!callbacks_.empty()) return true;
  for (const auto& reflector : reflectors_) {
    if (!reflector->unregisterFrom(handler_)) return false;
  }
  return true;
}

void CVirtualFunctionDelegator::forgetCallback(IVirtualFunctionCB* callback) {
  // Unlike removeCallback this takes out every copy at any depth, since the callback is being
  // destroyed.
  std::erase(callbacks_, callback);
  callback->stackedOn_ = nullptr;
  if (callbacks_.empty()) leaveRegistries();
}

void CVirtualFunctionDelegator::leaveRegistries() {
  for (const auto& reflector : reflectors_) {
    if (!reflector->unregisterFrom(handler_)) break;
  }
}

// ---------------------------------------------------------------- handler

CKeyCodeHandler::CKeyCodeHandler(oxf::OMThread* thread) : IMsgReceiverThread(thread), OMReactive(thread) {}

CKeyCodeHandler::~CKeyCodeHandler() {
  // Gives up the audio role first, under its lock, so that delegators of other handlers stop
  // posting here before anything is taken down.
  clearAudioFeedback();
  std::vector<std::unique_ptr<CStateChangeTrigger>> triggers = std::move(stateTriggers_);
  for (const auto& trigger : triggers) removeVirtualFunctionCB(trigger.get());
  // A trigger that was not on top of its stack is still listed and takes itself out in its
  // destructor, while the delegators and registries still exist.
  triggers.clear();
  delegators_.clear();
  registries_.clear();
  stateObservers_.clear();
}

bool CKeyCodeHandler::startBehavior() {
  TCSI::assertThat(getReactiveThread() != nullptr && getReactiveThread() != &oxf::OMThread::getMainThread(),
                   kSource);
  // A second call answers true without starting the behaviour again.
  if (isBehaviorStarted()) return true;
  return OMReactive::startBehavior();
}

// A handle is the delegator's index plus one, so handle 1 is element 0 and anything not positive
// means none. Delegators are added at the end and stay until the destructor, which keeps handles
// valid.
CVirtualFunctionDelegator* CKeyCodeHandler::getDelegator(std::int32_t handle) const {
  if (handle <= 0 || static_cast<std::size_t>(handle) > delegators_.size()) return nullptr;
  return delegators_[static_cast<std::size_t>(handle) - 1].get();
}

CVirtualFunctionDelegator* CKeyCodeHandler::findDelegator(std::uint16_t functionCode, IVirtualFunctionCB& callback) {
  // A handle already given decides before the function code does: a callback added again goes back
  // to the delegator it was first bound to.
  if (CVirtualFunctionDelegator* delegator = getDelegator(callback.getHandle())) return delegator;
  const CKeyCodeMapEntry* entry = CKeyCodeMap::instance()->findEntry(functionCode);
  if (entry == nullptr) {
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
          ->writeCString("no KeyCode Map entry for this functionId");
    }
    return nullptr;
  }
  // Delegators are shared by map entry, so callbacks of one function land in one stack. If three
  // exist and none matches, position is 3, the new one becomes element 3 and the handle is 4.
  std::size_t position = 0;
  while (position < delegators_.size() && delegators_[position]->getEntry() != entry) ++position;
  if (position == delegators_.size()) delegators_.push_back(std::make_unique<CVirtualFunctionDelegator>(entry, *this));
  callback.setHandle(static_cast<std::int32_t>(position + 1));
  return delegators_[position].get();
}

void CKeyCodeHandler::addVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  // A function without a map entry registers nothing; the caller gets no answer, just a trace line
  // if that level is on.
  if (CVirtualFunctionDelegator* delegator = findDelegator(functionCode, *callback)) delegator->addCallback(callback);
}

void CKeyCodeHandler::removeVirtualFunctionCB(IVirtualFunctionCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  CVirtualFunctionDelegator* delegator = getDelegator(callback->getHandle());
  // A callback that was never bound has nothing to remove and is passed over.
  if (delegator == nullptr) return;
  TCSI::assertThat(delegator->removeCallback(callback), kSource);
}

CKeyStateReflectorRegistry& CKeyCodeHandler::getRegistry(std::uint16_t keyCode) {
  // The lookup inserts an empty pointer for a new key, so the key code is registered once, on the
  // first request. The registry stays in the map even when its last reflector leaves.
  std::unique_ptr<CKeyStateReflectorRegistry>& registry = registries_[keyCode];
  if (registry == nullptr) {
    registry = std::make_unique<CKeyStateReflectorRegistry>();
    const CKeyCodeMap* map = CKeyCodeMap::instance();
    const bool notifyIfPressed = std::any_of(std::begin(kStartUpKeyFunctions), std::end(kStartUpKeyFunctions),
                                             [&](std::uint16_t f) { return map->containsKeyCode(f, keyCode); });
    registerKeyCode(keyCode, true, notifyIfPressed);
  }
  return *registry;
}

CKeyStateReflectorRegistry* CKeyCodeHandler::findRegistry(std::uint16_t keyCode) const {
  const auto found = registries_.find(keyCode);
  return found == registries_.end() ? nullptr : found->second.get();
}

void CKeyCodeHandler::onKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) {
  const std::int32_t code = message.getKeyCode();
  // Checked before the narrowing cast, which would turn 65537 into key 1.
  if (code < 0 || code > 0xFFFF) return;
  const auto keyCode = static_cast<std::uint16_t>(code);
  CKeyStateReflectorRegistry* registry = findRegistry(keyCode);
  if (registry == nullptr) return;
  if (message.isKeyPressed()) {
    registry->onKeyPressed(keyCode);
  } else {
    registry->onKeyReleased(keyCode);
  }
}

// ---------------------------------------------------------------- observers

void CStateObserverEntry::onStateEntered(std::int32_t functionCode) {
  // The entry's triggers share this flag, so with several enter codes the observer hears of one
  // entry until an exit code has fired.
  if (inState_) return;
  inState_ = true;
  observer_->onStateEntered(functionCode);
}

void CStateObserverEntry::onStateExited(std::int32_t functionCode) {
  // An exit without a preceding entry is not reported.
  if (!inState_) return;
  inState_ = false;
  observer_->onStateExited(functionCode);
}

bool CStateObserverEntry::addEnterCode(std::int32_t functionCode) {
  // The false answer tells addStateObserver that a trigger for this code exists already.
  if (contains(enterCodes_, functionCode)) return false;
  enterCodes_.push_back(functionCode);
  return true;
}

bool CStateObserverEntry::addExitCode(std::int32_t functionCode) {
  if (contains(exitCodes_, functionCode)) return false;
  exitCodes_.push_back(functionCode);
  return true;
}

void CKeyCodeHandler::addStateTrigger(std::unique_ptr<CStateChangeTrigger> trigger) {
  // Taken before the move, which leaves the parameter empty. The handler owns the trigger; the
  // delegator keeps just a plain pointer.
  CStateChangeTrigger* const added = trigger.get();
  stateTriggers_.push_back(std::move(trigger));
  addVirtualFunctionCB(static_cast<std::uint16_t>(added->getFunctionCode()), added);
}

bool CKeyCodeHandler::addStateObserver(std::int32_t enterCode, std::int32_t exitCode, IStateObserver* observer) {
  TCSI::assertThat(observer != nullptr, kSource);
  std::unique_ptr<CStateObserverEntry>& entry = stateObservers_[observer];
  if (entry == nullptr) entry = std::make_unique<CStateObserverEntry>(observer);
  // Adding an observer with codes 10 and 20 and later with 10 and 30 makes three triggers, since
  // 10 is known the second time. They all point to the one entry and so share its state.
  if (entry->addEnterCode(enterCode)) addStateTrigger(std::make_unique<CStateEnterTrigger>(enterCode, entry.get()));
  if (entry->addExitCode(exitCode)) addStateTrigger(std::make_unique<CStateExitTrigger>(exitCode, entry.get()));
  return true;
}

// The codes passed are not looked at: every trigger of the observer goes, whichever pair it came
// from.
bool CKeyCodeHandler::removeStateObserver(std::int32_t /*enterCode*/, std::int32_t /*exitCode*/,
                                          IStateObserver* observer) {
  const auto found = stateObservers_.find(observer);
  if (found == stateObservers_.end()) return false;
  CStateObserverEntry* const entry = found->second.get();
  std::vector<std::unique_ptr<CStateChangeTrigger>> removed;
  for (auto it = stateTriggers_.begin(); it != stateTriggers_.end();) {
    if ((*it)->getEntry() == entry) {
      removed.push_back(std::move(*it));
      it = stateTriggers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& trigger : removed) removeVirtualFunctionCB(trigger.get());
  // Destroyed before the entry is erased, because the triggers hold plain pointers to it.
  removed.clear();
  // Forgotten with its codes and its state, so that adding it again gives it
  // new triggers.
  stateObservers_.erase(found);
  return true;
}

// ---------------------------------------------------------------- audio

void CKeyCodeHandler::setAudioFeedback(IAudioFeedback* feedback) {
  TCSI::assertThat(feedback != nullptr, kSource);
  std::lock_guard lock(audioMutex());
  audioFeedback_ = feedback;
  // The role belongs to one handler at a time, and the latest call takes it over.
  gAudioHandler = this;
}

void CKeyCodeHandler::clearAudioFeedback() {
  std::lock_guard lock(audioMutex());
  audioFeedback_ = nullptr;
  // A handler that has lost the role to another must not clear the other's.
  if (gAudioHandler == this) gAudioHandler = nullptr;
}

// Static, because the handler with the audio role need not be the one whose delegator fired; with
// no such handler the request is silently dropped.
void CKeyCodeHandler::playAudioFeedback(bool pressed) {
  std::lock_guard lock(audioMutex());
  if (gAudioHandler != nullptr) gAudioHandler->postAudioFeedback(pressed);
}

void CKeyCodeHandler::postAudioFeedback(bool pressed) {
  // Queued or being handled: that one stands for this request too.
  if (VFMevAudioFeedback::getUsedCount() > 0) return;
  auto* ev = new VFMevAudioFeedback(pressed);
  TCSI::assertThat(send(ev), kSource);
}

oxf::TakeEventStatus CKeyCodeHandler::onHandlingKeyCode(oxf::OMEvent& ev) {
  if (ev.isTypeOf(VFMevTerminate_id)) return transition(ended_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CKeyCodeHandler::onAudioIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(VFMevAudioFeedback_id)) return oxf::eEventNotConsumed;
  const bool pressed = static_cast<VFMevAudioFeedback&>(ev).isPressed();
  return transition(audioSound_, [this, pressed] {
    // The feedback may have been cleared between the posting of the event and its handling.
    if (audioFeedback_ != nullptr) audioFeedback_->onKeyFeedback(pressed);
  });
}

// Starts the quiet time on entry: a request handled 30 ms later is swallowed, and one handled
// after the 50 ms timeout sounds again.
void CKeyCodeHandler::enterAudioSound() { audioSound_.scheduleTimeout(kAudioQuietMs); }

oxf::TakeEventStatus CKeyCodeHandler::onAudioSound(oxf::OMEvent& ev) {
  if (audioSound_.isTimeout(ev)) return transition(audioIdle_);
  // Within the quiet time a request is dropped.
  if (ev.isTypeOf(VFMevAudioFeedback_id)) return oxf::eEventConsumed;
  return oxf::eEventNotConsumed;
}

}  // namespace VFM
