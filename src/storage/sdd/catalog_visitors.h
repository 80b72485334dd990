// Catalog visitors of the storage device manager's package.
//
// `CCatalogEntryFinder` finds a folder or an entry by a path relative to a
// start folder: names joined by "\" or "/", an empty path naming the start
// folder itself. `CEntryChange` and `CFolderChange` apply a set of
// properties to a node (an entry's Name, property 76, renames it) and answer
// the changed node: the providers carry out `changeCatalogEntry` and
// `changeCatalogFolder` with them.
//
// The finder matches each name of the path exactly, whole and with its
// case, one folder level each: the first child of that name in the
// folder's order. The changes look up the node to change as the machine's
// file system looks names up: the exact name first, else the first child
// (in the folder's order) whose name matches without regard to case.
//
// Threads and locks: the visitors run on the caller's thread (for requests
// through a device, the manager's). A change holds the lock of the node's
// parent folder factory from the visit of the parent to its end; the device
// automaton holds the same (re-entrant) lock around the provider call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"

namespace SDD {

class CCatalogEntryFinder final : public PCC::IConstCatalogVisitor {
 public:
  // The folder at the path below the start folder; empty when the path leads
  // nowhere or ends at an entry.
  SDDI::TCatalogFolderPtr findFolder(const SDDI::TCatalogFolderPtr& start, const std::string& path);
  // The entry at the path; empty when the path leads nowhere or ends at a
  // folder.
  SDDI::TCatalogEntryPtr findEntry(const SDDI::TCatalogFolderPtr& start, const std::string& path);

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

 private:
  SDDI::TCatalogEntryPtr foundEntry_;
  SDDI::TCatalogFolderPtr foundFolder_;
  std::string remainingPath_;
  // Every folder the search went down through, held until the finder goes.
  std::vector<SDDI::TCatalogFolderPtr> visitedFolders_;
};

class CEntryChange final : public PCC::IConstCatalogVisitor {
 public:
  // Applies the change set to the entry (an empty entry, or one without a
  // parent, is an assertion failure): the parent's children are loaded
  // afresh and the child of the entry's name is changed. Answers that
  // freshly loaded child, or empty when the set is empty, no child has the
  // name, the factory refuses the rename or cannot make the change durable.
  SDDI::TCatalogEntryPtr change(const SDDI::TCatalogEntryPtr& entry,
                                const SDDI::TPropertiesPtr& changes);

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

 private:
  SDDI::TCatalogEntryPtr result_;
  std::string name_;
  SDDI::TCatalogFolderPtr parent_;
  SDDI::TPropertiesPtr changes_;
};

class CFolderChange final : public PCC::IConstCatalogVisitor {
 public:
  // The same for a folder. A folder's Name is not changed through its
  // properties: a set that holds one is refused (traced on "SDD") and
  // changes nothing.
  SDDI::TCatalogFolderPtr change(const SDDI::TCatalogFolderPtr& folder,
                                 const SDDI::TPropertiesPtr& changes);

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

 private:
  SDDI::TCatalogFolderPtr result_;
  std::string name_;
  SDDI::TCatalogFolderPtr parent_;
  SDDI::TPropertiesPtr changes_;
};

// A provider's `changeCatalogEntry`: changes the entry through
// `CEntryChange` (no change set is a failed change) and, when asked, lets
// `removeContent` take the changed entry's content away; answers the client
// the changed entry, or an error when the change or the removal failed.
// Always true (the request is answered).
bool answerEntryChange(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                       bool removeContent, SDDI::ILogicDeviceClientCB* callback,
                       const std::function<bool(const SDDI::TCatalogEntryPtr&)>& contentRemover);

}  // namespace SDD
