#include "storage/pla/class_catalog.h"

#include <algorithm>
#include <string_view>

#include "storage/pla/pla_trace.h"
#include "storage/pla/storage_handler.h"

namespace PLA {
namespace {

// Whether two entries of one class name describe the class alike; the free
// ids are not compared: the stored list has moved on with the objects stored.
bool sameDescription(const IClassClass& a, const IClassClass& b) {
  return a.getObjectId() == b.getObjectId() && a.getArchiveName() == b.getArchiveName() &&
         a.getImportFileName() == b.getImportFileName() &&
         std::string_view(a.getClassName()) == b.getClassName();
}

// The kept entry of another name that stores its objects under the same
// class id in the same archive, or none.
const IClassClass* clashOf(const IClassClass::TCatalog& kept, const IClassClass& entry) {
  for (const IClassClass* each : kept) {
    if (each->getObjectId() == entry.getObjectId() &&
        each->getArchiveName() == entry.getArchiveName()) {
      return each;
    }
  }
  return nullptr;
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
    mergeInto(stored);
    if (!entry.storeObject(&loader)) {
      traceLine(TCSI::eTraceError, "CClassCatalog: the merged catalog could not be stored");
    }
  }
  for (IClassClass* old : stored) delete old;
  return loaded;
}

void CClassCatalog::mergeInto(IClassClass::TCatalog& stored) {
  IClassClass::TCatalog imported;
  imported.swap(classes_);
  for (IClassClass*& entry : imported) {
    const IClassClass* kept = IClassClass::findIn(stored, entry->getName());
    if (kept != nullptr) {
      if (!sameDescription(*kept, *entry)) {
        traceLine(TCSI::eTraceWarning, "CClassCatalog: the class " + entry->getName() +
                                           " is kept as stored; the imported catalog describes it "
                                           "otherwise");
      }
      continue;
    }
    if (const IClassClass* clash = clashOf(stored, *entry)) {
      traceLine(TCSI::eTraceError, "CClassCatalog: the class " + entry->getName() +
                                       " is refused: its class id " +
                                       std::to_string(entry->getObjectId()) + " in " +
                                       entry->getArchiveName() + " is that of the class " +
                                       clash->getName());
      continue;
    }
    stored.push_back(entry);
    entry = nullptr;
  }
  for (IClassClass* refused : imported) delete refused;
  std::stable_sort(stored.begin(), stored.end(), &IClassClass::lessByName);
  classes_.swap(stored);
}

IClassClass* CClassCatalog::findClass(const std::string& name) const {
  return IClassClass::findIn(classes_, name);
}

}  // namespace PLA
