/*
 * Holds a parameter set, streams it with its USER and TEMP layers, and serves change, clear, reset
 * and save messages on it. CPublicParamSetPacker owns a CParamSetPacker, which holds and streams
 * the set, and a message handler that works on that packer. A change request passes through the
 * registered hooks, is applied to the set, published and reported back to the hooks, and is then
 * saved if auto-save is on. Members flagged for the EEPROM also have a copy in the EEPROM archive,
 * which has to be updated on writing, clearing and resetting, because loading lets that copy win.
 * A named packer takes part in messaging only after load; one made from a given set does so at
 * once and is not stored.
 */
#include "parameters/pari/param_set_packer.h"

#include <algorithm>
#include <map>

#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/pari_trace.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "serialization/bti/mutex.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

constexpr const char* kStreamerSource = "pari/defaultconfig/cparametersetvaluestreamer";
constexpr const char* kPackerSource = "pari/defaultconfig/cparamsetpacker";
constexpr const char* kRefSource = "pari/defaultconfig/cparameterref";
constexpr const char* kPublicSource = "pari/defaultconfig/cpublicparamsetpacker";
constexpr const char* kHandlerSource = "pari/defaultconfig/cparamsetmsghandler";

void traceLine(TCSI::ETraceLevel level, const std::string& text) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::openTraceLine(traceSource(), level, TCSI::eKindDefault)->writeCString(text.c_str());
}

// True if at least one bit of the mask is set, so eParamStored | eParamEEProm accepts a member
// with either.
bool hasFlag(std::int32_t id, std::uint32_t flag) { return (CParamInfo::getFlags(id) & flag) != 0; }

// DEFAULT is left out: clearing it would leave a member nothing to fall back to.
bool isClearableLayer(std::int32_t layer) { return layer == USER || layer == TEMP; }

// The EEPROM outlives a lost or replaced settings file: its values win as
// the members' `USER` values, whatever form the set was read from.
void takeEEPromValues(CRwParamSet& set) {
  // Members for which the archive has no value keep what they have.
  CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
  IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) {
    const TParameterPtr member = set.getNext(at);
    if (!hasFlag(member->getId(), eParamEEProm)) continue;
    const TVariantPtr kept = archive->getValue(member->getId());
    // A value the set already holds changes nothing and marks nothing.
    if (kept.isNull() || CVariant::isEqual(member->getValue(USER, false), kept.get())) continue;
    member->setUser(kept->clone());
  }
}

// The names of the stored sets loaded and not yet gone, with how many
// packers of each name there are; read from any thread.
struct SLoadedSets {
  BTI::CMutex lock;
  // Two packers of one name count 2; the name stays until the second is gone.
  std::map<std::string, int> names;
};

SLoadedSets& loadedSets() {
  // Built on the first call and shared by all packers; the language makes that first construction
  // safe between threads.
  static SLoadedSets sets;
  return sets;
}

// Whether a stored set's member holds a value its file brings: not the
// EEPROM-kept ones, which the EEPROM archive keeps, and not one that holds
// only its default.
bool isBroughtByTheFile(const CParameter& member) {
  return !hasFlag(member.getId(), eParamEEProm) && (member.hasLayerValue(USER) || member.hasLayerValue(TEMP));
}

}  // namespace

// ---- CParameterSetValueStreamer ----

CParameterSetValueStreamer::CParameterSetValueStreamer(std::int32_t layer, CRwParamSet& set)
    : ICollectionAttribute(layer == USER ? "User" : "Temp", set.countLayerValues(layer)),
      layer_(layer),
      set_(set),
      owned_(true) {
  // The name passed to the base is "Temp" for whatever is not USER, so other layers must be
  // refused here.
  TCSI::assertThat(isClearableLayer(layer), kStreamerSource);
}

CParameterSetValueStreamer::CParameterSetValueStreamer(const char* name, CRwParamSet& set,
                                                       std::int32_t layer)
    : ICollectionAttribute(name, countPersisted(set, layer)),
      layer_(layer),
      set_(set),
      owned_(false) {
  // The named form takes DEFAULT as well and leaves the EEPROM archive alone, both on writing and
  // on reading.
  TCSI::assertThat(layer >= DEFAULT && layer <= TEMP, kStreamerSource);
}

std::int32_t CParameterSetValueStreamer::countPersisted(const CRwParamSet& set,
                                                       std::int32_t layer) {
  std::int32_t count = 0;
  IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) {
    const TParameterConstPtr member = static_cast<const IParameterSet&>(set).getNext(at);
    // Must stay the same test as in write: the size announced here has to match the elements
    // written there.
    if (member->hasLayerValue(layer) && hasFlag(member->getId(), eParamStored | eParamEEProm)) {
      ++count;
    }
  }
  return count;
}

// Writes one element, Id before Value, the order in which read takes them. The id -1 with a null
// value is the filler for a place without a member.
void CParameterSetValueStreamer::streamElement(SERI::IOutputStreamer& streamer, std::int16_t id,
                                               const CVariant* value) {
  SERI::ISerContext& context = streamer.getContext();
  SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
  context.addSimple(idAttribute);
  // Writing only reads the value; a variant that others share stays as it is.
  CVariant* shown = const_cast<CVariant*>(value);
  // The streamer works through a pointer to the variant pointer, because on reading it has to set
  // it; here it points to the local copy.
  CVariant::CStreamer variant(&shown);
  SERI::CComplexAttribute valueAttribute("Value", &variant);
  context.addComplex(valueAttribute);
  streamer.releaseContext();
}

// In the owned form, 5 members with a USER value of which 3 are persisted give a size of 5: three
// real elements, then two fillers. In the named form the same set has size 3 and needs no filler.
SERI::IOutputStreamer& CParameterSetValueStreamer::write(SERI::IOutputStreamer& streamer) {
  CParameterEEPromArchive* archive = owned_ ? CParameterEEPromArchive::getInstance() : nullptr;
  bool handedToArchive = false;
  std::int32_t seen = 0;
  std::int32_t written = 0;
  IParameterSet::Iterator at = set_.begin();
  while (seen < getSize() && set_.hasNext(at)) {
    const TParameterPtr member = set_.getNext(at);
    if (!member->hasLayerValue(layer_)) continue;
    const std::int32_t id = member->getId();
    const bool persisted = hasFlag(id, eParamStored | eParamEEProm);
    // The owned form's size counts every member with a value, the named
    // form's only the persisted ones: counting the others there would end
    // the walk before the last persisted members (the highest ids, such as
    // those the catalogue lacks) and write them as no value.
    if (owned_ || persisted) ++seen;
    if (!persisted) continue;
    streamElement(streamer, static_cast<std::int16_t>(id), member->getValue(layer_, false));
    ++written;
    // The archive gets the value in effect, not the layer's: with USER 5 and TEMP 7 the stream
    // carries 5 in this collection and the archive takes 7.
    if (archive != nullptr && layer_ == USER && hasFlag(id, eParamEEProm)) {
      const CVariant* effective = member->getValue(TEMP, true);
      archive->setValue(id, TVariantPtr(effective != nullptr ? effective->clone() : nullptr));
      handedToArchive = true;
    }
  }
  // The count went out first: what is not written fills up as no value.
  for (; written < getSize(); ++written) streamElement(streamer, -1, nullptr);
  // One synchronization after the walk covers all the values handed over.
  if (handedToArchive) archive->synchronizeEEProm();
  return streamer;
}

// Reads as many elements as the collection's size says and sets each value on the member of its
// id. It stops at the first stream failure; elements applied before that stay applied.
SERI::IInputStreamer& CParameterSetValueStreamer::read(SERI::IInputStreamer& streamer) {
  for (std::int32_t left = getSize(); left > 0 && SERI::canContinue(streamer); --left) {
    // Preset to the filler's id, so an element that brings no id changes no member.
    std::int16_t id = -1;
    CVariant* made = nullptr;
    SERI::ISerContext& context = streamer.getContext();
    SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
    context.addSimple(idAttribute);
    CVariant::CStreamer variant(&made);
    SERI::CComplexAttribute valueAttribute("Value", &variant);
    context.addComplex(valueAttribute);
    streamer.releaseContext();
    // Takes hold of the variant at once, so that the early exits below release it too.
    const TVariantPtr value(made);
    // An element cut off by a failure must not reach the set.
    if (!SERI::canContinue(streamer)) break;
    // A filler from write: it uses up one of the count but has no member.
    if (id < 0) continue;
    const TParameterPtr member = set_.getParameter(id);
    if (member.isNull()) {
      // A USER or TEMP value for an id the set lacks is dropped. Only the named form's DEFAULT
      // layer may add a member, since it brings the default that a new one starts with.
      if (layer_ == DEFAULT && !owned_ && !value.isNull()) {
        set_.addParameter(new CParameter(id, value->clone()));
      }
      continue;
    }
    if (layer_ == USER) {
      member->setUser(value.get());
    } else if (layer_ == TEMP) {
      member->setTemp(value.get());
    } else {
      member->setDefault(value.get());
    }
  }
  // The EEPROM has its say only after a complete USER layer of the owned form. Done earlier, the
  // stream's values would overwrite it.
  if (!owned_ || layer_ != USER || !SERI::canContinue(streamer)) return streamer;
  takeEEPromValues(set_);
  return streamer;
}

// ---- CParamSetPacker::CParameterRef ----

CParamSetPacker::CParameterRef::CParameterRef(CParamSetPacker* packer)
    : IReference("ParameterRef", "ParameterSet"), packer_(packer) {
  TCSI::assertThat(packer_ != nullptr, kRefSource);
  // The reference points to the packer's set from the start, so the packer must create its set
  // before this object.
  IReference::setObject(&packer_->getParameterSet());
}

// Calls the complex type's read by name, so that the set is reached through this object's
// description and not through any reading IReference has of its own. The same goes for write.
SERI::IInputStreamer& CParamSetPacker::CParameterRef::read(SERI::IInputStreamer& streamer) {
  return IComplexType::read(streamer);
}

SERI::IOutputStreamer& CParamSetPacker::CParameterRef::write(SERI::IOutputStreamer& streamer) {
  return IComplexType::write(streamer);
}

// Nothing is created: the stream fills the set that the packer already owns.
SERI::IComplexType* CParamSetPacker::CParameterRef::createObject() { return getTarget(); }

SERI::IComplexType* CParamSetPacker::CParameterRef::getTarget() const {
  return &packer_->getParameterSet();
}

void CParamSetPacker::CParameterRef::setObject(SERI::IComplexType* object) {
  // The reference may be emptied or set to its own set again, but not moved to another object.
  TCSI::assertThat(object == nullptr || object == getTarget(), kRefSource);
  IReference::setObject(object);
}

// ---- CParamSetPacker ----

CParamSetPacker::CParamSetPacker(const std::string& name)
    : name_(name), set_(std::make_unique<CRwParamSet>()) {
  // From here on, a change reported by the set marks the packer as modified.
  set_->addCallback(this);
  reference_ = std::make_unique<CParameterRef>(this);
}

CParamSetPacker::CParamSetPacker(const IParameterSet& set)
    : set_(std::make_unique<CRwParamSet>(set)) {
  set_->addCallback(this);
  reference_ = std::make_unique<CParameterRef>(this);
}

CParamSetPacker::~CParamSetPacker() {
  // The reference points into the set and the set calls back into this packer, so both ties are
  // cut before the set goes.
  reference_.reset();
  set_->removeCallback(this);
  set_.reset();
}

SERI::IInputStreamer& CParamSetPacker::read(SERI::IInputStreamer& streamer) {
  IComplexType::read(streamer);
  // Filling the members can itself report changes. The mark is cleared after the read, so that a
  // set just read does not count as modified.
  modified_ = false;
  return streamer;
}

SERI::IOutputStreamer& CParamSetPacker::write(SERI::IOutputStreamer& streamer) {
  IComplexType::write(streamer);
  // What was just written is the saved state; saveIfModified has nothing to do until the next
  // change.
  modified_ = false;
  return streamer;
}

// One description serves reading and writing, so the order here is the order in the stream. Moving
// an entry would make stored sets unreadable.
void CParamSetPacker::describe(SERI::ISerContext& context) {
  // Other formats carry the set alone, without the reference and the two layer collections.
  if (context.getFormat() != 0) {
    set_->describe(context);
    return;
  }
  SERI::CComplexAttribute reference("ParameterSetRef", reference_.get());
  context.addComplex(reference);
  // The referenced set follows in place: ids, limits and defaults.
  SERI::CComplexAttribute set("ParameterSet", set_.get());
  context.addComplex(set);
  // Each collection counts its layer once the set is as read so far.
  CParameterSetValueStreamer temp(TEMP, *set_);
  // TEMP goes before USER; reading the USER collection ends with the EEPROM's values, which thus
  // come last of all.
  context.addCollection(temp);
  CParameterSetValueStreamer user(USER, *set_);
  context.addCollection(user);
}

void CParamSetPacker::onParameterChanged(CParameter&) { markModified(); }

CRwParamSet& CParamSetPacker::getParameterSet() const {
  TCSI::assertThat(set_ != nullptr, kPackerSource);
  return *set_;
}

TParameterPtr CParamSetPacker::getParameterById(std::int32_t id) const {
  return getParameterSet().getParameter(id);
}

TParameterConstPtr CParamSetPacker::getParameterPtr(std::int32_t id) const {
  return getParameterSet().getParameterById(id);
}

SERI::IComplexType* CParamSetPacker::getObject(bool whole) {
  // The whole object is this packer with its layers, otherwise it is just the set.
  return whole ? static_cast<SERI::IComplexType*>(this) : set_.get();
}

TParameterConstPtr CParamSetPacker::applyParameter(const TParameterConstPtr& request) {
  return getParameterSet().applyParameter(request);
}

void CParamSetPacker::clearLayer(std::int32_t layer, CReadParamSet& cleared) {
  getParameterSet().clearLayer(layer, cleared);
}

TParameterConstPtr CParamSetPacker::clearParameterLayer(std::int32_t id, std::int32_t layer) {
  const TParameterPtr member = getParameterById(id);
  // A layer that cannot be cleared is left alone without notice. The member comes back either way,
  // and null means that the set lacks the id.
  if (!member.isNull() && isClearableLayer(layer)) (void)member->clearLayer(layer);
  return member;
}

void CParamSetPacker::resetToFactory(CReadParamSet& reset, std::uint32_t scope) {
  // Each layer is cleared into a set of its own and the two are united, so the caller gets the
  // members that lost a value in either. The scope's flags choose the members.
  CReadParamSet temp;
  CReadParamSet user;
  getParameterSet().clearLayerWhereFlags(TEMP, temp, scope);
  getParameterSet().clearLayerWhereFlags(USER, user, scope);
  (void)temp.unite(user, reset);
}

void CParamSetPacker::commitTempToUser(CReadParamSet& committed) {
  getParameterSet().commitTempToUser(committed);
}

// ---- CPublicParamSetPacker::CPublicParamSetPackerCB ----

TParameterConstPtr CPublicParamSetPacker::CPublicParamSetPackerCB::onChangeRequest(
    const TParameterConstPtr& request) {
  // The default hooks stand in no one's way: the request passes unchanged, and clearing and
  // storing are allowed. An override may return another request, or null to drop it.
  return request;
}

bool CPublicParamSetPacker::CPublicParamSetPackerCB::isClearAllowed(const CParameter&,
                                                                    std::int32_t) {
  return true;
}

void CPublicParamSetPacker::CPublicParamSetPackerCB::onParameterChanged(const TParameterConstPtr&) {}

bool CPublicParamSetPacker::CPublicParamSetPackerCB::isStoreAllowed() { return true; }

// ---- CPublicParamSetPacker::CParamSetMsgHandler ----

CPublicParamSetPacker::CParamSetMsgHandler::CParamSetMsgHandler(CParamSetPacker* packer,
                                                                CPublicParamSetPacker* owner)
    : packer_(packer), owner_(owner) {
  // Both are plain pointers. The owner destroys this handler before the packer, so they hold for
  // its whole life.
  TCSI::assertThat(packer_ != nullptr && owner_ != nullptr, kHandlerSource);
}

void CPublicParamSetPacker::CParamSetMsgHandler::subscribeChangeRequests() {
  // Filters are set for the ids the set has at this moment, so for a stored set this must follow
  // the load.
  const CRwParamSet& set = packer_->getParameterSet();
  IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) setParamFilter(set.nextId(at), true);
}

void CPublicParamSetPacker::CParamSetMsgHandler::publishAll() {
  sendSet(packer_->getParameterSet());
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(CMsgPARChangeParameter& message) {
  const TParameterConstPtr request = message.getParameter();
  // Tested before the id is read. An id the set lacks is turned away later, in applyChangeRequest.
  if (request.isNull()) return;
  // A step goes onto the value the set holds now.
  applyChangeRequest(message.resolveFor(packer_->getParameterPtr(request->getId())));
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(
    CMsgPARResetParameterToFactory& message) {
  resetToFactory(static_cast<std::uint32_t>(message.getAppScope()));
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(CMsgPARClearParameterLayer& message) {
  clearLayer(message.getLayer());
}

void CPublicParamSetPacker::CParamSetMsgHandler::onMessage(CMsgPARSaveParameterSettings&) {
  (void)owner_->saveIfModified();
}

void CPublicParamSetPacker::CParamSetMsgHandler::applyChangeRequest(
    const TParameterConstPtr& request) {
  // Also guards the calls that come through the public applyChangeRequest, without a message.
  if (request.isNull() || !packer_->getParameterSet().contains(request->getId())) return;
  TParameterConstPtr current = request;
  // A copy: a hook may register or remove hooks.
  const std::vector<CPublicParamSetPackerCB*> hooks = owner_->getCallbacks();
  for (CPublicParamSetPackerCB* hook : hooks) {
    // Each hook gets what the one before it returned. The first null ends the request: later hooks
    // are not asked, and nothing is applied or sent.
    current = hook->onChangeRequest(current);
    if (current.isNull()) return;
  }
  // A request without a value, or of a type that cannot be taken, is not
  // answered: there is no value in effect that it changed.
  const TParameterConstPtr member = packer_->applyParameter(current);
  if (member.isNull()) return;
  (void)send(member);
  // The hooks hear of the member as it is after the change, once the message is out.
  for (CPublicParamSetPackerCB* hook : hooks) hook->onParameterChanged(member);
  // Saving comes last, so changes the hooks made to the set are stored with it.
  if (owner_->isAutoSave()) (void)owner_->saveIfModified();
}

// Clears the layer member by member, because a hook may refuse single ones; refused members keep
// their value and are not published.
void CPublicParamSetPacker::CParamSetMsgHandler::clearLayer(std::int32_t layer) {
  if (!isClearableLayer(layer)) {
    traceLine(TCSI::eTraceWarning, "CParamSetMsgHandler: the layer " + std::to_string(layer) +
                                       " cannot be cleared, only USER and TEMP");
    return;
  }
  CReadParamSet collected;
  const IParameterSet& set = packer_->getParameterSet();
  IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) {
    const TParameterConstPtr member = set.getNext(at);
    if (!member->hasLayerValue(layer)) continue;
    const auto& hooks = owner_->getCallbacks();
    // With no hooks registered, all_of answers true and the layer may be cleared.
    const bool allowed = std::all_of(hooks.begin(), hooks.end(), [&](CPublicParamSetPackerCB* hook) {
      return hook->isClearAllowed(*member, layer);
    });
    if (!allowed) continue;
    // Clearing takes away a value, not the member, so the walk over the set goes on undisturbed.
    const TParameterConstPtr cleared = packer_->clearParameterLayer(member->getId(), layer);
    collected.add(const_cast<CParameter*>(cleared.get()));
  }
  // Nothing was cleared, so there is no message, no hook call and no save.
  if (collected.size() == 0) return;
  // The EEPROM keeps `USER` values only.
  if (layer == USER) forgetEEPromCopies(collected);
  publishChanged(collected);
}

void CPublicParamSetPacker::CParamSetMsgHandler::resetToFactory(std::uint32_t scope) {
  CReadParamSet reset;
  // Unlike clearLayer, a reset does not ask isClearAllowed.
  packer_->resetToFactory(reset, scope);
  if (reset.size() == 0) return;
  // Must come with the reset: a copy left in the EEPROM would return as the USER value at the next
  // load.
  forgetEEPromCopies(reset);
  // The reset is stored whether or not auto-save is on, provided the hooks allow it and the set is
  // persistent.
  if (owner_->isStoreAllowed()) owner_->store();
  publishChanged(reset);
}

void CPublicParamSetPacker::CParamSetMsgHandler::forgetEEPromCopies(const CReadParamSet& changed) {
  CParameterEEPromArchive* archive = nullptr;
  IParameterSet::Iterator at = changed.begin();
  while (changed.hasNext(at)) {
    const TParameterConstPtr member = changed.getNext(at);
    // A member that still has a USER value keeps its copy.
    if (!hasFlag(member->getId(), eParamEEProm) || member->hasLayerValue(USER)) continue;
    // Fetched at the first member that needs it; without one, the archive is neither touched nor
    // synchronized.
    if (archive == nullptr) archive = CParameterEEPromArchive::getInstance();
    // A null value stands for no copy: takeEEPromValues passes over it.
    archive->setValue(member->getId(), TVariantPtr());
  }
  if (archive != nullptr) archive->synchronizeEEProm();
}

void CPublicParamSetPacker::CParamSetMsgHandler::publishChanged(const CReadParamSet& changed) {
  // One message carries all the changed members, then the hooks are called member by member. The
  // single save at the end covers them all.
  sendSetChanged(changed);
  const std::vector<CPublicParamSetPackerCB*> hooks = owner_->getCallbacks();
  IParameterSet::Iterator at = changed.begin();
  while (changed.hasNext(at)) {
    const TParameterConstPtr member = changed.getNext(at);
    for (CPublicParamSetPackerCB* hook : hooks) hook->onParameterChanged(member);
  }
  if (owner_->isAutoSave()) (void)owner_->saveIfModified();
}

// ---- CPublicParamSetPacker ----

CPublicParamSetPacker::CPublicParamSetPacker(const std::string& name)
    : persistent_(true), packer_(std::make_unique<CParamSetPacker>(name)) {
  // The handler stays silent until load subscribes and publishes, as the set has not been read
  // yet.
  handler_ = std::make_unique<CParamSetMsgHandler>(packer_.get(), this);
}

CPublicParamSetPacker::CPublicParamSetPacker(const IParameterSet& set)
    : persistent_(false), packer_(std::make_unique<CParamSetPacker>(set)) {
  // The set is already complete here, so its ids can be subscribed and its values published
  // straight away.
  handler_ = std::make_unique<CParamSetMsgHandler>(packer_.get(), this);
  handler_->subscribeChangeRequests();
  handler_->publishAll();
}

CPublicParamSetPacker::~CPublicParamSetPacker() {
  // Only a packer that load has counted may take its name off again.
  if (registered_) {
    SLoadedSets& sets = loadedSets();
    const BTI::CMutexGuard guard(sets.lock);
    const auto found = sets.names.find(packer_->getClassName());
    // The name goes with its last packer, so that requestStoredValues no longer reads a set that
    // nobody serves.
    if (found != sets.names.end() && --found->second == 0) sets.names.erase(found);
  }
  // The receivers leave their channels before the set they serve goes.
  handler_.reset();
  packer_.reset();
}

bool CPublicParamSetPacker::load() {
  // A packer made from a given set has nothing stored to load.
  TCSI::assertThat(persistent_, kPublicSource);
  PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
  // A missing persistence manager counts as a failed load. The steps below still run, so the set
  // answers requests even then.
  const bool loaded = persistence != nullptr && persistence->loadObject(*packer_);
  // The first start takes the set from its factory file, which has no
  // `USER` layer, and a start may find no set at all: the EEPROM's values
  // win there as well, or a setting would change by itself between the
  // first start and the next.
  takeEEPromValues(packer_->getParameterSet());
  // Comes after the EEPROM's values are in, so that the first values published are the ones in
  // effect.
  handler_->subscribeChangeRequests();
  handler_->publishAll();
  // A second load subscribes and publishes again but must not count the name twice, since the
  // destructor takes off just one.
  if (!registered_) {
    SLoadedSets& sets = loadedSets();
    const BTI::CMutexGuard guard(sets.lock);
    ++sets.names[packer_->getClassName()];
    registered_ = true;
  }
  return loaded;
}

// Asks the owners of the loaded sets, by ordinary change requests, to take the values from the
// files that isInFile accepts. The result is the number of values asked for, not of those
// accepted: sets with 3 and 2 values give 5.
std::int32_t CPublicParamSetPacker::requestStoredValues(const std::function<bool(const std::string&)>& isInFile) {
  PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) return 0;
  std::vector<std::string> names;
  {
    // The names are copied under the lock and the lock is released before any file is read or
    // request sent; load and the destructor need it too.
    SLoadedSets& sets = loadedSets();
    const BTI::CMutexGuard guard(sets.lock);
    for (const auto& entry : sets.names) names.push_back(entry.first);
  }
  CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
  std::int32_t asked = 0;
  for (const std::string& name : names) {
    // A set another file keeps is as it was: a value changed since its last
    // store would be undone.
    if (!isInFile(name)) continue;
    // A temporary read as the set's load reads it: the owner keeps its own
    // set until it takes the requests.
    CParamSetPacker stored(name);
    // A set that cannot be read is passed over, and the others still get their turn.
    if (!persistence->loadObject(stored)) continue;
    CRwParamSet& set = stored.getParameterSet();
    CRwParamSet values;
    IParameterSet::Iterator at = set.begin();
    while (set.hasNext(at)) {
      const TParameterPtr member = set.getNext(at);
      // The value in effect is asked for: with USER 5 and TEMP 7 in the file, the request carries
      // 7.
      const CVariant* value = member->getValue(TEMP, true);
      if (!isBroughtByTheFile(*member) || value == nullptr) continue;
      values.add(TParameterPtr(new CParameter(member->getId(), value->clone())));
    }
    if (values.size() == 0) continue;
    (void)requests.sendSetValues(values);
    asked += values.size();
  }
  return asked;
}

// Turns the temporary values into lasting ones and stores them. The result is true on both ways
// out, so it tells nothing about whether a store took place.
bool CPublicParamSetPacker::saveIfModified() {
  if (!packer_->isModified()) return true;
  CReadParamSet committed;
  // The commit must precede the clearing, or the TEMP values would be lost: USER 5 with TEMP 7
  // becomes USER 7 without a TEMP value.
  packer_->commitTempToUser(committed);
  CReadParamSet cleared;
  packer_->clearLayer(TEMP, cleared);
  // If storing is not allowed, the values stay committed in memory.
  if (isStoreAllowed()) store();
  return true;
}

bool CPublicParamSetPacker::isStoreAllowed() const {
  // The hooks are not asked for a set that is not persistent. For a persistent one a single
  // refusal is enough, and without hooks storing is allowed.
  if (!persistent_) return false;
  return std::all_of(callbacks_.begin(), callbacks_.end(),
                     [](CPublicParamSetPackerCB* hook) { return hook->isStoreAllowed(); });
}

void CPublicParamSetPacker::store() {
  PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr) {
    traceLine(TCSI::eTraceError, std::string("CPublicParamSetPacker: no persistence manager stores ") +
                                     packer_->getClassName());
    return;
  }
  // Its outcome is not looked at: the values in memory are as saved either way.
  PLAI::CAccessSynch synch;
  // The persistence manager gets the address of a local object, so the wait has to end before this
  // method returns. It also makes the store complete for the caller.
  persistence->storeObject(packer_.get(), &synch);
  synch.wait();
}

void CPublicParamSetPacker::applyChangeRequest(const TParameterConstPtr& request) {
  // Takes the same way as a message, hooks and publishing included, but resolves no step: the
  // request must carry the final value.
  handler_->applyChangeRequest(request);
}

TParameterConstPtr CPublicParamSetPacker::getParameter(std::int32_t id) const {
  return packer_->getParameterPtr(id);
}

CRwParamSet& CPublicParamSetPacker::getParameterSet() const {
  TCSI::assertThat(packer_ != nullptr, kPublicSource);
  return packer_->getParameterSet();
}

void CPublicParamSetPacker::addCallback(CPublicParamSetPackerCB* callback) {
  if (callback == nullptr) return;
  // A hook is kept once however often it is added, so it is called once per event. The order of
  // adding is the order in which requests pass through.
  if (std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) {
    callbacks_.push_back(callback);
  }
}

void CPublicParamSetPacker::removeCallback(CPublicParamSetPackerCB* callback) {
  // A callback that is not in the list, null included, changes nothing; the others keep their
  // order.
  callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
}

}  // namespace PARI
