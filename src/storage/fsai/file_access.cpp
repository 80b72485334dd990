/*
 * Holds the installed file-access factory in one atomic slot and builds the factory's default
 * operations on its virtual ones. The existence test goes through createEnumerator, and the
 * default replacement chains exists, deleteFile and renameFile, so a derived factory's own
 * versions take effect in both.
 */
#include "storage/fsai/file_access.h"

#include <algorithm>
#include <atomic>

#include "core/ossi/os_service_mgr.h"
#include "platform/os/system_path.h"
#include "system/tcsi/assertion.h"

namespace FSAI {
namespace {
// Set before the system's threads start and cleared after they end.
std::atomic<IAbstractFactory*> gFactory{nullptr};
}  // namespace

void IFileEnumerator::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void IFileEnumerator::release() {
  // The count starts at 0, so each release must pair with an earlier addRef: going from 1 to 0
  // deletes, going from 0 to -1 would not.
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

bool IAbstractFactory::exists(const std::string& path) {
  const TFileEnumeratorPtr matches = createEnumerator(path);
  TCSI::assertThat(!matches.isNull(), "fsai/defaultconfig/iabstractfactory");
  return matches->hasNext();
}

bool IAbstractFactory::replaceFile(const std::string& oldPath, const std::string& newPath) {
  // The order matters: renameFile refuses an existing new name, so that file goes first, and a
  // failed delete skips the rename.
  return (!exists(newPath) || deleteFile(newPath)) && renameFile(oldPath, newPath);
}

bool IAbstractFactory::exchangeFolders(const std::string&, const std::string&) { return false; }

std::string IAbstractFactory::getBootloaderVersion() { return "none: the emulated machine has no boot loader"; }

std::string IAbstractFactory::getId() { return "No Id"; }

void IAbstractFactory::toForwardSlashes(std::string& path) {
  std::replace(path.begin(), path.end(), '\\', '/');
}

std::string describeWriteFailure(const std::string& path, const IWriter& writer,
                                 const char* otherwise) {
  const std::error_code error = writer.getError();
  // An error code of 0 tests false, so the caller's words appear instead of a message for success.
  return osl::reportedPath(path) + " cannot be written: " +
         (error ? error.message() : std::string(otherwise));
}

IAbstractFactory* getFileAccessFactory() noexcept { return gFactory.load(); }

void setFileAccessFactory(IAbstractFactory* factory) {
  IAbstractFactory* expected = nullptr;
  TCSI::assertThat(factory != nullptr && gFactory.compare_exchange_strong(expected, factory),
                   "fsai/defaultconfig/iabstractfactory");
}

void deleteFileAccessFactory() { delete gFactory.exchange(nullptr); }

}  // namespace FSAI
