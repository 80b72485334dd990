// The value of a feature node: a catalog node whose property
// `VYX_FEATURE_TYPE` (242) says which property holds its value: 1 and 3
// `VYX_FEATURE_LONG_VALUE` (236), 2 and 4 `VYX_FEATURE_STRING_VALUE` (234),
// 5 and 6 `VYX_FEATURE_BOOL_VALUE` (235); other types have none. A feature
// node without a type is an assertion failure.
#pragma once

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/pcc/catalog_node.h"

namespace PCC {

class CPccUtils {
 public:
  CPccUtils() = delete;

  // The value property of the node's type; none for a null node or a type
  // without one.
  static MMU::CRcPtrConst<PARI::CParameter> getFeatureValue(const MMU::CRcPtr<CCatalogNode>& node);
  // Stores a copy of the value (an empty value for none) as the default of
  // a new value property of the node's type; nothing for a null node or a
  // type without one.
  static void setFeatureValue(const MMU::CRcPtr<CCatalogNode>& node, const PARI::CVariant* value);
};

}  // namespace PCC
