/*
 * Drives the parameter list models and the command script action on the screen thread and checks
 * what they show and what they send. A test makes a model inside ui_->run, hands it to keep so
 * that TearDown can release it on that same thread, and feeds it through publish, which delivers
 * the change by a direct call. What a model sends out travels as a message instead, so the tests
 * call VirtualClock::drain before they count the requests that arrived. The receivers of those
 * requests are made and destroyed on the screen thread too.
 */
#include "ui/util/uicutil/param_list_models.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"

namespace param_list_models_test {
namespace {

using UICUtil::CUIActionExecuteCmd;
using UICUtil::CUIModelParams;
using UICUtil::CUIModelVectorParam;

// Counts the change notes of one model. The tests keep it on the stack and hand out its address,
// so they remove it from the model before it goes out of scope.
struct SNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// Keeps the requests to save the settings, on the thread that made it.
class CSaveRequests final : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++count; }
  int count = 0;
};

class ParamListModels : public uicutiltest::CBoxRuntime {
 protected:
  static void SetUpTestSuite() {
    // The script test names CCmdMsg and CMsgPARSaveParameterSettings only as XML text, so commands
    // and message must be registered before that text can be turned into objects.
    CMDI::registerCommands();
    PARI::CMsgPARSaveParameterSettings::registerCreator();
  }
  void TearDown() override {
    // The base TearDown comes last because this release still needs the screen thread behind ui_.
    ui_->run([&] {
      for (UIF::CUIFValueModel* model : models_) model->release();
      models_.clear();
    });
    CBoxRuntime::TearDown();
  }
  CUIModelVectorParam& fixed(const char* list, const char* filter = nullptr, const char* textPrefix = nullptr) {
    CUIModelVectorParam* model = nullptr;
    // The items come from the text and stay fixed; only the selection follows
    // VYX_PRESSER_FOOT_NAME.
    ui_->run([&] { model = new CUIModelVectorParam(list, PARI::VYX_PRESSER_FOOT_NAME, "presser_foot_", filter, textPrefix); });
    return keep(model);
  }
  CUIModelVectorParam& overList() {
    CUIModelVectorParam* model = nullptr;
    ui_->run([&] {
      // Here both sides come from parameters: the first id supplies the items, the second the name
      // of the selected one.
      model = new CUIModelVectorParam(PARI::VYX_NEEDLE_AVAILABLE_NAMES, PARI::VYX_NEEDLE_NAME, "needle_", nullptr,
                                      nullptr);
    });
    return keep(model);
  }
  template <class T>
  T& keep(T* model) {
    // This reference is the one that TearDown gives back, so a test may use the returned model
    // without counting references itself.
    model->addRef();
    models_.push_back(model);
    return *model;
  }
  // Publishes the value (none for null) and tells the model.
  void publish(CUIModelVectorParam& model, std::int32_t id, PARI::CVariant* value) {
    auto* parameter = new PARI::CParameter(id);
    if (value != nullptr) parameter->setTemp(value);
    const PARI::TParameterConstPtr published(parameter);
    // The value is remembered before the message is delivered, so a model that looks up the last
    // value while it handles the message finds the new one. The direct call to onMessage means
    // that the model has reacted when publish returns.
    PARI::detail::rememberLastParameterValue(published);
    PARI::CMsgPARParameterChanged message(published);
    ui_->run([&] { model.onMessage(message); });
  }
  static PARI::CVariant* text(const char* s) { return new PARI::CVariant(std::string(s)); }
  std::vector<std::string> items(CUIModelVectorParam& model) {
    std::vector<std::string> out;
    ui_->run([&] {
      // getMax is the index of the last item, not the number of items. An empty list has -1, so
      // the loop does not run and the check below asks for index 0.
      for (int i = 0; i <= static_cast<int>(model.getMax()); ++i) {
        out.emplace_back(model.getModelForValue(static_cast<float>(i))->getTextProvider()->getText());
      }
      EXPECT_EQ(model.getModelForValue(model.getMax() + 1.0f), nullptr) << "beyond the end";
    });
    return out;
  }
  float valueOf(CUIModelVectorParam& model) {
    float value = 0.0f;
    ui_->run([&] { value = model.getValue(); });
    return value;
  }

  std::vector<UIF::CUIFValueModel*> models_;
};

using Texts = std::vector<std::string>;

TEST_F(ParamListModels, AFixedListIsTrimmedAndFiltered) {
  // The filter holds the admitted names between commas. The items are trimmed to a, b and c, and b
  // is dropped because the filter does not list it.
  EXPECT_EQ(items(fixed("a, b ,c", ",a,c,")), (Texts{"a", "c"}));
  EXPECT_EQ(items(fixed(" 1A ,3A")), (Texts{"1A", "3A"}));
  // A filter that admits no item leaves an empty list, which is no error.
  EXPECT_EQ(items(fixed("a,b", ",z,")), Texts{});
}

TEST_F(ParamListModels, TheSelectedNamePicksTheFirstEqualItem) {
  struct Case {
    const char* selected;  // null: no value
    float index;
  };
  // The order matters: "zz" follows a valid selection, which shows that the index falls back to -1
  // and does not keep the old 0. In "a,b,a" the name "a" stands at 0 and 2, and 0 is expected.
  constexpr std::array<Case, 4> cases{{{"b", 1.0f}, {"a", 0.0f}, {"zz", -1.0f}, {nullptr, -1.0f}}};
  CUIModelVectorParam& model = fixed("a,b,a");
  for (const Case& c : cases) {
    publish(model, PARI::VYX_PRESSER_FOOT_NAME, c.selected != nullptr ? text(c.selected) : nullptr);
    EXPECT_EQ(valueOf(model), c.index) << (c.selected != nullptr ? c.selected : "no value");
  }
}

TEST_F(ParamListModels, AListParameterBuildsTheItemsAndOnlyItsChangeRebuildsThem) {
  CUIModelVectorParam& model = overList();
  ui_->run([&] {
    EXPECT_EQ(model.getMax(), -1.0f) << "a list without value is empty";
    EXPECT_EQ(model.getValue(), -1.0f);
  });
  SNotes notes;
  ui_->run([&] { model.addCallback(&notes); });
  publish(model, PARI::VYX_NEEDLE_AVAILABLE_NAMES, new PARI::CVariant(std::vector<std::string>{"70", " 80", "90"}));
  EXPECT_EQ(items(model), (Texts{"70", " 80", "90"})) << "vector strings stay untrimmed";
  UIF::CUIFPresentationModel* first = nullptr;
  // The pointer is kept without a reference and serves only for the comparison before the next
  // list is published, since that replaces the items.
  ui_->run([&] { first = model.getModelForValue(0.0f); });
  publish(model, PARI::VYX_NEEDLE_NAME, text("90"));
  EXPECT_EQ(valueOf(model), 2.0f);
  ui_->run([&] { EXPECT_EQ(model.getModelForValue(0.0f), first) << "a new selection keeps the items"; });
  publish(model, PARI::VYX_NEEDLE_AVAILABLE_NAMES, new PARI::CVariant(std::vector<std::string>{"90"}));
  EXPECT_EQ(items(model), (Texts{"90"}));
  // No new selection was published. "90" was at index 2 of the old list and is at index 0 of the
  // new one, so the value must be worked out against the current items.
  EXPECT_EQ(valueOf(model), 0.0f);
  // Two published lists and one published selection make three notes.
  EXPECT_EQ(notes.count, 3);
  ui_->run([&] { model.removeCallback(&notes); });
}

TEST_F(ParamListModels, ChoosingAnItemRequestsItsValueAndAChoiceOutsideRequestsNothing) {
  CUIModelVectorParam& model = fixed("1A,3A");
  std::unique_ptr<uicutiltest::CChangeRequests> requests;
  // The receiver is made on the screen thread and reset there at the end of the test.
  ui_->run([&] { requests = std::make_unique<uicutiltest::CChangeRequests>(PARI::VYX_PRESSER_FOOT_NAME); });
  SNotes notes;
  ui_->run([&] {
    model.addCallback(&notes);
    model.setValue(1.0f);
    // The two items have the indexes 0 and 1, so 2 and -1 lie just outside. Both still notify,
    // which is why three notes stand against one request.
    model.setValue(2.0f);
    model.setValue(-1.0f);
    model.removeCallback(&notes);
  });
  oxf::VirtualClock::drain();
  EXPECT_EQ(notes.count, 3);
  ui_->run([&] {
    ASSERT_EQ(requests->requests.size(), 1u);
    EXPECT_EQ(requests->requests[0]->getValue(PARI::TEMP, false)->getString(), "3A");
    requests.reset();
  });
}

TEST_F(ParamListModels, AnItemsHelpPageTakesTheTextPrefixElseTheBitmapPrefix) {
  CUIModelVectorParam& plain = fixed("3A");
  CUIModelVectorParam& prefixed = fixed("3A", nullptr, "w47_");
  ui_->run([&] {
    // The page name is a prefix plus the item: "presser_foot_" and "3A" without a text prefix,
    // "w47_" and "3A" with one.
    EXPECT_STREQ(plain.getModelForValue(0.0f)->getHelpPage(), "presser_foot_3A");
    EXPECT_STREQ(prefixed.getModelForValue(0.0f)->getHelpPage(), "w47_3A");
    EXPECT_EQ(plain.getModelForValue(0.0f)->getBitmapProvider(), nullptr) << "no picture factory";
  });
  ui_->run([] {
    // The constructor refuses these arguments by an assertion. The catcher returns the name of its
    // source, so the test can go on and compare it.
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIModelVectorParam bad(-1, 5, nullptr, nullptr, nullptr); }),
              "uicutil/defaultconfig/cuimodelvectorparam");
  });
}

TEST_F(ParamListModels, TheParameterListShowsEveryParameterInNameOrder) {
  auto& list = keep(new CUIModelParams());
  ui_->run([&] {
    // The table has 640 parameters with the indexes 0 to 639. When its size changes, this number
    // and the bounds in the two loops below must change with it.
    EXPECT_EQ(list.getMax(), 639.0f);
    EXPECT_EQ(list.getValue(), -1.0f);
    for (const float outside : {-1.0f, 640.0f}) EXPECT_EQ(list.getModelForValue(outside), nullptr) << outside;
    for (const std::int16_t index : {std::int16_t{0}, std::int16_t{639}}) {
      // The row is held by a reference pointer while its id is checked against the parameter that
      // stands at the same index of the table.
      MMU::CRcPtr<UIF::CUIFPresentationModel> row(list.getModelForValue(index));
      ASSERT_FALSE(row.isNull());
      EXPECT_EQ(static_cast<CUIModelParams::CParamItemModel*>(row.get())->getParameterId(),
                PARI::CParamInfo::getIdByName(PARI::CParamInfo::getNameByIndex(index)));
    }
  });
}

TEST_F(ParamListModels, AValueTextIsCutTo30Characters) {
  struct Case {
    PARI::CVariant* (*value)();
    const char* text;
  };
  // Functions make the values, so each one comes into being only when its case runs and is then
  // owned by the loop. A null text means that only the length is checked, as for the twenty
  // numbers, whose text is longer than the limit.
  const std::array<Case, 7> cases{{
      {[]() -> PARI::CVariant* { return nullptr; }, ""},
      {[] { return new PARI::CVariant(std::string(40, 's')); }, "ssssssssssssssssssssssssssssss"},
      {[] { return new PARI::CVariant(true); }, "true"},
      {[] { return new PARI::CVariant(std::int32_t{-5}); }, "-5"},
      {[] { return new PARI::CVariant(1.5f); }, "1.50"},
      {[] { return new PARI::CVariant(std::vector<std::int32_t>(20, 7)); }, nullptr},
      {[] { return new PARI::CVariant(PARI::eVariantNull); }, ""},
  }};
  for (const Case& c : cases) {
    MMU::CRcPtr<PARI::CVariant> value(c.value());
    const std::string text = CUIModelParams::CParamItemModel::formatValue(value.get());
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(text.size(), CUIModelParams::CParamItemModel::kValueLength) << text;
    }
  }
}

TEST_F(ParamListModels, ARowsLabelNamesTheParameterWithItsLiveObjects) {
  auto* panel = new UIF::CUIFPanel(0, 0, 100, 20, 0, 0);
  const std::int32_t id = PARI::VYX_BOBBIN_WINDER_SPEED;
  MMU::CRcPtr<CUIModelParams::CParamItemModel> row;
  ui_->run([&] { row = new CUIModelParams::CParamItemModel(id); });
  ui_->run([&] {
    EXPECT_FALSE(row->isEnabled());
    row->onDraw(panel);
    const std::string expected = std::string("VYX_BOBBIN_WINDER_SPEED(") +
                                 std::to_string(PARI::CParameter::getInstanceCount(id)) + ")";
    EXPECT_STREQ(row->getLabel(), expected.c_str());
    // The label colour tells three states apart in this test: 180 without value or live object, 70
    // with live objects but no value, and 0 once a value has arrived.
    EXPECT_EQ(panel->getVisualAspect(0)->labelText()->getColor().getValue(), UIF::CUIFColor(180, 180, 180).getValue())
        << "no value and nothing alive";
  });
  {
    // More than 100 alive at once shows the highest number too.
    std::vector<PARI::TParameterPtr> many;
    // 101 is the smallest count above 100, so it is the first one that brings the second number
    // into the label.
    for (int i = 0; i < 101; ++i) many.emplace_back(new PARI::CParameter(id));
    ui_->run([&] {
      row->onDraw(panel);
      // Only the start of the label is compared, so the highest number after the slash stays open.
      EXPECT_EQ(std::string(row->getLabel()).find("VYX_BOBBIN_WINDER_SPEED(101/"), 0u) << row->getLabel();
      EXPECT_EQ(panel->getVisualAspect(0)->labelText()->getColor().getValue(), UIF::CUIFColor(70, 70, 70).getValue());
    });
  }
  auto* parameter = new PARI::CParameter(id);
  parameter->setTemp(new PARI::CVariant(std::int32_t{900}));
  const PARI::TParameterConstPtr published(parameter);
  PARI::detail::rememberLastParameterValue(published);
  PARI::CMsgPARParameterChanged message(published);
  SNotes notes;
  ui_->run([&] {
    row->addCallback(&notes);
    row->onMessage(message);
    row->removeCallback(&notes);
    EXPECT_STREQ(row->getTextProvider()->getText(), "900");
    EXPECT_TRUE(row->isEnabled());
    row->onDraw(panel);
    EXPECT_EQ(panel->getVisualAspect(0)->labelText()->getColor().getValue(), UIF::CUIFColor(0, 0, 0).getValue());
    // The row is dropped and the panel deleted here because both were used for drawing on the
    // screen thread.
    row = nullptr;
    delete panel;
  });
  EXPECT_EQ(notes.count, 1);
}

TEST_F(ParamListModels, ATouchedRowIsEditedAndOnlyAConfirmedEntryIsRequestedAndSaved) {
  auto& list = keep(new CUIModelParams());
  std::int16_t index = 0;
  // setValue takes a position in the list, not an id, so the position is looked up first. The loop
  // has no upper bound and relies on the id being in the table.
  while (PARI::CParamInfo::getIdByName(PARI::CParamInfo::getNameByIndex(index)) != PARI::VYX_BOBBIN_WINDER_SPEED) {
    ++index;
  }
  std::unique_ptr<uicutiltest::CChangeRequests> requests;
  std::unique_ptr<CSaveRequests> saves;
  ui_->run([&] {
    requests = std::make_unique<uicutiltest::CChangeRequests>(PARI::VYX_BOBBIN_WINDER_SPEED);
    saves = std::make_unique<CSaveRequests>();
  });
  // The refusing answer 1 goes first, so that its counts can be seen at zero. After answer 0 both
  // counts are 1, and they would stay there if the order were turned round.
  for (const std::int32_t answer : {1, 0}) {
    // The script must be queued before the row is touched, since it plays the user in the box that
    // the touch opens.
    factory_->scripts.push_back([answer](UICUtil::IUIWinMsgBox& box) {
      box.getTextModel()->addText("33");
      uicutiltest::press(box, answer);
    });
    ui_->run([&] { list.setValue(index); });
    oxf::VirtualClock::drain();
    ui_->run([&] {
      EXPECT_EQ(requests->requests.size(), answer == 0 ? 1u : 0u) << "answer " << answer;
      EXPECT_EQ(saves->count, answer == 0 ? 1 : 0);
    });
  }
  ui_->run([&] {
    // The typed text "33" arrives as a number in the TEMP value of the request.
    EXPECT_EQ(requests->requests.back()->getValue(PARI::TEMP, false)->getLong(), 33);
    requests.reset();
    saves.reset();
  });
  EXPECT_EQ(factory_->calls.back().type, 5);
}

TEST_F(ParamListModels, AScriptEndingInXmlIsANameAndAnyOtherTextIsTheScript) {
  struct Case {
    const char* script;
    bool name;
  };
  // Ending in ".xml" is not enough. The cases fit the rule that the first ".xml" must also be the
  // end of the text: "a.xml.xml" and the object text with a name inside both contain an earlier
  // one and count as scripts.
  constexpr std::array<Case, 5> cases{{
      {"servicescriptsstandard.zip|CalibrateLMSSubmode.xml", true},
      {"folder\\file.xml", true},
      {"<OBJECT><Name>a.xml</Name></OBJECT>", false},
      {"a.xml.xml", false},
      {"", false},
  }};
  for (const Case& c : cases) EXPECT_EQ(CUIActionExecuteCmd::isScriptName(c.script), c.name) << c.script;
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIActionExecuteCmd bad(nullptr); }),
            "uicutil/defaultconfig/cuiactionexecutecmd");
}

TEST_F(ParamListModels, AnXmlTextScriptRunsAfterTheActionReturned) {
  std::unique_ptr<CSaveRequests> saves;
  ui_->run([&] { saves = std::make_unique<CSaveRequests>(); });
  ui_->run([&] {
    MMU::CRcPtr<UICI::IUIAction> action(new CUIActionExecuteCmd(
        "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdMsg\"><Message TYPE = "
        "\"CMsgPARSaveParameterSettings\"></Message></Element></Commands></CCmdComposite></OBJECT>"));
    action->execute(0.0f);
    EXPECT_EQ(saves->count, 0) << "the action does not wait";
    // A script name that leads nowhere must do no harm to the first script, so the count below is
    // still 1. The test gives up its references to both actions when this block ends, which is
    // before drain lets the script run.
    MMU::CRcPtr<UICI::IUIAction> missing(new CUIActionExecuteCmd("nowhere.zip|none.xml"));
    missing->execute(0.0f);
  });
  oxf::VirtualClock::drain();
  ui_->run([&] {
    EXPECT_EQ(saves->count, 1);
    saves.reset();
  });
}

}  // namespace
}  // namespace param_list_models_test
