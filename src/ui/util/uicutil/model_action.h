// A UI action that runs one operation of the model it belongs to, for the
// OK and cancel buttons of the models' windows; the value it is run with
// plays no part.
#pragma once

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_action.h"

namespace UICUtil {

template <class TModel, void (TModel::*Run)()>
class TModelAction : public UICI::IUIAction {
 public:
  // A null model is an assertion failure of the given source.
  TModelAction(TModel* model, const char* sourcePath) : model_(model) {
    TCSI::assertThat(model != nullptr, sourcePath);
  }
  using UICI::IUIAction::execute;
  void execute(float /*value*/) override { (model_->*Run)(); }

 private:
  TModel* const model_;
};

}  // namespace UICUtil
