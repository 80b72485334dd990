/*
 * Asks for both node pools; the results are dropped deliberately.
 */
#include "storage/pcc/pcc_statics.h"

#include "storage/pcc/catalog_node.h"

namespace PCC {

void buildStatics() {
  (void)CCatalogFolder::getPool();
  (void)CCatalogEntry::getPool();
}

}  // namespace PCC
