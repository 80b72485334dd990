/*
 * Implements the tree's leaf: it describes its coordinates and properties for storing, collects
 * itself, and asks its parent whatever depends on the segment. Validation installs its links in
 * sequence and resetLinks removes them again, while deep copies are obtained from the registered
 * element factory.
 */
#include "stitchprogram/model/rez/action.h"

#include "parameters/pari/param_ids.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "system/tcsi/assertion.h"

namespace REZ {

// allocate takes no size, so a request for any other size has to be stopped before it reaches the
// pool.
void* CAction::operator new(std::size_t size) {
  TCSI::assertThat(size == sizeof(CAction), kAssertSource);
  return getPool().allocate();
}

void CAction::operator delete(void* block) noexcept { getPool().free(block); }

CAction::CAction(float x, float y, std::int32_t flag) : AElement(x, y), flag_(flag) {}

CAction::~CAction() = default;

SERI::IInputStreamer& CAction::read(SERI::IInputStreamer& streamer) {
  AElement::read(streamer);
  completeRead();
  return streamer;
}

void CAction::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<float> x("X", &X_);
  context.addSimple(x);
  SERI::CSimpleAttribute<float> y("Y", &Y_);
  context.addSimple(y);
  describeProperties(context);
  SERI::CSimpleOptionalAttribute<float> ffx("FFX", &FFX_, 0.0F);
  context.addSimple(ffx);
}

bool CAction::collectActions(CElementVector& actions) { return actions.add(this); }

const char* CAction::getTitleText(std::int32_t /*which*/) const { return ""; }

bool CAction::isMirroredVertically(bool withParents) const {
  if (!withParents || getParent() == nullptr) return false;
  return getParent()->isMirroredVertically(true);
}

// Only the action's own property set is looked at; without a set the answer is false.
bool CAction::hasUserSettings() const {
  const PARI::CRwParamSet* properties = getProperties();
  return properties != nullptr && properties->countLayerValues(PARI::USER) > 0;
}

bool CAction::hasDesignRange() const {
  return getParent() != nullptr && getParent()->hasDesignRange();
}

TElementPtr CAction::makeDeepCopy() const {
  IElementFactory* factory = getElementFactory();
  // Copies are made by the factory of the process, which is there from
  // start-up on.
  TCSI::assertThat(factory != nullptr, kAssertSource);
  const TElementPtr copy(factory->createAction());
  TCSI::assertThat(!copy.isNull(), kAssertSource);
  // setProperties takes a reference, so the set must be tested first; an action without properties
  // gives a copy to which none are set.
  if (getProperties() != nullptr) copy->setProperties(*getProperties());
  copy->setX(X_);
  copy->setFFX(FFX_);
  copy->setY(Y_);
  return copy;
}

bool CAction::checkValidated() { return checkValidatedAs("Action"); }

bool CAction::validate() {
  // A failure part-way leaves the links installed so far in place, as nothing is rolled back here.
  return checkStructure() && installBreakAtEndLink() && installActionLinks() &&
         installThreadTensionLinks() && updateLinkScopeSets();
}

bool CAction::resetLinks() {
  bool all = removeBreakAtEndLink();
  // The remover stands to the left of && so that it still runs after an earlier one has failed.
  all = removeActionLinks() && all;
  all = clearScopeSetsStep() && all;
  all = removeThreadTensionLinks() && all;
  return all;
}

bool CAction::resetState(bool /*keep*/) { return true; }

// The results of the two installs are not looked at, so a missing balance property does not fail
// the validation.
bool CAction::installActionLinks() {
  installPropertyLink(eStateOutputs, PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED);
  installPropertyLink(eStateOutputs, PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
  return true;
}

bool CAction::removeActionLinks() {
  removeStateOutputLink(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED);
  removeStateOutputLink(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
  return true;
}

}  // namespace REZ
