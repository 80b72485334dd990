/*
 * Keeps the runners in phase order and walks them with one shared cursor. The cursor is stepped
 * with next or previous, while resolveRelation reorders the list around it and moves it along, so
 * that the current runner stays current.
 */
#include "system/sym/sub_system_list.h"

#include <string>

#include "system/sym/sub_system_runner.h"
#include "system/sym/sym_trace.h"
#include "system/tcsi/assertion.h"

namespace SYM {
namespace {
constexpr const char* kSource = "sym/defaultconfig/csubsystemlist";
}

void CSubSystemList::add(CSubSystemRunner* runner) {
  runners_.push_back(runner);
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
            std::string("  SubSystem: '") + runner->getName() + "'");
}

bool CSubSystemList::next() noexcept {
  // The cursor stops at size(), one past the last runner, where current() answers null; further
  // calls leave it there and answer false again.
  if (cursor_ < runners_.size()) ++cursor_;
  return cursor_ < runners_.size();
}

bool CSubSystemList::previous() noexcept {
  if (cursor_ == 0) return false;
  --cursor_;
  return true;
}

CSubSystemRunner* CSubSystemList::current() const noexcept {
  return cursor_ < runners_.size() ? runners_[cursor_] : nullptr;
}

bool CSubSystemList::firstUnresolved() noexcept {
  for (std::size_t i = 0; i < runners_.size(); ++i) {
    if (!runners_[i]->isResolved()) {
      cursor_ = i;
      return true;
    }
  }
  return false;
}

void CSubSystemList::markCurrentResolved() noexcept {
  if (CSubSystemRunner* runner = current()) runner->setResolved(true);
}

void CSubSystemList::resolveRelation(const THMI::IThreadOwner* manager) {
  CSubSystemRunner* const currentRunner = current();
  TCSI::assertThat(manager != nullptr, kSource);
  TCSI::assertThat(currentRunner != nullptr, kSource);
  TCSI::assertThat(manager != &currentRunner->getManager(), kSource);
  std::size_t needed = runners_.size();
  for (std::size_t i = 0; i < runners_.size(); ++i) {
    runners_[i]->setPosition(static_cast<std::uint32_t>(i));
    if (&runners_[i]->getManager() == manager) needed = i;
  }
  TCSI::assertThat(needed < runners_.size(), kSource);
  // The needed manager already comes before the current one, so the order holds.
  if (needed < cursor_) return;
  CSubSystemRunner* const neededRunner = runners_[needed];
  // A later runner that has already resolved its own relations needs the
  // current one: the relations form a cycle.
  TCSI::assertThat(!neededRunner->isResolved(), kSource);
  // With A, B, C, D and the cursor on B (1), a need for D (3) gives A, D, B, C, and the cursor
  // moves to 2, again B. D now lies before the cursor, where next() misses it but
  // firstUnresolved() finds it.
  runners_.erase(runners_.begin() + static_cast<std::ptrdiff_t>(needed));
  runners_.insert(runners_.begin() + static_cast<std::ptrdiff_t>(cursor_), neededRunner);
  ++cursor_;  // stays on the current runner
}

void CSubSystemList::sendSystemCalibratedToAll() {
  for (CSubSystemRunner* runner : runners_) runner->sendSystemCalibrated();
}

void CSubSystemList::sendSystemInitializedToAll() {
  for (CSubSystemRunner* runner : runners_) runner->sendSystemInitialized();
}

}  // namespace SYM
