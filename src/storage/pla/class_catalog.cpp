#include "storage/pla/class_catalog.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/pla_trace.h"
#include "storage/pla/storage_handler.h"
#include "system/exmi/exception.h"
#include "system/exmi/exmi_messages.h"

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

// Whether an entry read from a damaged catalog still describes a class: a
// name, an archive and, for an archive of its own, a class id.
bool isWhole(const IClassClass& entry) {
  return !entry.getName().empty() && !entry.getArchiveName().empty() &&
         (entry.getObjectId() != 0 || dynamic_cast<const CZIPClassClass*>(&entry) != nullptr);
}

// Whether the import gives the entry's class id to a class of another name:
// a class id never passes to another class, so such an entry of a damaged
// catalog is one whose name the damage changed.
bool holdsAnImportedId(const IClassClass& entry, const IClassClass::TCatalog& imported) {
  if (entry.getObjectId() == 0) return false;
  for (const IClassClass* each : imported) {
    if (each->getObjectId() == entry.getObjectId() && each->getName() != entry.getName()) return true;
  }
  return false;
}

// Keeps of the entries read from a damaged catalog those that still read
// whole and, for a class the import knows, describe it alike: what the
// damage may have changed in such an entry is taken from the import. An
// entry under a name the import does not know, holding a class id the import
// gives to another class, goes: the import's class takes its id.
void keepReadable(IClassClass::TCatalog& salvaged, const IClassClass::TCatalog& imported) {
  std::erase_if(salvaged, [&](IClassClass* entry) {
    const IClassClass* known = IClassClass::findIn(imported, entry->getName());
    const bool keep = isWhole(*entry) && (known == nullptr ? !holdsAnImportedId(*entry, imported)
                                                           : sameDescription(*known, *entry));
    if (!keep) delete entry;
    return !keep;
  });
}

// Says what became of a catalog archive that could not be read: on the
// standard output through the exception manager, and in the trace.
void reportDamage(const std::string& text) {
  traceLine(TCSI::eTraceError, "CClassCatalog: " + text);
  EXMI::CMsgEXMThrowException::channel().send(
      *new EXMI::CMsgEXMThrowException(EXMI::eVYX_DataFormatError, EXMI::eSeverityError, text),
      nullptr);
}

// Moves what stands under the name out of the way, to the first free name
// "<name>.damaged", "<name>.damaged-2", ...; answers that name, or none when
// it could not be moved.
std::string putAside(const std::string& name) {
  constexpr int kNames = 99;
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  for (int n = 1; files != nullptr && n <= kNames; ++n) {
    const std::string aside = name + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
    if (files->renameFile(name, aside)) return aside;
  }
  return {};
}

bool isPresent(const std::string& name) {
  const osl::CHostPath host = osl::toHostPath(name);
  return host.ok() && osl::pathExists(host.path);
}

// A catalog not read from its archive (missing, or put aside) does not know
// which ids the stored objects hold: the free ids of each class are cleared
// of those its archive holds, and the open end goes past the highest, so
// that no new object takes the place of a stored one.
void skipHeldIds(const IClassClass::TCatalog& entries) {
  std::map<std::string, std::unique_ptr<CFlashFileArchive>> archives;
  for (IClassClass* each : entries) {
    auto* entry = dynamic_cast<CClassClass*>(each);
    if (entry == nullptr || entry->isEepromArchive()) continue;
    std::unique_ptr<CFlashFileArchive>& archive = archives[entry->getArchiveName()];
    if (archive == nullptr) archive = std::make_unique<CFlashFileArchive>(entry->getArchiveName());
    std::set<std::uint16_t> held;
    std::uint16_t objectId = 0;
    std::uint16_t classId = 0;
    for (bool more = archive->getFirstObject(objectId, classId); more;
         more = archive->getNextObject(objectId, classId)) {
      if (classId == entry->getObjectId()) held.insert(objectId);
    }
    if (held.empty()) continue;
    std::deque<std::uint16_t> free = entry->getNextObjectIds();
    std::erase_if(free, [&](std::uint16_t id) { return held.contains(id); });
    const std::uint16_t highest = *held.rbegin();
    if ((free.empty() || free.back() <= highest) && highest != 0xFFFF) {
      free.push_back(static_cast<std::uint16_t>(highest + 1));
    }
    entry->setNextObjectIds(std::move(free));
  }
}

std::string classCount(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " class" : " classes");
}

}  // namespace

CClassCatalog::CClassCatalog()
    : archive_(std::make_unique<CFlashFileArchive>(CStorageHandler::kCatalogArchive)),
      version_("EmulatorOrvanelTavi", 33, 20, 31) {
  (void)load();
}

CClassCatalog::~CClassCatalog() {
  for (IClassClass* entry : classes_) delete entry;
}

bool CClassCatalog::load() {
  constexpr std::uint16_t kId = CStorageHandler::kCatalogClassId;
  const std::string archiveName = CStorageHandler::kCatalogArchive;
  CStorageHandler::CCatalogLoader::setImportName(version_.toString());
  const std::string importName = CStorageHandler::CCatalogLoader::getImportName();
  CClassClass entry(nullptr, kId, CStorageHandler::kCatalogName, archiveName, importName, ".xml");
  entry.setArchive(archive_.get());

  IClassClass::TCatalog stored;
  CStorageHandler::CCatalogLoader previous(stored);
  const bool readStored = entry.loadFromArchive(kId, &previous);
  // Something that holds no readable catalog under the archive's name is
  // put aside, so that the catalog can be written anew beside it.
  std::string aside;
  const bool damaged = !readStored && isPresent(archiveName);
  if (damaged) {
    aside = putAside(archiveName);
    if (!aside.empty()) {
      archive_ = std::make_unique<CFlashFileArchive>(archiveName);
      entry.setArchive(archive_.get());
    }
  }

  IClassClass::TCatalog imported;
  bool importing = false;
  if (entry.hasImportFile(kId)) {
    CStorageHandler::CCatalogLoader loader(imported);
    std::string why;
    importing = entry.readImportFile(kId, loader, &why);
    if (!importing) {
      importFault_ = "the catalog import " + importName + "1.xml cannot be read" + (why.empty() ? "" : ": " + why);
      traceLine(TCSI::eTraceError, "CClassCatalog: " + importFault_ + "; it is left as it is");
      for (IClassClass* partial : imported) delete partial;
      imported.clear();
    }
  }
  if (readStored) {
    // Read whole: every entry counts.
  } else if (damaged) {
    keepReadable(stored, imported);
  } else {
    for (IClassClass* partial : stored) delete partial;
    stored.clear();
  }
  const std::size_t salvaged = damaged ? stored.size() : 0;

  // The catalog to store: the stored one with what the import adds, or what
  // could be saved of a damaged one.
  bool changed = damaged;
  if (importing) {
    classes_.swap(imported);
    if (stored.empty()) {
      changed = true;
    } else {
      changed = mergeInto(stored) || changed;
    }
  } else {
    classes_.swap(stored);
  }
  for (IClassClass* old : stored) delete old;
  if (!readStored && !classes_.empty()) {
    skipHeldIds(classes_);
    changed = true;
  }

  // A catalog is stored beside nothing that could not be read: a damaged
  // archive that could not be put aside is left for a later start.
  bool kept = !changed || classes_.empty();
  if (!kept && (!damaged || !aside.empty())) {
    CStorageHandler::CCatalogLoader loader(classes_);
    kept = entry.storeObject(&loader);
    if (!kept) traceLine(TCSI::eTraceError, "CClassCatalog: the catalog could not be stored");
  }
  if (importing && kept) (void)entry.deleteImportFile(kId);

  if (damaged) {
    std::string text = archiveName + " cannot be read";
    text += aside.empty() ? " and cannot be put aside" : "; it was put aside as " + aside;
    if (importing) {
      text += "; the class catalog is rebuilt from " + importName + "1.xml";
    } else {
      text += "; there is no catalog import (" + importName +
              "1.xml) to rebuild the class catalog from: the run command installs it";
    }
    if (salvaged != 0) text += ", keeping " + classCount(salvaged) + " still readable in it";
    reportDamage(text);
  }
  return importing || readStored || !classes_.empty();
}

bool CClassCatalog::mergeInto(IClassClass::TCatalog& stored) {
  bool added = false;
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
    added = true;
  }
  for (IClassClass* refused : imported) delete refused;
  std::stable_sort(stored.begin(), stored.end(), &IClassClass::lessByName);
  classes_.swap(stored);
  return added;
}

IClassClass* CClassCatalog::findClass(const std::string& name) const {
  return IClassClass::findIn(classes_, name);
}

}  // namespace PLA
