// Typed text is outside input (keys, the host's text messages): whatever the
// bytes, the text entry keeps at most 350 characters, a backspace shortens
// the text, and the value it builds has the bound parameter's id and type
// (a string parameter carries the text itself). The first byte chooses the
// parameter (long, float, bool, string); the rest is typed: bytes 1 to 4 are
// backspace, finish, clear and replace-on-input, byte 5 types the Latin
// keyboard's key that the next byte chooses (its letters, signs, the euro
// key's reference and the space bar), the runs between them are key texts.
// A keyboard key appends as much of its text as fits, and a key typed whole
// is taken back whole by one backspace (unless a semicolon completes a
// reference the text ended with). Any broken rule aborts, which the fuzzer
// reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../bench/core/bench_threads.h"
#include "fuzz_target.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/windows/messagebox/latin_keyboard.h"

namespace ui_text_entry_fuzz {

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::int32_t kIds[] = {PARI::VYX_BOBBIN_WINDER_SPEED, PARI::EBY_FABRIC_THICKNESS,
                                 PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, PARI::VYX_NEEDLE_NAME};

// The texts of the keyboard's keys, the space bar's last.
std::vector<const char*> keyboardTexts() {
  std::vector<const char*> texts;
  for (const auto& page : UICMirel1::msgbox::kLatinPages) {
    for (const auto& row : page) {
      for (const char* text : row) {
        if (text != nullptr) texts.push_back(text);
      }
    }
  }
  texts.push_back(UICMirel1::msgbox::kSpaceText);
  return texts;
}

// Whether the text ends as a reference's start: "&#" and any digits.
bool endsInReferenceStart(const std::string& text) {
  std::size_t i = text.size();
  while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') --i;
  return i >= 2 && text[i - 1] == '#' && text[i - 2] == '&';
}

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

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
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
    static const std::vector<const char*> keys = keyboardTexts();
    // A keyboard key: it appends what fits, and one backspace takes a key
    // typed whole back.
    const auto typeKey = [&](const char* text) {
      const std::string before = model->isReplaceOnInput() ? std::string() : std::string(model->getText());
      model->addText(text);
      const std::string after = model->getText();
      const std::size_t room = UICUtil::CUIModelText::kMaxLength - before.size();
      require(after == before + std::string(text).substr(0, room));
      if (std::strlen(text) > room || (std::strcmp(text, ";") == 0 && endsInReferenceStart(before))) return;
      model->backSpace();
      require(model->getText() == before);
      model->addText(text);
    };
    for (std::size_t i = 1; i < size; ++i) {
      const std::uint8_t byte = data[i];
      if (byte == 5) {
        type();
        if (++i < size) typeKey(keys[data[i] % keys.size()]);
        continue;
      }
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

VYX_FUZZ_TARGET(ui_text_entry_fuzz, fuzzOneInput, nullptr);

}  // namespace ui_text_entry_fuzz
