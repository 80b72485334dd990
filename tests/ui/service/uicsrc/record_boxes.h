// Test support for the service actions that open message boxes: a factory
// that shows nothing, writes each box opened as a line ("kind 5 'text'",
// with " with <id>" when it edits a parameter) and answers each with the
// next of its answers (0 when none is left); a confirmed text entry with an
// entered text puts that text into the box's parameter, as the keyboard
// does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace uicsrctest {

class CRecordBoxes final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  struct SAnswer {
    std::int32_t result;
    std::optional<std::string> entered;
  };
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox**) override {
    shown.push_back("kind " + std::to_string(type) + " '" + (text != nullptr ? text : "") + "'" +
                    (parameter.isNull() ? "" : " with " + std::to_string(parameter->getId())));
    if (answers.empty()) return 0;
    const SAnswer answer = answers.front();
    answers.erase(answers.begin());
    if (answer.entered.has_value() && !parameter.isNull()) parameter->setTemp(new PARI::CVariant(*answer.entered));
    return answer.result;
  }
  std::vector<SAnswer> answers;
  std::vector<std::string> shown;
};

}  // namespace uicsrctest
