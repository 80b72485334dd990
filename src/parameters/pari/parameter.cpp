/*
 * Keeps a parameter's layered values and limits as handles to shared, reference-counted variants.
 * An inheriting read walks from the asked layer down to `DEFAULT`; under a limit override a read
 * at `TEMP` may answer a clamped copy from a cache instead. Writes replace a handle first and then
 * tell the callbacks, which therefore see the new state. Overrides, callbacks and the cache sit in
 * an extra block that is made on first need. Each stored handle owns one reference, so slots are
 * changed only through the helpers that hold, drop and replace handles. Instances are also counted
 * per id, across threads.
 */
#include "parameters/pari/parameter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>

#include "core/helpers/helpers.h"
#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

// Constant-initialised: parameters may be statics of any translation unit.
constinit std::array<std::atomic<std::int32_t>, kCountedParameterIds> gLiveCounts{};
// The most instances that lived at one time, per id. `countUp` raises an entry and `countDown`
// leaves it alone.
constinit std::array<std::atomic<std::int32_t>, kCountedParameterIds> gHighestCounts{};

// Guards the clamped-value caches: a shared parameter may be read on
// several threads, and the first read under an override writes the cache.
constinit std::mutex gClampLock;

// Guards the index into both tables. Ids beyond them work normally but are not counted, and the
// count queries answer 0 for them.
bool isCounted(std::int32_t id) noexcept { return id >= 0 && id < kCountedParameterIds; }

void countUp(std::int32_t id) noexcept {
  if (!isCounted(id)) return;
  const auto at = static_cast<std::size_t>(id);
  const std::int32_t live = gLiveCounts[at].fetch_add(1, std::memory_order_relaxed) + 1;
  std::int32_t highest = gHighestCounts[at].load(std::memory_order_relaxed);
  // Raises the peak without a lock. A failed exchange loads the current peak into `highest`, so
  // the loop ends once another thread has stored as much or more: with 5 live and a peak of 3, a
  // thread that stores 6 meanwhile ends it without a write.
  while (live > highest &&
         !gHighestCounts[at].compare_exchange_weak(highest, live, std::memory_order_relaxed)) {
  }
}

void countDown(std::int32_t id) noexcept {
  if (isCounted(id)) gLiveCounts[static_cast<std::size_t>(id)].fetch_sub(1, std::memory_order_relaxed);
}

// ---- variants held by handle, one reference each ----

CVariant* variantAt(std::uint16_t handle) { return CVariant::fromHandle(handle); }

// References the variant and answers its handle (none for none).
std::uint16_t hold(CVariant* value) {
  if (value == nullptr) return kNoHandle;
  const std::uint16_t handle = CVariant::toHandle(value);
  // Only variants made with `new` can be held: the count would delete any
  // other at its end.
  TCSI::assertThat(handle != kNoHandle, CVariant::kAssertSource);
  value->addRef();
  return handle;
}

void drop(std::uint16_t& handle) {
  if (handle == kNoHandle) return;
  CVariant* value = variantAt(handle);
  // Cleared before the release, which may delete the variant; the handle must not name it any more
  // by then.
  handle = kNoHandle;
  if (value != nullptr) value->release();
}

// The new value in place of the old; the new one is referenced first, so a
// value replacing itself survives.
void replaceHandle(std::uint16_t& handle, CVariant* value) {
  const std::uint16_t next = hold(value);
  drop(handle);
  handle = next;
}

// A limit bounds only when it reads as a number.
bool isBound(const CVariant* limit) {
  return limit != nullptr && (limit->isBool() || limit->isLong() || limit->isFloat());
}

// Both limits must be numbers for either to count, so a parameter with only a maximum is never out
// of range. The limits themselves are inside: 100 is allowed with maximum 100. A value that is
// neither long nor float is never outside.
bool outside(const CVariant* value, const CVariant* minimum, const CVariant* maximum) {
  if (value == nullptr || !isBound(minimum) || !isBound(maximum)) return false;
  if (value->isLong()) {
    return value->getLong() < minimum->getLong() || value->getLong() > maximum->getLong();
  }
  if (value->isFloat()) {
    return value->getFloat() < minimum->getFloat() || value->getFloat() > maximum->getFloat();
  }
  return false;
}

// The maximum is applied last and wins when the limits cross: 5 with minimum 10 and maximum 8
// becomes 10 and then 8.
void clampInto(CVariant& value, const CVariant* minimum, const CVariant* maximum) {
  if (!isBound(minimum) || !isBound(maximum)) return;
  if (value.isLong()) {
    if (value.getLong() < minimum->getLong()) value.setValue(minimum->getLong());
    if (value.getLong() > maximum->getLong()) value.setValue(maximum->getLong());
  } else if (value.isFloat()) {
    if (value.getFloat() < minimum->getFloat()) value.setValue(minimum->getFloat());
    if (value.getFloat() > maximum->getFloat()) value.setValue(maximum->getFloat());
  }
}

// The variant to clamp in place: the given one when only the caller's
// reference (and ours) hold it, else a copy, so that clamping never changes a
// value somebody else holds.
CVariant* ownable(CVariant* value) { return value->getRefCount() > 1 ? value->clone() : value; }

}  // namespace

void CParameter::CParameterCB::onParameterChanged(CParameter&) {}

// ---- life ----

CParameter::CParameter(std::int32_t id, CVariant* defaultValue, CVariant* minimum,
                       CVariant* maximum)
    : id_(0) {
  values_.fill(kNoHandle);
  // Checked before the cast below, which would cut a larger id down to 16 bits and so to another
  // parameter.
  TCSI::assertThat(id >= 0 && id < kNoHandle, kAssertSource);
  id_ = static_cast<std::uint16_t>(id);
  countUp(id_);
  values_[eSlotMin] = hold(minimum);
  values_[eSlotMax] = hold(maximum);
  // A missing default is stored as an empty variant, so an inheriting read of a new parameter
  // finds an object and not nullptr. `USER` and `TEMP` start without any variant.
  values_[eSlotDefault] = hold(defaultValue != nullptr ? defaultValue : new CVariant);
}

// Counted under id 0 for now; `adoptStreamed` moves the count when the real id is known.
CParameter::CParameter(CEmpty) noexcept : id_(0) {
  values_.fill(kNoHandle);
  countUp(id_);
}

CParameter::CParameter(const CParameter& other) : id_(other.id_) {
  countUp(id_);
  for (std::size_t slot = 0; slot < eSlotCount; ++slot) {
    // Takes a reference to the same variant and clones nothing, so a copy stays cheap even for
    // large vectors.
    values_[slot] = hold(variantAt(other.values_[slot]));
  }
  // Only overrides travel: a copy made of a parameter that merely has
  // callbacks needs no extra data (copies are made for every message).
  if (other.hasOverride()) {
    const CParameterAdditionalData& source = *other.additional();
    CParameterAdditionalData& mine = extraData();
    mine.minOverride = hold(variantAt(source.minOverride));
    mine.maxOverride = hold(variantAt(source.maxOverride));
  }
}

CParameter& CParameter::operator=(const CParameter& other) {
  if (&other == this) return *this;
  // Assignment moves values between instances of one parameter and never changes the id, on which
  // the instance count depends.
  TCSI::assertThat(other.id_ == id_, kAssertSource);
  for (std::size_t slot = 0; slot < eSlotCount; ++slot) {
    replaceHandle(values_[slot], variantAt(other.values_[slot]));
  }
  if (const CParameterAdditionalData* source = other.additional()) {
    if (other.hasOverride() || additional() != nullptr) {
      // The block is made only for an override that has to be taken over. One that exists already
      // is updated as well, so that overrides the source does not have are removed.
      CParameterAdditionalData& mine = extraData();
      replaceHandle(mine.minOverride, variantAt(source->minOverride));
      replaceHandle(mine.maxOverride, variantAt(source->maxOverride));
      drop(mine.clamped);
    }
  }
  return *this;
}

CParameter::~CParameter() {
  countDown(id_);
  for (std::uint16_t& handle : values_) drop(handle);
  // Null when no block was ever needed, and deleting null does nothing. The block's destructor
  // drops the handles it holds.
  delete additional();
}

CParameter* CParameter::init() { return new CParameter(CEmpty{}); }

CParameter* CParameter::clone(const CParameter* source) {
  TCSI::assertThat(source != nullptr, kAssertSource);
  return new CParameter(*source);
}

void CParameter::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

// The last release deletes the object, so a parameter that was not made with `new` must not be put
// into counted handles.
void CParameter::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

std::int16_t CParameter::getRefCount() const noexcept {
  // `atomic_ref` is given a non-const object, hence the cast; the count is only loaded, not
  // written.
  return std::atomic_ref<std::int16_t>(const_cast<std::int16_t&>(refCount_)).load(std::memory_order_acquire);
}

CParameterAdditionalData::~CParameterAdditionalData() {
  drop(maxOverride);
  drop(minOverride);
  drop(clamped);
}

CParameterAdditionalData* CParameter::additional() const noexcept {
  return CParameterAdditionalData::fromHandle(additional_);
}

CParameterAdditionalData& CParameter::extraData() {
  if (CParameterAdditionalData* extra = additional()) return *extra;
  auto* extra = new CParameterAdditionalData;
  additional_ = CParameterAdditionalData::toHandle(extra);
  return *extra;
}

// The block alone proves nothing, as it may have been made for a callback.
bool CParameter::hasOverride() const noexcept {
  const CParameterAdditionalData* extra = additional();
  return extra != nullptr && (extra->minOverride != kNoHandle || extra->maxOverride != kNoHandle);
}

// ---- queries ----

std::int32_t CParameter::getType() const noexcept { return CParamInfo::getType(id_); }

const char* CParameter::getName() const noexcept { return CParamInfo::getName(id_); }

// `eSlotCount` is the answer for an unknown layer and no valid index; callers test for it before
// they touch the slots.
CParameter::ESlot CParameter::slotOf(std::int32_t layer) noexcept {
  switch (layer) {
    case DEFAULT: return eSlotDefault;
    case USER: return eSlotUser;
    case TEMP: return eSlotTemp;
    default: return eSlotCount;
  }
}

const CVariant* CParameter::variant(ESlot slot) const noexcept {
  return slot < eSlotCount ? variantAt(values_[slot]) : nullptr;
}

// Walks down from the asked layer to the first filled slot, which relies on the layers being
// numbered upwards from `DEFAULT`. With `USER` and `TEMP` empty and `DEFAULT` 20, a read at `TEMP`
// gives 20. A slot that holds a null variant counts as filled and ends the walk.
const CVariant* CParameter::getValue(std::int32_t layer, bool inherit) const {
  if (slotOf(layer) == eSlotCount) return nullptr;
  const CVariant* found = nullptr;
  for (std::int32_t at = layer; at >= DEFAULT && found == nullptr; --at) {
    found = variant(slotOf(at));
    if (!inherit) break;
  }
  // Clamping is limited to the inheriting read at `TEMP` under an override. With minimum 0 and a
  // maximum override of 50, a `USER` value of 90 is read as 50 there, while a read at `USER` still
  // gives 90.
  if (found == nullptr || !inherit || layer != TEMP || !hasOverride() || !isOutOfRange(found)) {
    return found;
  }
  return clampedCache(*found);
}

const CVariant* CParameter::clampedCache(const CVariant& found) const {
  CVariant clamped(found);
  clampToLimits(clamped);
  // Dereferenced without a check: the caller has made sure of an override, so the block exists.
  CParameterAdditionalData& extra = *additional();
  std::lock_guard guard(gClampLock);
  CVariant* cache = variantAt(extra.clamped);
  // The clamp is computed anew at each read and compared here, so a cache from earlier limits is
  // never handed out, and repeated reads get the same variant.
  if (CVariant::isEqual(cache, &clamped)) return cache;
  // A count of 1 is the cache's own reference, so no counted holder sees the value change.
  if (cache != nullptr && cache->getRefCount() == 1) {
    cache->setValue(clamped);
  } else {
    // Somebody holds the old cache: it keeps its value, the cache is new.
    cache = clamped.clone();
    replaceHandle(extra.clamped, cache);
  }
  return cache;
}

// Asks whether the slot is filled, also with a null variant; `isValueNull` asks about the content.
bool CParameter::hasLayerValue(std::int32_t layer) const noexcept {
  const ESlot slot = slotOf(layer);
  return slot != eSlotCount && values_[slot] != kNoHandle;
}

bool CParameter::isValueNull(std::int32_t layer, bool inherit) const {
  const CVariant* value = getValue(layer, inherit);
  return value == nullptr || value->isNull();
}

// A bool parameter does not count as numeric here, although a bool limit does bound a value.
bool CParameter::isNumericValueSet(std::int32_t layer, bool inherit) const {
  const std::int32_t type = getType();
  return (type == eVariantLong || type == eVariantFloat) && !isValueNull(layer, inherit);
}

// An override hides the parameter's own limit without changing it, so clearing the override brings
// that limit back.
const CVariant* CParameter::getMin() const {
  const CParameterAdditionalData* extra = additional();
  if (extra != nullptr && extra->minOverride != kNoHandle) return variantAt(extra->minOverride);
  return variant(eSlotMin);
}

const CVariant* CParameter::getMax() const {
  const CParameterAdditionalData* extra = additional();
  if (extra != nullptr && extra->maxOverride != kNoHandle) return variantAt(extra->maxOverride);
  return variant(eSlotMax);
}

// Looks at the parameter's own minimum only: an override does not make a missing minimum count as
// set. `isMaxNull` does the same for the maximum.
bool CParameter::isMinNull() const {
  const CVariant* minimum = variant(eSlotMin);
  return minimum == nullptr || minimum->isNull();
}

bool CParameter::isMaxNull() const {
  const CVariant* maximum = variant(eSlotMax);
  return maximum == nullptr || maximum->isNull();
}

bool CParameter::isOutOfRange(const CVariant* value) const {
  return outside(value, getMin(), getMax());
}

// Compares what a reader gets at `TEMP`, after inheritance and clamping. One parameter with `USER`
// 5 and another with only `DEFAULT` 5 are equal here, but not for `isSameAs`.
bool CParameter::isValueEqual(const CParameter& other) const {
  return other.id_ == id_ && CVariant::isEqual(getValue(TEMP, true), other.getValue(TEMP, true));
}

namespace {

bool isSameVariant(const CVariant* a, const CVariant* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->getType() != b->getType()) return false;
  // Floats are compared bit by bit: 0.0 and -0.0 differ, while a NaN is the same as one with equal
  // bits.
  if (a->isFloat()) return std::bit_cast<std::uint32_t>(a->getFloat()) == std::bit_cast<std::uint32_t>(b->getFloat());
  return CVariant::isEqual(a, b);
}

}  // namespace

bool CParameter::isSameAs(const CParameter& other) const {
  if (&other == this) return true;
  if (other.id_ != id_) return false;
  // A copy shares its values: one handle is one variant, and only values
  // held apart need to be read.
  const auto same = [](std::uint16_t mine, std::uint16_t theirs) {
    return mine == theirs || isSameVariant(variantAt(mine), variantAt(theirs));
  };
  for (std::size_t slot = 0; slot < eSlotCount; ++slot) {
    if (!same(values_[slot], other.values_[slot])) return false;
  }
  // A block without overrides is treated like no block, so callbacks and the clamp cache have no
  // say in the result.
  const CParameterAdditionalData* mine = hasOverride() ? additional() : nullptr;
  const CParameterAdditionalData* theirs = other.hasOverride() ? other.additional() : nullptr;
  if (mine == nullptr || theirs == nullptr) return mine == theirs;
  return same(mine->minOverride, theirs->minOverride) && same(mine->maxOverride, theirs->maxOverride);
}

bool CParameter::isTempLess(const CParameter& other) const {
  return CVariant::isLessAs(getValue(TEMP, true), other.getValue(TEMP, true),
                            static_cast<std::uint16_t>(getType()));
}

bool CParameter::isTempGreater(const CParameter& other) const {
  return CVariant::isGreaterAs(getValue(TEMP, true), other.getValue(TEMP, true),
                               static_cast<std::uint16_t>(getType()));
}

std::int32_t CParameter::getInstanceCount(std::int32_t id) noexcept {
  return isCounted(id) ? gLiveCounts[static_cast<std::size_t>(id)].load(std::memory_order_relaxed) : 0;
}

std::int32_t CParameter::getMaxInstanceCount(std::int32_t id) noexcept {
  return isCounted(id) ? gHighestCounts[static_cast<std::size_t>(id)].load(std::memory_order_relaxed)
                       : 0;
}

// ---- changes ----

void CParameter::replace(ESlot slot, CVariant* value) { replaceHandle(values_[slot], value); }

// `DEFAULT` and `USER` are stored as given, without a look at the limits; those apply when `TEMP`
// is set and when it is read under an override. A null value empties the slot.
void CParameter::setDefault(CVariant* value) {
  replace(eSlotDefault, value);
  notifyCallbacks();
}

void CParameter::setUser(CVariant* value) {
  replace(eSlotUser, value);
  notifyCallbacks();
}

void CParameter::setMin(CVariant* value) {
  TCSI::assertThat(value != nullptr, kAssertSource);
  replace(eSlotMin, value);
  notifyCallbacks();
}

void CParameter::setMax(CVariant* value) {
  TCSI::assertThat(value != nullptr, kAssertSource);
  replace(eSlotMax, value);
  notifyCallbacks();
}

void CParameter::setMinOverride(CVariant* value) {
  TCSI::assertThat(value != nullptr, CParameterAdditionalData::kAssertSource);
  // The cached clamp may stay, because `clampedCache` checks it against the limits in force at
  // each read.
  replaceHandle(extraData().minOverride, value);
  notifyCallbacks();
}

void CParameter::setMaxOverride(CVariant* value) {
  TCSI::assertThat(value != nullptr, CParameterAdditionalData::kAssertSource);
  replaceHandle(extraData().maxOverride, value);
  notifyCallbacks();
}

void CParameter::clearMinOverride() {
  if (CParameterAdditionalData* extra = additional()) {
    drop(extra->minOverride);
    // Lets go of a value that may not be needed any more; if the other override remains, the next
    // read that has to clamp makes a new one.
    drop(extra->clamped);
  }
  notifyCallbacks();
}

void CParameter::clearMaxOverride() {
  if (CParameterAdditionalData* extra = additional()) {
    drop(extra->maxOverride);
    drop(extra->clamped);
  }
  notifyCallbacks();
}

void CParameter::clearTemp() {
  drop(values_[eSlotTemp]);
  notifyCallbacks();
}

// Answers whether a value was really removed, and only then tells the callbacks, whereas
// `clearTemp` tells them every time. `USER` goes only when the catalogue flags the parameter as
// clearable; `DEFAULT` is not accepted at all.
bool CParameter::clearLayer(std::int32_t layer) {
  TCSI::assertThat(layer == USER || layer == TEMP, kAssertSource);
  bool cleared = false;
  if (layer == USER) {
    cleared = (CParamInfo::getFlags(id_) & eParamUserClearable) != 0 &&
              values_[eSlotUser] != kNoHandle;
    if (cleared) drop(values_[eSlotUser]);
  } else {
    cleared = values_[eSlotTemp] != kNoHandle;
    drop(values_[eSlotTemp]);
  }
  if (cleared) notifyCallbacks();
  return cleared;
}

void CParameter::setTemp(CVariant* value) {
  if (value == nullptr) {
    drop(values_[eSlotTemp]);
    notifyCallbacks();
    return;
  }
  // Held for the whole change: a value that is dropped goes with it.
  const TVariantPtr held(value);
  if (!isOutOfRange(value)) {
    // Worked out before the replacement, as afterwards the slot would hold the new value and
    // always compare equal. Without the extra block there are no callbacks, which saves the
    // comparison.
    const bool tell = additional() != nullptr && !CVariant::isEqual(value, variant(eSlotTemp));
    replace(eSlotTemp, value);
    if (tell) notifyCallbacks();
    return;
  }
  // Under an override a value out of range does not displace an existing one: with limits 0 and 50
  // in force and `TEMP` at 30, setting 80 leaves 30, and no callback is told.
  if (hasOverride() && values_[eSlotTemp] != kNoHandle) return;
  // Without an override the limits in force are the parameter's own; with
  // one (and no value yet) the value still keeps within its own.
  CVariant* clamped = ownable(value);
  // Uses the slots and not `getMin` and `getMax`. With own limits 0 and 100, a maximum override of
  // 50 and no `TEMP` yet, 150 is stored as 100 and read as 50; once the override is cleared it
  // reads as 100.
  clampInto(*clamped, variant(eSlotMin), variant(eSlotMax));
  replace(eSlotTemp, clamped);
  notifyCallbacks();
}

// The catalogue decides the stored type, not the setter's name: `setTempFloat` on a long parameter
// stores a long. `TEMP` then passes the limit check in `setTemp`, `USER` does not.
void CParameter::setTypedValue(ESlot slot, float value) {
  const std::int32_t type = getType();
  TCSI::assertThat(type == eVariantBool || type == eVariantLong || type == eVariantFloat,
                   kAssertSource);
  auto* typed = new CVariant(value, static_cast<EVariantType>(type));
  if (slot == eSlotTemp) {
    setTemp(typed);
  } else {
    setUser(typed);
  }
}

void CParameter::setTempFloat(float value) { setTypedValue(eSlotTemp, value); }
void CParameter::setTempLong(std::int32_t value) {
  setTypedValue(eSlotTemp, static_cast<float>(value));
}
void CParameter::setTempBool(bool value) { setTypedValue(eSlotTemp, value ? 1.0F : 0.0F); }
void CParameter::setUserFloat(float value) { setTypedValue(eSlotUser, value); }
void CParameter::setUserLong(std::int32_t value) {
  setTypedValue(eSlotUser, static_cast<float>(value));
}
void CParameter::setUserBool(bool value) { setTypedValue(eSlotUser, value ? 1.0F : 0.0F); }

void CParameter::clampToLimits(CVariant& value) const { clampInto(value, getMin(), getMax()); }

// ---- callbacks ----

void CParameter::addCallback(CParameterCB* callback) {
  if (callback == nullptr) return;
  std::vector<CParameterCB*>& callbacks = extraData().callbacks;
  // A callback is listed once however often it is added, so one removal is enough. The list does
  // not own its entries: a callback has to be removed before it is destroyed.
  if (std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end()) {
    callbacks.push_back(callback);
  }
}

void CParameter::removeCallback(CParameterCB* callback) {
  CParameterAdditionalData* extra = additional();
  if (callback == nullptr || extra == nullptr) return;
  std::erase(extra->callbacks, callback);
}

void CParameter::notifyCallbacks() {
  const CParameterAdditionalData* extra = additional();
  if (extra == nullptr || extra->callbacks.empty()) return;
  // A callback may register or remove callbacks, and drop its holder's
  // reference: the round works on a copy, skips what was removed, and a
  // counted parameter keeps itself until the round is over.
  const std::vector<CParameterCB*> round = extra->callbacks;
  // A count of 0 means that no counted handle holds the parameter, as with a static one. A handle
  // taken here would then bring the count back to 0 at its end and delete the object.
  const TParameterPtr keep(refCount_ > 0 ? this : nullptr);
  for (CParameterCB* callback : round) {
    // Read again for every entry, because the call before may have changed the list. A callback
    // added during the round is first told at the next change.
    const std::vector<CParameterCB*>& live = additional()->callbacks;
    if (std::find(live.begin(), live.end(), callback) != live.end()) {
      callback->onParameterChanged(*this);
    }
  }
}

// ---- streaming ----

void CParameter::adoptStreamed(std::uint16_t id, const std::array<CVariant*, eSlotCount>& values) {
  // The count moves along with the id, since the destructor counts down under the id it finds. The
  // slots are then replaced as a whole, a null entry emptying its slot; callbacks are not told.
  countDown(id_);
  id_ = id;
  countUp(id_);
  for (std::size_t slot = 0; slot < eSlotCount; ++slot) replaceHandle(values_[slot], values[slot]);
}

// ---- free functions ----

std::int32_t getParameterId(const TParameterPtr& parameter) noexcept {
  return parameter.isNull() ? -1 : parameter.get()->getId();
}

std::int32_t getParameterId(const TParameterConstPtr& parameter) noexcept {
  return parameter.isNull() ? -1 : parameter.get()->getId();
}

bool hasParameterValue(const TParameterConstPtr& parameter, std::int32_t layer, bool inherit) {
  return !parameter.isNull() && !parameter->isValueNull(layer, inherit);
}

// Both results are set before anything can fail. "Speed::DEFAULT" gives the id of "Speed" and
// `DEFAULT`; an unknown second piece, or more than two pieces, leaves `TEMP` and is no error. The
// answer tells only whether the key is known, so the layer may be set although the id is -1.
bool parseParameterName(const std::string& text, std::int32_t& id, std::int32_t& layer) {
  id = -1;
  layer = TEMP;
  std::vector<std::string> pieces;
  helpers::splitString(text, "::", pieces);
  if (pieces.empty()) return false;
  id = CParamInfo::getIdByName(pieces.front());
  if (pieces.size() == 2) {
    if (pieces[1] == "DEFAULT") {
      layer = DEFAULT;
    } else if (pieces[1] == "USER") {
      layer = USER;
    }
  }
  return id != -1;
}

}  // namespace PARI
