// The UI's own phase token: the work of one life-cycle phase is spread over a
// tree of UI objects, each handed a token made from its parent's; the phase
// is done when every copy of every token in the tree has been let go.
//
// A token is made either from the system manager's token (the root of the
// tree) or from a parent UI token, each with an optional callback. When the
// last holder lets a token go, the token tells its callback done (unless a
// failure was confirmed on it) and then lets go of the system token or the
// parent, whose own last release reports done in the same way, so the
// callbacks run from the leaves upwards.
//
// Threads: counts change under the OS-service lock, so tokens may be copied
// and let go on any thread; the callbacks run on the thread of the last
// release, and the UI objects only post events from there.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "system/symi/sub_system_mgr.h"

namespace UICI {

class IUIConfirmationCB;
class CUIConfirmationToken;

// Holds one token or nothing; every holder counts once.
class CUIConfirmationTokenPtr : public MMU::CRcPtr<CUIConfirmationToken> {
  using Base = MMU::CRcPtr<CUIConfirmationToken>;

 public:
  using Base::Base;
  using Base::operator=;

  // Lets go of the held token and holds nothing.
  void reset() { release(); }
};

class CUIConfirmationToken {
 public:
  CUIConfirmationToken(SYMI::TConfirmationTokenPtr systemToken, IUIConfirmationCB* callback);
  CUIConfirmationToken(CUIConfirmationTokenPtr parent, IUIConfirmationCB* callback);
  CUIConfirmationToken(const CUIConfirmationToken&) = delete;
  CUIConfirmationToken& operator=(const CUIConfirmationToken&) = delete;

  void addRef();
  // Asserts that the count is above 0; the last release deletes the token.
  void release();
  // Marks the token failed, tells the callback and confirms a fatal error on
  // the system token.
  void confirmFatalError();

  bool isFailed() const noexcept { return failed_.load(); }
  std::int16_t getCount() const noexcept { return std::atomic_ref<const std::int16_t>(count_).load(); }

 private:
  // Asserts that the count is 0; reports done unless failed, then lets go of
  // the system token and the parent.
  ~CUIConfirmationToken();

  std::atomic<bool> failed_{false};
  CUIConfirmationTokenPtr parent_;
  SYMI::TConfirmationTokenPtr systemToken_;
  std::int16_t count_ = 0;
  IUIConfirmationCB* const callback_;
};

}  // namespace UICI
