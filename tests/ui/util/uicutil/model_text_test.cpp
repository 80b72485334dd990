/*
 * Exercises an editable text model: typing, backspace, length limits, conversion to the type of a
 * bound parameter, and the scrolling of a help page. One listener writes down the model's calls in
 * order, and the tests compare that list or the text itself. The model is used on the screen
 * thread through the fixture's helper, and notes left by preparation are taken away before the
 * step under test. The parameter passed with the latest changed or finished call is kept, so the
 * value built from the text can be inspected.
 */
#include "ui/util/uicutil/model_text.h"
#include "ui/framework/uif/html_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_fixture.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"

namespace model_text_test {
namespace {

using UICUtil::CUIModelText;

// Notes every call, in order, as a word with its argument.
struct SHeard final : CUIModelText::ITextCB {
  void onTextChanged(const PARI::TParameterConstPtr& value) override { note("changed", value); }
  void onTextCleared() override { calls.emplace_back("cleared"); }
  void onTextFinished(const PARI::TParameterConstPtr& value) override { note("finished", value); }
  // std::to_string writes six decimals, which is why the expected calls read "value 7.000000".
  void onValueChanged(float value) override { calls.push_back("value " + std::to_string(value)); }
  void onValueFinished(float value) override { calls.push_back("valueFinished " + std::to_string(value)); }
  void note(const char* what, const PARI::TParameterConstPtr& value) {
    calls.emplace_back(what);
    // Keeps a reference to the parameter, or null when the model passes none, until the next such
    // call or TearDown.
    last = value;
  }
  // Returns the calls so far and leaves the list empty, so the next comparison sees only what
  // follows.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
  PARI::TParameterConstPtr last;
};

// The model on the screen thread "UI", created, with one listener.
class UIModelText : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
    ui_->run([&] {
      model_ = new CUIModelText();
      ASSERT_TRUE(model_->create());
      model_->addTextCB(&heard_);
    });
  }
  void TearDown() override {
    ui_->run([&] {
      model_->removeTextCB(&heard_);
      model_->terminate();
    });
    // The fixture member would otherwise hold the last parameter until after the base class has
    // torn down the runtime.
    heard_.last = nullptr;
    ChannelRuntime::TearDown();
  }
  // The tests read the notes right after this returns and let jobs capture locals by reference, so
  // the job must have finished by then.
  void on(const std::function<void(CUIModelText&)>& job) {
    ui_->run([&] { job(*model_); });
  }
  // With no value the parameter carries only its id, which is enough to give the text a target
  // type.
  static PARI::TParameterConstPtr parameterOf(std::int32_t id, PARI::CVariant* value = nullptr) {
    auto* parameter = new PARI::CParameter(id);
    if (value != nullptr) parameter->setTemp(value);
    return PARI::TParameterConstPtr(parameter);
  }

  vyxtest::CRunner* ui_ = nullptr;
  CUIModelText* model_ = nullptr;
  SHeard heard_;
};

using Calls = std::vector<std::string>;

TEST_F(UIModelText, OneBackspaceRemovesAWholeTrailingCharacterReference) {
  // A trailing reference from '&' to ';' goes in one step, even with no digits: "a&#228;" becomes
  // "a". Without the '&' only the last character goes, so "x#12;" becomes "x#12".
  struct Case {
    const char* text;
    const char* after;
    bool cleared;
  };
  constexpr std::array<Case, 7> cases{{
      {"a&#228;", "a", false},
      {"&#228;", "", true},
      {"&#;", "", true},
      {"ab;", "ab", false},
      {"x#12;", "x#12", false},
      {"#12;", "#12", false},
      {"ab", "a", false},
  }};
  for (const Case& c : cases) {
    on([&](CUIModelText& m) {
      m.setText(c.text);
      heard_.take();
      m.backSpace();
      EXPECT_STREQ(m.getText(), c.after) << c.text;
    });
    const Calls calls = heard_.take();
    ASSERT_FALSE(calls.empty()) << c.text;
    EXPECT_EQ(calls.front(), "changed") << c.text;
    // "cleared" must come last, and only when the text has become empty.
    EXPECT_EQ(calls.back() == "cleared", c.cleared) << c.text;
  }
}

TEST_F(UIModelText, BackspaceOnAnEmptyTextCallsNothing) {
  // A null text is accepted and empties the model.
  on([&](CUIModelText& m) { m.setText(nullptr); });
  heard_.take();
  on([&](CUIModelText& m) { m.backSpace(); });
  EXPECT_TRUE(heard_.take().empty());
}

TEST_F(UIModelText, ReplaceOnInputLetsTheFirstKeyOverwriteTheShownNumber) {
  on([&](CUIModelText& m) {
    m.setText("42");
    m.setReplaceOnInput();
  });
  heard_.take();
  on([&](CUIModelText& m) { m.addText("7"); });
  // The first key empties the old text, giving "changed" and "cleared", and then adds its own,
  // giving "changed" and the number. The mode is used up by this, so the next key appends and "7"
  // becomes "73".
  EXPECT_EQ(heard_.take(), (Calls{"changed", "cleared", "changed", "value 7.000000"}));
  on([&](CUIModelText& m) {
    EXPECT_STREQ(m.getText(), "7");
    EXPECT_FALSE(m.isReplaceOnInput());
    m.addText("3");
    EXPECT_STREQ(m.getText(), "73");
  });
}

TEST_F(UIModelText, TheTextBecomesAValueOfTheBoundParametersType) {
  // An integer target drops the fraction, so "12.5" gives 12. For a boolean any number but 0 is
  // true, and text that is no number gives 0 or false. A string target takes the text as it is.
  // The list of names gets no value at all, though the number is still heard.
  struct Case {
    const char* text;
    std::int32_t id;
    const char* value;  // the built value's text form, "-" for none
    bool numeric;
  };
  constexpr std::array<Case, 7> cases{{
      {"12.5", PARI::VYX_BOBBIN_WINDER_SPEED, "12", true},
      {"12.5", PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, "true", true},
      {"0", PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, "false", true},
      {"abc", PARI::VYX_BOBBIN_WINDER_SPEED, "0", false},
      {"abc", PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, "false", false},
      {"abc", PARI::VYX_NEEDLE_NAME, "abc", false},
      {"1", PARI::VYX_NEEDLE_AVAILABLE_NAMES, "-", true},
  }};
  for (const Case& c : cases) {
    on([&](CUIModelText& m) {
      m.setParameter(parameterOf(c.id));
      // Binding a parameter replaces the text with the parameter's own value, so the text is
      // emptied before the case types into it.
      m.clear();
      heard_.take();
      m.addText(c.text);
      m.finished();
    });
    const Calls calls = heard_.take();
    const bool valueHeard = std::any_of(calls.begin(), calls.end(),
                                        [](const std::string& s) { return s.rfind("valueFinished", 0) == 0; });
    // The number is reported only for text that reads as one, whatever type the parameter has.
    EXPECT_EQ(valueHeard, c.numeric) << c.text << " for " << c.id;
    if (std::string(c.value) == "-") {
      EXPECT_TRUE(heard_.last.isNull()) << c.id;
      continue;
    }
    ASSERT_FALSE(heard_.last.isNull()) << c.id;
    EXPECT_EQ(heard_.last->getId(), c.id);
    std::string shown;
    const PARI::CVariant* value = heard_.last->getValue(PARI::TEMP, false);
    ASSERT_NE(value, nullptr);
    if (value->isString()) {
      shown = value->getString();
    } else if (value->isBool()) {
      shown = value->getBool() ? "true" : "false";
    } else {
      shown = std::to_string(value->getLong());
    }
    EXPECT_EQ(shown, c.value) << c.text << " for " << c.id;
  }
}

TEST_F(UIModelText, WithoutParameterTheValueIsEmptyAndANumberIsStillHeard) {
  on([&](CUIModelText& m) {
    m.setText("2.5");
    heard_.take();
    m.finished();
  });
  // With no parameter to build a value for, "finished" still comes, with a null parameter,
  // followed by the number.
  EXPECT_EQ(heard_.take(), (Calls{"finished", "valueFinished 2.500000"}));
  EXPECT_TRUE(heard_.last.isNull());
}

TEST_F(UIModelText, TypingKeepsAtMost350CharactersAndSettingAtMost349) {
  const std::string long348(348, 'x');
  on([&](CUIModelText& m) {
    m.setText(nullptr);
    m.addText(long348.c_str());
    m.addText("abcde");
    // 348 characters leave room for two more, so only "ab" of "abcde" is taken: a long addition is
    // cut, not refused.
    EXPECT_EQ(std::string(m.getText()), long348 + "ab");
    m.addText("z");
    EXPECT_EQ(std::strlen(m.getText()), CUIModelText::kMaxLength) << "a full text takes no more";
    const std::string long400(400, 'y');
    m.setText(long400.c_str());
    // Setting stops one character short of the typing limit: 400 characters become 349, not 350.
    EXPECT_EQ(std::strlen(m.getText()), CUIModelText::kMaxSetLength);
  });
}

TEST_F(UIModelText, TheBoundParametersValueIsShownInItsTextForm) {
  struct Case {
    std::int32_t id;
    // A plain function pointer, so each value is created only when its case runs and is then
    // handed to the parameter.
    PARI::CVariant* (*value)();
    const char* text;
  };
  const std::array<Case, 5> cases{{
      {PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, [] { return new PARI::CVariant(true); }, "true"},
      {PARI::VYX_BOBBIN_WINDER_SPEED, [] { return new PARI::CVariant(std::int32_t{-7}); }, "-7"},
      {PARI::EBY_FABRIC_THICKNESS, [] { return new PARI::CVariant(2.5f); }, "2.50"},
      {PARI::VYX_NEEDLE_NAME, [] { return new PARI::CVariant(std::string("80")); }, "80"},
      {PARI::VYX_THUMBNAIL, [] { return new PARI::CVariant(std::string("pic")); }, ""},
  }};
  for (const Case& c : cases) {
    on([&](CUIModelText& m) {
      m.setParameter(parameterOf(c.id, c.value()));
      EXPECT_STREQ(m.getText(), c.text) << c.id;
    });
  }
  on([&](CUIModelText& m) {
    m.setParameter(parameterOf(PARI::VYX_NEEDLE_NAME));
    EXPECT_STREQ(m.getText(), "") << "no value";
  });
}

TEST_F(UIModelText, AKnobTurnScrollsAPageAndStaysInItsRange) {
  // The screen is a local object, so the panel is deleted and the global pointer cleared before
  // the test ends.
  pegtest::CountingScreen screen(peg::PegRect(0, 0, 479, 271));
  peg::PegThing::setScreen(&screen);
  UIF::CUIFPanel* panel = nullptr;
  on([&](CUIModelText& m) {
    m.setText("htm://m2.htm");
    panel = new UIF::CUIFPanel(0, 0, 100, 100, &m, 0, 0);
    m.onDraw(panel);
    EXPECT_EQ(panel->getValueFloat(), 1.0f);
    EXPECT_STREQ(m.getText(), "") << "the page reference is not shown as text";
    auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(panel->first());
    ASSERT_NE(page, nullptr) << "the page opens in a help panel over the widget";
    EXPECT_EQ(m.getScrollModel(), page->getScrollModel()) << "the knobs scroll the page";
    // The second draw must not register again: the receiver counts for encoders 1 and 2 stay at
    // one each.
    m.onDraw(panel);  // once per widget
  });
  EXPECT_EQ(MIEI::CMsgMIEEncoderValueChanged::getEncoderReceiverCount(1), 1u);
  EXPECT_EQ(MIEI::CMsgMIEEncoderValueChanged::getEncoderReceiverCount(2), 1u);
  struct Case {
    std::int32_t delta;
    std::int32_t ticks;
    float expected;
  };
  // Each case starts at 30 in a range that ends at 70. A delta of 1 with 24 ticks moves the page
  // by 8, to 38. Six such steps would reach 78, so the value stops at 70, and the turn by -24
  // stops at 0.
  constexpr std::array<Case, 3> cases{{{6, 24, 70.0f}, {1, 24, 38.0f}, {-24, 24, 0.0f}}};
  for (const Case& c : cases) {
    on([&](CUIModelText& m) {
      UIF::CUIFValueModel* scroll = m.getScrollModel();
      // Sets the range and start value again for each case, so the result depends neither on the
      // page's real height nor on the previous turn.
      scroll->setMax(70.0f);
      scroll->setValue(30.0f);
      MIEI::CMsgMIEEncoderValueChanged turn(1, c.delta, c.ticks);
      m.onCMsgMIEEncoderValueChanged(turn);
      EXPECT_EQ(scroll->getValue(), c.expected) << c.delta << "/" << c.ticks;
    });
  }
  on([&](CUIModelText&) { delete panel; });
  peg::PegThing::setScreen(nullptr);
}

TEST_F(UIModelText, TheKeyActionsRunTheirOperationsAndNeedAModel) {
  on([&](CUIModelText& m) {
    m.setText(nullptr);
    // The smart pointers hold the actions until the end of the job, so each one can be executed
    // several times.
    MMU::CRcPtr<UICI::IUIAction> add(m.createActionAddText("5"));
    MMU::CRcPtr<UICI::IUIAction> back(m.createActionBackSpace());
    MMU::CRcPtr<UICI::IUIAction> clear(m.createActionClear());
    MMU::CRcPtr<UICI::IUIAction> finished(m.createActionFinished());
    add->execute(0.0f);
    add->execute(0.0f);
    EXPECT_STREQ(m.getText(), "55");
    back->execute(0.0f);
    EXPECT_STREQ(m.getText(), "5");
    heard_.take();
    finished->execute(0.0f);
    EXPECT_EQ(heard_.take(), (Calls{"finished", "valueFinished 5.000000"}));
    clear->execute(0.0f);
    EXPECT_STREQ(m.getText(), "");
  });
  // An action built with a null model must fail its assertion in the constructor, before it could
  // ever be executed.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIModelText::CActionClear a(nullptr); }),
            "uicutil/defaultconfig/cuimodeltext");
}

}  // namespace
}  // namespace model_text_test
