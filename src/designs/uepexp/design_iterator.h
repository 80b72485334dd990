// The design iterator: walks the designs of a combined design from the start
// design down the list.
#pragma once

#include <cstdint>

#include "designs/uepexp/design.h"
#include "designs/uepi/iterators.h"

namespace UEPExp {

class CDesignIterator final : public UEPI::IDesignIterator {
 public:
  explicit CDesignIterator(CDesign* startDesign) noexcept
      : currentDesign_(startDesign), startDesign_(startDesign) {}

  void deleteThis() override { delete this; }
  std::int32_t getCount() override;
  UEPI::IDesign* current() override { return currentDesign_; }
  UEPI::IDesign* next() override;

 private:
  CDesign* currentDesign_;
  CDesign* startDesign_;
};

}  // namespace UEPExp
