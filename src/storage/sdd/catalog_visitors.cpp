#include "storage/sdd/catalog_visitors.h"

#include <algorithm>

#include "platform/os/system_path.h"
#include "serialization/bti/mutex.h"
#include "storage/sdd/sdd_trace.h"
#include "storage/sddi/node_name.h"
#include "system/tcsi/assertion.h"

namespace SDD {
namespace {

constexpr const char* kFinderSource = "sdd/defaultconfig/ccatalogentryfinder";
constexpr const char* kEntryChangeSource = "sdd/defaultconfig/centrychange";
constexpr const char* kFolderChangeSource = "sdd/defaultconfig/cfolderchange";

enum class EKind { eAny, eEntry, eFolder };

bool isOfKind(const PCC::CCatalogNode& node, EKind kind) {
  return kind == EKind::eAny || node.isEntry() == (kind == EKind::eEntry);
}

// The child the machine's file system would take for the name: the first
// of exactly that name, else the first that matches without regard to case.
template <class TNodes, class FNode>
auto childNamed(const TNodes& children, const std::string& name, EKind kind, FNode node)
    -> decltype(node(children.front())) {
  for (const auto& child : children) {
    if (node(child)->getName() == name && isOfKind(*node(child), kind)) return node(child);
  }
  for (const auto& child : children) {
    if (osl::equalsWithoutCase(node(child)->getName(), name) && isOfKind(*node(child), kind)) {
      return node(child);
    }
  }
  return nullptr;
}

// Applies the change set to the freshly loaded child of that name and kind
// below the factory, under the factory's lock: every property but the Name
// is stored, the Name renames through the factory. Answers the changed
// child made durable, or none.
MMU::CRcPtr<PCC::CCatalogNode> applyChanges(PCC::IChildNodeFactory& factory,
                                            const std::string& name, EKind kind,
                                            const PARI::IParameterSet& changes, const char* who) {
  factory.unloadChildren();
  PCC::CCatalogNode* const found =
      childNamed(factory.getChildren(), name, kind, [](PCC::CCatalogNode* child) { return child; });
  if (found == nullptr) return {};
  const MMU::CRcPtr<PCC::CCatalogNode> node(found);
  PARI::IParameterSet::Iterator at = changes.begin();
  while (changes.hasNext(at)) {
    const PARI::TParameterConstPtr parameter = changes.getNext(at);
    if (parameter->getId() != PCC::kPropertyName) {
      node->setProperty(parameter);
      continue;
    }
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isString()) {
      traceLine(TCSI::eTraceError,
                std::string(who) + ": the new name of \"" + name + "\" is no text");
      return {};
    }
    if (!SDDI::acceptNodeName(traceSource(), who, value->getString()) ||
        !factory.renameNode(*node, value->getString())) {
      return {};
    }
  }
  if (!factory.storeCatalog()) return {};
  return node;
}

bool isEmpty(const SDDI::TPropertiesPtr& changes) {
  return changes.isNull() || changes->size() == 0;
}

template <class TNode>
MMU::CRcPtr<TNode> mutableOf(const MMU::CRcPtrConst<TNode>& node) {
  return MMU::CRcPtr<TNode>(const_cast<TNode*>(node.get()));
}

// The start of a change: the node's parent (which must exist, as must the
// node) accepts the visitor.
template <class TNode>
void visitParentOf(const MMU::CRcPtr<TNode>& node, PCC::IConstCatalogVisitor& visitor,
                   const char* source) {
  TCSI::assertThat(!node.isNull(), source);
  const MMU::CRcPtrConst<PCC::CCatalogFolder> parent = node->getParent();
  TCSI::assertThat(!parent.isNull(), source);
  parent->accept(&visitor);
}

}  // namespace

// ---- finder ----

SDDI::TCatalogFolderPtr CCatalogEntryFinder::findFolder(const SDDI::TCatalogFolderPtr& start,
                                                        const std::string& path) {
  foundFolder_ = SDDI::TCatalogFolderPtr();
  foundEntry_ = SDDI::TCatalogEntryPtr();
  remainingPath_ = path;
  if (!start.isNull()) start->accept(this);
  return foundFolder_;
}

SDDI::TCatalogEntryPtr CCatalogEntryFinder::findEntry(const SDDI::TCatalogFolderPtr& start,
                                                      const std::string& path) {
  foundFolder_ = SDDI::TCatalogFolderPtr();
  foundEntry_ = SDDI::TCatalogEntryPtr();
  remainingPath_ = path;
  if (!start.isNull()) start->accept(this);
  return foundEntry_;
}

void CCatalogEntryFinder::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) {
  TCSI::assertThat(!entry.isNull(), kFinderSource);
  if (remainingPath_.empty()) foundEntry_ = mutableOf(entry);
}

void CCatalogEntryFinder::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  TCSI::assertThat(!folder.isNull(), kFinderSource);
  if (remainingPath_.empty()) {
    foundFolder_ = mutableOf(folder);
    return;
  }
  const std::size_t separator = remainingPath_.find_first_of("\\/");
  const std::string head = remainingPath_.substr(0, separator);
  const std::string tail =
      separator == std::string::npos ? std::string() : remainingPath_.substr(separator + 1);
  std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
  folder->listChildren(PCC::kAllProperties, true, children);
  // Exactly the head: a name of another case, or one it begins, is another
  // folder (the rename that searches with it must never reach a wrong one).
  const auto named = std::find_if(children.begin(), children.end(),
                                  [&head](const MMU::CRcPtrConst<PCC::CCatalogNode>& c) { return c->getName() == head; });
  const PCC::CCatalogNode* const child = named == children.end() ? nullptr : named->get();
  if (child != nullptr) {
    remainingPath_ = tail;
    child->accept(this);
    visitedFolders_.push_back(mutableOf(folder));
  }
  folder->getChildNodeFactory()->unloadChildren();
}

// ---- entry change ----

SDDI::TCatalogEntryPtr CEntryChange::change(const SDDI::TCatalogEntryPtr& entry,
                                            const SDDI::TPropertiesPtr& changes) {
  result_ = SDDI::TCatalogEntryPtr();
  parent_ = SDDI::TCatalogFolderPtr();
  name_ = entry.isNull() ? std::string() : entry->getName();
  changes_ = changes;
  visitParentOf(entry, *this, kEntryChangeSource);
  return result_;
}

void CEntryChange::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) {
  if (result_.isNull()) result_ = mutableOf(entry);
}

void CEntryChange::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  if (!parent_.isNull()) return;
  TCSI::assertThat(!folder.isNull(), kEntryChangeSource);
  parent_ = mutableOf(folder);
  PCC::IChildNodeFactory* const factory = parent_->getChildNodeFactory();
  const BTI::CMutexGuard guard(factory->getMutex());
  if (isEmpty(changes_)) return;
  const MMU::CRcPtr<PCC::CCatalogNode> changed =
      applyChanges(*factory, name_, EKind::eEntry, *changes_, "CEntryChange");
  if (!changed.isNull()) changed->accept(this);
}

// ---- folder change ----

SDDI::TCatalogFolderPtr CFolderChange::change(const SDDI::TCatalogFolderPtr& folder,
                                              const SDDI::TPropertiesPtr& changes) {
  result_ = SDDI::TCatalogFolderPtr();
  parent_ = SDDI::TCatalogFolderPtr();
  name_ = folder.isNull() ? std::string() : folder->getName();
  changes_ = changes;
  visitParentOf(folder, *this, kFolderChangeSource);
  return result_;
}

void CFolderChange::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>&) {}

void CFolderChange::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  TCSI::assertThat(!folder.isNull(), kFolderChangeSource);
  if (!parent_.isNull()) {
    // The changed folder, accepting the visitor once the change is durable.
    result_ = mutableOf(folder);
    return;
  }
  parent_ = mutableOf(folder);
  PCC::IChildNodeFactory* const factory = parent_->getChildNodeFactory();
  const BTI::CMutexGuard guard(factory->getMutex());
  if (isEmpty(changes_)) return;
  if (changes_->contains(PCC::kPropertyName)) {
    traceLine(TCSI::eTraceError, "CFolderChange: \"" + name_ +
                                     "\" is not renamed through its properties; nothing changed");
    return;
  }
  const MMU::CRcPtr<PCC::CCatalogNode> changed =
      applyChanges(*factory, name_, EKind::eFolder, *changes_, "CFolderChange");
  if (!changed.isNull()) changed->accept(this);
}

bool answerEntryChange(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                       bool removeContent, SDDI::ILogicDeviceClientCB* callback,
                       const std::function<bool(const SDDI::TCatalogEntryPtr&)>& contentRemover) {
  TCSI::assertThat(callback != nullptr && !entry.isNull(), kEntryChangeSource);
  CEntryChange change;
  const SDDI::TCatalogEntryPtr changed =
      properties.isNull() ? SDDI::TCatalogEntryPtr() : change.change(entry, properties);
  if (changed.isNull() || (removeContent && !contentRemover(changed))) {
    callback->logicDeviceError();
  } else {
    callback->logicDeviceReceiveEntry(changed);
  }
  return true;
}

}  // namespace SDD
