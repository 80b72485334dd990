// The ZIP file handler: what the container factory of the serialization
// layer calls for the extension "zip". It keeps one ZIP container per
// archive name (the name as asked for, compared exactly), made on first use,
// and serialises every use of all of them through one lock.
//
// Each open hands out a new proxy of the cached container: every call
// through it holds the handler's lock. A member reader handed out through a
// proxy holds the lock from its creation to its destruction, so while one
// thread reads a member every other thread's ZIP access waits; the lock is
// re-entrant, so the holder may go on opening archives and members. Keep
// member readers short-lived: read the member and drop the reader.
//
// Releasing a name closes its container (its member list and archive file);
// an empty name closes all. Containers stay cached, and the next use through
// any proxy reads the archive again.
//
// One handler is the current one at a time (the persistence manager's). It
// registers the extension with the factory the first time a handler is made
// in the process; the registration stays, and while no handler is current
// the factory's opens of "zip" archives answer none. Proxies and member
// readers share the containers and the lock, so they may outlive the
// handler.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "serialization/bti/mutex.h"
#include "serialization/seri/file_container.h"
#include "storage/pla/zip_file_container.h"

namespace PLA {

class CZIPFileHandler {
 public:
  using TContainerPtr = SERI::IFileContainer::TContainerPtr;

  // Becomes the current handler; a second current handler is an assertion
  // failure.
  CZIPFileHandler();
  // No longer current; closes every container.
  ~CZIPFileHandler();
  CZIPFileHandler(const CZIPFileHandler&) = delete;
  CZIPFileHandler& operator=(const CZIPFileHandler&) = delete;

  // The factory's open function: a new proxy of the archive's container;
  // none without a current handler.
  static TContainerPtr openContainer(const std::string& archiveName);
  // The factory's release function.
  static void releaseContainer(const std::string& archiveName);

  // The number of containers cached.
  std::size_t getContainerCount();

  class CZIPFileContainerProxy;

 private:
  using TSharedContainer = std::shared_ptr<CZIPFileContainer>;

  TContainerPtr open(const std::string& archiveName);
  void release(const std::string& archiveName);

  std::shared_ptr<BTI::CMutex> mutex_;
  std::map<std::string, TSharedContainer> containers_;
};

namespace detail {
// Called on a thread that finds the handler's lock held and is about to wait
// for it (none by default; none clears it): the seam through which tests
// see that an access waits for a member reader to go.
void setLockWaitHook(void (*hook)()) noexcept;
}  // namespace detail

}  // namespace PLA
