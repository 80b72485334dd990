/*
 * Reads and writes a feature node's value through one mapping: `valuePropertyOf` turns the node's
 * type into a property id, so getter and setter agree on where the value lives. An id of -1 means
 * the type has no value, and both then leave the node's value alone.
 */
#include "storage/pcc/pcc_utils.h"

#include "parameters/pari/param_ids.h"
#include "system/tcsi/assertion.h"

namespace PCC {
namespace {

// The value property of the node's feature type, or -1.
std::int32_t valuePropertyOf(const CCatalogNode& node) {
  const MMU::CRcPtrConst<PARI::CParameter> type = node.getProperty(PARI::VYX_FEATURE_TYPE);
  TCSI::assertThat(!type.isNull(), "pcc/defaultconfig/cpccutils");
  const PARI::CVariant* value = type->getValue(PARI::TEMP, true);
  // A missing or non-numeric type value counts as 0, which falls to the default case and gives -1.
  const std::int32_t kind =
      value != nullptr && (value->isNumeric() || value->isBool()) ? value->getLong() : 0;
  switch (kind) {
    case 1:
    case 3: return PARI::VYX_FEATURE_LONG_VALUE;
    case 2:
    case 4: return PARI::VYX_FEATURE_STRING_VALUE;
    case 5:
    case 6: return PARI::VYX_FEATURE_BOOL_VALUE;
    default: return -1;
  }
}

}  // namespace

MMU::CRcPtrConst<PARI::CParameter> CPccUtils::getFeatureValue(
    const MMU::CRcPtr<CCatalogNode>& node) {
  if (node.isNull()) return {};
  const std::int32_t id = valuePropertyOf(*node);
  return id < 0 ? MMU::CRcPtrConst<PARI::CParameter>() : node->getProperty(id);
}

void CPccUtils::setFeatureValue(const MMU::CRcPtr<CCatalogNode>& node, const PARI::CVariant* value) {
  if (node.isNull()) return;
  const std::int32_t id = valuePropertyOf(*node);
  if (id < 0) return;
  // The new parameter gets its own variant, so the caller keeps `value`; `setProperty` then stores
  // a clone of that parameter.
  PARI::CVariant* copy = value != nullptr ? value->clone() : new PARI::CVariant();
  node->setProperty(MMU::CRcPtrConst<PARI::CParameter>(new PARI::CParameter(id, copy)));
}

}  // namespace PCC
