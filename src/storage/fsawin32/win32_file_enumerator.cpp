#include "storage/fsawin32/win32_file_enumerator.h"

#include <utility>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"

namespace FSAWin32 {
namespace {

FSAI::CFileEnumEntry entryOf(const std::string& folder, const std::string& name) {
  const osl::CFileStatus status = osl::fileStatus(folder + "/" + name);
  FSAI::CFileEnumEntry entry;
  entry.fileName = name;
  if (status.kind == osl::EFileKind::eDirectory) entry.attributes |= FSAI::CFileEnumEntry::eDirectory;
  if (status.readOnly) entry.attributes |= FSAI::CFileEnumEntry::eReadOnly;
  entry.fileSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(status.size));
  return entry;
}

}  // namespace

CWin32FileEnumerator::CWin32FileEnumerator(const std::string& pattern) {
  const osl::CSearchPattern search = osl::splitSearchPattern(pattern);
  if (!search.folder.ok() || search.namePattern.empty()) return;
  std::error_code error;
  const std::vector<osl::CDirectoryEntry> entries = osl::listDirectory(search.folder.path, error);
  if (error) return;
  for (const char* own : {".", ".."}) {
    if (osl::matchesPattern(own, search.namePattern)) {
      matches_.push_back({FSAI::CFileEnumEntry::eDirectory, own, 0});
    }
  }
  for (const osl::CDirectoryEntry& entry : entries) {
    if (osl::matchesPattern(entry.name, search.namePattern)) {
      matches_.push_back(entryOf(search.folder.path, entry.name));
    }
  }
  hasMore_ = !matches_.empty();
}

FSAI::CFileEnumEntry CWin32FileEnumerator::getNext() {
  if (!hasMore_) return {};
  FSAI::CFileEnumEntry entry = std::move(matches_[next_++]);
  hasMore_ = next_ < matches_.size();
  return entry;
}

}  // namespace FSAWin32
