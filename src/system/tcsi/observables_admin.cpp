/*
 * Keeps three lists of raw observable pointers and has each listed object write its own report on
 * demand. Value and reactive observables enter their list in the constructor and leave it in the
 * destructor; the registry does not own them. gMutex guards the instance pointer, while m_ guards
 * the lists and stays held for a whole report. A separate ring of text pointers holds the recorded
 * method invocations.
 */
#include "system/tcsi/observables_admin.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "core/msgi/type_name.h"
#include "platform/os/os_thread.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace TCSI {
namespace {
constexpr const char* kAdminSource = "tcsi/defaultconfig/cobservablesadmin";
std::mutex gMutex;
CObservablesAdmin* gInstance = nullptr;

template <class T> constexpr std::uint8_t kTag = 0;
template <> constexpr std::uint8_t kTag<float> = eTagFloat;
template <> constexpr std::uint8_t kTag<std::int32_t> = eTagLong;
template <> constexpr std::uint8_t kTag<bool> = eTagBool;

void writeValue(BTI::ITypedWriter& w, float v) { w.writeFloat(v); }
void writeValue(BTI::ITypedWriter& w, std::int32_t v) { w.writeLong(v); }
void writeValue(BTI::ITypedWriter& w, bool v) { w.writeBool(v); }
}  // namespace

// --- value observables ---

template <class T>
CObservableValue<T>::CObservableValue(const char* name, const CTraceSource& source, T initial)
    : value(initial), hash_(source.getHash()), name_(name != nullptr ? name : "") {
  CObservablesAdmin::instance().addValue(this);
}

template <class T>
CObservableValue<T>::~CObservableValue() {
  // instance() would build a new registry if the old one is already gone, hence the exists() check
  // first.
  if (CObservablesAdmin::exists()) CObservablesAdmin::instance().removeValue(this);
}

template <class T>
void CObservableValue<T>::writeTo(BTI::ITypedWriter& writer) {
  writer.writeULong(hash_);
  writer.writeString(name_);
  writer.writeChar(static_cast<char>(kTag<T>));
  writeValue(writer, value);
}

// The member bodies are visible only here, so another value type needs its own instantiation, tag
// and writeValue overload.
template class CObservableValue<float>;
template class CObservableValue<std::int32_t>;
template class CObservableValue<bool>;

// --- observable reactive ---

CObservableReactive::CObservableReactive(const char* name) : givenName_(name) {
  CObservablesAdmin::instance().addReactive(this);
}

CObservableReactive::~CObservableReactive() {
  if (CObservablesAdmin::exists()) CObservablesAdmin::instance().removeReactive(this);
}

bool CObservableReactive::startBehavior() {
  oxf::OMThread* thread = getReactiveThread();
  osThreadId_ = thread != nullptr ? thread->getOsThreadId() : osl::currentOsThreadId();
  // Done here because typeid in the constructor would name only this class, not the derived
  // statechart.
  if (givenName_ == nullptr) typeName_ = MSGI::getTypeName(typeid(*this));
  // Release pairs with the acquire in writeTo: a reader that sees true also sees the thread id and
  // type name written above.
  started_.store(true, std::memory_order_release);
  return OMReactive::startBehavior();
}

void CObservableReactive::writeTo(BTI::ITypedWriter& writer) {
  // Returns before the first write, so a statechart without a root leaves no partial report in the
  // stream.
  if (getRootState() == nullptr) return;
  const bool started = started_.load(std::memory_order_acquire);
  const char* name = givenName_;
  if (name == nullptr && started) name = typeName_.c_str();
  writer.writeULong(started ? osThreadId_ : 0);
  writer.writeCString(name != nullptr ? name : "???");
  const char* active = started ? getActiveStateName() : "";
  writer.writeCString(*active != '\0' ? active : "not started");
}

// --- registry ---

void CObservablesAdmin::create() { (void)instance(); }

CObservablesAdmin& CObservablesAdmin::instance() {
  std::lock_guard lk(gMutex);
  if (gInstance == nullptr) gInstance = new CObservablesAdmin();
  return *gInstance;
}

bool CObservablesAdmin::exists() noexcept {
  std::lock_guard lk(gMutex);
  return gInstance != nullptr;
}

void CObservablesAdmin::destroyInstance() {
  CObservablesAdmin* admin = nullptr;
  {
    // The pointer is cleared under the lock, but the assertion and the delete run after its
    // release, so code they reach can still take gMutex.
    std::lock_guard lk(gMutex);
    admin = gInstance;
    gInstance = nullptr;
  }
  assertThat(admin != nullptr, kAdminSource);
  delete admin;
}

void CObservablesAdmin::add(std::vector<IObservable*>& list, IObservable* observable) {
  assertThat(observable != nullptr, kAdminSource);
  std::lock_guard lk(m_);
  list.push_back(observable);
}

void CObservablesAdmin::remove(std::vector<IObservable*>& list, IObservable* observable) {
  assertThat(observable != nullptr, kAdminSource);
  std::lock_guard lk(m_);
  const auto it = std::find(list.begin(), list.end(), observable);
  if (it != list.end()) list.erase(it);
}

void CObservablesAdmin::write(std::vector<IObservable*>& list, BTI::ITypedWriter& writer) {
  // m_ is not recursive, so a writeTo must not add or remove observables.
  std::lock_guard lk(m_);
  for (IObservable* o : list) o->writeTo(writer);
}

void CObservablesAdmin::addValue(IObservable* o) { add(values_, o); }
void CObservablesAdmin::addReactive(IObservable* o) { add(reactives_, o); }
void CObservablesAdmin::addOther(IObservable* o) { add(others_, o); }
void CObservablesAdmin::removeValue(IObservable* o) { remove(values_, o); }
void CObservablesAdmin::removeReactive(IObservable* o) { remove(reactives_, o); }
void CObservablesAdmin::removeOther(IObservable* o) { remove(others_, o); }
void CObservablesAdmin::writeValues(BTI::ITypedWriter& w) { write(values_, w); }
void CObservablesAdmin::writeReactives(BTI::ITypedWriter& w) { write(reactives_, w); }
void CObservablesAdmin::writeOthers(BTI::ITypedWriter& w) { write(others_, w); }

// --- method invocation trace ---

namespace {
std::atomic<bool> gMethodTraceMade{false};
}

CMethodInvocationTrace::CMethodInvocationTrace() {
  assertThat(!gMethodTraceMade.exchange(true), "tcsi/defaultconfig/cmethodinvocationtrace");
  // Slots not yet written give a readable text instead of an uninitialised pointer.
  std::fill(std::begin(ring_), std::end(ring_), "Undefined");
}

CMethodInvocationTrace& CMethodInvocationTrace::instance() {
  static CMethodInvocationTrace trace;
  return trace;
}

void CMethodInvocationTrace::record(const char* text) {
  std::lock_guard lk(m_);
  ring_[writeIndex_] = text;
  writeIndex_ = static_cast<std::uint16_t>((writeIndex_ + 1) % kSize);
}

const char* CMethodInvocationTrace::getCaller(std::uint16_t depth) {
  if (depth > kSize || depth < 1) depth = 1;
  std::lock_guard lk(m_);
  // writeIndex_ is the next slot to fill, so the newest text sits one behind it and depth 1 gives
  // the one before that. After five records, depth 1 gives (5 + 64 - 1 - 1) % 32 = 3, the fourth
  // text. Adding 64 keeps the sum from going negative.
  return ring_[(writeIndex_ + 2 * kSize - 1 - depth) % kSize];
}

void recordMethodInvocation(const char* text) { CMethodInvocationTrace::instance().record(text); }

}  // namespace TCSI
