/*
 * Implements the default-action slot and the container that runs several actions as one. The
 * container takes a reference when an action is listed and returns it on its own last release or
 * destruction, whichever empties the list first.
 */
#include "ui/framework/uici/ui_action.h"

#include <algorithm>

#include "system/tcsi/assertion.h"

namespace UICI {

namespace {
constexpr const char* kContainerSource = "uici/cuiactioncontainer";
IUIAction* gDefaultAction = nullptr;
}  // namespace

void IUIAction::execute(peg::PegThing*) { execute(0.0f); }

void IUIAction::setDefaultAction(IUIAction* action) noexcept { gDefaultAction = action; }
IUIAction* IUIAction::getDefaultAction() noexcept { return gDefaultAction; }

CUIActionContainer::~CUIActionContainer() { releaseActions(); }

void CUIActionContainer::addAction(IUIAction* action) {
  TCSI::assertThat(action != nullptr, kContainerSource);
  // Adding the same action twice leaves one entry and one reference, so it runs once per
  // `execute`.
  if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) return;
  action->addRef();
  actions_.push_back(action);
}

void CUIActionContainer::execute(float value) {
  for (IUIAction* action : actions_) action->execute(value);
}

bool CUIActionContainer::create() {
  addRef();
  return true;
}

void CUIActionContainer::terminate() { release(); }

void CUIActionContainer::onLastRelease() { releaseActions(); }

void CUIActionContainer::releaseActions() {
  // The list is emptied before the first release, so a call that leads back here finds nothing to
  // release twice.
  std::vector<IUIAction*> actions = std::move(actions_);
  actions_.clear();
  for (IUIAction* action : actions) action->release();
}

}  // namespace UICI
