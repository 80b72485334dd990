// An action of the demonstration pages that runs a function.
#pragma once

#include <functional>
#include <utility>

#include "ui/framework/uif/action.h"

namespace peg_demo {

class CDo : public UIF::IUIFActionCB {
 public:
  explicit CDo(std::function<void()> f) : f_(std::move(f)) {}
  void execute(peg::PegThing*) override { f_(); }

 private:
  std::function<void()> f_;
};

}  // namespace peg_demo
