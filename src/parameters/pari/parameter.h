// `CParameter`: the value object of one machine parameter: its catalogue id,
// three value layers and two limits, each a shared `CVariant`.
//
// Layers. A parameter holds a factory value (`DEFAULT`), the value the user
// saved (`USER`) and the value in effect now (`TEMP`). A read with
// inheritance answers the requested layer's value or, when that layer has
// none, the next lower layer's: a parameter whose `TEMP` and `USER` are empty
// reads as its factory value.
//
// Limits. MIN and MAX bound what a `TEMP` value may be: a new `TEMP` value
// outside them is clamped into them. Some parameters also get overriding
// limits for a while (the sewing controller and stitch patterns set them);
// while an override is in force, a new out-of-range `TEMP` value is dropped
// when there is a `TEMP` value already, and a `TEMP` value that lies outside
// the overrides reads as clamped into them (`getValue` of `TEMP` with
// inheritance) while the stored value stays as it is. Limits bound bool,
// long and float values only, and only when both exist and read as numbers.
//
// Sharing. Values are shared: a copy of a parameter shares its values, and a
// change puts a new variant in place rather than changing one that another
// holder may see. Parameters are counted in the object (16-bit, under the
// OS services' lock) and delete themselves at 0, so the sets and messages
// that hold one may drop it on any thread. A parameter is read and changed
// by its owner on the owner's thread; a parameter that has been handed to
// others is only read any more. The clamped value that reading `TEMP`
// computes under an override is kept in a cache under a lock of its own, so
// a shared parameter may be read on several threads at once.
//
// Size. A parameter is 16 bytes and holds no pointers: values, limits and its
// extra data (`CParameterAdditionalData`: overrides, the clamped-value cache
// and change callbacks, made only for the few parameters that need them) are
// 16-bit pool handles (pool_handles.h).
//
// Instance counts. Every `CParameter` object counts itself under its id for
// as long as it lives, and the highest count each id reached is kept, so
// that a report of an exhausted pool and the parameter list of the user
// interface can name the ids that hold unusually many objects. The tables
// cover the ids 0-641; other ids are neither counted nor answered.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/pool_handles.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_type.h"

namespace PARI {

// Ids 0 … 641 have instance counts.
inline constexpr std::int32_t kCountedParameterIds = 642;

// The value layers, lowest first.
enum EParamLayer : std::int32_t {
  DEFAULT = 0,
  USER = 1,
  TEMP = 2,
};

class CParameter;
class CParameterAdditionalData;
using TParameterPtr = MMU::CRcPtr<CParameter>;
using TParameterConstPtr = MMU::CRcPtrConst<CParameter>;

class CParameter final : public CHandlePooled<CParameter, "CParameter"> {
 public:
  static constexpr const char* kAssertSource = "pari/defaultconfig/cparameter";

  // Told of every change of the parameters it is registered with,
  // synchronously, on the thread that made the change. A counted parameter
  // keeps itself alive through the round of calls, so a callback may drop
  // the reference that its holder keeps.
  class CParameterCB {
   public:
    virtual ~CParameterCB() = default;
    // Nothing by default.
    virtual void onParameterChanged(CParameter& parameter);
  };

  class CStreamer;

  // An id outside 0 … 65534 (-1 among them) is an assertion failure. The
  // minimum and maximum are kept when given; `DEFAULT` always has a value:
  // the given one, else an empty one.
  explicit CParameter(std::int32_t id, CVariant* defaultValue = nullptr,
                      CVariant* minimum = nullptr, CVariant* maximum = nullptr);
  // Same id, one more live object of it; shares the five values. Overrides
  // in force are copied (not the cache, not the callbacks).
  CParameter(const CParameter& other);
  // Only from a parameter of the same id (else an assertion failure): takes
  // the other's five values and, when it has extra data, its overrides.
  CParameter& operator=(const CParameter& other);
  ~CParameter();

  // An empty parameter for a reader to fill (id 0 until it is read): no
  // values, no extra data, no reference.
  static CParameter* init();
  // A new pooled copy by the copy constructor; none is an assertion failure.
  static CParameter* clone(const CParameter* source);

  void addRef();
  // Drops one reference; the last one deletes the parameter.
  void release();
  // The references held now; 1 means the caller's is the only one.
  std::int16_t getRefCount() const noexcept;

  // ---- queries ----
  std::int32_t getId() const noexcept { return id_; }
  // The catalogue's value type of the id (0 when unknown) and its key
  // ("UNDEF" when unknown).
  std::int32_t getType() const noexcept;
  const char* getName() const noexcept;

  // The layer's value or, with inheritance, that of the highest layer at or
  // below it that has one; none when there is none (a layer outside
  // `DEFAULT` … `TEMP` has none). `TEMP` with inheritance under an override
  // answers the value clamped into the overrides. Not referenced for the
  // caller: it lives as long as the parameter holds it.
  const CVariant* getValue(std::int32_t layer, bool inherit) const;
  // Whether the layer itself holds a value.
  bool hasLayerValue(std::int32_t layer) const noexcept;
  // `getValue` finds none, or an empty one.
  bool isValueNull(std::int32_t layer, bool inherit) const;
  // A long or float parameter whose value is not null.
  bool isNumericValueSet(std::int32_t layer, bool inherit) const;
  // The override when there is one, else the parameter's own limit.
  const CVariant* getMin() const;
  const CVariant* getMax() const;
  // The parameter's own limit is missing or empty (overrides aside).
  bool isMinNull() const;
  bool isMaxNull() const;
  // Whether a long or float value lies outside the limits in force.
  bool isOutOfRange(const CVariant* value) const;
  // Same id and equal effective `TEMP` values.
  bool isValueEqual(const CParameter& other) const;
  bool isValueNotEqual(const CParameter& other) const { return !isValueEqual(other); }
  // Same id and, in each layer, limit and override, the same value: both
  // none, one variant, or variants of one type holding the same value (floats
  // bit for bit, so 0 and -0 differ; vectors and byte arrays only as one
  // variant). A holder that published one of two such parameters may publish
  // it again in place of the other: a reader cannot tell them apart.
  bool isSameAs(const CParameter& other) const;
  // The effective `TEMP` values compared as this parameter's type.
  bool isTempLess(const CParameter& other) const;
  bool isTempGreater(const CParameter& other) const;

  static std::int32_t getInstanceCount(std::int32_t id) noexcept;
  static std::int32_t getMaxInstanceCount(std::int32_t id) noexcept;

  // ---- changes (each tells the callbacks, except as noted) ----
  // The new value (or none) in place of the layer's value.
  void setDefault(CVariant* value);
  void setUser(CVariant* value);
  // The parameter's own limits; none is an assertion failure.
  void setMin(CVariant* value);
  void setMax(CVariant* value);
  // Overriding limits (extra data made when missing); none is an assertion
  // failure.
  void setMinOverride(CVariant* value);
  void setMaxOverride(CVariant* value);
  // Drop the override and the clamped-value cache.
  void clearMinOverride();
  void clearMaxOverride();
  void clearTemp();
  // `USER` only for a parameter whose catalogue flags allow it, `TEMP`
  // always; answers whether a value went, and tells the callbacks only
  // then. `DEFAULT` (or no layer at all) is an assertion failure.
  bool clearLayer(std::int32_t layer);
  // The new `TEMP` value, within the limits (see the top of this file);
  // tells the callbacks when the value is cleared, clamped or changes.
  void setTemp(CVariant* value);
  // A new value of the catalogue type from a number (a long through a float,
  // exact up to 2^24); a parameter that is not bool, long or float is an
  // assertion failure.
  void setTempFloat(float value);
  void setTempLong(std::int32_t value);
  void setTempBool(bool value);
  void setUserFloat(float value);
  void setUserLong(std::int32_t value);
  void setUserBool(bool value);
  // Into the limits in force, by the value's own type (longs and floats
  // only), in place: for variants nobody else holds.
  void clampToLimits(CVariant& value) const;

  // ---- callbacks ----
  // Registers once (extra data made when missing); none is ignored.
  void addCallback(CParameterCB* callback);
  // Every registration of it goes; none is ignored.
  void removeCallback(CParameterCB* callback);
  // Each registered callback in registration order; one that is removed by
  // an earlier one in the same round is not called.
  void notifyCallbacks();

 private:
  friend class CStreamer;

  // The handle slots, in their order in the object.
  enum ESlot : std::uint8_t { eSlotDefault, eSlotMax, eSlotMin, eSlotTemp, eSlotUser, eSlotCount };

  struct CEmpty {};
  explicit CParameter(CEmpty) noexcept;

  static ESlot slotOf(std::int32_t layer) noexcept;
  const CVariant* variant(ESlot slot) const noexcept;
  void replace(ESlot slot, CVariant* value);
  void setTypedValue(ESlot slot, float value);
  // The extra data, or none; `extraData` makes it when missing.
  CParameterAdditionalData* additional() const noexcept;
  CParameterAdditionalData& extraData();
  bool hasOverride() const noexcept;
  const CVariant* clampedCache(const CVariant& found) const;
  // The reader's id and values.
  void adoptStreamed(std::uint16_t id, const std::array<CVariant*, eSlotCount>& values);

  std::uint16_t id_;
  std::int16_t refCount_ = 0;
  std::uint16_t additional_ = kNoHandle;
  std::array<std::uint16_t, eSlotCount> values_;
};

// Sixteen bytes: eight 16-bit fields, no pointers.
static_assert(sizeof(CParameter) == 16);

// What only some parameters need: overriding limits, the value clamped into
// them, and change callbacks. Its variants are held by handle, one reference
// each.
class CParameterAdditionalData final
    : public CHandlePooled<CParameterAdditionalData, "CParameterAdditionalData"> {
 public:
  static constexpr const char* kAssertSource = "pari/defaultconfig/cparameteradditionaldata";

  CParameterAdditionalData() = default;
  // Releases its three variants.
  ~CParameterAdditionalData();
  CParameterAdditionalData(const CParameterAdditionalData&) = delete;
  CParameterAdditionalData& operator=(const CParameterAdditionalData&) = delete;

  std::uint16_t maxOverride = kNoHandle;
  std::uint16_t minOverride = kNoHandle;
  // The last effective `TEMP` value that reading clamped into the overrides.
  std::uint16_t clamped = kNoHandle;
  // In registration order, not owned, no doubles.
  std::vector<CParameter::CParameterCB*> callbacks;
};

// A parameter pointer as a streamed object of class "Parameter", in one of two
// shapes chosen by the context's format:
// - compact (XMLENV, format 1 reading a "root" document, 2 writing): "ID",
//   then "Min", "Max", "Def", "Usr", "Tmp" for each limit and layer that
//   holds a value that is not empty, typed by the catalogue when read;
// - generic (every other form): "PARAM_ID", then "MIN_VALUE", "VALUE" (the
//   `DEFAULT` layer) and "MAX_VALUE", each a "VARIANT" object; `USER` and
//   `TEMP` are not streamed.
// Reading puts a new parameter (one reference, held by the target) in the
// target. A compact parameter whose id is not in the catalogue is read with
// empty values and a warning.
class CParameter::CStreamer final : public SERI::IComplexType {
 public:
  CStreamer() = default;
  explicit CStreamer(TParameterPtr* target) : target_(target) {}
  void setTarget(TParameterPtr* target) noexcept { target_ = target; }

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "Parameter"; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

 private:
  void createTarget();
  void describeCompact(SERI::ISerContext& context, bool reading);
  void describeGeneric(SERI::ISerContext& context);

  std::uint16_t objectId_ = 0;
  TParameterPtr* target_ = nullptr;
  std::uint16_t id_ = 0;
  // By slot of the parameter: borrowed while writing, made while reading.
  std::array<CVariant*, CParameter::eSlotCount> staged_{};
};

// The id of a parameter pointer; -1 for none.
std::int32_t getParameterId(const TParameterPtr& parameter) noexcept;
std::int32_t getParameterId(const TParameterConstPtr& parameter) noexcept;

// A parameter is there and its value is not null.
bool hasParameterValue(const TParameterConstPtr& parameter, std::int32_t layer, bool inherit);

// A layer-qualified name "KEY" or "KEY::LAYER": the id of the key (-1 when
// unknown) and the layer: "DEFAULT", "USER" or "TEMP" (exactly so) after
// "::", else `TEMP`. Answers whether the key is known.
bool parseParameterName(const std::string& text, std::int32_t& id, std::int32_t& layer);

}  // namespace PARI
