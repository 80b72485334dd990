// Parameter sets: parameters keyed by id, held through counted references.
//
// A set holds at most one parameter per id, in ascending id order, and one
// reference to each. The two kinds differ in what adding means:
// `CReadParamSet` shares the caller's parameter (the member is the caller's
// object), `CRwParamSet` keeps a copy of its own (changing the member never
// touches the caller's object). A copy of a parameter still shares its
// values, so neither kind copies values.
//
// Threads: a set has no lock; it belongs to its holder's thread. Members
// may still be released on any thread (their counts are locked), so a read
// set may travel with the data that holds it as long as nobody changes it.
#pragma once

#include <cstdint>
#include <map>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"

namespace PARI {

class IParameterSet {
 public:
  virtual ~IParameterSet() { detachAll(); }
  IParameterSet(const IParameterSet&) = delete;
  IParameterSet& operator=(const IParameterSet&) = delete;

  // Puts the parameter in, as the kind of set does it; a null parameter is
  // an assertion failure.
  virtual void add(const TParameterPtr& parameter) = 0;

  // Puts the parameter itself in, in place of a member of the same id; a
  // null parameter is ignored.
  void insertParameter(CParameter* parameter);
  // Empties the target, then puts every member of this set into it, shared.
  void shareInto(IParameterSet& target) const;
  // Drops every member.
  void detachAll() { members_.clear(); }

  bool contains(std::int32_t id) const { return members_.contains(id); }
  std::int32_t size() const noexcept { return static_cast<std::int32_t>(members_.size()); }

 protected:
  IParameterSet() = default;

  // The member of that id, or none.
  CParameter* find(std::int32_t id) const;

 private:
  std::map<std::int32_t, TParameterPtr> members_;
};

// A set that shares its members with whoever handed them in.
class CReadParamSet : public IParameterSet {
 public:
  CReadParamSet() = default;
  CReadParamSet(const CReadParamSet& other) : IParameterSet() { other.shareInto(*this); }
  // Shares the other set's members in place of its own.
  CReadParamSet& operator=(const IParameterSet& other);
  CReadParamSet& operator=(const CReadParamSet& other) {
    return *this = static_cast<const IParameterSet&>(other);
  }

  void add(const TParameterPtr& parameter) override;

  // The member of that id, read-only; empty when the set has none.
  TParameterConstPtr getParameterById(std::int32_t id) const { return find(id); }
};

// A set that keeps copies of its own. So far only what filling a set needs
// (the tests, and the owners of parameters to come): adding and looking up.
class CRwParamSet : public IParameterSet {
 public:
  CRwParamSet() = default;

  void add(const TParameterPtr& parameter) override;

  // The member itself, for its owner to change; empty when absent.
  TParameterPtr getParameter(std::int32_t id) const { return find(id); }
};

}  // namespace PARI
