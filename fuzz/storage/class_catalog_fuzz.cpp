// The stored class catalog is whatever "ClassCatalog.oba" held: whatever the
// bytes of its record, compressed or not, the catalog reads without a crash
// and without making more entries than the bytes could hold; a catalog that
// reads is sorted by its upper-case names, and stored and read again it
// gives the same entries. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "record_archive.h"
#include "serialization/seri/utilities.h"
#include "storage/pla/class_class.h"
#include "storage/pla/storage_handler.h"

namespace class_catalog_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

struct CCatalog {
  PLA::IClassClass::TCatalog entries;
  ~CCatalog() {
    for (PLA::IClassClass* entry : entries) delete entry;
  }
};

bool load(vyxfuzz::CRecordArchive& archive, bool compressed, CCatalog& catalog) {
  PLA::CClassClass entry(nullptr, 1, "CLASS_CATALOG", "ClassCatalog.oba", "", ".xml");
  entry.setStoreCompressed(compressed);
  entry.setArchive(&archive);
  PLA::CStorageHandler::CCatalogLoader loader(catalog.entries);
  return entry.loadFromArchive(1, &loader);
}

std::string namesOf(const CCatalog& catalog) {
  std::string names;
  for (const PLA::IClassClass* entry : catalog.entries) names += entry->getName() + "|";
  return names;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  vyxfuzz::CRecordArchive archive(1);
  archive.record.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  CCatalog first;
  const bool loaded = load(archive, compressed, first);
  // Each entry takes at least the 2 bytes of its class name's length.
  check(compressed || first.entries.size() <= size / 2);
  if (!loaded) return 0;
  for (std::size_t i = 0; i < first.entries.size(); ++i) {
    std::string upper = first.entries[i]->getName();
    SERI::toUpperCase(upper);
    check(upper == first.entries[i]->getName());
    if (i > 0) check(!PLA::IClassClass::lessByName(first.entries[i], first.entries[i - 1]));
  }
  {
    PLA::CClassClass entry(nullptr, 1, "CLASS_CATALOG", "ClassCatalog.oba", "CLASS_CATALOG", ".xml");
    entry.setStoreCompressed(compressed);
    entry.setArchive(&archive);
    PLA::CStorageHandler::CCatalogLoader loader(first.entries);
    check(entry.storeObject(&loader));
  }
  CCatalog second;
  check(load(archive, compressed, second));
  check(namesOf(second) == namesOf(first));
  return 0;
}

VYX_FUZZ_TARGET(class_catalog_fuzz, fuzzOneInput, nullptr);

}  // namespace class_catalog_fuzz
