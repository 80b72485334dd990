#include "serialization/seri/file_container.h"

#include <vector>

#include "serialization/seri/utilities.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

// The lower-cased text after the last "." of the path; the whole lower-cased
// path when it holds no ".".
std::string extensionOf(const std::string& path) {
  std::string lower = path;
  toLowerCase(lower);
  std::vector<std::string> parts;
  if (splitAtSeparator(lower, '.', parts)) return parts.back();
  return lower;
}

}  // namespace

IFileContainer::CFactory& IFileContainer::CFactory::getInstance() {
  static CFactory instance;
  return instance;
}

void IFileContainer::CFactory::registerExtension(const std::string& extension,
                                                 TOpenFunction open, TReleaseFunction release) {
  std::string key = extension;
  toLowerCase(key);
  const bool added = openMap_.emplace(key, open).second;
  TCSI::assertThat(added, "seri/defaultconfig/ifilecontainer");
  releaseMap_.emplace(key, release);
}

IFileContainer::TContainerPtr IFileContainer::CFactory::openContainer(const std::string& path) {
  const auto found = openMap_.find(extensionOf(path));
  if (found == openMap_.end() || found->second == nullptr) return TContainerPtr();
  TContainerPtr container = found->second(path);
  if (!container.isNull() && !container->open()) return TContainerPtr();
  return container;
}

void IFileContainer::CFactory::releaseContainer(const std::string& path) {
  if (path.empty()) {
    for (const auto& [extension, release] : releaseMap_) {
      if (release != nullptr) release(path);
    }
    return;
  }
  const auto found = releaseMap_.find(extensionOf(path));
  if (found != releaseMap_.end() && found->second != nullptr) found->second(path);
}

IFileContainer::TReaderPtr IFileContainer::CFactory::openFile(const std::string& path) {
  std::vector<std::string> parts;
  if (!splitAtSeparator(path, '|', parts)) return TReaderPtr();
  TContainerPtr container = openContainer(parts.front());
  if (container.isNull()) return TReaderPtr();
  std::string member;
  for (std::size_t i = 1; i < parts.size(); ++i) member += parts[i];
  return container->openFile(member);
}

}  // namespace SERI
