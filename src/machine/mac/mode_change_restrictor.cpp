/*
 * Keeps a map from a starting run mode to its white-list entry and describes it for storage. load
 * hands this object to the persistence manager; describe passes it on as the factory too, so that
 * create can build the entries a stored list names, and the map owns them until the destructor
 * deletes them.
 */
#include "machine/mac/mode_change_restrictor.h"

#include "serialization/seri/collections.h"
#include "storage/plai/persistence_mgr.h"
#include "machine/mac/mac_trace.h"
#include "system/tcsi/assertion.h"

namespace MAC {

namespace {
constexpr const char* kSource = "mac/defaultconfig/cmodechangerestrictor";
}  // namespace

void CModeChangeRestrictor::CWhiteListEntry::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<std::uint16_t>> toModes("ToModes", &ToModes);
  context.addCollection(toModes);
}

CModeChangeRestrictor::~CModeChangeRestrictor() {
  for (auto& entry : whiteMap_) delete entry.second;
}

void CModeChangeRestrictor::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::uint16_t, CWhiteListEntry> whiteMap("WhiteMap", &whiteMap_, this);
  context.addCollection(whiteMap);
}

SERI::IComplexType* CModeChangeRestrictor::create(const std::string& className) {
  if (className == CWhiteListEntry::kClassName) return new CWhiteListEntry();
  // The name comes from the stored object: a damaged list fails its load
  // (and so the reading of the configuration) instead of stopping here.
  traceLine(TCSI::eTraceError, "ModeChangeWhiteList: the class '" + className + "' is no white-list entry");
  return nullptr;
}

bool CModeChangeRestrictor::load() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr && persistence->loadObject(*this, kClassName);
}

void CModeChangeRestrictor::setEntry(std::uint16_t fromRunMode, CWhiteListEntry* entry) {
  TCSI::assertThat(entry != nullptr, kSource);
  auto [position, inserted] = whiteMap_.emplace(fromRunMode, entry);
  // emplace leaves a key that is already taken alone, so the old entry is replaced by hand. For
  // the entry already kept nothing may happen: deleting it would leave a dangling pointer in the
  // map.
  if (!inserted && position->second != entry) {
    delete position->second;
    position->second = entry;
  }
}

}  // namespace MAC
