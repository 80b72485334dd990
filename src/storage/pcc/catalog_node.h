// Catalog nodes: the tree of named nodes that every storage device lists.
// A `CCatalogFolder` holds children, a `CCatalogEntry` stands for one stored
// object or file. Every node carries a property set: parameters whose ids
// are used as property ids (76 the name, 77 the size, 78 read-only, 195 the
// stored order ...).
//
// Children. A folder does not keep its children itself: it owns an
// `IChildNodeFactory` that lists, loads, creates, renames, removes and stores
// them on its device, holds one reference to each listed child, and guards
// the list with its own mutex. Every folder operation on the children takes
// that mutex (a factory takes it too in its own operations), `getChildCount`
// included: another thread may be adding a child meanwhile. Listings
// (`getChildren`, `listChildren`) are snapshots: nodes added or removed
// afterwards do not change them, and the nodes in them stay alive until the
// snapshot goes.
//
// Life. Nodes are shared through intrusive counted pointers
// (`MMU::CRcPtr<T>`, `MMU::CRcPtrConst<T>`); two counts govern them, both
// changed under the OS services' lock:
// - the reference count: the counted pointers that hold the node (its users,
//   the factory's list among them);
// - the child reference count of a folder: the children whose parent link
//   points to it. A child takes one on its parent when its link is set and
//   gives it up when the link moves or the child goes.
// An entry goes with its last reference. When the last reference to a
// folder goes, the folder unloads its children (its factory releases the
// list; children nobody else holds go and give up their links) and goes
// once no child links to it any more. So a held folder keeps its children
// loaded, a child held by a user keeps its parent (and the chain above it)
// alive, and when the last user lets a folder go the subtree that nobody
// holds disappears; the factory lists the children again from the device
// when next asked. Deleting a node that is still referenced is an assertion
// failure.
//
// Both counts together are also kept in one atomic count of holds, and a
// node is deleted by whoever lets go of its last hold: so a folder's last
// user and its last child, letting go on two threads at the same moment,
// never both delete it, and neither touches it after the other did.
//
// Properties are loaded on demand: asking for one the set lacks asks the
// factory (`loadProperty`; -1 asks for all). Properties 76 and 77 always
// reflect the node's name and size whatever the set holds, and 78 reads
// false unless set.
//
// Paths: `find` takes names joined by "/", `getFolderPath` joins them by a
// backslash.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/complex_type.h"

namespace PCC {

class CCatalogNode;
class CCatalogFolder;
class CCatalogEntry;
class IChildNodeFactory;

// Property ids the nodes interpret themselves.
inline constexpr std::int32_t kPropertyName = 76;
inline constexpr std::int32_t kPropertySize = 77;
inline constexpr std::int32_t kPropertyReadOnly = 78;
inline constexpr std::int32_t kPropertyIndex = 195;
// Asks for every property; as a sort id: no sort.
inline constexpr std::int32_t kAllProperties = -1;

class IConstCatalogVisitor {
 public:
  virtual ~IConstCatalogVisitor() = default;
  virtual void visitEntry(const MMU::CRcPtrConst<CCatalogEntry>& entry) = 0;
  virtual void visitFolder(const MMU::CRcPtrConst<CCatalogFolder>& folder) = 0;
};

class ICatalogVisitor {
 public:
  virtual ~ICatalogVisitor() = default;
  virtual void visitEntry(const MMU::CRcPtr<CCatalogEntry>& entry) = 0;
  virtual void visitFolder(const MMU::CRcPtr<CCatalogFolder>& folder) = 0;
};

class CCatalogNode : public SERI::IComplexType {
 public:
  // Asserts that no reference is left; gives up the parent link.
  ~CCatalogNode() override;
  CCatalogNode& operator=(const CCatalogNode&) = delete;

  // ---- streaming: "Name", then "Properties" ----
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // ---- the node's own operations ----
  virtual void accept(ICatalogVisitor* visitor) = 0;
  virtual void accept(IConstCatalogVisitor* visitor) const = 0;
  virtual MMU::CRcPtrConst<CCatalogNode> find(const std::string& path) const = 0;
  virtual MMU::CRcPtr<CCatalogNode> find(const std::string& path) = 0;
  virtual IChildNodeFactory* getChildNodeFactory() const = 0;
  virtual bool isEntry() const = 0;
  // Nothing, but for a folder.
  virtual void addChildReference() {}
  // Called when the last reference goes, while the node is still held for
  // the call: nothing, but for a folder, which unloads its children.
  virtual void onLastReference() {}
  virtual void releaseChildReference() {}

  // Counted pointers call these.
  void addRef();
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

  const std::string& getName() const noexcept { return name_; }
  void setName(const std::string& name) { name_ = name; }
  std::int32_t getSize() const noexcept { return size_; }
  void setSize(std::int32_t size) noexcept { size_ = size; }
  // Marks of the node's users; the node never reads them. True when any bit
  // of the mask is set.
  bool hasFlag(std::uint32_t mask) const noexcept { return (flags_ & mask) != 0; }
  void setFlag(std::uint32_t mask) noexcept { flags_ |= mask; }

  // None for a root.
  MMU::CRcPtrConst<CCatalogFolder> getParent() const;
  // Moves the link (and its child reference) to the folder, or to none.
  void setParent(CCatalogFolder* folder);
  // The names from the root down to the parent, joined by backslashes;
  // empty for a root.
  void getFolderPath(std::string& path) const;

  // ---- properties ----
  // 76 and 77 made from the name and size, 78 false when the set lacks it,
  // any other id the set's member or none.
  MMU::CRcPtrConst<PARI::CParameter> getProperty(std::int32_t id) const;
  // Clones of every property (all loaded first); a node without a property
  // set is an assertion failure.
  PARI::CReadParamSet getProperties() const;
  bool hasProperty(std::int32_t id) const;
  // A clone of the parameter in place of the property of its id; none is
  // ignored.
  void setProperty(const MMU::CRcPtrConst<PARI::CParameter>& parameter);
  // Takes the set over (deleting its own, unless it is the same).
  void setProperties(PARI::CRwParamSet* properties);
  bool isReadOnly() const;
  void setReadOnly(bool readOnly);
  // Whether every parameter of the set is a property of the node with an
  // equal value; an empty set matches.
  bool matches(const PARI::IParameterSet& set) const;

 protected:
  // The link to the parent is set (with its child reference); an empty
  // property set is made.
  CCatalogNode(const std::string& name, CCatalogFolder* parent);
  // Name and properties of the other (clones), without its parent link.
  CCatalogNode(const CCatalogNode& other);

  CCatalogFolder* parentFolder() const noexcept { return parent_; }
  // One hold more; dropping the last one deletes the node.
  void takeHold() noexcept;
  void dropHold();

 private:
  // Asks the factory for a property the set lacks.
  void ensureProperty(std::int32_t id) const;

  PARI::CRwParamSet* properties_;
  std::int16_t refCount_ = 0;
  // References plus child links.
  std::atomic<std::int32_t> holds_{0};
  std::uint32_t flags_ = 0;
  CCatalogFolder* parent_ = nullptr;
  std::string name_;
  std::uint16_t objectId_ = 0;
  std::int32_t size_ = 0;
};

// Orders children by a property (see CCatalogFolder::getChildren).
class CCatalogNodeCompare {
 public:
  CCatalogNodeCompare(std::int32_t propertyId, bool ascending) noexcept
      : propertyId_(propertyId), ascending_(ascending) {}
  bool operator()(const CCatalogNode* a, const CCatalogNode* b) const;
  // a before b in ascending order.
  bool isLess(const CCatalogNode* a, const CCatalogNode* b) const;

 private:
  std::int32_t propertyId_;
  bool ascending_;
};

// The children of a folder's device: listed, loaded, made, renamed, removed
// and stored by the device's implementation. The factory holds one
// reference to every child it lists. An implementation takes `getMutex` in
// its own operations and unloads its children in its destructor.
class IChildNodeFactory {
 public:
  using TChildren = std::vector<CCatalogNode*>;

  virtual ~IChildNodeFactory() = default;
  IChildNodeFactory(const IChildNodeFactory&) = delete;
  IChildNodeFactory& operator=(const IChildNodeFactory&) = delete;

  // Loads the property (-1: all) into the node's set; nothing by default.
  virtual void loadProperty(const CCatalogNode& node, PARI::CRwParamSet& properties,
                            std::int32_t id);
  virtual MMU::CRcPtr<CCatalogEntry> createEntry(const std::string& name,
                                                 const PARI::IParameterSet& properties) = 0;
  virtual MMU::CRcPtr<CCatalogEntry> createEntry(const std::string& name) = 0;
  virtual MMU::CRcPtr<CCatalogFolder> createFolder(const std::string& name) = 0;
  // The listed children, loaded on first use and after `unloadChildren`.
  virtual TChildren& getChildren() = 0;
  // Releases every child and empties the list, to be loaded again.
  virtual void unloadChildren() = 0;
  virtual bool removeEntry(const std::string& name) = 0;
  virtual bool removeFolder(const std::string& name) = 0;
  // False by default.
  virtual bool renameNode(CCatalogNode& node, const std::string& name);
  virtual void setOwnerFolder(CCatalogFolder* folder) = 0;
  virtual bool storeCatalog() = 0;

  BTI::CMutex& getMutex() const noexcept { return mutex_; }

 protected:
  IChildNodeFactory() = default;
  // Empties the list first, then lets every node of it go: a node that
  // goes may call back into the factory, which then finds the list empty.
  static void releaseNodes(TChildren& nodes);

 private:
  // Held while the list is loaded or stored, which waits for the storage
  // thread.
  mutable BTI::CMutex mutex_{oxf::OMOSMutex::HeldAcrossWaits{}};
};

class CCatalogFolder final : public CCatalogNode,
                             public MMU::CPagePooled<CCatalogFolder, "CCatalogFolder"> {
 public:
  using MMU::CPagePooled<CCatalogFolder, "CCatalogFolder">::operator new;
  using MMU::CPagePooled<CCatalogFolder, "CCatalogFolder">::operator delete;

  // A snapshot of children, each held by one reference while the iterator
  // holds it.
  class CCatalogConstIterator {
   public:
    CCatalogConstIterator() = default;
    explicit CCatalogConstIterator(const std::vector<CCatalogNode*>& nodes);
    CCatalogConstIterator(const CCatalogConstIterator& other);
    // Takes the other's nodes and starts at the first.
    CCatalogConstIterator& operator=(const CCatalogConstIterator& other);
    virtual ~CCatalogConstIterator();

   private:
    friend class CCatalogFolder;
    void releaseAll() noexcept;

    std::vector<CCatalogNode*> nodes_;
    std::size_t position_ = 0;
  };

  // The factory (none is an assertion failure) is owned by the folder.
  CCatalogFolder(const std::string& name, CCatalogFolder* parent, IChildNodeFactory* factory);
  CCatalogFolder(CCatalogFolder* parent, IChildNodeFactory* factory);
  // Deletes the factory.
  ~CCatalogFolder() override;

  const char* getClassName() const override { return "CatalogFolder"; }
  // Adds "FolderId", the object id.
  void describe(SERI::ISerContext& context) override;

  void accept(ICatalogVisitor* visitor) override;
  void accept(IConstCatalogVisitor* visitor) const override;
  MMU::CRcPtrConst<CCatalogNode> find(const std::string& path) const override;
  MMU::CRcPtr<CCatalogNode> find(const std::string& path) override;
  IChildNodeFactory* getChildNodeFactory() const override;
  bool isEntry() const override { return false; }
  void addChildReference() override;
  void onLastReference() override;
  void releaseChildReference() override;

  // A snapshot of the children ordered by the property: the factory's order
  // for -1, and for 195 ascending (the stored order); otherwise sorted.
  CCatalogConstIterator getChildren(std::int32_t propertyId, bool ascending) const;
  bool hasNextChild(const CCatalogConstIterator& iterator) const;
  // The child at the position, which moves on; none at the end.
  MMU::CRcPtrConst<CCatalogNode> nextChild(CCatalogConstIterator& iterator) const;
  void listChildren(std::int32_t propertyId, bool ascending,
                    std::vector<MMU::CRcPtrConst<CCatalogNode>>& children) const;
  // The first child of exactly that name in the factory's order, or none.
  MMU::CRcPtrConst<CCatalogNode> findChild(const std::string& name) const;
  MMU::CRcPtr<CCatalogNode> findChild(const std::string& name);
  std::int32_t getChildCount() const;
  bool hasSubFolders() const;
  // Sorts the factory's own list, unless the id is -1 or the id and
  // direction are those of the last sort.
  void sortChildren(std::int32_t propertyId, bool ascending);

 private:
  void attachFactory(IChildNodeFactory* factory);
  // The children in the requested order, each without a reference of its
  // own: for use under the factory's mutex.
  std::vector<CCatalogNode*> orderedChildren(std::int32_t propertyId, bool ascending) const;
  CCatalogNode* childNamed(const std::string& name) const;
  template <class TFolder>
  static auto findBelow(TFolder& folder, const std::string& path);

  std::int16_t childReferences_ = 0;
  bool lastSortAscending_ = true;
  std::int32_t lastSortPropertyId_ = kAllProperties;
  IChildNodeFactory* factory_ = nullptr;
};

class CCatalogEntry final : public CCatalogNode,
                            public MMU::CPagePooled<CCatalogEntry, "CCatalogEntry"> {
 public:
  using MMU::CPagePooled<CCatalogEntry, "CCatalogEntry">::operator new;
  using MMU::CPagePooled<CCatalogEntry, "CCatalogEntry">::operator delete;

  CCatalogEntry(const std::string& name, CCatalogFolder* parent);
  explicit CCatalogEntry(CCatalogFolder* parent);
  // Name and properties, no parent link.
  CCatalogEntry(const CCatalogEntry& other);
  // A new pooled copy, without a reference.
  CCatalogEntry* clone() const { return new CCatalogEntry(*this); }

  const char* getClassName() const override { return "CatalogEntry"; }

  void accept(ICatalogVisitor* visitor) override;
  void accept(IConstCatalogVisitor* visitor) const override;
  // Itself when the path is its name, else none.
  MMU::CRcPtrConst<CCatalogNode> find(const std::string& path) const override;
  MMU::CRcPtr<CCatalogNode> find(const std::string& path) override;
  // The parent's factory, or none.
  IChildNodeFactory* getChildNodeFactory() const override;
  bool isEntry() const override { return true; }
};

}  // namespace PCC
