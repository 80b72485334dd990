/*
 * Fills a map from set name to descriptor out of the configuration and answers which conditions a
 * named set holds. Reading runs through `describe`, which hands the serializer the map together
 * with this list as the factory, so the stored objects are made in `create`. The map holds plain
 * pointers that the list owns: the destructor and `setConditionSet` delete them.
 */
#include "machine/ccv/condition_sets.h"

#include "machine/ccv/ccv_trace.h"
#include "machine/ccvi/condition_items.h"
#include "serialization/seri/collections.h"
#include "system/tcsi/assertion.h"

namespace CCV {

namespace {
constexpr const char* kSource = "ccv/defaultconfig/cconditionsetdescriptorlist";
}  // namespace

void CConditionSetDescriptorList::CConditionSetDescriptor::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<std::string>> conditions("Conditions", &Conditions);
  context.addCollection(conditions);
}

const std::vector<std::int32_t>& CConditionSetDescriptorList::CConditionSetDescriptor::getConditionItems() {
  if (items_.empty()) {
    for (const std::string& name : Conditions) {
      const std::int32_t item = CCVI::getConditionItemId(name);
      // Id 0 stands for a name not in the table. Three names with the ids 5, 0 and 5 give {5, 5},
      // so an index into the result need not match the index into `Conditions`.
      if (item != 0) items_.push_back(item);
    }
  }
  return items_;
}

CConditionSetDescriptorList::~CConditionSetDescriptorList() {
  for (auto& entry : sets_) delete entry.second;
}

void CConditionSetDescriptorList::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::string, CConditionSetDescriptor> sets("ConditionSets", &sets_, this);
  context.addCollection(sets);
}

SERI::IComplexType* CConditionSetDescriptorList::create(const std::string& className) {
  if (className == CConditionSetDescriptor::kClassName) return new CConditionSetDescriptor();
  traceLine(TCSI::eTraceError, "CCV_ConditionSets: the class '" + className + "' is no condition set");
  return nullptr;
}

CConditionSetDescriptorList::CConditionSetDescriptor* CConditionSetDescriptorList::findConditionSet(
    const std::string& name) const {
  const auto found = sets_.find(name);
  return found == sets_.end() ? nullptr : found->second;
}

bool CConditionSetDescriptorList::validateConditionNames() const {
  bool valid = true;
  for (const auto& [setName, descriptor] : sets_) {
    for (const std::string& name : descriptor->Conditions) {
      if (CCVI::getConditionItemId(name) != 0) continue;
      traceLine(TCSI::eTraceError, "Unknown Condition: " + name);
      // The loop goes on after a bad name, so one call reports them all.
      valid = false;
    }
  }
  return valid;
}

void CConditionSetDescriptorList::setConditionSet(const std::string& name, CConditionSetDescriptor* descriptor) {
  TCSI::assertThat(descriptor != nullptr, kSource);
  auto [position, inserted] = sets_.emplace(name, descriptor);
  // Setting the pointer already kept must not delete it, or the map would be left pointing to a
  // destroyed descriptor.
  if (!inserted && position->second != descriptor) {
    delete position->second;
    position->second = descriptor;
  }
}

}  // namespace CCV
