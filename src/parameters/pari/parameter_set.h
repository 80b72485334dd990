// Parameter sets: parameters keyed by id, walked in ascending id order, with
// set algebra, layer operations over all members, observers of every change
// of a member, and a streamed form (class "ParameterSet").
//
// Kinds. A set holds at most one parameter per id and one reference to each.
// The kinds differ only in what `add` means: `CRwParamSet` keeps a clone of
// its own (changing the member never touches the caller's object; owners
// keep their parameters so), `CReadParamSet` shares the caller's object
// (result sets and copies handed to other code). A clone still shares its
// values, so no set copies values. `CSharedReadParamSet` is a read set with a
// count of its own, for one set handed between objects and threads.
//
// Observers. A set that has observers registers itself with each member, and
// passes every change of a member on to its observers, in their order,
// synchronously on the thread that made the change. A parameter that leaves
// the set (removed, replaced by another of its id, dropped when the set is
// emptied, read anew, or taken) loses that registration at once, so a set is
// never called by a parameter that is no longer its member.
//
// Threads: a set has no lock; it belongs to its holder's thread. Members may
// be released on any thread (their counts are locked), so a read set may
// travel with the data that holds it as long as nobody changes it.
//
// Memory: both kinds come from paged pools of their own class (every set
// made with `new` must be deleted before the program's statics go); the
// counted form comes from the global allocation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/complex_type.h"

namespace PARI {

class CReadParamSet;

class IParameterSet : public SERI::IComplexType, public CParameter::CParameterCB {
 public:
  // A place in a walk: the next member is the first whose id is at least
  // `next`, so a walk stays sound while the set changes under it.
  struct Iterator {
    std::int32_t next = 0;
  };

  // Lets every member go (see Observers).
  ~IParameterSet() override;
  IParameterSet(const IParameterSet&) = delete;
  IParameterSet& operator=(const IParameterSet&) = delete;

  // ---- streaming: the members as the collection "Content", each an
  // "Element" holding a "Parameter" ----
  const char* getClassName() const override { return "ParameterSet"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // ---- the kind's own add, and the set algebra ----
  // The parameter, as the kind keeps it; none is an assertion failure.
  virtual void add(const TParameterPtr& parameter) = 0;
  // Each fills the result (emptied first) through the result's own `add`,
  // in ascending id order, and answers it; a result that is this set or the
  // other is an assertion failure.
  // The members of each set whose id the other lacks.
  virtual IParameterSet& symmetricDifference(const IParameterSet& other, IParameterSet& result) const;
  // This set's members whose id the other has.
  virtual IParameterSet& intersection(const IParameterSet& other, IParameterSet& result) const;
  // This set's members, then the other's of ids not yet in the result.
  virtual IParameterSet& unite(const IParameterSet& other, IParameterSet& result) const;
  // The members that hold a `USER` value.
  virtual IParameterSet& collectUserValues(IParameterSet& result) const;
  // This set takes the other's members in place of its own of the same ids
  // and keeps its members of other ids (a read set shares them, a
  // read-write set clones them); `replaced` receives the members that were
  // overwritten, and is answered.
  virtual IParameterSet& merge(const IParameterSet& other, IParameterSet& replaced) = 0;

  // ---- copying ----
  // Unless it is this set: the other's clones in place of the members.
  void assignFrom(const IParameterSet& other);
  // Empties the target, then puts a clone of every member into it.
  void copyTo(IParameterSet& target) const;
  // Empties the target, then puts every member itself into it.
  void shareInto(IParameterSet& target) const;
  // Lets every member go; the observers stay.
  void detachAll();

  // ---- members ----
  // Puts the parameter itself in, in place of a member of the same id; none
  // is ignored.
  void insertParameter(CParameter* parameter);
  // The same for plain, counted and read-only parameters; all but the last
  // assert on none.
  void addParameter(CParameter* parameter);
  void addParameterPtr(const TParameterPtr& parameter);
  void addSharedParameter(const CParameter* parameter);
  void addSharedParameterPtr(const TParameterConstPtr& parameter);
  void addParameterRc(const TParameterConstPtr& parameter);
  // Lets the member of that id go, if any.
  void removeParameter(std::int32_t id);
  // The member of that id with a reference for the caller, no longer in the
  // set; none when absent.
  TParameterPtr takeParameter(std::int32_t id);
  bool contains(std::int32_t id) const;
  std::int32_t size() const noexcept { return static_cast<std::int32_t>(members_.size()); }
  // Members whose layer itself holds a value.
  std::int32_t countLayerValues(std::int32_t layer) const;
  // The member of that id, read-only; none when absent.
  TParameterConstPtr getParameterById(std::int32_t id) const { return find(id); }

  // ---- walking ----
  Iterator begin() const noexcept { return Iterator{}; }
  bool hasNext(const Iterator& iterator) const;
  // The member (its id) at the iterator, which moves on; none (-1) at the
  // end.
  TParameterConstPtr getNext(Iterator& iterator) const { return next(iterator); }
  std::int32_t nextId(Iterator& iterator) const;

  // ---- observers ----
  // Appended once (none ignored); the set registers with every member.
  void addCallback(CParameter::CParameterCB* callback);
  // Every entry of it goes (none ignored).
  void removeCallback(CParameter::CParameterCB* callback);
  // Passes the member on to every observer, in order.
  void onParameterChanged(CParameter& parameter) override;

 protected:
  IParameterSet() = default;

  // The member of that id, or none.
  CParameter* find(std::int32_t id) const;
  CParameter* next(Iterator& iterator) const;
  // The result set of an operation, emptied; this set or the other is an
  // assertion failure.
  void prepareResult(const IParameterSet* other, IParameterSet& result) const;

 private:
  class CMapStreamer;

  struct CMember {
    std::uint16_t id;
    CParameter* parameter;  // one reference
  };

  std::vector<CMember>::const_iterator lowerBound(std::int32_t id) const;
  // The member leaves: no registration of this set, one reference less.
  void letGo(CParameter* parameter);
  void registerWithMembers();

  // Ascending by id.
  std::vector<CMember> members_;
  // Where the last insert found or put its member: only a hint, checked
  // against the id before it is used.
  std::size_t lastTouched_ = 0;
  // Where the last insert of an id found or put its member, a few ids
  // sharing each place: hints too, checked the same way. A queue that takes
  // the same ids over and over, though not in the order it holds them,
  // finds most of them there.
  static constexpr std::size_t kPlaceHints = 32;
  std::array<std::uint16_t, kPlaceHints> placeHints_{};
  std::vector<CParameter::CParameterCB*> observers_;
  std::uint16_t objectId_ = 0;
};

// A set that shares its members with whoever hands them in.
class CReadParamSet : public IParameterSet, public MMU::CPagePooled<CReadParamSet, "CReadParamSet"> {
 public:
  using MMU::CPagePooled<CReadParamSet, "CReadParamSet">::operator new;
  using MMU::CPagePooled<CReadParamSet, "CReadParamSet">::operator delete;

  CReadParamSet() = default;
  // Shares the other's members and takes its object id.
  CReadParamSet(const CReadParamSet& other);
  // Unless it is this set: shares the other's members in place of its own.
  CReadParamSet& operator=(const IParameterSet& other);
  CReadParamSet& operator=(const CReadParamSet& other);

  void add(const TParameterPtr& parameter) override;
  IParameterSet& merge(const IParameterSet& other, IParameterSet& replaced) override;
};

// A set that keeps clones of its own, with the layer operations of an owner.
class CRwParamSet : public IParameterSet, public MMU::CPagePooled<CRwParamSet, "CRwParamSet"> {
 public:
  using MMU::CPagePooled<CRwParamSet, "CRwParamSet">::operator new;
  using MMU::CPagePooled<CRwParamSet, "CRwParamSet">::operator delete;

  CRwParamSet() = default;
  // Clones of all the source's members.
  explicit CRwParamSet(const IParameterSet& source);
  CRwParamSet(const CRwParamSet& source);

  // A clone of the parameter.
  void add(const TParameterPtr& parameter) override;
  IParameterSet& merge(const IParameterSet& other, IParameterSet& replaced) override;

  // The member at the iterator, which moves on; none at the end.
  virtual TParameterPtr getNext(Iterator& iterator);
  // The member itself, for its owner to change; none when absent.
  virtual TParameterPtr getParameter(std::int32_t id) const;
  // A new clone of the member; none when absent.
  virtual TParameterPtr cloneParameter(std::int32_t id) const;

  // ---- layer operations ----
  // The request's effective value (`TEMP`, else `USER`, else `DEFAULT`), as
  // a copy, becomes the `TEMP` value of the member of its id, within the
  // member's limits; answers the member, none when the set has none of that
  // id. A value of another type than the catalogue's is converted between
  // bool, long and float; a null value is taken as it is, so the member
  // then reads as having none (a service record emptied that way marks
  // where the next one goes). A request without a value, or with one that
  // cannot be converted, leaves the member as it is (traced) and answers
  // none.
  TParameterConstPtr applyParameter(const TParameterConstPtr& request);
  // `applyParameter` for every request in id order; every member answered
  // goes into `applied`.
  void applySet(const IParameterSet& requests, CReadParamSet& applied);
  // Adds the request's effective value to the member's (both long or float;
  // the sum in the member's type, within its limits); answers the member
  // also when nothing was added, none when the set has none of that id.
  TParameterConstPtr incrementParameter(const TParameterConstPtr& request);
  // `CParameter::clearLayer` of each member of the id (every member for
  // -1); the members that lost a value go into `cleared`. Only `USER` and
  // `TEMP` can be cleared: another layer clears nothing (traced).
  void clearLayer(std::int32_t layer, CReadParamSet& cleared, std::int32_t id = -1);
  // The same for each member whose catalogue flags share a bit with the
  // mask.
  void clearLayerWhereFlags(std::int32_t layer, CReadParamSet& cleared, std::uint32_t mask);
  // Every member with a `TEMP` value gets a copy of its effective `TEMP`
  // value (overrides applied) as `USER` value and goes into `committed`;
  // `TEMP` stays.
  void commitTempToUser(CReadParamSet& committed);

 private:
  // Whether the layer can be cleared; traces the refusal of any other.
  static bool isClearable(std::int32_t layer);
};

// A read set with a count of its own, from the global allocation; the last
// reference deletes it.
class CSharedReadParamSet final : public CReadParamSet {
 public:
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* block) noexcept { ::operator delete(block); }

  CSharedReadParamSet() = default;
  // Shares the members of any set.
  explicit CSharedReadParamSet(const IParameterSet& source) { CReadParamSet::operator=(source); }
  // Shares the members and takes the object id.
  explicit CSharedReadParamSet(const CReadParamSet& source) : CReadParamSet(source) {}
  CSharedReadParamSet(const CSharedReadParamSet&) = delete;
  CSharedReadParamSet& operator=(const CSharedReadParamSet&) = delete;

  // New, without a reference: empty, or a copy of a read set.
  static CSharedReadParamSet* initSharedParamSet() { return new CSharedReadParamSet; }
  static CSharedReadParamSet* initSharedParamSetCopy(const CReadParamSet& source) {
    return new CSharedReadParamSet(source);
  }

  void addRef();
  // The last reference deletes the set.
  void release();

 private:
  std::int16_t refCount_ = 0;
};

void addParamSetReference(CSharedReadParamSet* set);
void releaseParamSetReference(CSharedReadParamSet* set);

// The set in the attribute XML form (class "ParameterSet") in place of the
// text.
void toXmlString(const IParameterSet& set, std::string& text);

}  // namespace PARI
