// Container files (ZIP archives) and the paths that name their members:
// "startupscripts.zip|_action_startusc.xml" is the member _action_startusc.xml
// of the archive startupscripts.zip.
//
// A container kind registers itself by file extension with the process-wide
// `IFileContainer::CFactory` (the persistence layer registers "zip" while it
// is created, before any container is opened); afterwards the factory is only
// read, so it takes no lock. Extensions are compared in lower case. The
// containers it opens stay with the handler that registered the extension
// until they are released.
#pragma once

#include <map>
#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "storage/fsai/file_access.h"

namespace SERI {

class IFileContainer {
 public:
  using TReaderPtr = MMU::CGenericRcPtr<FSAI::IReader>;
  using TEnumeratorPtr = FSAI::TFileEnumeratorPtr;

  class CFactory;
  using TContainerPtr = MMU::CGenericRcPtr<IFileContainer>;

  virtual ~IFileContainer() = default;
  // Releases the open container file.
  virtual void close() = 0;
  // Size of the member in bytes; 0 when there is no such member.
  virtual std::int32_t getFileSize(const std::string& memberName) = 0;
  // The members matching the pattern ("*" as wildcard).
  virtual TEnumeratorPtr getEnumerator(const std::string& pattern) = 0;
  // A reader of the member; null when absent.
  virtual TReaderPtr openFile(const std::string& memberName) = 0;
  // Reads the container's directory; false when that fails.
  virtual bool open() = 0;
};

class IFileContainer::CFactory {
 public:
  using TOpenFunction = TContainerPtr (*)(const std::string& path);
  using TReleaseFunction = void (*)(const std::string& path);

  virtual ~CFactory() = default;

  // Made on first use, destroyed at exit.
  static CFactory& getInstance();

  // An empty path releases every container of every kind; any other path
  // the containers of its extension's kind.
  virtual void releaseContainer(const std::string& path);
  // The opened container of the path's kind, or null (no kind registered
  // for the extension, or the container could not be opened).
  virtual TContainerPtr openContainer(const std::string& path);

  // The extension is lower-cased; registering one twice is an assertion
  // failure.
  void registerExtension(const std::string& extension, TOpenFunction open,
                         TReleaseFunction release);
  // A reader of "archive|member"; null when the path has no member part, the
  // archive cannot be opened or holds no such member.
  TReaderPtr openFile(const std::string& path);

 protected:
  CFactory() = default;

 private:
  std::map<std::string, TReleaseFunction> releaseMap_;
  std::map<std::string, TOpenFunction> openMap_;
};

}  // namespace SERI
