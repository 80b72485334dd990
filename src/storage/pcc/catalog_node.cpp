#include "storage/pcc/catalog_node.h"

#include <algorithm>
#include <cctype>

#include "core/ossi/os_service_mgr.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace PCC {
namespace {

constexpr const char* kNodeSource = "pcc/defaultconfig/ccatalognode";
constexpr const char* kFolderSource = "pcc/defaultconfig/ccatalogfolder";

using PARI::CParameter;
using PARI::CVariant;
using TParameterConstPtr = MMU::CRcPtrConst<CParameter>;

unsigned char upper(char c) noexcept {
  return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

// ---- node ----

CCatalogNode::CCatalogNode(const std::string& name, CCatalogFolder* parent)
    : properties_(new PARI::CRwParamSet), name_(name) {
  setParent(parent);
}

CCatalogNode::CCatalogNode(const CCatalogNode& other)
    : SERI::IComplexType(other),
      properties_(other.properties_ != nullptr ? new PARI::CRwParamSet(*other.properties_)
                                               : new PARI::CRwParamSet),
      name_(other.name_) {}

CCatalogNode::~CCatalogNode() {
  TCSI::assertThat(refCount_ == 0, kNodeSource);
  setParent(nullptr);
  delete properties_;
}

void CCatalogNode::describe(SERI::ISerContext& context) {
  TCSI::assertThat(properties_ != nullptr, kNodeSource);
  SERI::CSimpleAttribute<std::string> name("Name", &name_);
  context.addSimple(name);
  SERI::CComplexAttribute properties("Properties", properties_);
  context.addComplex(properties);
}

void CCatalogNode::takeHold() noexcept { holds_.fetch_add(1, std::memory_order_relaxed); }

void CCatalogNode::dropHold() {
  if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CCatalogNode::addRef() {
  takeHold();
  OSSI::IOSServiceMGR::lockedIncrement16(refCount_);
}

void CCatalogNode::release() {
  // The reference's hold keeps the node through its last-reference work.
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) onLastReference();
  dropHold();
}

MMU::CRcPtrConst<CCatalogFolder> CCatalogNode::getParent() const {
  return MMU::CRcPtrConst<CCatalogFolder>(parent_);
}

void CCatalogNode::setParent(CCatalogFolder* folder) {
  if (folder == parent_) return;
  CCatalogFolder* const old = parent_;
  parent_ = folder;
  if (old != nullptr) old->releaseChildReference();
  if (folder != nullptr) folder->addChildReference();
}

void CCatalogNode::getFolderPath(std::string& path) const {
  // The raw links: each ancestor is kept alive by its child's link, and a
  // counted pointer let go here would unload the ancestor's children.
  std::vector<const std::string*> names;
  for (const CCatalogNode* at = parent_; at != nullptr; at = at->parent_) {
    names.push_back(&at->name_);
  }
  path.clear();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '\\';
    path += **it;
  }
}

void CCatalogNode::ensureProperty(std::int32_t id) const {
  if (properties_ == nullptr) return;
  if (id != kAllProperties && properties_->contains(id)) return;
  if (IChildNodeFactory* factory = getChildNodeFactory()) {
    factory->loadProperty(*this, *properties_, id);
  }
}

TParameterConstPtr CCatalogNode::getProperty(std::int32_t id) const {
  ensureProperty(id);
  switch (id) {
    case kPropertyName:
      return TParameterConstPtr(new CParameter(kPropertyName, new CVariant(name_)));
    case kPropertySize:
      return TParameterConstPtr(new CParameter(kPropertySize, new CVariant(size_)));
    case kPropertyReadOnly:
      if (properties_ != nullptr && properties_->contains(kPropertyReadOnly)) {
        return properties_->getParameterById(kPropertyReadOnly);
      }
      return TParameterConstPtr(new CParameter(kPropertyReadOnly, new CVariant(false)));
    default:
      return properties_ != nullptr ? properties_->getParameterById(id) : TParameterConstPtr();
  }
}

PARI::CReadParamSet CCatalogNode::getProperties() const {
  TCSI::assertThat(properties_ != nullptr, kNodeSource);
  ensureProperty(kAllProperties);
  PARI::CReadParamSet copies;
  properties_->copyTo(copies);
  return copies;
}

bool CCatalogNode::hasProperty(std::int32_t id) const {
  ensureProperty(id);
  return properties_ != nullptr && properties_->contains(id);
}

void CCatalogNode::setProperty(const TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  if (properties_ == nullptr) properties_ = new PARI::CRwParamSet;
  properties_->addParameter(CParameter::clone(parameter.get()));
}

void CCatalogNode::setProperties(PARI::CRwParamSet* properties) {
  if (properties == properties_) return;
  delete properties_;
  properties_ = properties;
}

bool CCatalogNode::isReadOnly() const {
  const TParameterConstPtr mark = getProperty(kPropertyReadOnly);
  const CVariant* value = mark->getValue(PARI::TEMP, true);
  // A mark of another type (a damaged catalog) reads as not set.
  return value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool();
}

void CCatalogNode::setReadOnly(bool readOnly) {
  if (readOnly == isReadOnly()) return;
  setProperty(TParameterConstPtr(new CParameter(kPropertyReadOnly, new CVariant(readOnly))));
}

bool CCatalogNode::matches(const PARI::IParameterSet& set) const {
  PARI::IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) {
    const TParameterConstPtr wanted = set.getNext(at);
    const TParameterConstPtr mine = getProperty(wanted->getId());
    if (mine.isNull() || !mine->isValueEqual(*wanted)) return false;
  }
  return true;
}

// ---- order ----

bool CCatalogNodeCompare::isLess(const CCatalogNode* a, const CCatalogNode* b) const {
  if (propertyId_ == kPropertyName) {
    const std::string& x = a->getName();
    const std::string& y = b->getName();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char l, char r) { return upper(l) < upper(r); });
  }
  const TParameterConstPtr pa = a->getProperty(propertyId_);
  const TParameterConstPtr pb = b->getProperty(propertyId_);
  if (pb.isNull()) return false;
  if (pa.isNull()) return true;
  return pa->isTempLess(*pb);
}

bool CCatalogNodeCompare::operator()(const CCatalogNode* a, const CCatalogNode* b) const {
  return ascending_ ? isLess(a, b) : isLess(b, a);
}

// ---- factory ----

void IChildNodeFactory::loadProperty(const CCatalogNode&, PARI::CRwParamSet&, std::int32_t) {}

bool IChildNodeFactory::renameNode(CCatalogNode&, const std::string&) { return false; }

void IChildNodeFactory::releaseNodes(TChildren& nodes) {
  TChildren released;
  released.swap(nodes);
  for (CCatalogNode* node : released) node->release();
}

// ---- folder ----

CCatalogFolder::CCatalogFolder(const std::string& name, CCatalogFolder* parent,
                               IChildNodeFactory* factory)
    : CCatalogNode(name, parent) {
  attachFactory(factory);
}

CCatalogFolder::CCatalogFolder(CCatalogFolder* parent, IChildNodeFactory* factory)
    : CCatalogNode(std::string(), parent) {
  attachFactory(factory);
}

CCatalogFolder::~CCatalogFolder() { delete factory_; }

void CCatalogFolder::attachFactory(IChildNodeFactory* factory) {
  TCSI::assertThat(factory != nullptr, kFolderSource);
  factory_ = factory;
  factory->setOwnerFolder(this);
}

void CCatalogFolder::describe(SERI::ISerContext& context) {
  CCatalogNode::describe(context);
  std::uint16_t id = getObjectId();
  SERI::CSimpleAttribute<std::uint16_t> folderId("FolderId", &id);
  context.addSimple(folderId);
  setObjectId(id);
}

IChildNodeFactory* CCatalogFolder::getChildNodeFactory() const {
  TCSI::assertThat(factory_ != nullptr, kFolderSource);
  return factory_;
}

void CCatalogFolder::addChildReference() {
  takeHold();
  OSSI::IOSServiceMGR::lockedIncrement16(childReferences_);
}

void CCatalogFolder::releaseChildReference() {
  OSSI::IOSServiceMGR::lockedDecrement16(childReferences_);
  dropHold();
}

void CCatalogFolder::onLastReference() {
  // The children that nobody else holds go, and give up their links; the
  // folder goes with the last link.
  factory_->unloadChildren();
}

void CCatalogFolder::accept(ICatalogVisitor* visitor) {
  TCSI::assertThat(visitor != nullptr && getRefCount() > 0, kFolderSource);
  visitor->visitFolder(MMU::CRcPtr<CCatalogFolder>(this));
}

void CCatalogFolder::accept(IConstCatalogVisitor* visitor) const {
  TCSI::assertThat(visitor != nullptr, kFolderSource);
  visitor->visitFolder(MMU::CRcPtrConst<CCatalogFolder>(this));
}

// The child named by the path's first part, or what the rest of the path
// names below it; TFolder is const for the read-only lookup.
template <class TFolder>
auto CCatalogFolder::findBelow(TFolder& folder, const std::string& path) {
  const std::size_t slash = path.find('/');
  const auto child = folder.findChild(path.substr(0, slash));
  if (child.isNull() || slash == std::string::npos || child->isEntry()) return child;
  return child->find(path.substr(slash + 1));
}

MMU::CRcPtrConst<CCatalogNode> CCatalogFolder::find(const std::string& path) const {
  return findBelow(*this, path);
}

MMU::CRcPtr<CCatalogNode> CCatalogFolder::find(const std::string& path) {
  return findBelow(*this, path);
}

std::vector<CCatalogNode*> CCatalogFolder::orderedChildren(std::int32_t propertyId,
                                                           bool ascending) const {
  std::vector<CCatalogNode*> children = getChildNodeFactory()->getChildren();
  if (propertyId == kAllProperties || (propertyId == kPropertyIndex && ascending)) return children;
  // A stable sort: no order of properties read from a device (a NaN, say)
  // can make it step outside the list.
  std::stable_sort(children.begin(), children.end(), CCatalogNodeCompare(propertyId, ascending));
  return children;
}

CCatalogFolder::CCatalogConstIterator CCatalogFolder::getChildren(std::int32_t propertyId,
                                                                  bool ascending) const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  return CCatalogConstIterator(orderedChildren(propertyId, ascending));
}

bool CCatalogFolder::hasNextChild(const CCatalogConstIterator& iterator) const {
  return iterator.position_ < iterator.nodes_.size();
}

MMU::CRcPtrConst<CCatalogNode> CCatalogFolder::nextChild(CCatalogConstIterator& iterator) const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  if (iterator.position_ >= iterator.nodes_.size()) return {};
  return MMU::CRcPtrConst<CCatalogNode>(iterator.nodes_[iterator.position_++]);
}

void CCatalogFolder::listChildren(std::int32_t propertyId, bool ascending,
                                  std::vector<MMU::CRcPtrConst<CCatalogNode>>& children) const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  children.clear();
  for (CCatalogNode* child : orderedChildren(propertyId, ascending)) children.emplace_back(child);
}

CCatalogNode* CCatalogFolder::childNamed(const std::string& name) const {
  for (CCatalogNode* child : getChildNodeFactory()->getChildren()) {
    if (child->getName() == name) return child;
  }
  return nullptr;
}

MMU::CRcPtrConst<CCatalogNode> CCatalogFolder::findChild(const std::string& name) const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  return MMU::CRcPtrConst<CCatalogNode>(childNamed(name));
}

MMU::CRcPtr<CCatalogNode> CCatalogFolder::findChild(const std::string& name) {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  return MMU::CRcPtr<CCatalogNode>(childNamed(name));
}

std::int32_t CCatalogFolder::getChildCount() const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  return static_cast<std::int32_t>(getChildNodeFactory()->getChildren().size());
}

bool CCatalogFolder::hasSubFolders() const {
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  const IChildNodeFactory::TChildren& children = getChildNodeFactory()->getChildren();
  return std::any_of(children.begin(), children.end(),
                     [](const CCatalogNode* child) { return !child->isEntry(); });
}

void CCatalogFolder::sortChildren(std::int32_t propertyId, bool ascending) {
  if (propertyId == kAllProperties ||
      (propertyId == lastSortPropertyId_ && ascending == lastSortAscending_)) {
    return;
  }
  const BTI::CMutexGuard guard(getChildNodeFactory()->getMutex());
  IChildNodeFactory::TChildren& children = getChildNodeFactory()->getChildren();
  std::stable_sort(children.begin(), children.end(), CCatalogNodeCompare(propertyId, ascending));
  lastSortPropertyId_ = propertyId;
  lastSortAscending_ = ascending;
}

// ---- snapshot iterator ----

CCatalogFolder::CCatalogConstIterator::CCatalogConstIterator(
    const std::vector<CCatalogNode*>& nodes)
    : nodes_(nodes) {
  for (CCatalogNode* node : nodes_) node->addRef();
}

CCatalogFolder::CCatalogConstIterator::CCatalogConstIterator(const CCatalogConstIterator& other)
    : CCatalogConstIterator(other.nodes_) {
  position_ = other.position_;
}

CCatalogFolder::CCatalogConstIterator& CCatalogFolder::CCatalogConstIterator::operator=(
    const CCatalogConstIterator& other) {
  if (this == &other) return *this;
  // The other's nodes are held before the own ones go: they may be the same.
  for (CCatalogNode* node : other.nodes_) node->addRef();
  releaseAll();
  nodes_ = other.nodes_;
  position_ = 0;
  return *this;
}

CCatalogFolder::CCatalogConstIterator::~CCatalogConstIterator() { releaseAll(); }

void CCatalogFolder::CCatalogConstIterator::releaseAll() noexcept {
  std::vector<CCatalogNode*> held;
  held.swap(nodes_);
  position_ = 0;
  for (CCatalogNode* node : held) node->release();
}

// ---- entry ----

CCatalogEntry::CCatalogEntry(const std::string& name, CCatalogFolder* parent)
    : CCatalogNode(name, parent) {}

CCatalogEntry::CCatalogEntry(CCatalogFolder* parent) : CCatalogNode(std::string(), parent) {}

CCatalogEntry::CCatalogEntry(const CCatalogEntry& other)
    : CCatalogNode(other), MMU::CPagePooled<CCatalogEntry, "CCatalogEntry">() {}

void CCatalogEntry::accept(ICatalogVisitor* visitor) {
  TCSI::assertThat(visitor != nullptr && getRefCount() > 0, kNodeSource);
  visitor->visitEntry(MMU::CRcPtr<CCatalogEntry>(this));
}

void CCatalogEntry::accept(IConstCatalogVisitor* visitor) const {
  TCSI::assertThat(visitor != nullptr, kNodeSource);
  visitor->visitEntry(MMU::CRcPtrConst<CCatalogEntry>(this));
}

MMU::CRcPtrConst<CCatalogNode> CCatalogEntry::find(const std::string& path) const {
  return MMU::CRcPtrConst<CCatalogNode>(path == getName() ? this : nullptr);
}

MMU::CRcPtr<CCatalogNode> CCatalogEntry::find(const std::string& path) {
  return MMU::CRcPtr<CCatalogNode>(path == getName() ? this : nullptr);
}

IChildNodeFactory* CCatalogEntry::getChildNodeFactory() const {
  const CCatalogFolder* parent = parentFolder();
  return parent != nullptr ? parent->getChildNodeFactory() : nullptr;
}

}  // namespace PCC
