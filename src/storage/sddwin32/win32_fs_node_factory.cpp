#include "storage/sddwin32/win32_fs_node_factory.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/byte_array.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/utilities.h"
#include "storage/fsai/file_access.h"
#include "storage/sddi/node_name.h"
#include "storage/sddwin32/sddwin32_trace.h"

namespace SDDWin32 {
namespace {

constexpr const char* kWho = "CWin32FsNodeFactory";

bool isDesign(const std::string& name) {
  return SERI::endsWithNoCase(name, ".exp") || SERI::endsWithNoCase(name, ".dst");
}

// The file names of one listing, to find a design's colour file among them
// as the path layer finds a name (the exact one, else the first in the
// listing's byte order that matches without regard to case) without asking
// the file system once for every design: a colour file that is missing
// would make it search the whole directory each time.
class CNameIndex {
 public:
  void add(const std::string& name) {
    exact_.insert(name);
    folded_.emplace(folded(name), name);  // the first of a case stays
  }
  // The listed name that stands for the wanted one, or null.
  const std::string* find(const std::string& wanted) const {
    if (const auto it = exact_.find(wanted); it != exact_.end()) return &*it;
    const auto it = folded_.find(folded(wanted));
    return it != folded_.end() ? &it->second : nullptr;
  }

 private:
  static std::string folded(std::string name) {
    SERI::toLowerCase(name);
    return name;
  }

  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, std::string> folded_;
};

}  // namespace

CWin32FsNodeFactory::CWin32FsNodeFactory(bool embroideryDesigns, std::string path,
                                         const SDDI::TPropertiesPtr& filter)
    : embroideryDesigns_(embroideryDesigns), path_(std::move(path)), filter_(filter) {}

CWin32FsNodeFactory::~CWin32FsNodeFactory() { unloadChildren(); }

MMU::CRcPtr<PCC::CCatalogEntry> CWin32FsNodeFactory::createEntry(const std::string& name,
                                                                 const PARI::IParameterSet&) {
  traceLine(TCSI::eTraceInfo, "properties are ignored");
  return createEntry(name);
}

MMU::CRcPtr<PCC::CCatalogEntry> CWin32FsNodeFactory::createEntry(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), kWho, name)) return {};
  auto* entry = new PCC::CCatalogEntry(name, owner_);
  entry->addRef();
  created_.push_back(entry);
  return MMU::CRcPtr<PCC::CCatalogEntry>(entry);
}

MMU::CRcPtr<PCC::CCatalogFolder> CWin32FsNodeFactory::createFolder(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), kWho, name)) return {};
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (files == nullptr || !files->createDirectory(childPath(name))) return {};
  auto* folder = new PCC::CCatalogFolder(
      name, owner_, new CWin32FsNodeFactory(embroideryDesigns_, childPath(name), filter_));
  folder->addRef();
  created_.push_back(folder);
  return MMU::CRcPtr<PCC::CCatalogFolder>(folder);
}

PCC::IChildNodeFactory::TChildren& CWin32FsNodeFactory::getChildren() {
  const BTI::CMutexGuard guard(getMutex());
  if (!reload_) return children_;
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  unloadChildren();
  if (files == nullptr) return children_;
  std::vector<FSAI::CFileEnumEntry> items;
  CNameIndex filesHere;
  for (const FSAI::TFileEnumeratorPtr found = files->createEnumerator(path_ + "\\*");
       found->hasNext();) {
    FSAI::CFileEnumEntry item = found->getNext();
    if (item.fileName == "." || item.fileName == "..") continue;
    if (!item.isDirectory()) filesHere.add(item.fileName);
    items.push_back(std::move(item));
  }
  for (const FSAI::CFileEnumEntry& item : items) {
    if (SDDI::checkNodeName(item.fileName) != nullptr) continue;
    PCC::CCatalogNode* node = nullptr;
    if (item.isDirectory()) {
      node = new PCC::CCatalogFolder(
          item.fileName, owner_,
          new CWin32FsNodeFactory(embroideryDesigns_, childPath(item.fileName), filter_));
    } else if (!embroideryDesigns_ || isDesign(item.fileName)) {
      auto* entry = new PCC::CCatalogEntry(item.fileName, owner_);
      entry->setSize(item.fileSize);
      if (embroideryDesigns_) {
        const std::string wanted = item.fileName.substr(0, item.fileName.size() - 3) + "inf";
        if (const std::string* companion = filesHere.find(wanted)) {
          attachColourInformation(*entry, childPath(*companion));
        }
      }
      node = entry;
    } else {
      continue;
    }
    node->addRef();
    created_.push_back(node);
  }
  // Commit: folders always stay, entries only when they match the filter.
  for (PCC::CCatalogNode* node : created_) {
    if (node->isEntry() && !filter_.isNull() && !node->matches(*filter_)) {
      node->release();
    } else {
      children_.push_back(node);
    }
  }
  created_.clear();
  return children_;
}

void attachColourInformation(PCC::CCatalogEntry& entry, const std::string& companionPath) {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (files == nullptr) return;
  const std::unique_ptr<FSAI::IReader> reader(files->createReader(false, companionPath));
  if (!reader->isOk() || !reader->seek(0, FSAI::eSeekEnd)) return;
  const std::int32_t size = reader->tell();
  if (!reader->isOk() || size <= 0) return;
  if (size > 0xFFFF) {
    // The property's byte array counts its length in 16 bits.
    traceLine(TCSI::eTraceWarning, "colour information " + companionPath + " is too long (" +
                                       std::to_string(size) + " bytes); listed without it");
    return;
  }
  auto* bytes = new BTI::CByteArray(static_cast<std::uint16_t>(size));
  if (!reader->seek(0, FSAI::eSeekStart) || reader->read(bytes->getData(), size) != size) {
    delete bytes;
    return;
  }
  entry.setProperty(MMU::CRcPtrConst<PARI::CParameter>(
      new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(bytes))));
}

void CWin32FsNodeFactory::unloadChildren() {
  const BTI::CMutexGuard guard(getMutex());
  releaseNodes(created_);
  releaseNodes(children_);
}

bool CWin32FsNodeFactory::removeChild(const std::string& name,
                                      bool (FSAI::IAbstractFactory::*remove)(const std::string&)) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), kWho, name)) return false;
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  reload_ = files != nullptr && (files->*remove)(childPath(name));
  return reload_;
}

bool CWin32FsNodeFactory::removeEntry(const std::string& name) {
  return removeChild(name, &FSAI::IAbstractFactory::deleteFile);
}

bool CWin32FsNodeFactory::removeFolder(const std::string& name) {
  return removeChild(name, &FSAI::IAbstractFactory::removeDirectory);
}

bool CWin32FsNodeFactory::renameNode(PCC::CCatalogNode& node, const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), kWho, node.getName()) || !SDDI::acceptNodeName(traceSource(), kWho, name)) {
    return false;
  }
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  // The file access never renames over a file that is there.
  if (files == nullptr || !files->renameFile(childPath(node.getName()), childPath(name))) return false;
  node.setName(name);
  reload_ = true;
  return true;
}

}  // namespace SDDWin32
