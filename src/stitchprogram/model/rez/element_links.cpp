// The element's control links: the two lists, the lookups up the tree, the
// scope sets, and the link families that every level installs and removes
// the same way.
#include <algorithm>
#include <array>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"

namespace REZ {
namespace {

// One link of a family: the list it is kept in and its parameter.
struct SFamilyLink {
  AElement::ELinkList list;
  std::int32_t id;
};

constexpr AElement::ELinkList kIn = AElement::eControlInputs;
constexpr AElement::ELinkList kOut = AElement::eStateOutputs;

// The families, each in the order its installer adds the links; a remover
// removes exactly these.
constexpr auto kBalanceLinks =
    std::to_array<SFamilyLink>({{kIn, PARI::SEW_BALANCE_Y}, {kIn, PARI::SEW_BALANCE_X}});
constexpr auto kElongationLinks = std::to_array<SFamilyLink>({
    {kOut, PARI::SEW_ELONGATION_STYLE},
    {kIn, PARI::SEW_ELONGATION_FACTOR},
    {kIn, PARI::SEW_ELONGATION_SIZE_FACTOR},
    {kIn, PARI::SEW_STITCH_DENSITY},
});
constexpr auto kBreakAtEndLinks = std::to_array<SFamilyLink>({{kIn, PARI::SEW_BREAK_AT_END}});
constexpr auto kPermanentReverseLinks =
    std::to_array<SFamilyLink>({{kOut, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}});
constexpr auto kPresserFootPressureLinks =
    std::to_array<SFamilyLink>({{kIn, PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE}});
constexpr auto kSnapshotSegmentLengthLinks =
    std::to_array<SFamilyLink>({{kIn, PARI::SEW_SNAPSHOT_SEGMENT_LENGTH}});
constexpr auto kMaxSpeedLinks = std::to_array<SFamilyLink>({{kIn, PARI::SEW_MAX_SPEED}});
constexpr auto kTemporaryReverseLinks =
    std::to_array<SFamilyLink>({{kOut, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}});
constexpr auto kThreadTensionLinks = std::to_array<SFamilyLink>({
    {kIn, PARI::SEW_THREAD_TENSION},
    {kOut, PARI::SEW_THREAD_TENSION_STRATEGY},
    {kOut, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING},
});
constexpr auto kBalanceUpperYLinks = std::to_array<SFamilyLink>({{kIn, PARI::SEW_BALANCE_UPPER_Y}});

}  // namespace

// ---- the lists ----

void AElement::addControlInputLink(std::int32_t id, const TOperandPtr& link) {
  keepLink(eControlInputs, id, link);
}

void AElement::addStateOutputLink(std::int32_t id, const TOperandPtr& link) {
  keepLink(eStateOutputs, id, link);
}

void AElement::keepLink(ELinkList list, std::int32_t id, const TOperandPtr& link) {
  if (link.isNull() || link->getOperationType() != eControlLink) return;
  TLinks& links = linksOf(list);
  removeLinks(links, id, link.get());
  links.emplace_back(id, link);
  noteTreeChanged();
}

void AElement::removeControlInputLink(std::int32_t id) { removeLinks(controlInputLinks_, id); }

void AElement::removeStateOutputLink(std::int32_t id) { removeLinks(stateOutputLinks_, id); }

void AElement::removeLink(ELinkList list, std::int32_t id) { removeLinks(linksOf(list), id); }

void AElement::removeLinks(TLinks& links, std::int32_t id, const IOperand* kept) {
  const auto first = std::stable_partition(links.begin(), links.end(),
                                           [id](const TLink& link) { return link.first != id; });
  for (auto it = first; it != links.end(); ++it) {
    if (it->second.get() != kept) letGoOfLink(it->second);
  }
  if (first == links.end()) return;
  links.erase(first, links.end());
  noteTreeChanged();
}

void AElement::letGoOfLink(const TOperandPtr& link) {
  // The lists hold plain control links only; their observers are plain
  // pointers, which must not outlive the element.
  link->removeControlLinkObserver(this);
}

TOperandPtr AElement::findLink(const TLinks& links, std::int32_t id) {
  const TOperandPtr* const link = peekLink(links, id);
  return link != nullptr ? *link : TOperandPtr();
}

TOperandPtr AElement::findControlInputLink(std::int32_t id) const {
  for (const AElement* element = this; element != nullptr; element = element->parent_) {
    if (const TOperandPtr* const found = element->peekControlInputLink(id)) return *found;
  }
  return TOperandPtr();
}

TOperandPtr AElement::findStateOutputLink(std::int32_t id) const {
  for (const AElement* element = this; element != nullptr; element = element->parent_) {
    if (const TOperandPtr* const found = element->peekStateOutputLink(id)) return *found;
  }
  return TOperandPtr();
}

// ---- scope sets ----

bool AElement::updateControlInputScopeSets() {
  updateScopeSet(true);
  return true;
}

bool AElement::updateStateOutputScopeSets() {
  updateScopeSet(false);
  return true;
}

void AElement::updateScopeSet(bool controlInputs) {
  PARI::CParamIdKeySet own;
  PARI::CParamIdKeySet combination;
  PARI::CParamIdKeySet parents;
  if (controlInputs) {
    acquireControlInputKeys(own, false);
    if (parent_ != nullptr) parent_->getCombinationControlInputKeys(parents);
    getCombinationControlInputKeys(combination);
  } else {
    acquireStateOutputKeys(own, false);
    if (parent_ != nullptr) parent_->getCombinationStateOutputKeys(parents);
    getCombinationStateOutputKeys(combination);
  }
  combination |= parents;
  const PARI::CParamIdKeySet change = own & combination;
  const PARI::CParamIdKeySet enterExit = own - change;
  change.toIdList(controlInputs ? controlInputChangeSet_ : stateOutputChangeSet_);
  enterExit.toIdList(controlInputs ? controlInputEnterExitSet_ : stateOutputEnterExitSet_);
}

void AElement::updateScopeSets() {
  updateControlInputScopeSets();
  updateStateOutputScopeSets();
}

bool AElement::updateLinkScopeSets() {
  updateScopeSets();
  return true;
}

void AElement::clearScopeSets() {
  controlInputChangeSet_.clear();
  controlInputEnterExitSet_.clear();
  stateOutputChangeSet_.clear();
  stateOutputEnterExitSet_.clear();
}

bool AElement::clearScopeSetsStep() {
  clearScopeSets();
  return true;
}

// ---- the link families ----

TOperandPtr AElement::installPropertyLink(ELinkList list, std::int32_t id) {
  const PARI::TParameterPtr parameter = getProperty(id);
  if (parameter.isNull()) return TOperandPtr();
  const TOperandPtr link(new CControlLink(parameter));
  keepLink(list, id, link);
  return link;
}

namespace {

// Installs each link of a family over the element's own property.
template <std::size_t N>
bool installFamily(AElement& element, const std::array<SFamilyLink, N>& family,
                   TOperandPtr (AElement::*install)(AElement::ELinkList, std::int32_t)) {
  for (const SFamilyLink& link : family) (element.*install)(link.list, link.id);
  return true;
}

template <std::size_t N>
bool removeFamily(AElement& element, const std::array<SFamilyLink, N>& family,
                  void (AElement::*remove)(AElement::ELinkList, std::int32_t)) {
  for (const SFamilyLink& link : family) (element.*remove)(link.list, link.id);
  return true;
}

}  // namespace

bool AElement::installBalanceLinks() {
  installPropertyLink(eControlInputs, PARI::SEW_BALANCE_Y);
  if (!getProperty(PARI::SEW_BALANCE_X).isNull()) {
    installPropertyLink(eControlInputs, PARI::SEW_BALANCE_X);
  } else if (!getProperty(PARI::SEW_BALANCE_Y).isNull() &&
             (hasProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE) ||
              hasProperty(PARI::SEW_PATTERN_ORIENTATION_ANGLE))) {
    // An oriented element balances across the seam too: with a neutral
    // balance of its own, which is not a property.
    const PARI::TParameterPtr balanceX(
        new PARI::CParameter(PARI::SEW_BALANCE_X, new PARI::CVariant(0.0F),
                             new PARI::CVariant(-0.5F), new PARI::CVariant(0.5F)));
    keepLink(eControlInputs, PARI::SEW_BALANCE_X, TOperandPtr(new CControlLink(balanceX)));
  }
  return true;
}

bool AElement::installElongationLinks() {
  for (const SFamilyLink& family : kElongationLinks) {
    const PARI::TParameterPtr parameter = getProperty(family.id);
    if (parameter.isNull()) continue;
    const TOperandPtr link(new CControlLink(parameter));
    // The element follows the editors' factors.
    if (family.list == eControlInputs) link->addControlLinkObserver(this);
    keepLink(family.list, family.id, link);
  }
  const PARI::CVariant* sizeFactor =
      temporaryValueOf(getProperty(PARI::SEW_ELONGATION_SIZE_FACTOR));
  if (sizeFactor != nullptr) baseElongationSizeFactor_ = sizeFactor->getDouble();
  return true;
}

bool AElement::installBreakAtEndLink() {
  return installFamily(*this, kBreakAtEndLinks, &AElement::installPropertyLink);
}

bool AElement::installPermanentReverseLink() {
  return installFamily(*this, kPermanentReverseLinks, &AElement::installPropertyLink);
}

bool AElement::installPresserFootPressureLink() {
  return installFamily(*this, kPresserFootPressureLinks, &AElement::installPropertyLink);
}

bool AElement::installSnapshotSegmentLengthLink() {
  return installFamily(*this, kSnapshotSegmentLengthLinks, &AElement::installPropertyLink);
}

bool AElement::installMaxSpeedLink() {
  return installFamily(*this, kMaxSpeedLinks, &AElement::installPropertyLink);
}

bool AElement::installTemporaryReverseLink() {
  return installFamily(*this, kTemporaryReverseLinks, &AElement::installPropertyLink);
}

bool AElement::installThreadTensionLinks() {
  const PARI::TParameterPtr tension = getProperty(PARI::SEW_THREAD_TENSION);
  if (!tension.isNull()) {
    const TOperandPtr link(new CControlLink(tension));
    // What the tension returns to when the user's change is undone.
    const PARI::TParameterPtr backup = getProperty(PARI::SEW_THREAD_TENSION_BACKUP);
    link->setInitialParameter(PARI::hasParameterValue(backup, PARI::TEMP, true) ? backup
                                                                                : tension);
    keepLink(eControlInputs, PARI::SEW_THREAD_TENSION, link);
  }
  installPropertyLink(eStateOutputs, PARI::SEW_THREAD_TENSION_STRATEGY);
  installPropertyLink(eStateOutputs, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
  return true;
}

bool AElement::installBalanceUpperYLink() {
  return installFamily(*this, kBalanceUpperYLinks, &AElement::installPropertyLink);
}

bool AElement::removeBalanceLinks() {
  return removeFamily(*this, kBalanceLinks, &AElement::removeLink);
}

bool AElement::removeElongationLinks() {
  return removeFamily(*this, kElongationLinks, &AElement::removeLink);
}

bool AElement::removeBreakAtEndLink() {
  return removeFamily(*this, kBreakAtEndLinks, &AElement::removeLink);
}

bool AElement::removePermanentReverseLink() {
  return removeFamily(*this, kPermanentReverseLinks, &AElement::removeLink);
}

bool AElement::removePresserFootPressureLink() {
  return removeFamily(*this, kPresserFootPressureLinks, &AElement::removeLink);
}

bool AElement::removeSnapshotSegmentLengthLink() {
  return removeFamily(*this, kSnapshotSegmentLengthLinks, &AElement::removeLink);
}

bool AElement::removeMaxSpeedLink() {
  return removeFamily(*this, kMaxSpeedLinks, &AElement::removeLink);
}

bool AElement::removeTemporaryReverseLink() {
  return removeFamily(*this, kTemporaryReverseLinks, &AElement::removeLink);
}

bool AElement::removeThreadTensionLinks() {
  return removeFamily(*this, kThreadTensionLinks, &AElement::removeLink);
}

bool AElement::removeBalanceUpperYLink() {
  return removeFamily(*this, kBalanceUpperYLinks, &AElement::removeLink);
}

}  // namespace REZ
