/*
 * Answers two yes/no questions from the last published parameters: whether one of three feed
 * balances is off its default, and whether the pattern has a darning length. The constructors set
 * the filters for the ids that are read, so each publication of one makes observers ask again.
 */
#include "ui/sewing/uicsew/sew_balance_models.h"

#include "parameters/pari/param_ids.h"
#include "ui/sewing/uicsew/model_support.h"

namespace UICSew {

namespace {

constexpr std::int32_t kBalances[] = {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_UPPER_Y};

CUICSewModelIsDarningStitch* gDarning = nullptr;

}  // namespace

CUICSewModelBalanceFFYFFXUFY::CUICSewModelBalanceFFYFFXUFY() {
  for (std::int32_t id : kBalances) setParamFilter(id, true);
}

// Balances are compared exactly, and one without both numbers is skipped. A Y balance of 1 against
// a default of 0 gives 1 at once.
float CUICSewModelBalanceFFYFFXUFY::getValue() {
  for (std::int32_t id : kBalances) {
    const SPublished balance(id);
    if (isNumber(balance.current) && isNumber(balance.factory) &&
        balance.current->getFloat() != balance.factory->getFloat()) {
      return 1.0f;
    }
  }
  return 0.0f;
}

bool CUICSewModelBalanceFFYFFXUFY::isVisible() {
  for (std::int32_t id : kBalances) {
    // A current value is enough here; no default is needed.
    if (SPublished(id).current != nullptr) return true;
  }
  return false;
}

CUICSewModelIsDarningStitch* CUICSewModelIsDarningStitch::getInstance() {
  if (gDarning == nullptr) gDarning = new CUICSewModelIsDarningStitch();
  return gDarning;
}

CUICSewModelIsDarningStitch::CUICSewModelIsDarningStitch() { setParamFilter(PARI::SEW_PATTERN_DARNING_LENGTH, true); }

CUICSewModelIsDarningStitch::~CUICSewModelIsDarningStitch() {
  if (gDarning == this) gDarning = nullptr;
}

bool CUICSewModelIsDarningStitch::isSelected() {
  return SPublished(PARI::SEW_PATTERN_DARNING_LENGTH).current != nullptr;
}

}  // namespace UICSew
