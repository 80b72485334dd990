// Parameters: the machine's numbered settings, each a value in three layers.
//
// Layers. A parameter holds a factory value (`DEFAULT`), the value the user
// saved (`USER`) and the value in effect now (`TEMP`). A read with
// inheritance answers the requested layer's value or, when that layer has
// none, the next lower layer's: so a parameter whose `TEMP` and `USER` are
// empty reads as its factory value. Values are shared `CVariant`s: a copy of
// a parameter shares its values, and a change puts a new variant in place
// rather than changing one that another copy may hold.
//
// Ownership and threads. Parameters are counted in the object (16-bit, under
// the OS services' lock) and delete themselves at 0, so the sets and
// messages that hold one may drop it on any thread. The values themselves
// are read and changed by the parameter's owner on its own thread; a
// parameter that has been handed to others is not changed any more.
//
// Instance counts. Every `CParameter` object counts itself under its id for
// as long as it lives, so that a report of an exhausted memory pool can name
// the ids that hold unusually many objects. The count table covers the ids
// 0-641; an id outside that range is neither counted nor answered (its count
// is 0), so a wrong id can never reach memory beyond the table. Counting is
// atomic: parameter objects are made and dropped on every subsystem's
// thread.
#pragma once

#include <array>
#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"

namespace PARI {

// Ids 0 … 641 have a count.
inline constexpr std::int32_t kCountedParameterIds = 642;

// The value layers, lowest first.
enum EParamLayer : std::int32_t {
  DEFAULT = 0,
  USER = 1,
  TEMP = 2,
};

class CParameter final : public MMU::CPooled<CParameter, "CParameter"> {
 public:
  // `DEFAULT` always holds a variant: the given one, else an empty one.
  explicit CParameter(std::int32_t id, CVariant* defaultValue = nullptr);
  // A copy is one more live object of the same id; it shares the values.
  CParameter(const CParameter& other);
  CParameter& operator=(const CParameter&) = delete;
  ~CParameter();

  void addRef();
  // Drops one reference; the last one deletes the parameter.
  void release();

  std::int32_t getId() const noexcept { return id_; }

  // The layer's value or, with inheritance, that of the highest layer at or
  // below it that has one; null when there is none. The variant is not
  // referenced for the caller: it lives as long as the parameter holds it.
  // A layer outside `DEFAULT` … `TEMP` has no value.
  const CVariant* getValue(std::int32_t layer, bool inherit) const;
  // True when `getValue` finds no value, or an empty one.
  bool isValueNull(std::int32_t layer, bool inherit) const;

  // Put a new value (or none) in place of the layer's value.
  void setDefault(CVariant* value);
  void setUser(CVariant* value);
  void setTemp(CVariant* value);

  // The number of live parameter objects of the id; 0 for an id outside
  // the count table.
  static std::int32_t getInstanceCount(std::int32_t id) noexcept;

 private:
  std::int32_t id_;
  std::int16_t refCount_ = 0;
  // By layer: `DEFAULT`, `USER`, `TEMP`.
  std::array<TVariantPtr, 3> values_;
};

using TParameterPtr = MMU::CRcPtr<CParameter>;
using TParameterConstPtr = MMU::CRcPtrConst<CParameter>;

}  // namespace PARI
