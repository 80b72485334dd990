/*
 * Keeps one row of Id2Family as the current family and lets parameter messages drive it: a
 * recognised optic id picks the row, and a foot name is applied through it. The handlers share
 * currentFamily_ and lastSelectOk_, which decide whether a new recognition tries the saved foot,
 * repeats a set or applies the family default. readConfiguration fills the table and the
 * condition's number through describe, so it belongs before resolveRelations and initialize, which
 * switch on the messages that use them.
 */
#include "sensors/pfrsorel2/presser_foot_loader.h"

#include <string>

#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/pfrsorel2/pfr_local_factory.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace PFRSorel2 {
namespace {

// A null parameter and one without a TEMP value both come back as nullptr, so callers need a
// single check.
const PARI::CVariant* presentValue(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

// The last published value of the id as a string, or none.
bool lastString(std::int32_t id, std::string& out) {
  // A value that is not a string counts as none, and out is written only on success.
  const PARI::CVariant* value = presentValue(PARI::getLastParameterChanged(id));
  if (value == nullptr || !value->isString()) return false;
  out = value->getString();
  return true;
}

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

CPresserFootLoader::CPresserFootLoader() : pfr_(std::make_unique<PARI::CPublicParamSetPacker>(kFootSet)) {}

SPresserFootLoaderValues::~SPresserFootLoaderValues() { clearTable(); }

// The rows are raw owned pointers, so they are deleted before the vector forgets them. Pointers to
// a row dangle afterwards; readConfiguration therefore clears currentFamily_ first.
void SPresserFootLoaderValues::clearTable() {
  for (CId2PresserFootFamily* row : Id2Family) delete row;
  Id2Family.clear();
}

void SPresserFootLoaderValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "LoadOnOpticRecognized", LoadOnOpticRecognized);
  describeValue(context, "RememberLastSelectedFoot", RememberLastSelectedFoot);
  describeValue(context, "SaveFoot", SaveFoot);
  describeValue(context, "WrongFamilyCondition", WrongFamilyCondition);
  SERI::CComplexCollection<CId2PresserFootFamily> table("Id2Family", &Id2Family, &CPFRLocalFactory::getInstance());
  context.addCollection(table);
}

CPresserFootLoader::~CPresserFootLoader() = default;

void CPresserFootLoader::describe(SERI::ISerContext& context) {
  // Comes first because the next two steps use the condition name and the rows it fills in.
  describeValues(context);
  wrongFamilyConditionId_ = CCVI::getConditionItemId(WrongFamilyCondition);
  for (CId2PresserFootFamily* row : Id2Family) row->setDefaultFootSetProvider(this);
}

bool CPresserFootLoader::readConfiguration() {
  currentFamily_ = nullptr;
  clearTable();
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // describe runs inside this load. Without a persistence manager the configuration counts as
  // unread.
  const bool own = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!own) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  // Loaded even if the configuration failed, so one call traces both errors.
  const bool set = pfr_->load();
  if (!set) traceLine(TCSI::eTraceError, std::string(kFootSet) + ": the parameter set could not be read");
  return own && set;
}

bool CPresserFootLoader::resolveRelations() {
  for (const std::int32_t id :
       {PARI::VYX_PRESSER_FOOT_OPTIC_RECOGNIZED, PARI::VYX_CURRENT_PRESSER_FOOT_NAME, PARI::VYX_LMS_REQUIRED}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_NAME, true);
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, true);
  return true;
}

void CPresserFootLoader::initialize(const SYMI::TConfirmationTokenPtr& /*token*/) {
  // Until start() sets loaderStarted_, the vote is a confirmation.
  CMsgUMSImmediatelyBeforeStartReceiver::subscribe();
}

// Loaded on the first call and kept. A failed load stores nothing, so it returns nullptr and the
// next call tries again; the loader stays the owner of the set.
PARI::CParamSetPacker* CPresserFootLoader::getDefaultFootSet() {
  if (defaultFootSet_ != nullptr) return defaultFootSet_.get();
  auto set = std::make_unique<PARI::CParamSetPacker>(kDefaultFootSet);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*set, kDefaultFootSet)) return nullptr;
  defaultFootSet_ = std::move(set);
  return defaultFootSet_.get();
}

// ---------------------------------------------------------------- handlers

void CPresserFootLoader::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull()) return;
  // A missing value means something different in each case: the optic id is ignored, the foot name
  // only saves the set, and the length measurement counts as not required.
  const PARI::CVariant* value = presentValue(parameter);
  switch (parameter->getId()) {
    case PARI::VYX_PRESSER_FOOT_OPTIC_RECOGNIZED: {
      if (value == nullptr) return;
      sendCondition(true);
      // An id without a row leaves no current family; then neither branch below applies a set, and
      // only the names are published.
      findFamily(value->getLong());
      if (currentFamily_ != nullptr && !lastSelectOk_) {
        std::string saved;
        if (SaveFoot && getSavedFootName(saved)) {
          (void)selectFoot(saved);
        } else {
          currentFamily_->applyFamilyDefault();
        }
      } else if (currentFamily_ != nullptr && LoadOnOpticRecognized) {
        // The last selection still stands here, so sets are loaded again only because
        // LoadOnOpticRecognized is on.
        if (RememberLastSelectedFoot) {
          (void)currentFamily_->reapplyLastSet();
        } else {
          currentFamily_->applyFamilyDefault();
        }
      }
      publishPossibleNames();
      break;
    }
    case PARI::VYX_CURRENT_PRESSER_FOOT_NAME: {
      if (value == nullptr || !value->isString()) {
        (void)pfr_->saveIfModified();
        return;
      }
      const std::string name = value->getString();
      // Without a published VYX_PRESSER_FOOT_NAME the current name is applied. Otherwise the two
      // are compared: with "A" published, "B" is applied, while "A" only saves the set.
      const PARI::TParameterConstPtr asked = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_NAME);
      std::string last;
      if (asked.isNull()) {
        (void)selectFoot(name);
      } else if (lastString(PARI::VYX_PRESSER_FOOT_NAME, last)) {
        if (name != last) {
          (void)selectFoot(name);
        } else {
          (void)pfr_->saveIfModified();
        }
      }
      break;
    }
    case PARI::VYX_LMS_REQUIRED:
      lmsRequired_ = value != nullptr && value->isBool() && value->getBool();
      break;
    default:
      break;
  }
}

void CPresserFootLoader::onChangeParameter(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  const PARI::CVariant* value = presentValue(parameter);
  if (value == nullptr) return;
  if (parameter->getId() == PARI::VYX_PRESSER_FOOT_NAME) {
    if (!value->isString()) return;
    const std::string name = value->getString();
    if (!selectFoot(name)) return;
    requestCurrentFootName(&name);
    publishPossibleNames();
  } else if (parameter->getId() == PARI::VYX_PRESSER_FOOT_RECOGNIZED) {
    // The message can clear the flag but not set it; only selectFoot does that. A true value with
    // the flag already false still goes on to the family default.
    lastSelectOk_ = lastSelectOk_ && value->getBool();
    if (lastSelectOk_) return;
    sendCondition(true);
    if (currentFamily_ != nullptr) currentFamily_->applyFamilyDefault();
    requestCurrentFootName(nullptr);
    publishPossibleNames();
  }
}

void CPresserFootLoader::onImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/) {
  // No recognised family or no published foot name also counts as not possible, so such a start is
  // denied once the other conditions hold.
  if (isCurrentFootPossible() || !loaderStarted_ || lmsRequired_ || !isWrongFamilyConditionObserved()) {
    confirmStart();
    return;
  }
  denyStart();
  sendCondition(false);
}

// ---------------------------------------------------------------- helpers

void CPresserFootLoader::findFamily(std::int32_t opticId) {
  // Reset first so that an unknown id ends with no family; of rows with equal ids the first wins.
  currentFamily_ = nullptr;
  for (CId2PresserFootFamily* row : Id2Family) {
    if (row->getId() == opticId) {
      currentFamily_ = row;
      return;
    }
  }
}

bool CPresserFootLoader::selectFoot(const std::string& footName) {
  bool applied = false;
  // Without a family nothing is applied and lastSelectOk_ keeps its value.
  if (currentFamily_ != nullptr) {
    applied = currentFamily_->applyFootSet(footName);
    lastSelectOk_ = applied;
  }
  // The check looks at the published VYX_PRESSER_FOOT_NAME, not at footName.
  if (isCurrentFootPossible()) sendCondition(true);
  return applied;
}

bool CPresserFootLoader::getSavedFootName(std::string& name) const {
  // The set's empty name is no saved foot.
  return lastString(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, name) && !name.empty();
}

bool CPresserFootLoader::isCurrentFootPossible() {
  std::string foot;
  return currentFamily_ != nullptr && lastString(PARI::VYX_PRESSER_FOOT_NAME, foot) &&
         currentFamily_->isFootOfFamily(foot);
}

bool CPresserFootLoader::isWrongFamilyConditionObserved() const {
  return wrongFamilyConditionId_ != 0 && CCVI::CMsgCCVConditionItemStateChanged::isObserved(wrongFamilyConditionId_);
}

void CPresserFootLoader::publishPossibleNames() {
  // The current family is asked first and its row skipped in the loop, so it is not asked twice.
  // With LoadOnOpticRecognized on and no family, an empty list is published.
  std::vector<std::string> names;
  if (currentFamily_ != nullptr) (void)currentFamily_->collectPossibleNames(names);
  if (!LoadOnOpticRecognized) {
    for (CId2PresserFootFamily* row : Id2Family) {
      if (row != currentFamily_) (void)row->collectPossibleNames(names);
    }
  }
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(names))));
}

void CPresserFootLoader::sendCondition(bool fulfilled) {
  // An item number of 0 stands for no configured condition.
  if (wrongFamilyConditionId_ == 0) return;
  (void)CMsgCCVConditionItemStateChangedSender::send(wrongFamilyConditionId_, fulfilled, false);
}

// A null name sends a request without a value, which is different from an empty string.
void CPresserFootLoader::requestCurrentFootName(const std::string* name) {
  (void)CMsgPARChangeParameterSender::send(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::VYX_CURRENT_PRESSER_FOOT_NAME, name != nullptr ? new PARI::CVariant(*name) : nullptr)));
}

}  // namespace PFRSorel2
