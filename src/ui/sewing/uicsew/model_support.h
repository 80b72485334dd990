// What the sewing screen's small models share: the hold on a parameter
// model of the sub-application's registry, and the reading of a parameter's
// last publication as its value in effect and its factory value.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/model.h"

namespace UICSew {

// One parameter model held with a reference and observed; empty until it is
// taken, and empty again once dropped.
class CParamHold {
 public:
  CParamHold() = default;
  CParamHold(const CParamHold&) = delete;
  CParamHold& operator=(const CParamHold&) = delete;

  // The registry's model of the id, held and observed by the observer.
  void take(UICI::CUIParameters& registry, std::int32_t id, UIF::CUIFModelCB* observer) {
    hold_.emplace(registry.getParam(id), observer);
  }
  // Leaves the model's observers, then lets it go.
  void drop() noexcept { hold_.reset(); }

  UICI::CUIParamAdapter* get() const noexcept { return hold_ ? hold_->get() : nullptr; }
  UICI::CUIParamAdapter* operator->() const noexcept { return get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }

 private:
  std::optional<UIF::CUIFObservedSource<UICI::CUIParamAdapter>> hold_;
};

// The last publication of an id: the value in effect (TEMP, filled in from
// the lower layers) and the factory value (DEFAULT alone), each null when
// missing or empty. The values live as long as this object.
struct SPublished {
  explicit SPublished(std::int32_t id);

  PARI::TParameterConstPtr held;
  const PARI::CVariant* current = nullptr;
  const PARI::CVariant* factory = nullptr;
};

// A bool, long or float read as a float.
bool isNumber(const PARI::CVariant* value) noexcept;

}  // namespace UICSew
