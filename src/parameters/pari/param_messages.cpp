/*
 * Routes change requests and notifications to the receivers listed under the id of the parameter
 * they carry, and keeps the last notification delivered for each id. A sender wraps a parameter in
 * a message and hands it to the channel; on delivery the message checks its id, picks the list and
 * casts the receiver back to its own type. The lists and the cache are statics shared by the whole
 * process. Increment requests start from the cached value, whereas step requests carry their base
 * along so that the holder can apply the step to its own value. The orders to every owner use no
 * per-id list.
 */
#include "parameters/pari/param_messages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <string>

#include "parameters/pari/pari_trace.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

// Atomic because it may be set while other threads read values. The release store pairs with the
// acquire load in `getLastParameterChanged`, so whatever was prepared before the hook was set is
// visible when it runs.
constinit std::atomic<void (*)(std::int32_t)> gAfterLastValueRead{nullptr};

using TReceiverTable = std::array<MSGI::IMsgReceiverList, kParameterTableSize>;

// The per-id receiver lists of the two per-id channels, each guarded by its
// channel's lock.
struct CIdTables {
  TReceiverTable change;
  TReceiverTable changed;
};

// The last published value of every id.
struct CLastValues {
  // Function-local statics are destroyed in the reverse order of their completion, so a pool first
  // built in this constructor is complete before the table and is destroyed after it.
  CLastValues() {
    // The values held at exit go back to these pools, which must outlive
    // this table.
    (void)CParameter::getPool();
    (void)CVariant::getPool();
    (void)CParameterAdditionalData::getPool();
  }
  // Nothing in this file takes a channel's lock while holding this one. Keep it so: a notification
  // being delivered takes them in the opposite order, and mixing the two could deadlock.
  BTI::CMutex lock;
  std::array<TParameterConstPtr, kParameterTableSize> values;
};

// Built by the first call, and only once even if several threads make it together.
CIdTables& idTables() {
  static CIdTables tables;
  return tables;
}

CLastValues& lastValues() {
  static CLastValues cache;
  return cache;
}

// The lower bound matters as much as the upper: callers cast the id to `size_t`, where -1 would
// become a huge index. 640 is the last id accepted.
bool isTableId(std::int32_t id) noexcept { return id >= 0 && id < kParameterTableSize; }

// Hands back the open line so that the caller can append to it. It does not ask whether the trace
// is enabled; both callers do that first and so spare themselves the work.
TCSI::TWriterPtr openRefusal(const char* className, const char* what) {
  TCSI::TWriterPtr line = TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault);
  line->writeCString(className).writeCString(": ").writeCString(what);
  return line;
}

void traceRefused(const char* className, const char* what, std::int32_t id) {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) openRefusal(className, what)->writeLong(id);
}

// Whether a message may be delivered by the id of its parameter: refuses one
// without a parameter and one whose id has no table entry.
bool isDeliverable(const char* className, const TParameterPtr& parameter) {
  // This test has to come first, since the id is read from the parameter.
  if (parameter.isNull()) {
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      openRefusal(className, "refused a message that carries no parameter");
    }
    return false;
  }
  if (!isTableId(parameter->getId())) {
    traceRefused(className, "refused a message for the parameter id outside 0-640: ",
                 parameter->getId());
    return false;
  }
  return true;
}

void setFilter(MSGI::IMsgChannel& channel, TReceiverTable& table, MSGI::IMsgReceiver* receiver,
               const char* className, std::int32_t id, bool on) {
  // The id is judged before the lock is taken, so a refusal is traced without holding up the
  // channel.
  if (!isTableId(id)) {
    traceRefused(className, "no receiver list for the parameter id ", id);
    return;
  }
  BTI::CMutexGuard guard(channel.getLock());
  if (on) {
    table[static_cast<std::size_t>(id)].add(receiver);
  } else {
    table[static_cast<std::size_t>(id)].remove(receiver);
  }
}

void setAllFilters(MSGI::IMsgChannel& channel, TReceiverTable& table, MSGI::IMsgReceiver* receiver,
                   bool on) {
  // One hold of the lock covers all 641 lists, so a delivery finds the receiver either in every
  // list or in the state before the call, not halfway.
  BTI::CMutexGuard guard(channel.getLock());
  for (MSGI::IMsgReceiverList& list : table) {
    if (on) {
      list.add(receiver);
    } else if (list.size() != 0) {
      // Every receiver leaves all the lists when it goes, and most of the
      // lists of a machine's ids are empty: a look at the size is far cheaper
      // than the lookup of a removal.
      list.remove(receiver);
    }
  }
}

// The count is a snapshot: receivers may enter or leave as soon as the lock is released.
std::uint32_t receiverCount(MSGI::IMsgChannel& channel, TReceiverTable& table, std::int32_t id) {
  if (!isTableId(id)) return 0;
  BTI::CMutexGuard guard(channel.getLock());
  return static_cast<std::uint32_t>(table[static_cast<std::size_t>(id)].size());
}

// The streamer gets the address of the message's pointer rather than the parameter, because a
// message about to be read has no parameter yet.
void describeParameter(SERI::ISerContext& context, TParameterPtr& parameter) {
  CParameter::CStreamer streamer(&parameter);
  SERI::CComplexAttribute attribute("Parameter", &streamer);
  context.addComplex(attribute);
}

// The common head of both send lines: "<seq> >>> <sender>: <key>=<value>".
TCSI::TWriterPtr openSentLine(TCSI::CTraceSource& source, std::int32_t kind, MSGI::IMessage& message,
                              const TParameterPtr& parameter) {
  const MSGI::IMsgSender* sender = message.getSender();
  TCSI::TWriterPtr line = TCSI::openTraceLine(source, TCSI::eTraceInfo, kind);
  line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString(" >>> ")
      .writeString(sender != nullptr ? sender->getName() : std::string())
      .writeCString(": ")
      .writeCString(parameter.isNull() ? CParamInfo::kUnknownName : parameter->getName())
      .writeCString("=");
  // With `true`, a missing `TEMP` value is filled in from the lower layers. Requests from
  // `sendLong` and its like hold only `DEFAULT`, and still show their value here.
  const CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(TEMP, true);
  std::string text;
  line->writeString(value != nullptr ? value->toString(text) : std::string("NULL"));
  return line;
}

// The effective value of a published parameter when it is a long or float.
const CVariant* numericValueOf(const TParameterConstPtr& published) {
  // The pointer returned points into the parameter, so the caller must keep `published` for as
  // long as it uses the value.
  const CVariant* value = published.isNull() ? nullptr : published->getValue(TEMP, true);
  return value != nullptr && value->isNumeric() ? value : nullptr;
}

// Null writes neither label nor value, which lets `traceSent` pass limits that may not exist.
void writeLabelled(BTI::ITypedWriter& line, const char* label, const CVariant* value) {
  if (value == nullptr) return;
  std::string text;
  line.writeCString(label).writeString(value->toString(text));
}

}  // namespace

void buildMessageTables() {
  (void)idTables();
  (void)lastValues();
}

namespace detail {
void forgetLastParameterValues() {
  CLastValues& cache = lastValues();
  BTI::CMutexGuard guard(cache.lock);
  // Only the cache's references are dropped; a reader that still holds a parameter keeps it.
  for (TParameterConstPtr& value : cache.values) value.release();
}

void setAfterLastValueReadHook(void (*hook)(std::int32_t id)) noexcept {
  gAfterLastValueRead.store(hook, std::memory_order_release);
}

void rememberLastParameterValue(const TParameterConstPtr& parameter) {
  if (parameter.isNull() || !isTableId(parameter->getId())) return;
  CLastValues& cache = lastValues();
  BTI::CMutexGuard guard(cache.lock);
  // Stores a reference to the same parameter, not a copy. A delivered notification therefore
  // shares its parameter with the cache, and changing it afterwards would change what readers see.
  cache.values[static_cast<std::size_t>(parameter->getId())] = parameter;
}
}  // namespace detail

std::uint32_t getChangeReceiverCount(std::int32_t id) {
  return receiverCount(CMsgPARChangeParameter::channel(), idTables().change, id);
}

std::uint32_t getChangedReceiverCount(std::int32_t id) {
  return receiverCount(CMsgPARParameterChanged::channel(), idTables().changed, id);
}

TParameterConstPtr getLastParameterChanged(std::int32_t id) {
  if (!isTableId(id)) return {};
  TParameterConstPtr last;
  {
    // The block ends the lock before the hook is called. A hook that publishes a value has to take
    // this mutex itself.
    CLastValues& cache = lastValues();
    BTI::CMutexGuard guard(cache.lock);
    last = cache.values[static_cast<std::size_t>(id)];
  }
  // The result was taken before this call, so a value the hook publishes is not the one returned
  // here.
  if (void (*hook)(std::int32_t) = gAfterLastValueRead.load(std::memory_order_acquire)) hook(id);
  return last;
}

// `held` is overwritten in every case, also when the answer is null, so a parameter the caller
// kept in it before is let go and pointers into it must not be used any more.
const CVariant* getLastPublishedValue(std::int32_t id, TParameterConstPtr& held) {
  held = getLastParameterChanged(id);
  if (!hasParameterValue(held, TEMP, true)) return nullptr;
  return held->getValue(TEMP, true);
}

std::optional<std::int32_t> getLastPublishedLong(std::int32_t id) {
  TParameterConstPtr held;
  const CVariant* value = getLastPublishedValue(id, held);
  // An optional holding 0 is a published value and differs from none, so callers must test the
  // optional and not the number.
  if (value == nullptr || !(value->isNumeric() || value->isBool())) return std::nullopt;
  return value->getLong();
}

std::optional<bool> getLastPublishedBool(std::int32_t id) {
  TParameterConstPtr held;
  const CVariant* value = getLastPublishedValue(id, held);
  // The same holds for false: `if (getLastPublishedBool(id))` asks only whether there was a value,
  // not whether it was true.
  if (value == nullptr || !(value->isNumeric() || value->isBool())) return std::nullopt;
  return value->getBool();
}

// ---------------------------------------------------------------- change request

CMsgPARChangeParameter::CMsgPARChangeParameter(const TParameterConstPtr& parameter)
    : parameter_(CParameter::clone(parameter.get())) {}

void CMsgPARChangeParameter::describe(SERI::ISerContext& context) {
  describeParameter(context, parameter_);
}

// The cast is unchecked. It holds because the per-id lists of change requests are filled only by
// the filter methods of `CMsgPARChangeParameterReceiver`, which enter `this`.
void CMsgPARChangeParameter::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPARChangeParameterReceiver&>(receiver).onMessage(*this);
}

// The channel's own list is passed in but left unused. The check must precede the lookup, since it
// guarantees both a parameter and an id that is a valid index.
bool CMsgPARChangeParameter::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  if (!isDeliverable(kClassName, parameter_)) return false;
  return idTables().change[static_cast<std::size_t>(parameter_->getId())].deliver(*this, receiver);
}

// Carries a step over to the value the holder has now. With a base of 10, a request for 12 and a
// held value of 20, the result is 20 + 12 - 10 = 22; if the held parameter's maximum is 21, the
// clamp makes it 21.
TParameterConstPtr CMsgPARChangeParameter::resolveFor(const TParameterConstPtr& held) const {
  if (stepBase_.isNull() || parameter_.isNull() || held.isNull()) return parameter_;
  const CVariant* const to = parameter_->getValue(TEMP, true);
  const CVariant* const own = held->getValue(TEMP, true);
  if (to == nullptr || own == nullptr || !to->isNumeric() || !own->isNumeric() || !stepBase_->isNumeric()) {
    return parameter_;
  }
  CVariant* next = nullptr;
  if (to->isLong()) {
    // The step of two longs, whatever the held value's own type; the sum
    // saturates at the ends of the long range.
    const std::int32_t base = own->getLong();
    // The sender worked from the very value held, so its request already says the right thing and
    // is returned as it came, not clamped here.
    if (base == stepBase_->getLong()) return parameter_;
    using TLimits = std::numeric_limits<std::int32_t>;
    // Computed in 64 bits, as the 32-bit sum could overflow: a held 2147483647 with a step from 0
    // to 5 gives 2147483652, which is then cut back to 2147483647.
    const std::int64_t sum = std::int64_t{base} + to->getLong() - stepBase_->getLong();
    next = new CVariant(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, TLimits::min(), TLimits::max())));
  } else {
    const float base = own->getFloat();
    // An exact comparison is enough here: values that differ by a rounding error merely take the
    // path below, which adds the step to the held value.
    if (base == stepBase_->getFloat()) return parameter_;
    next = new CVariant(base + (to->getFloat() - stepBase_->getFloat()));
  }
  // The limits must come from `held` and be applied now, because the parameter made below consists
  // of an id and a value and has no limits of its own.
  held->clampToLimits(*next);
  return TParameterConstPtr(new CParameter(parameter_->getId(), next));
}

void CMsgPARChangeParameter::traceSent(TCSI::CTraceSource& source) {
  openSentLine(source, TCSI::eKindProcessing, *this, parameter_);
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(const TParameterConstPtr& parameter) {
  // Starts as false, so a request that no receiver takes is reported as not taken.
  bool taken = false;
  IMsgSender::send(new CMsgPARChangeParameter(parameter), nullptr, &taken);
  return taken;
}

// Makes no copy, unlike `send`: the message refers to `made` itself. Pass only a parameter built
// for this request, since a later change to it would show in the message.
bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendMade(CParameter* made, CVariant* stepBase) {
  bool taken = false;
  IMsgSender::send(new CMsgPARChangeParameter(CAdopt{}, made, stepBase), nullptr, &taken);
  return taken;
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendLongStep(std::int32_t id, std::int32_t from,
                                                                        std::int32_t to) {
  // The order turns round here: the new value goes first and the base second. A step from 10 to 12
  // passes 12, then 10.
  return sendValue(id, new CVariant(to), new CVariant(from));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendFloatStep(std::int32_t id, float from, float to) {
  return sendValue(id, new CVariant(to), new CVariant(from));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendValue(std::int32_t id, CVariant* value,
                                                                     CVariant* stepBase) {
  // Both variants are held from the start, so the early return for a refused id frees them. On the
  // normal path the parameter and the message add references of their own, and these two simply go
  // away at the end.
  const TVariantPtr held(value);
  const TVariantPtr base(stepBase);
  // `deliverTo` would refuse such an id too, but perhaps only later, when held messages are
  // delivered; checking here gives the caller its answer at once.
  if (!isTableId(id)) {
    traceRefused(kClassName, "refused a request for the parameter id outside 0-640: ", id);
    return false;
  }
  return sendMade(new CParameter(id, value), stepBase);
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(std::int32_t id, bool value) {
  return sendValue(id, new CVariant(value));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendLong(std::int32_t id, std::int32_t value) {
  return sendValue(id, new CVariant(value));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendFloat(std::int32_t id, float value) {
  return sendValue(id, new CVariant(value));
}

bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendSet(const CReadParamSet& parameters) {
  return sendSetValues(parameters);
}

// One request that is not taken does not stop the rest: if the second of three fails, the third is
// still sent and the answer is false. Empty members are skipped and do not count as failures.
bool CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendSetValues(
    const IParameterSet& parameters) {
  bool allTaken = true;
  IParameterSet::Iterator at = parameters.begin();
  while (parameters.hasNext(at)) {
    const TParameterConstPtr parameter = parameters.getNext(at);
    if (!parameter.isNull() && !send(parameter)) allTaken = false;
  }
  return allTaken;
}

// Starts from the cached value, which only a delivered notification replaces. With 10 published,
// two calls with a delta of 1 both ask for 11 if no notification arrives between them.
void CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendIncrementLong(std::int32_t id,
                                                                             std::int32_t delta) {
  const TParameterConstPtr published = getLastParameterChanged(id);
  if (const CVariant* value = numericValueOf(published)) {
    sendIncremented(published, new CVariant(addSaturated(value->getLong(), delta)));
  }
}

void CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendIncrementFloat(std::int32_t id,
                                                                              float delta) {
  const TParameterConstPtr published = getLastParameterChanged(id);
  if (const CVariant* value = numericValueOf(published)) {
    sendIncremented(published, new CVariant(value->getFloat() + delta));
  }
}

// Takes over `next`. Working on a clone leaves the cached parameter untouched, while the request
// keeps its id and limits. With 98 published and a maximum of 100, an increment of 5 gives 103,
// clamped to 100 before it becomes the `TEMP` value.
void CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendIncremented(
    const TParameterConstPtr& published, CVariant* next) {
  const TParameterPtr request(CParameter::clone(published.get()));
  request->clampToLimits(*next);
  request->setTemp(next);
  // The message takes its own reference next to `request`, so the clone outlives this method
  // without being copied again.
  sendMade(request.get());
}

// The id lists are separate from the channel's own list, so the receiver has to leave them itself;
// one left behind would be offered messages after its end.
CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::~CMsgPARChangeParameterReceiver() {
  setAllParamFilters(false);
}

void CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::setParamFilter(std::int32_t id, bool on) {
  setFilter(channel(), idTables().change, this, kClassName, id, on);
}

void CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::setAllParamFilters(bool on) {
  setAllFilters(channel(), idTables().change, this, on);
}

// ---------------------------------------------------------------- notification

CMsgPARParameterChanged::CMsgPARParameterChanged(const TParameterConstPtr& parameter)
    : parameter_(CParameter::clone(parameter.get())) {}

void CMsgPARParameterChanged::describe(SERI::ISerContext& context) {
  describeParameter(context, parameter_);
}

void CMsgPARParameterChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPARParameterChangedReceiver&>(receiver).onMessage(*this);
}

bool CMsgPARParameterChanged::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  if (!isDeliverable(kClassName, parameter_)) return false;
  // Done before the delivery, so a receiver that asks for the last value inside `onMessage`
  // already gets this one. It also happens when the id has no receivers, whereas a refused message
  // does not reach the cache.
  detail::rememberLastParameterValue(parameter_);
  return idTables().changed[static_cast<std::size_t>(parameter_->getId())].deliver(*this,
                                                                                 receiver);
}

void CMsgPARParameterChanged::traceSent(TCSI::CTraceSource& source) {
  TCSI::TWriterPtr line = openSentLine(source, TCSI::eKindManual, *this, parameter_);
  // The head of the line copes with a missing parameter and has already written `UNDEF=NULL`; the
  // calls below would dereference it.
  if (parameter_.isNull()) return;
  writeLabelled(*line, " Default=", parameter_->getValue(DEFAULT, false));
  writeLabelled(*line, " Min=", parameter_->getMin());
  writeLabelled(*line, " Max=", parameter_->getMax());
}

std::uint32_t CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
    const TParameterConstPtr& parameter) {
  return IMsgSender::send(new CMsgPARParameterChanged(parameter));
}

void CMsgPARParameterChanged::CMsgPARParameterChangedSender::sendSetChanged(
    const CReadParamSet& parameters) {
  sendSet(parameters);
}

// Every member travels as its own message, so a receiver may see the new value of one member while
// those with higher ids are still to come.
void CMsgPARParameterChanged::CMsgPARParameterChangedSender::sendSet(const IParameterSet& parameters) {
  IParameterSet::Iterator at = parameters.begin();
  while (parameters.hasNext(at)) {
    const TParameterConstPtr parameter = parameters.getNext(at);
    if (!parameter.isNull()) send(parameter);
  }
}

CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::~CMsgPARParameterChangedReceiver() {
  setAllParamFilters(false);
}

void CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::setParamFilter(std::int32_t id,
                                                                              bool on) {
  setFilter(channel(), idTables().changed, this, kClassName, id, on);
}

void CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::setAllParamFilters(bool on) {
  setAllFilters(channel(), idTables().changed, this, on);
}

// ---------------------------------------------------------------- orders to every owner

void CMsgPARSaveParameterSettings::describe(SERI::ISerContext&) {}

// This unchecked cast rests on the receiver's constructor, which enters the channel of this
// message class; a receiver of another type must not be attached to that channel.
void CMsgPARSaveParameterSettings::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPARSaveParameterSettingsReceiver&>(receiver).onMessage(*this);
}

// The attribute holds the address of `layer_`, so the same description serves for writing the
// layer out and for reading it into a message that still has the default 0.
void CMsgPARClearParameterLayer::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> layer("Layer", &layer_);
  context.addSimple(layer);
}

void CMsgPARClearParameterLayer::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPARClearParameterLayerReceiver&>(receiver).onMessage(*this);
}

// The scopes combine as bits: 0x0C asks for embroidery and sewing together, and a parameter with
// flags 0x09 is reached through the shared bit 0x08.
void CMsgPARResetParameterToFactory::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> appScope("AppScope", &appScope_);
  context.addSimple(appScope);
}

void CMsgPARResetParameterToFactory::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPARResetParameterToFactoryReceiver&>(receiver).onMessage(*this);
}

// A class is registered only when its function is called; nothing in this file does so by itself
// during static initialisation.
void registerCMsgPARChangeParameter() { CMsgPARChangeParameter::registerCreator(); }
void registerCMsgPARParameterChanged() { CMsgPARParameterChanged::registerCreator(); }
void registerCMsgPARSaveParameterSettings() { CMsgPARSaveParameterSettings::registerCreator(); }
void registerCMsgPARClearParameterLayer() { CMsgPARClearParameterLayer::registerCreator(); }
void registerCMsgPARResetParameterToFactory() { CMsgPARResetParameterToFactory::registerCreator(); }

}  // namespace PARI
