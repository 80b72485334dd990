// Typed text is outside input (keys, the host's text messages): whatever the
// bytes, the text entry keeps at most 350 characters, a backspace shortens
// the text, and the value it builds has the bound parameter's id and type
// (a string parameter carries the text itself). The first byte chooses the
// parameter (long, float, bool, string); the rest is typed: bytes 1 to 4 are
// backspace, finish, clear and replace-on-input, the runs between them are
// key texts. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../bench/core/bench_threads.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "ui/util/uicutil/model_text.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::int32_t kIds[] = {PARI::VYX_BOBBIN_WINDER_SPEED, PARI::EBY_FABRIC_THICKNESS,
                                 PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, PARI::VYX_NEEDLE_NAME};

// Checks every value the model builds against the model's text.
class CChecker final : public UICUtil::CUIModelText::ITextCB {
 public:
  CChecker(UICUtil::CUIModelText& model, std::int32_t id) : model_(model), id_(id) {}
  void onTextChanged(const PARI::TParameterConstPtr& value) override { check(value); }
  void onTextFinished(const PARI::TParameterConstPtr& value) override {
    check(value);
    ++finished;
  }

  int finished = 0;

 private:
  void check(const PARI::TParameterConstPtr& value) {
    require(std::strlen(model_.getText()) <= UICUtil::CUIModelText::kMaxLength);
    require(!value.isNull() && value->getId() == id_);
    const PARI::CVariant* held = value->getValue(PARI::TEMP, false);
    require(held != nullptr && held->getType() == PARI::CParamInfo::getType(id_));
    if (held->isString()) require(held->getString() == model_.getText());
  }

  UICUtil::CUIModelText& model_;
  const std::int32_t id_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static benchsupport::CWorkingThreads threads({"UI"});
  if (size == 0) return 0;
  const std::int32_t id = kIds[data[0] % 4];
  threads.runner(0).run([&] {
    auto* model = new UICUtil::CUIModelText();
    require(model->create());
    CChecker checker(*model, id);
    model->addTextCB(&checker);
    model->setParameter(PARI::TParameterConstPtr(new PARI::CParameter(id)));
    std::string key;
    int finishes = 0;
    const auto type = [&] {
      if (key.empty()) return;
      const std::size_t before = std::strlen(model->getText());
      const bool replacing = model->isReplaceOnInput();
      model->addText(key.c_str());
      const std::size_t after = std::strlen(model->getText());
      require(after <= UICUtil::CUIModelText::kMaxLength);
      require(replacing || after >= before);
      key.clear();
    };
    for (std::size_t i = 1; i < size; ++i) {
      const std::uint8_t byte = data[i];
      if (byte < 1 || byte > 4) {
        key.push_back(static_cast<char>(byte));
        continue;
      }
      type();
      const std::size_t before = std::strlen(model->getText());
      switch (byte) {
        case 1:
          model->backSpace();
          require(before == 0 ? std::strlen(model->getText()) == 0 : std::strlen(model->getText()) < before);
          break;
        case 2:
          model->finished();
          ++finishes;
          break;
        case 3:
          model->clear();
          require(model->getText()[0] == '\0');
          break;
        default:
          model->setReplaceOnInput();
          break;
      }
    }
    type();
    model->finished();
    require(checker.finished == finishes + 1);
    model->removeTextCB(&checker);
    model->terminate();
  });
  return 0;
}
