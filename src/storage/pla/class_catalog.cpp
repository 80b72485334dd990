#include "storage/pla/class_catalog.h"

#include <algorithm>
#include <deque>

#include "storage/pla/pla_trace.h"
#include "storage/pla/storage_handler.h"

namespace PLA {
namespace {

using TFreeIds = std::deque<std::uint16_t>;

// Whether the free-id list leaves the id free: listed, or at or above its
// last element, the lowest id never handed out.
bool isFree(const TFreeIds& ids, std::uint16_t id) {
  return !ids.empty() && (id >= ids.back() || std::find(ids.begin(), ids.end(), id) != ids.end());
}

// The ids free under both lists, in the stored list's order first: an id in
// use under either may belong to a stored object.
TFreeIds freeUnderBoth(const TFreeIds& stored, const TFreeIds& imported) {
  if (stored.empty()) return imported;
  if (imported.empty()) return stored;
  TFreeIds merged;
  for (const TFreeIds* list : {&stored, &imported}) {
    for (std::size_t i = 0; i + 1 < list->size(); ++i) {
      const std::uint16_t id = (*list)[i];
      if (isFree(stored, id) && isFree(imported, id) &&
          std::find(merged.begin(), merged.end(), id) == merged.end()) {
        merged.push_back(id);
      }
    }
  }
  merged.push_back(std::max(stored.back(), imported.back()));
  return merged;
}

}  // namespace

CClassCatalog::CClassCatalog()
    : archive_(CStorageHandler::kCatalogArchive), version_("EmulatorOrvanelTavi", 33, 20, 31) {
  (void)load();
}

CClassCatalog::~CClassCatalog() {
  for (IClassClass* entry : classes_) delete entry;
}

bool CClassCatalog::load() {
  CStorageHandler::CCatalogLoader::setImportName(version_.toString());
  CClassClass entry(nullptr, CStorageHandler::kCatalogClassId, CStorageHandler::kCatalogName,
                    CStorageHandler::kCatalogArchive,
                    CStorageHandler::CCatalogLoader::getImportName(), ".xml");
  entry.setArchive(&archive_);
  IClassClass::TCatalog stored;
  const bool importing = entry.hasImportFile(CStorageHandler::kCatalogClassId);
  if (importing) {
    CStorageHandler::CCatalogLoader previous(stored);
    if (!entry.loadFromArchive(CStorageHandler::kCatalogClassId, &previous)) {
      for (IClassClass* partial : stored) delete partial;
      stored.clear();
    }
  }
  CStorageHandler::CCatalogLoader loader(classes_);
  SERI::IComplexType* object = &loader;
  const bool loaded = entry.loadObject(&object, CStorageHandler::kCatalogClassId, &loader, nullptr);
  if (!loaded) {
    for (IClassClass* partial : classes_) delete partial;
    classes_.clear();
  }
  if (loaded && importing && !stored.empty()) {
    keepFreeIdsOf(stored);
    if (!entry.storeObject(&loader)) {
      traceLine(TCSI::eTraceError, "CClassCatalog: the imported catalog could not be stored");
    }
  }
  for (IClassClass* old : stored) delete old;
  return loaded;
}

void CClassCatalog::keepFreeIdsOf(const IClassClass::TCatalog& stored) {
  for (IClassClass* each : classes_) {
    auto* entry = dynamic_cast<CClassClass*>(each);
    auto* before = dynamic_cast<CClassClass*>(IClassClass::findIn(stored, each->getName()));
    if (entry != nullptr && before != nullptr) {
      entry->setNextObjectIds(freeUnderBoth(before->getNextObjectIds(), entry->getNextObjectIds()));
    }
  }
}

IClassClass* CClassCatalog::findClass(const std::string& name) const {
  return IClassClass::findIn(classes_, name);
}

}  // namespace PLA
