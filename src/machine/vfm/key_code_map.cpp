/*
 * Builds the process-wide table of functions and their keys and answers lookups from it. The first
 * instance call loads the entries and sorts them by function code; findEntry bisects and depends
 * on that order, while containsKeyCode does not. The mutex covers only creation and deletion, so
 * callers use the returned pointer after the lock is released and must be done with it before
 * destroyInstance runs.
 */
#include "machine/vfm/key_code_map.h"

#include <algorithm>
#include <mutex>

#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace VFM {
namespace {

// Guards the making and the deleting of the one map; the map itself is
// read without it.
std::mutex& instanceMutex() {
  static std::mutex mutex;
  return mutex;
}
CKeyCodeMap* gInstance = nullptr;

}  // namespace

void CKeyCodeMapEntry::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint16_t> priority("Priority", &Priority);
  context.addSimple(priority);
  SERI::CSimpleAttribute<bool> onPressed("ActivationOnPressed", &ActivationOnPressed);
  context.addSimple(onPressed);
  SERI::CSimpleCollection<std::vector<std::uint16_t>> keyCodes("KeyCode", &KeyCode);
  context.addCollection(keyCodes);
  SERI::CSimpleAttribute<std::uint16_t> function("VirtualFunctionCode", &VirtualFunctionCode);
  context.addSimple(function);
  SERI::CSimpleCollection<std::vector<std::uint16_t>> excluded("XOR_Functions", &XOR_Functions);
  context.addCollection(excluded);
}

CKeyCodeMap* CKeyCodeMap::instance() {
  std::lock_guard lock(instanceMutex());
  if (gInstance == nullptr) {
    auto* map = new CKeyCodeMap();
    map->load();
    // Set only after load returns, so gInstance never points at a half-filled or unsorted map.
    gInstance = map;
  }
  return gInstance;
}

void CKeyCodeMap::destroyInstance() {
  std::lock_guard lock(instanceMutex());
  delete gInstance;
  gInstance = nullptr;
}

CKeyCodeMap::~CKeyCodeMap() {
  // Entries handed out by findEntry or getEntries are these same objects, so such pointers die
  // with the map.
  for (CKeyCodeMapEntry* entry : entries_) delete entry;
}

void CKeyCodeMap::load() {
  // Nothing stored, or a damaged store, leaves the map empty: every function
  // is then refused at registration, which says so in the trace.
  if (PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance()) {
    (void)persistence->loadObject(*this, kClassName);
  }
  sortEntries();
}

void CKeyCodeMap::sortEntries() {
  std::sort(entries_.begin(), entries_.end(), &CKeyCodeMapEntry::lessByFunctionCode);
}

const CKeyCodeMapEntry* CKeyCodeMap::findEntry(std::uint16_t functionCode) const {
  std::int32_t low = 0;
  // The bounds are signed because high can reach -1: at once for an empty map, or after probing
  // index 0 for a smaller code. Either way the loop ends and the result is null.
  std::int32_t high = static_cast<std::int32_t>(entries_.size()) - 1;
  while (high >= low) {
    // With codes 10, 20, 30 and a search for 30, mid is 1, 20 is too small, low becomes 2 and the
    // next probe hits.
    const std::int32_t mid = (low + high) / 2;
    const std::uint16_t code = entries_[static_cast<std::size_t>(mid)]->getVirtualFunctionCode();
    if (code < functionCode) {
      low = mid + 1;
    } else if (code > functionCode) {
      high = mid - 1;
    } else {
      return entries_[static_cast<std::size_t>(mid)];
    }
  }
  return nullptr;
}

bool CKeyCodeMap::containsKeyCode(std::uint16_t functionCode, std::uint16_t keyCode) const {
  // Scans on past a matching entry that lacks the key, so several entries sharing one function
  // code are all considered.
  for (const CKeyCodeMapEntry* entry : entries_) {
    if (entry->getVirtualFunctionCode() != functionCode) continue;
    const std::vector<std::uint16_t>& keys = entry->getKeyCodes();
    if (std::find(keys.begin(), keys.end(), keyCode) != keys.end()) return true;
  }
  return false;
}

void CKeyCodeMap::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<CKeyCodeMapEntry> entries("Entries", &entries_, this);
  context.addCollection(entries);
}

SERI::IComplexType* CKeyCodeMap::create(const std::string& className) {
  // Any other name comes from a damaged store: the collection skips that
  // element with its own trace line.
  if (className == CKeyCodeMapEntry::kClassName) return new CKeyCodeMapEntry();
  return nullptr;
}

}  // namespace VFM
