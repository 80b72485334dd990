#include "io/pdu/adjustment_table.h"

#include <algorithm>

#include "serialization/seri/collections.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace PDU {

void CAdjustmentTableEntry::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> index("Index", &Index);
  context.addSimple(index);
  SERI::CSimpleAttribute<std::int32_t> in("InValue", &InValue);
  context.addSimple(in);
  SERI::CSimpleAttribute<std::int32_t> out("OutValue", &OutValue);
  context.addSimple(out);
}

CAdjustmentTable::~CAdjustmentTable() { deleteEntries(); }

void CAdjustmentTable::deleteEntries() {
  for (CAdjustmentTableEntry* entry : entries_) delete entry;
  entries_.clear();
}

SERI::IInputStreamer& CAdjustmentTable::read(SERI::IInputStreamer& streamer) {
  deleteEntries();
  return IComplexType::read(streamer);
}

void CAdjustmentTable::setResolution(std::int32_t resolution) {
  resolution_ =
      resolution == 0 ? PARI::CNullableValue<std::int32_t>() : PARI::CNullableValue<std::int32_t>(resolution);
}

void CAdjustmentTable::describe(SERI::ISerContext& context) {
  // Streamed as its value; 0 stands for none both ways.
  std::int32_t resolution = resolution_.isNull() ? 0 : resolution_.getValue();
  SERI::CSimpleAttribute<std::int32_t> resolutionAttribute("Resolution", &resolution);
  context.addSimple(resolutionAttribute);
  setResolution(resolution);
  SERI::CSimpleAttribute<std::int32_t> min("Min", &Min);
  context.addSimple(min);
  SERI::CSimpleAttribute<std::int32_t> max("Max", &Max);
  context.addSimple(max);
  SERI::CComplexCollection<CAdjustmentTableEntry> table("Table", &entries_,
                                                        &SERI::CGlobalFactory::getInstance());
  context.addCollection(table);
}

bool CAdjustmentTable::computeIndex(std::int32_t value, std::int32_t& index) const {
  if (Min >= value) {
    index = 0;
    return true;
  }
  if (value > Max) value = Max;
  if (resolution_.isNull()) return false;
  if (value < Min || value > Max) return false;
  index = static_cast<std::int32_t>((std::int64_t{value} - Min) / resolution_.getValue());
  return true;
}

bool CAdjustmentTable::lookup(std::int32_t value, std::int32_t& outValue) const {
  std::int32_t index = 0;
  if (computeIndex(value, index) && index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
    outValue = entries_[static_cast<std::size_t>(index)]->OutValue;
    return true;
  }
  for (const CAdjustmentTableEntry* entry : entries_) {
    outValue = entry->OutValue;
    if (entry->InValue > value) break;
  }
  return true;
}

void CAdjustmentTable::sort() {
  const bool byIndex = !resolution_.isNull();
  std::stable_sort(entries_.begin(), entries_.end(),
                   [byIndex](const CAdjustmentTableEntry* a, const CAdjustmentTableEntry* b) {
                     return byIndex ? a->Index < b->Index : a->InValue < b->InValue;
                   });
}

}  // namespace PDU
