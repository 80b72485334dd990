#include "parameters/pari/parameter_set.h"

#include <algorithm>

#include "core/ossi/os_service_mgr.h"
#include "parameters/pari/pari_trace.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/xml_stream.h"
#include "system/tcsi/assertion.h"

namespace PARI {
namespace {

constexpr const char* kSetSource = "pari/defaultconfig/iparameterset";
constexpr const char* kReadSetSource = "pari/defaultconfig/creadparamset";
constexpr const char* kRwSetSource = "pari/defaultconfig/crwparamset";

void traceWarning(const char* text, std::int32_t number, const char* more = "") {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeCString(text)
      .writeLong(number)
      .writeCString(more);
}

}  // namespace

// The member map as the collection "Content": one "Element" per member in
// ascending id order, each a parameter through its streamer. Reading lets the
// members go first and enters each parameter read under its id; an id met
// twice keeps its first parameter.
class IParameterSet::CMapStreamer final : public SERI::ICollectionAttribute {
 public:
  explicit CMapStreamer(IParameterSet& set)
      : ICollectionAttribute("Content", set.size()), set_(set) {}

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    set_.detachAll();
    for (std::int32_t left = getSize(); left > 0 && SERI::canContinue(streamer); --left) {
      TParameterPtr parameter;
      readElement(streamer, parameter);
      if (parameter.isNull() || !SERI::canContinue(streamer)) break;
      if (set_.contains(parameter->getId())) {
        traceWarning("ParameterSet: the id ", parameter->getId(), " is read twice; the first stays");
        continue;
      }
      set_.insertParameter(parameter.get());
    }
    return streamer;
  }

  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    for (const CMember& member : set_.members_) {
      TParameterPtr parameter(member.parameter);
      CParameter::CStreamer element(&parameter);
      SERI::ISerContext& context = streamer.getContext();
      SERI::CComplexAttribute attribute("Element", &element);
      context.addComplex(attribute);
      streamer.releaseContext();
    }
    return streamer;
  }

 private:
  static void readElement(SERI::IInputStreamer& streamer, TParameterPtr& parameter) {
    CParameter::CStreamer element(&parameter);
    SERI::ISerContext& context = streamer.getContext();
    SERI::CComplexAttribute attribute("Element", &element);
    context.addComplex(attribute);
    streamer.releaseContext();
  }

  IParameterSet& set_;
};

// ---------------------------------------------------------------- IParameterSet

IParameterSet::~IParameterSet() { detachAll(); }

void IParameterSet::describe(SERI::ISerContext& context) {
  CMapStreamer content(*this);
  context.addCollection(content);
}

std::vector<IParameterSet::CMember>::const_iterator IParameterSet::lowerBound(std::int32_t id) const {
  return std::lower_bound(members_.begin(), members_.end(), id,
                          [](const CMember& member, std::int32_t sought) { return member.id < sought; });
}

CParameter* IParameterSet::find(std::int32_t id) const {
  const auto it = lowerBound(id);
  return it != members_.end() && it->id == id ? it->parameter : nullptr;
}

bool IParameterSet::contains(std::int32_t id) const { return find(id) != nullptr; }

void IParameterSet::letGo(CParameter* parameter) {
  parameter->removeCallback(this);
  parameter->release();
}

void IParameterSet::registerWithMembers() {
  for (const CMember& member : members_) member.parameter->addCallback(this);
}

void IParameterSet::insertParameter(CParameter* parameter) {
  if (parameter == nullptr) return;
  const std::uint16_t id = static_cast<std::uint16_t>(parameter->getId());
  // Sets are often filled in ascending id order: a new last member needs no
  // search.
  std::uint16_t& placeHint = placeHints_[id % kPlaceHints];
  if (members_.empty() || members_.back().id < id) {
    parameter->addRef();
    members_.push_back(CMember{id, parameter});
    lastTouched_ = members_.size() - 1;
    placeHint = static_cast<std::uint16_t>(lastTouched_);
    if (!observers_.empty()) parameter->addCallback(this);
    return;
  }
  // A set that takes the same ids again and again (a queue of changes)
  // mostly meets the member it touched last, or the one after it, or the
  // place the id had the last time.
  const auto holds = [this, id](std::size_t at) { return at < members_.size() && members_[at].id == id; };
  std::size_t index = lastTouched_;
  if (!holds(index) && !holds(++index) && !holds(index = placeHint)) {
    index = static_cast<std::size_t>(lowerBound(id) - members_.cbegin());
  }
  lastTouched_ = index;
  placeHint = static_cast<std::uint16_t>(index);
  const auto at = members_.begin() + static_cast<std::ptrdiff_t>(index);
  if (at != members_.end() && at->id == id) {
    // The member itself again (a queue that takes the same parameter twice)
    // keeps its one reference.
    if (at->parameter != parameter) {
      parameter->addRef();
      letGo(std::exchange(at->parameter, parameter));
    }
  } else {
    parameter->addRef();
    members_.insert(at, CMember{id, parameter});
  }
  if (!observers_.empty()) parameter->addCallback(this);
}

void IParameterSet::addParameter(CParameter* parameter) {
  TCSI::assertThat(parameter != nullptr, kSetSource);
  insertParameter(parameter);
}

void IParameterSet::addParameterPtr(const TParameterPtr& parameter) { addParameter(parameter.get()); }

void IParameterSet::addSharedParameter(const CParameter* parameter) {
  TCSI::assertThat(parameter != nullptr, kSetSource);
  insertParameter(const_cast<CParameter*>(parameter));
}

void IParameterSet::addSharedParameterPtr(const TParameterConstPtr& parameter) {
  addSharedParameter(parameter.get());
}

void IParameterSet::addParameterRc(const TParameterConstPtr& parameter) {
  insertParameter(const_cast<CParameter*>(parameter.get()));
}

void IParameterSet::removeParameter(std::int32_t id) {
  const auto it = lowerBound(id);
  if (it == members_.end() || it->id != id) return;
  CParameter* parameter = it->parameter;
  members_.erase(it);
  letGo(parameter);
}

TParameterPtr IParameterSet::takeParameter(std::int32_t id) {
  const TParameterPtr taken(find(id));
  removeParameter(id);
  return taken;
}

void IParameterSet::detachAll() {
  // The map is empty before any member goes: a member's last release may
  // reach code that looks at this set.
  std::vector<CMember> leaving;
  leaving.swap(members_);
  for (const CMember& member : leaving) letGo(member.parameter);
}

std::int32_t IParameterSet::countLayerValues(std::int32_t layer) const {
  return static_cast<std::int32_t>(std::count_if(members_.begin(), members_.end(), [layer](const CMember& m) {
    return m.parameter->getValue(layer, false) != nullptr;
  }));
}

// ---- copying ----

void IParameterSet::assignFrom(const IParameterSet& other) {
  if (&other != this) other.copyTo(*this);
}

void IParameterSet::copyTo(IParameterSet& target) const {
  if (&target == this) return;
  target.detachAll();
  for (const CMember& member : members_) {
    const TParameterPtr copy(CParameter::clone(member.parameter));
    target.insertParameter(copy.get());
  }
}

void IParameterSet::shareInto(IParameterSet& target) const {
  if (&target == this) return;
  target.detachAll();
  for (const CMember& member : members_) target.insertParameter(member.parameter);
}

// ---- walking ----

bool IParameterSet::hasNext(const Iterator& iterator) const {
  return lowerBound(iterator.next) != members_.end();
}

CParameter* IParameterSet::next(Iterator& iterator) const {
  const auto it = lowerBound(iterator.next);
  if (it == members_.end()) return nullptr;
  iterator.next = it->id + 1;
  return it->parameter;
}

std::int32_t IParameterSet::nextId(Iterator& iterator) const {
  const CParameter* parameter = next(iterator);
  return parameter != nullptr ? parameter->getId() : -1;
}

// ---- observers ----

void IParameterSet::addCallback(CParameter::CParameterCB* callback) {
  if (callback == nullptr) return;
  if (std::find(observers_.begin(), observers_.end(), callback) == observers_.end()) {
    observers_.push_back(callback);
  }
  registerWithMembers();
}

void IParameterSet::removeCallback(CParameter::CParameterCB* callback) {
  if (callback != nullptr) std::erase(observers_, callback);
}

void IParameterSet::onParameterChanged(CParameter& parameter) {
  const std::vector<CParameter::CParameterCB*> round = observers_;
  for (CParameter::CParameterCB* observer : round) observer->onParameterChanged(parameter);
}

// ---- set algebra ----

void IParameterSet::prepareResult(const IParameterSet* other, IParameterSet& result) const {
  TCSI::assertThat(&result != this && &result != other, kSetSource);
  result.detachAll();
}

IParameterSet& IParameterSet::symmetricDifference(const IParameterSet& other,
                                                  IParameterSet& result) const {
  prepareResult(&other, result);
  for (const CMember& member : members_) {
    if (!other.contains(member.id)) result.add(member.parameter);
  }
  for (const CMember& member : other.members_) {
    if (!contains(member.id)) result.add(member.parameter);
  }
  return result;
}

IParameterSet& IParameterSet::intersection(const IParameterSet& other, IParameterSet& result) const {
  prepareResult(&other, result);
  for (const CMember& member : members_) {
    if (other.contains(member.id)) result.add(member.parameter);
  }
  return result;
}

IParameterSet& IParameterSet::unite(const IParameterSet& other, IParameterSet& result) const {
  prepareResult(&other, result);
  for (const CMember& member : members_) result.add(member.parameter);
  for (const CMember& member : other.members_) {
    if (!result.contains(member.id)) result.add(member.parameter);
  }
  return result;
}

IParameterSet& IParameterSet::collectUserValues(IParameterSet& result) const {
  // Filling this set from itself would empty it first.
  prepareResult(nullptr, result);
  for (const CMember& member : members_) {
    if (member.parameter->hasLayerValue(USER)) result.add(member.parameter);
  }
  return result;
}

// ---------------------------------------------------------------- CReadParamSet

CReadParamSet::CReadParamSet(const CReadParamSet& other) : IParameterSet() {
  other.shareInto(*this);
  setObjectId(other.getObjectId());
}

CReadParamSet& CReadParamSet::operator=(const IParameterSet& other) {
  other.shareInto(*this);
  return *this;
}

CReadParamSet& CReadParamSet::operator=(const CReadParamSet& other) {
  return *this = static_cast<const IParameterSet&>(other);
}

void CReadParamSet::add(const TParameterPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kReadSetSource);
  insertParameter(parameter.get());
}

IParameterSet& CReadParamSet::merge(const IParameterSet& other, IParameterSet& replaced) {
  intersection(other, replaced);
  CReadParamSet united;
  other.unite(*this, united);
  *this = united;
  return replaced;
}

// ---------------------------------------------------------------- CRwParamSet

CRwParamSet::CRwParamSet(const IParameterSet& source) : IParameterSet() { source.copyTo(*this); }

CRwParamSet::CRwParamSet(const CRwParamSet& source) : CRwParamSet(static_cast<const IParameterSet&>(source)) {}

void CRwParamSet::add(const TParameterPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kRwSetSource);
  const TParameterPtr copy(CParameter::clone(parameter.get()));
  insertParameter(copy.get());
}

IParameterSet& CRwParamSet::merge(const IParameterSet& other, IParameterSet& replaced) {
  intersection(other, replaced);
  CReadParamSet united;
  other.unite(*this, united);
  united.copyTo(*this);
  return replaced;
}

TParameterPtr CRwParamSet::getNext(Iterator& iterator) { return next(iterator); }

TParameterPtr CRwParamSet::getParameter(std::int32_t id) const { return find(id); }

TParameterPtr CRwParamSet::cloneParameter(std::int32_t id) const {
  const CParameter* member = find(id);
  return member != nullptr ? TParameterPtr(CParameter::clone(member)) : TParameterPtr();
}

TParameterConstPtr CRwParamSet::applyParameter(const TParameterConstPtr& request) {
  if (request.isNull()) return {};
  // Held while it changes: an observer may take it out of the set.
  const TParameterPtr member(find(request->getId()));
  if (member.isNull()) return {};
  const CVariant* value = request->getValue(TEMP, true);
  if (value == nullptr) {
    traceWarning("CRwParamSet: a change request without a value for id ", request->getId());
    return {};
  }
  // Requests come from scripts and the host: a number of another type is
  // taken as the parameter's type, anything else is refused. A null value
  // asks for none and is taken as it is.
  CVariant* typed = value->isNull() ? value->clone() : value->convertedTo(member->getType());
  if (typed == nullptr) {
    traceWarning("CRwParamSet: a change request of another value type for id ", request->getId());
    return {};
  }
  member->setTemp(typed);
  return member;
}

void CRwParamSet::applySet(const IParameterSet& requests, CReadParamSet& applied) {
  Iterator at = requests.begin();
  while (requests.hasNext(at)) {
    const TParameterConstPtr result = applyParameter(requests.getNext(at));
    if (!result.isNull()) applied.add(const_cast<CParameter*>(result.get()));
  }
}

TParameterConstPtr CRwParamSet::incrementParameter(const TParameterConstPtr& request) {
  if (request.isNull()) return {};
  const TParameterPtr member(find(request->getId()));
  if (member.isNull()) return {};
  const CVariant* current = member->getValue(TEMP, true);
  const CVariant* amount = request->getValue(TEMP, true);
  if (current == nullptr || amount == nullptr) {
    traceWarning("CRwParamSet: an increment without a value for id ", request->getId());
    return member;
  }
  if (current->isNumeric() && amount->isNumeric()) {
    member->setTemp(current->add(TVariantPtr(const_cast<CVariant*>(amount))));
  }
  return member;
}

bool CRwParamSet::isClearable(std::int32_t layer) {
  if (layer == USER || layer == TEMP) return true;
  traceWarning("CRwParamSet: the layer ", layer, " cannot be cleared");
  return false;
}

void CRwParamSet::clearLayer(std::int32_t layer, CReadParamSet& cleared, std::int32_t id) {
  if (!isClearable(layer)) return;
  Iterator at = begin();
  while (hasNext(at)) {
    const TParameterPtr member(next(at));
    if ((id == -1 || member->getId() == id) && member->clearLayer(layer)) cleared.add(member);
  }
}

void CRwParamSet::clearLayerWhereFlags(std::int32_t layer, CReadParamSet& cleared, std::uint32_t mask) {
  if (!isClearable(layer)) return;
  Iterator at = begin();
  while (hasNext(at)) {
    const TParameterPtr member(next(at));
    if ((CParamInfo::getFlags(member->getId()) & mask) != 0 && member->clearLayer(layer)) {
      cleared.add(member);
    }
  }
}

void CRwParamSet::commitTempToUser(CReadParamSet& committed) {
  Iterator at = begin();
  while (hasNext(at)) {
    const TParameterPtr member(next(at));
    if (!member->hasLayerValue(TEMP)) continue;
    member->setUser(member->getValue(TEMP, true)->clone());
    committed.add(member);
  }
}

// ---------------------------------------------------------------- counted set

void CSharedReadParamSet::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CSharedReadParamSet::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

void addParamSetReference(CSharedReadParamSet* set) {
  if (set != nullptr) set->addRef();
}

void releaseParamSetReference(CSharedReadParamSet* set) {
  if (set != nullptr) set->release();
}

void toXmlString(const IParameterSet& set, std::string& text) {
  text.clear();
  SERI::CStringBufferWriter writer(text);
  SERI::CObj2XMLStreamer streamer(&writer);
  // Writing only reads the set.
  streamer.doWriteObject(const_cast<IParameterSet&>(set));
  writer.flush();
}

}  // namespace PARI
