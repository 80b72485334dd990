// Finds the first entry below a folder, depth-first in each folder's stored
// order, whose properties match a filter: one parameter, or every parameter
// of a set (an empty set matches no entry). While it visits a folder's
// children it holds that folder's factory mutex, so nested folders add their
// locks parent before child.
#pragma once

#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "storage/pcc/catalog_node.h"

namespace PCC {

class CCatalogWalker final : public IConstCatalogVisitor {
 public:
  // None when nothing matches.
  MMU::CRcPtr<CCatalogEntry> collect(const MMU::CRcPtrConst<CCatalogFolder>& folder,
                                     const MMU::CRcPtrConst<PARI::CParameter>& filter);
  MMU::CRcPtr<CCatalogEntry> collect(const MMU::CRcPtrConst<CCatalogFolder>& folder,
                                     const PARI::IParameterSet& filter);

  // A null entry is an assertion failure.
  void visitEntry(const MMU::CRcPtrConst<CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<CCatalogFolder>& folder) override;

 private:
  MMU::CRcPtr<CCatalogEntry> walk(const MMU::CRcPtrConst<CCatalogFolder>& folder);

  MMU::CRcPtrConst<PARI::CParameter> parameter_;
  const PARI::IParameterSet* set_ = nullptr;
  MMU::CRcPtr<CCatalogEntry> found_;
};

}  // namespace PCC
