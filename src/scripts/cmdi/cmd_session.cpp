/*
 * Holds what the commands of one script run share, and the process-wide map of script functions.
 * Contexts, variables and the running count take no lock and rely on being used from the session's
 * thread; the current command alone is guarded, by commandLock_. A variable change runs from
 * setValue straight into the listeners on the caller's stack. Function tables use two locks, the
 * map's taken before the table's, and this order must be kept to avoid deadlock.
 */
#include "scripts/cmdi/cmd_session.h"

#include <algorithm>

#include "core/helpers/helpers.h"
#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_tracer.h"
#include "system/tcsi/assertion.h"

namespace CMDI {
namespace {

constexpr const char* kSessionSource = "cmdi/defaultconfig/ccmdsession";

// Sessions may be built on several threads, so the constructor raises this with an interlocked
// increment.
std::int32_t gLastSessionId = 0;

// A function-local static is built on first use, and the language makes that first use
// thread-safe.
std::mutex& functionTablesLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::int32_t, std::unique_ptr<CFunctionTable>>& functionTables() {
  static std::map<std::int32_t, std::unique_ptr<CFunctionTable>> tables;
  return tables;
}

}  // namespace

// --- session ---

CCmdSession::CCmdSession(oxf::OMThread* thread, ICmdSessionCB* callback)
    : sessionId_(OSSI::ossInterlockedIncrement(gLastSessionId)), thread_(thread), callback_(callback) {
  // Checked after the members are initialized, so a session refused here has already used up an
  // id.
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSessionSource);
}

CCmdSession::~CCmdSession() = default;

void CCmdSession::addContext(ICmdContext* context) {
  // Compares addresses, not classes: two contexts of the same class are both accepted, and
  // findContext then returns the first.
  const bool known = std::any_of(contexts_.begin(), contexts_.end(),
                                 [context](const auto& held) { return held.get() == context; });
  TCSI::assertThat(context != nullptr && !known, kSessionSource);
  contexts_.emplace_back(context);
}

ICmdContext* CCmdSession::findContext(const std::type_info& type) const {
  for (const auto& context : contexts_) {
    const ICmdContext& held = *context;
    // typeid on a reference to a polymorphic object gives its dynamic class; on the pointer it
    // would give ICmdContext. A class derived from the requested one does not match.
    if (typeid(held) == type) return context.get();
  }
  return nullptr;
}

CCmdSession::CVariableContext* CCmdSession::getVariableContext(bool create) {
  if (variables_ == nullptr && create) {
    // contexts_ becomes the owner; variables_ is a shortcut that saves the search and stays valid
    // because contexts are not removed before the session goes.
    variables_ = new CVariableContext();
    addContext(variables_);
  }
  return variables_;
}

void CCmdSession::changeRunningCount(std::int32_t delta) noexcept {
  // A surplus -1 is absorbed: at 0 it gives max(0, -1) = 0, so the next start counts as 1.
  runningCount_ = std::max(0, runningCount_ + delta);
}

void CCmdSession::setCurrentCommand(ICmd* command) {
  std::lock_guard lk(commandLock_);
  currentCommand_ = command;
}

void CCmdSession::clearCurrentCommand(const ICmd* command) {
  std::lock_guard lk(commandLock_);
  // When command B has become current before A reports its end, clearing A must leave B in place.
  if (currentCommand_ == command) currentCommand_ = nullptr;
}

std::string CCmdSession::getCurrentCommandText() {
  std::lock_guard lk(commandLock_);
  std::string text;
  // The lock stays held while the text is built, so a command that clears itself from another
  // thread waits here until its attributes have been read.
  if (currentCommand_ != nullptr) text = ICmd::CTracer::getText(*currentCommand_, true);
  if (text.empty()) return "not running";
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

void CCmdSession::notifyContextsFailed() {
  // The loop runs over the live vector, so a hook must not add a context: growth would invalidate
  // the iteration.
  for (const auto& context : contexts_) context->onSessionFailed();
}

void CCmdSession::notifyContextsSuccessful() {
  for (const auto& context : contexts_) context->onSessionSuccessful();
}

void CCmdSession::abortSession() {
  if (callback_ != nullptr) callback_->onSessionAbort();
}

// --- variables ---

bool CCmdSession::CVariableContext::getValue(const std::string& name, double& value) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return false;
  value = found->second;
  return true;
}

bool CCmdSession::CVariableContext::getIntValue(const std::string& name, std::int32_t& value) const {
  double held = 0;
  if (!getValue(name, held)) return false;
  value = helpers::truncateToInt32(held);
  return true;
}

bool CCmdSession::CVariableContext::equals(const std::string& name, double value) const {
  double held = 0;
  // Exact comparison without tolerance; a missing variable equals nothing, not even 0.
  return getValue(name, held) && held == value;
}

void CCmdSession::CVariableContext::setValue(const std::string& name, double value) {
  // try_emplace inserts only when the name is missing, so a new variable is told to the listeners
  // even when its value is 0.
  const auto [entry, added] = variables_.try_emplace(name, value);
  if (!added) {
    if (entry->second == value) return;
    // Stored before anyone is told, so a listener that reads the variable back finds the new
    // value.
    entry->second = value;
  }
  // Listeners may come and go while they are told: each is called only when
  // it is still registered at its turn.
  const std::vector<IVariableChangedCB*> listeners = listeners_;
  // Counts nesting: 1 while listeners hear this change, 2 while they hear one that a listener
  // makes inside its call.
  ++depth_;
  for (IVariableChangedCB* listener : listeners) {
    if (hasChangedCB(listener)) listener->onVariableChanged(name, value);
  }
  --depth_;
}

void CCmdSession::CVariableContext::addChangedCB(IVariableChangedCB* listener) {
  if (listener != nullptr && !hasChangedCB(listener)) listeners_.push_back(listener);
}

void CCmdSession::CVariableContext::removeChangedCB(IVariableChangedCB* listener) {
  // May run in the middle of a notification, because setValue walks a copy of this list.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool CCmdSession::CVariableContext::hasChangedCB(const IVariableChangedCB* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

// --- function tables ---

CFunctionTable& CFunctionTable::acquire(std::int32_t sessionId) {
  std::lock_guard lk(functionTablesLock());
  // operator[] enters a null pointer for a new id, which the next line fills. The table lives on
  // the heap, so the returned reference survives later insertions into the map.
  auto& table = functionTables()[sessionId];
  if (table == nullptr) table = std::make_unique<CFunctionTable>(sessionId);
  return *table;
}

CFunctionTable* CFunctionTable::find(std::int32_t sessionId) {
  std::lock_guard lk(functionTablesLock());
  const auto found = functionTables().find(sessionId);
  return found != functionTables().end() ? found->second.get() : nullptr;
}

void CFunctionTable::releaseIfEmpty(std::int32_t sessionId) {
  std::lock_guard lk(functionTablesLock());
  const auto found = functionTables().find(sessionId);
  if (found != functionTables().end() && found->second->isEmpty()) functionTables().erase(found);
}

bool CFunctionTable::defineFunction(std::int32_t sessionId, const std::string& name, ICmd* define,
                                    ICmd* body) {
  // Does not go through acquire: the map's mutex is not recursive, and it must stay held from the
  // lookup until the function is entered.
  std::lock_guard lk(functionTablesLock());
  auto& table = functionTables()[sessionId];
  if (table == nullptr) table = std::make_unique<CFunctionTable>(sessionId);
  return table->addFunction(name, define, body);
}

ICmd* CFunctionTable::lookUpFunction(std::int32_t sessionId, const std::string& name) {
  std::lock_guard lk(functionTablesLock());
  const auto found = functionTables().find(sessionId);
  // The table does not own the body, so the pointer is good only as long as that command lives.
  return found != functionTables().end() ? found->second->findFunction(name) : nullptr;
}

void CFunctionTable::undefineFunction(std::int32_t sessionId, const std::string& name,
                                      const ICmd* define) {
  std::lock_guard lk(functionTablesLock());
  const auto found = functionTables().find(sessionId);
  if (found == functionTables().end()) return;
  CFunctionTable& table = *found->second;
  {
    // This scope must end before isEmpty, which locks the same non-recursive mutex again, and
    // before the erase, which destroys the mutex along with the table.
    std::lock_guard tableLock(table.m_);
    const auto entry = table.functions_.find(name);
    // If define A entered "f" and define B was refused the same name, B's clean-up finds A here
    // and leaves the entry alone.
    if (entry != table.functions_.end() && entry->second.define == define) {
      table.functions_.erase(entry);
    }
  }
  if (table.isEmpty()) functionTables().erase(found);
}

bool CFunctionTable::addFunction(const std::string& name, ICmd* define, ICmd* body) {
  std::lock_guard lk(m_);
  return functions_.try_emplace(name, CEntry{define, body}).second;
}

ICmd* CFunctionTable::findFunction(const std::string& name) const {
  std::lock_guard lk(m_);
  const auto found = functions_.find(name);
  return found != functions_.end() ? found->second.body : nullptr;
}

// Unlike undefineFunction, this checks no owner and leaves an emptied table in the map until
// releaseIfEmpty is called.
void CFunctionTable::removeFunction(const std::string& name) {
  std::lock_guard lk(m_);
  functions_.erase(name);
}

bool CFunctionTable::isEmpty() const {
  std::lock_guard lk(m_);
  return functions_.empty();
}

}  // namespace CMDI
