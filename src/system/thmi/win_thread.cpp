/*
 * Keeps the one installed holder in an atomic pointer that the static methods share.
 */
#include "system/thmi/win_thread.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace THMI {
namespace {

constexpr const char* kSource = "thmi/defaultconfig/iwinthread";
std::atomic<IWinThread*> gHolder{nullptr};

}  // namespace

void IWinThread::setInstance(IWinThread* holder) {
  TCSI::assertThat(gHolder.load() == nullptr, kSource);
  gHolder.store(holder);
}

IWinThread* IWinThread::instance() {
  IWinThread* const holder = gHolder.load();
  TCSI::assertThat(holder != nullptr, kSource);
  return holder;
}

IWinThread* IWinThread::peekInstance() noexcept { return gHolder.load(); }

// The holder must come from `new`, since it is deleted here. It stays installed during its
// shutdown and is forgotten before the delete.
void IWinThread::destroyInstance() {
  IWinThread* const holder = gHolder.load();
  TCSI::assertThat(holder != nullptr, kSource);
  holder->shutdown();
  gHolder.store(nullptr);
  delete holder;
}

}  // namespace THMI
