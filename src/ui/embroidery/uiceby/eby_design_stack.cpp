/*
 * Answers are worked out from the combined design's current snapshot at each call, so neither the
 * list nor its rows store a selection of their own. A touch arrives in setValue, which either asks
 * the combined design for another selection or runs the registered edit action. getModelForValue
 * makes a row when it is first asked for and then keeps handing out the same one.
 */
#include "ui/embroidery/uiceby/eby_design_stack.h"

#include <cmath>
#include <string>

namespace UICEby {
namespace {

// The kinds whose value a design keeps besides its placing: the stitch
// settings and the lettering values.
constexpr std::int32_t kFirstSettingKind = 16;

std::int32_t designCount(const CUICEbyCombinedDesign& owner) {
  return static_cast<std::int32_t>(owner.getSnapshot().designs.size());
}

}  // namespace

bool CUICEbyModelDesignStack::isTransformed(const SDesignView& design) {
  if (design.transformed) return true;
  for (std::int32_t kind = kFirstSettingKind; kind < kTransformationKinds; ++kind) {
    // The tolerance takes up floating-point rounding: with a default of 1.0, a value of 1.0005
    // still counts as untouched and 1.002 does not.
    if (std::fabs(design.values[static_cast<std::size_t>(kind)] - defaultValueOfKind(kind)) > 0.001) return true;
  }
  return false;
}

// ---- a row

CUICEbyModelDesignStack::CModelDesign::CModelDesign(CUICEbyCombinedDesign& owner, std::int32_t index)
    : CModelBase(owner), index_(index), thumbnail_(new CUICEbyDrawer(owner)), text_(new CUICEbyCombinedDesign::CText()) {
  // A negative index is the row of all designs, which the drawer knows by its own constant.
  thumbnail_->setThumbnail(index < 0 ? CUICEbyDrawer::kAllDesigns : index);
}

CUICEbyModelDesignStack::CModelDesign::~CModelDesign() = default;

UIF::IUIFTextProvider* CUICEbyModelDesignStack::CModelDesign::getTextProvider() {
  // Set anew at each request, because the number of designs can change while the row lives: index
  // 0 reads "1" beside a second design and is empty when alone.
  text_->set(designCount(owner_) >= 2 && index_ >= 0 ? std::to_string(index_ + 1) : std::string());
  return text_.get();
}

bool CUICEbyModelDesignStack::CModelDesign::isSelected() {
  const SDesignSnapshot& snapshot = owner_.getSnapshot();
  // A snapshot with nothing selected also holds -1, so the row of all designs needs the second
  // test to stay unselected with fewer than two designs.
  return snapshot.selected == index_ && (index_ >= 0 || snapshot.designs.size() >= 2);
}

bool CUICEbyModelDesignStack::CModelDesign::isPressed() {
  const SDesignView* const selected = owner_.getSnapshot().selectedDesign();
  return index_ >= 0 && isSelected() && selected != nullptr && isTransformed(*selected);
}

void CUICEbyModelDesignStack::CActionEditDesign::execute(float /*value*/) { owner_.setPendingEditAction(edit_.get()); }

// ---- the list

CUICEbyModelDesignStack::~CUICEbyModelDesignStack() = default;

float CUICEbyModelDesignStack::getMin() { return designCount(owner_) < 2 ? 0.0F : -1.0F; }

float CUICEbyModelDesignStack::getMax() { return static_cast<float>(designCount(owner_) - 1); }

float CUICEbyModelDesignStack::getValue() { return static_cast<float>(owner_.getSnapshot().selected); }

void CUICEbyModelDesignStack::setValue(float value) {
  if (!std::isfinite(value)) return;
  const auto index = static_cast<std::int32_t>(std::lround(value));
  // Tested before the range, so a repeated touch never reaches selectDesign.
  if (index == owner_.getSnapshot().selected) {
    if (UICI::IUIAction* const edit = owner_.getPendingEditAction()) {
      // Held while it runs: it may register another one.
      const MMU::CRcPtr<UICI::IUIAction> held(edit);
      held->execute(0.0F);
    }
    return;
  }
  if (index < static_cast<std::int32_t>(getMin()) || index > static_cast<std::int32_t>(getMax())) return;
  owner_.selectDesign(index);
}

UIF::CUIFPresentationModel* CUICEbyModelDesignStack::getModelForValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  const auto index = static_cast<std::int32_t>(std::lround(value));
  if (index < static_cast<std::int32_t>(getMin()) || index > static_cast<std::int32_t>(getMax())) return nullptr;
  // Shifted by one to make room for row -1: index -1 sits in slot 0, index 2 in slot 3. Rows
  // beyond a shrunken list stay in the vector, out of reach through the range check, and serve
  // again when it grows.
  const auto slot = static_cast<std::size_t>(index + 1);
  if (rows_.size() <= slot) rows_.resize(slot + 1);
  if (rows_[slot].isNull()) rows_[slot] = new CModelDesign(owner_, index);
  return rows_[slot].get();
}

}  // namespace UICEby
