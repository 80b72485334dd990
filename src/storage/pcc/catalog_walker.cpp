/*
 * Walks a folder tree through visitor calls and stops at the first entry that matches. Each
 * `collect` sets one filter and clears the other before `walk` starts the descent; `visitFolder`
 * sends children back through `accept`, and `visitEntry` puts a match in `found_`, which ends the
 * loops at every level. The filter and result live in the walker, so one walker serves one search
 * at a time.
 */
#include "storage/pcc/catalog_walker.h"

#include "system/tcsi/assertion.h"

namespace PCC {

MMU::CRcPtr<CCatalogEntry> CCatalogWalker::walk(const MMU::CRcPtrConst<CCatalogFolder>& folder) {
  found_ = MMU::CRcPtr<CCatalogEntry>();
  if (!folder.isNull()) folder->accept(this);
  // Copied to a local so that the members can be cleared: the walker then keeps no reference to
  // the entry and no pointer to the caller's set.
  MMU::CRcPtr<CCatalogEntry> found = found_;
  found_ = MMU::CRcPtr<CCatalogEntry>();
  parameter_ = MMU::CRcPtrConst<PARI::CParameter>();
  set_ = nullptr;
  return found;
}

MMU::CRcPtr<CCatalogEntry> CCatalogWalker::collect(
    const MMU::CRcPtrConst<CCatalogFolder>& folder,
    const MMU::CRcPtrConst<PARI::CParameter>& filter) {
  parameter_ = filter;
  set_ = nullptr;
  return walk(folder);
}

MMU::CRcPtr<CCatalogEntry> CCatalogWalker::collect(const MMU::CRcPtrConst<CCatalogFolder>& folder,
                                                   const PARI::IParameterSet& filter) {
  parameter_ = MMU::CRcPtrConst<PARI::CParameter>();
  set_ = &filter;
  return walk(folder);
}

void CCatalogWalker::visitFolder(const MMU::CRcPtrConst<CCatalogFolder>& folder) {
  const BTI::CMutexGuard guard(folder->getChildNodeFactory()->getMutex());
  CCatalogFolder::CCatalogConstIterator children = folder->getChildren(kAllProperties, true);
  while (found_.isNull() && folder->hasNextChild(children)) {
    folder->nextChild(children)->accept(this);
  }
}

void CCatalogWalker::visitEntry(const MMU::CRcPtrConst<CCatalogEntry>& entry) {
  TCSI::assertThat(!entry.isNull(), "pcc/defaultconfig/ccatalogwalker");
  if (!found_.isNull()) return;
  bool matching = false;
  if (set_ != nullptr) {
    // `matches` accepts an empty set, so without the size test an empty filter would return the
    // first entry visited.
    matching = set_->size() > 0 && entry->matches(*set_);
  } else if (!parameter_.isNull()) {
    const MMU::CRcPtrConst<PARI::CParameter> mine = entry->getProperty(parameter_->getId());
    matching = !mine.isNull() && mine->isValueEqual(*parameter_);
  }
  // The walker hands out what it found for the caller to use as it likes,
  // as the catalog's own modifying lookups do.
  if (matching) found_ = MMU::CRcPtr<CCatalogEntry>(const_cast<CCatalogEntry*>(entry.get()));
}

}  // namespace PCC
