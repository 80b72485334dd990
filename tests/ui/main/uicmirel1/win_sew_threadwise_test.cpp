// The sewing-advice window on the screen over the real advice model and an
// advice file of the test's own: the walk from a fabric to a technique to
// the recommendation and its help cards, what a recommendation without a
// value hides, the presser foot without its own picture, the knobs on a
// help card, and applying.
#include "ui/main/uicmirel1/win_sew_threadwise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_png.h"
#include "support/data_root.h"
#include "knob_app.h"
#include "system_window_fixture.h"
#include "win_screen_fixture.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/util/uicutil/param_owner.h"

namespace win_sew_threadwise_test {
namespace {

using mirel1test::pictureColour;
using UICMirel1::CUICSewWinThreadwise;
using UICSew::IUICSewWinThreadwise;
using UICUtil::CUIManualIncrementEncoder;

// Every picture a plain field of its colour, except the named ones, which
// are found nowhere; every help page a long text, and the names of the
// pages asked for are kept.
class CAdvicePictures final : public vyxtest::FolderImageFactory {
 public:
  // The side of the square pictures in pixels; it serves as width, height and row length when
  // encoding.
  static constexpr int kSide = 8;
  CAdvicePictures() : FolderImageFactory("") {}
  // The colour is derived from the name, so a test can tell from one screen pixel which picture
  // was drawn there. A name listed in missing gives null, and so does a failed encoding.
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    if (!exists(name)) return nullptr;
    const std::vector<std::uint32_t> pixels(kSide * kSide, pictureColour(std::string(name)));
    std::vector<std::uint8_t> png;
    std::string error;
    if (!peg::encodePng(pixels.data(), kSide, kSide, kSide, png, error)) return nullptr;
    return new vyxtest::MemoryStreamReader(std::string(png.begin(), png.end()), "png");
  }
  bool exists(std::string_view name) override { return missing.count(std::string(name)) == 0; }
  // Forty lines make the page taller than its card, which gives the knob test something to scroll.
  UIF::IUIFTextProvider* getPage(std::string_view name) override {
    asked.emplace_back(name);
    std::string page = "<html><body><p><b>" + std::string(name) + "</b></p>";
    for (int i = 0; i < 40; ++i) page += "<p>Line of the help text.</p>";
    page += "</body></html>";
    return new UIF::CUIFSimpleTextProvider(page.c_str(), true);
  }

  // Names for which exists() answers false and openStream() gives null. Fill it before the window
  // looks for its pictures.
  std::set<std::string> missing;
  // Nothing clears this, so the last entry is the page asked for most recently; where() relies on
  // that.
  std::vector<std::string> asked;
};

using mirel1test::CKnobApp;

// One technique of the advice file: its label and its parameters as the
// file writes them.
struct STechnique {
  // A bare pointer, so it must outlive the technique; the advice below uses string literals.
  const char* label;
  std::vector<std::pair<int, std::string>> parameters;
};

// Nests parameters in techniques and techniques in fabrics, in the order given, which is also the
// order the screen rows depend on. Labels and values are written unescaped and must therefore hold
// no XML markup characters.
std::string adviceFile(const std::vector<std::pair<const char*, std::vector<STechnique>>>& fabrics) {
  std::string out = "<root>\n<SewThreadwise ID=\"1\">\n<Fabrics>\n";
  for (const auto& [label, techniques] : fabrics) {
    out += "<Element v=\"Fabric\">\n<Label>" + std::string(label) + "</Label>\n<Image></Image>\n<Help></Help>\n"
           "<Technics>\n";
    for (const STechnique& t : techniques) {
      out += "<Element v=\"CTechnic\">\n<Label>" + std::string(t.label) +
             "</Label>\n<Image></Image>\n<Help></Help>\n<Parameters v=\"ParameterSet\">\n<Content>\n";
      for (const auto& [id, value] : t.parameters) {
        // The id is followed by a blank, as are the numeric values in advice(), so the reader has
        // to cope with trailing spaces.
        out += "<Element v=\"Parameter\">\n<ID>" + std::to_string(id) + " </ID>\n<Def>" + value + "</Def>\n</Element>\n";
      }
      out += "</Content>\n</Parameters>\n</Element>\n";
    }
    out += "</Technics>\n</Element>\n";
  }
  return out + "</Fabrics>\n</SewThreadwise>\n</root>\n";
}

// The help parameters, each naming a page of its own.
std::vector<std::pair<int, std::string>> helpPages() {
  // The values are bare names: "needle" here is asked for as "needle.htm" when its card opens.
  return {{PARI::TW_RECOMMENDED_NEEDLE_HELP, "needle"},
          {PARI::TW_THREAD_HELP, "thread"},
          {PARI::TW_RECOMMENDED_PRESSER_FOOT_HELP, "foot"},
          {PARI::TW_RECOMMENDED_PRESSER_FOOT_PRESSURE_HELP, "pressure"},
          {PARI::TW_REINFORCEMENT_YARN_HELP, "yarn"},
          {PARI::TW_FLEECE_HELP, "fleece"}};
}

// Takes its list by value and appends the six help parameters after the technique's own, so the
// caller's list is untouched.
std::vector<std::pair<int, std::string>> with(std::vector<std::pair<int, std::string>> own) {
  for (auto& page : helpPages()) own.push_back(std::move(page));
  return own;
}

// Cotton: a full recommendation with a stitch, the feed dog up and a foot
// without a picture of its own; then one with neither stitch, yarn nor
// fleece, the feed dog down and a foot that has its picture.
// Jersey: one technique.
const std::vector<std::pair<const char*, std::vector<STechnique>>>& advice() {
  // Built once and kept for the whole run, so the returned reference stays valid. A parameter left
  // out is what makes the window hide something: "Plain hem" has no combination number, yarn or
  // fleece entry, whereas the fleece value 0 of "Straight seam" still counts as present.
  static const std::vector<std::pair<const char*, std::vector<STechnique>>> fabrics = {
      {"Cotton",
       {{"Straight seam",
         with({{PARI::SEW_COMBINATION_NUMBER, "7 "},
               {PARI::VYX_FEED_DOG_IS_UP, "1 "},
               {PARI::TW_REINFORCEMENT_YARN, "1 "},
               {PARI::TW_FLEECE, "0 "},
               {PARI::TW_THREAD, "Cotton 50"},
               {PARI::TW_RECOMMENDED_PRESSERFOOT, "1A"},
               {PARI::TW_RECOMMENDED_NEEDLE, "80 Universal"},
               {PARI::TW_RECOMMENDED_PRESSER_FOOT_PRESSURE, "5 "}})},
        {"Plain hem",
         with({{PARI::VYX_FEED_DOG_IS_UP, "0 "},
               {PARI::TW_THREAD, "Polyester 100"},
               {PARI::TW_RECOMMENDED_PRESSERFOOT, "3"},
               {PARI::TW_RECOMMENDED_NEEDLE, "70 Microtex"},
               {PARI::TW_RECOMMENDED_PRESSER_FOOT_PRESSURE, "3 "}})}}},
      {"Jersey", {{"Stretch seam", with({{PARI::TW_THREAD, "Polyester 120"}})}}},
  };
  return fabrics;
}

// Screen points: the first rows of the two lists, the buttons of the pages
// and the centres of the result card's pictures.
constexpr std::pair<int, int> kFirstFabric{55, 45};
// The techniques lie side by side: both points share the height 54 and are 79 pixels apart.
constexpr std::pair<int, int> kFirstTechnique{47, 54};
constexpr std::pair<int, int> kSecondTechnique{126, 54};
// Leads from the result card to the techniques and from there to the fabrics.
constexpr std::pair<int, int> kBack{35, 240};
// On a help card this point leads back to the result card; on the result and technique pages the
// tests use it to close the window.
constexpr std::pair<int, int> kCancel{449, 240};
constexpr std::pair<int, int> kOk{383, 240};

// Runs the window over a real control and model. The window is modal, so a test cannot act after
// opening it in the usual way: it passes its actions to open() as steps, and looks at the outcome
// either in a later step or after open() has returned.
class SewAdviceWindow : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    // The advice file has to be in place before the model is created further down.
    root_->write(UICSew::CUICSewThreadwise::kFileName, adviceFile(advice()));
    // Leaves foot 1A of "Straight seam" without a picture, while foot 3 of "Plain hem" keeps its
    // own.
    pictures_.missing = {"presser_foot_1A"};
    UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
    // Stands in for the owner of four parameters on a thread of its own and keeps the requests
    // that reach it, which is how the tests see whether a technique was applied.
    owner_ = std::make_unique<uicutiltest::CParamOwner>(
        thread("Params", 12), std::initializer_list<std::int32_t>{PARI::VYX_FEED_DOG_IS_UP, PARI::TW_REINFORCEMENT_YARN,
                                                                 PARI::TW_FLEECE, PARI::SEW_MODE_IS_COMBINATION});
    onUi([&] {
      control_ = new UICSew::CUICSewControl();
      model_ = new UICSew::CUICSewThreadwise(control_);
      ASSERT_TRUE(model_->create());
      // Without a registered factory, asking for the window ends the program, so this has to
      // precede any open().
      IUICSewWinThreadwise::setFactory(new CUICSewWinThreadwise::CFactory);
    });
  }
  void TearDown() override {
    onUi([&] {
      IUICSewWinThreadwise::destroyFactory();
      // The model is terminated while the control it was built on still exists.
      model_->terminate();
      delete control_;
      // Empty except after the knob test; released on the UI thread, where it was made.
      knobs_.reset();
    });
    owner_.reset();
    // The global pointer is taken back while pictures_ still exists, since the members are
    // destroyed after TearDown.
    UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    root_.reset();
    SystemWindowRuntime::TearDown();
  }

  // Asks for the window as the advice key does; the steps run one after
  // the other inside its modal run, each after what the one before it
  // touched has been handled and drawn. When the steps are through and the
  // window is still open, it is closed.
  void open(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    // Starting again from 0 allows several calls of open() within one test.
    next_ = 0;
    onUi([&] {
      // Runs each time the queued message reaches later_: it redraws, performs one step and queues
      // itself again. The new message lands behind whatever the step has queued. After a press()
      // the order is down, up, next step, so the next step already sees the result of the touch.
      later_.then = [this] {
        UIF::CUIFWidget::flushRedraw();
        if (next_ < steps_.size()) {
          steps_[next_++]();
          kit_->queue().push(peg::PegMessage(peg::eMsgFirstUser, &later_));
        } else if (IUICSewWinThreadwise::isShown()) {
          // Ends the modal run when the steps left the window open; otherwise create() below would
          // not return, and neither would open().
          CUICSewWinThreadwise(model_).close();
        }
      };
      // Queued before create(), because create() returns when the window has closed, and a message
      // pushed after it would come too late to drive the steps.
      kit_->queue().push(peg::PegMessage(peg::eMsgFirstUser, &later_));
      IUICSewWinThreadwise::create(model_);
    });
  }
  // Queued from a step: a finger down and up at the point.
  void press(std::pair<int, int> at) {
    // The two messages are just queued here, so their effect cannot be seen in the same step; look
    // at the screen in the one that follows.
    for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
      peg::PegMessage m(type);
      m.point = peg::PegPoint{static_cast<std::int16_t>(at.first), static_cast<std::int16_t>(at.second)};
      kit_->queue().push(m);
    }
  }
  bool shows(std::pair<int, int> at, const char* picture) {
    return pixel(at.first, at.second) == pictureColour(picture);
  }
  // What the screen shows, from its pixels: the fabric page, the technique
  // page, the result card, or a help card with the page it loaded.
  std::string where() {
    // The first match wins, so the order counts. The back button works on the result card as well
    // as on the technique page, and the result card is therefore tested before it.
    if (shows({449, 37}, "SW_KNOB_SL_KNOB")) {
      return "help " + (pictures_.asked.empty() ? std::string("?") : pictures_.asked.back());
    }
    if (shows({149, 33}, "STANDARDNEEDLE")) return "result";
    if (shows(kBack, "PREVIOUS_PAGE_ENABLED")) return "technique";
    if (shows({449, 182}, "THREADWISE")) return "fabric";
    return "nothing";
  }

  // Counts on the UI thread; the tests expect 0 once the window has closed.
  int dialogsOn() {
    int count = 0;
    onUi([&] { count = uicutiltest::dialogsOn(kit_->root()); });
    return count;
  }

  CAdvicePictures pictures_;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  // Bare pointers: TearDown ends the model with terminate() and deletes the control.
  UICSew::CUICSewControl* control_ = nullptr;
  UICSew::CUICSewThreadwise* model_ = nullptr;
  std::unique_ptr<CKnobApp> knobs_;
  uicutiltest::CLater later_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
};

TEST(SewAdviceWindowDeathTest, AskingForTheWindowWithoutARegisteredFactoryStopsTheProgram) {
  // This style starts the test program afresh for the dying child. A plain fork would copy just
  // the calling thread, which is risky in a program whose other tests run several.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(IUICSewWinThreadwise::create(nullptr), "Assertion failed! \\(uicsew/defaultconfig/iuicsewwinthreadwise");
}

TEST_F(SewAdviceWindow, EveryPictureIsKeyedOnWhiteAndNamedByTheWindow) {
  onUi([&] {
    // The window is never shown here. Its widget tree belongs to the unique_ptr, which is declared
    // after the window and so is destroyed before it.
    CUICSewWinThreadwise window(model_);
    std::unique_ptr<UIF::CUIFWidget> root(window.createWidgets());
    std::set<std::string> names;
    for (const mirel1test::SPicture& p : picturesOf(root.get())) {
      names.insert(p.name);
      EXPECT_TRUE(p.keyed) << p.name;
    }
    // An exact comparison: a picture added to the window or dropped from it has to be changed here
    // too. A picture used several times counts once.
    EXPECT_EQ(names, (std::set<std::string>{"SWGBACKGROUND", "BUTTON_CANCEL", "THREADWISE", "PREVIOUS_PAGE_ENABLED",
                                            "PREVIOUS_PAGE_DISABLED", "NEEDLEUP_SMALL", "PRESSERFOOT", "BUTTON_OK",
                                            "BUTTONNORMAL", "BUTTONSEL", "STANDARDNEEDLE", "EBY_BOBBIN",
                                            "PRESSERFOOTPRESSURE", "BEILAUFGARN", "EINLAGE", "FEEDDOGDOWN",
                                            "STITCHCATEGORY_PRACTICAL", "SW_KNOB_SL_KNOB"}));
  });
}

TEST_F(SewAdviceWindow, TheSewerWalksFromFabricToTechniqueToEachHelpCardAndBack) {
  struct SStep {
    const char* did;
    std::pair<int, int> touch;
    const char* then;
  };
  // The help card buttons in the order of their cards.
  const SStep walk[] = {
      {"a fabric", kFirstFabric, "technique"},
      {"back on the techniques", kBack, "fabric"},
      {"the fabric again", kFirstFabric, "technique"},
      {"a technique", kFirstTechnique, "result"},
      {"back on the result", kBack, "technique"},
      {"the technique again", kFirstTechnique, "result"},
      {"needle", {149, 33}, "help needle.htm"},
      {"its back", kCancel, "result"},
      {"thread", {149, 91}, "help thread.htm"},
      {"its back", kCancel, "result"},
      {"presser foot", {149, 149}, "help foot.htm"},
      {"its back", kCancel, "result"},
      {"pressure", {340, 33}, "help pressure.htm"},
      {"its back", kCancel, "result"},
      {"yarn", {340, 91}, "help yarn.htm"},
      {"its back", kCancel, "result"},
      {"fleece", {340, 149}, "help fleece.htm"},
      {"its back", kCancel, "result"},
  };
  std::string before;
  std::vector<std::string> seen;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] { before = where(); });
  for (const SStep& s : walk) {
    // The entry is copied into the step, because the loop variable is gone by the time the step
    // runs. Touch and look are separate steps, so the 18 entries give 36 steps between the first
    // look and the closing cancel.
    steps.push_back([&, s] { press(s.touch); });
    steps.push_back([&] { seen.push_back(where()); });
  }
  steps.push_back([&] { press(kCancel); });
  open(steps);
  EXPECT_EQ(before, "fabric");
  // Stops the test before the loop pairs up lists of different lengths.
  ASSERT_EQ(seen.size(), std::size(walk));
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], walk[i].then) << i << ": " << walk[i].did;
  EXPECT_FALSE(IUICSewWinThreadwise::isShown()) << "cancel closed it";
  EXPECT_EQ(dialogsOn(), 0);
  EXPECT_TRUE(owner_->takeRequests().empty()) << "cancel applies nothing";
}

TEST_F(SewAdviceWindow, BothBackButtonsRepeatWhileHeld) {
  std::vector<std::int32_t> modes;
  onUi([&] {
    CUICSewWinThreadwise window(model_);
    std::unique_ptr<UIF::CUIFWidget> root(window.createWidgets());
    mirel1test::forEachWidget(root.get(), [&](UIF::CUIFWidget& w) {
      auto* button = dynamic_cast<UIF::CUIFActionButton*>(&w);
      // The back buttons are recognised by their help page name. The comparison at the end fixes
      // their number as well as their repeat mode: exactly two, both with mode 1.
      if (button != nullptr && w.getHelpPage() != nullptr && std::string(w.getHelpPage()) == "w4939") {
        modes.push_back(button->getRepeatMode());
      }
    });
  });
  EXPECT_EQ(modes, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(SewAdviceWindow, OkAppliesTheTechniqueAndCloses) {
  open({[&] { press(kFirstFabric); }, [&] { press(kFirstTechnique); }, [&] { press(kOk); }});
  EXPECT_FALSE(IUICSewWinThreadwise::isShown());
  EXPECT_EQ(dialogsOn(), 0);
  // The virtual clock moves on before the requests are collected, so that requests sent with a
  // delay are included.
  oxf::VirtualClock::advance(2000);
  const std::vector<std::string> sent = owner_->takeRequests();
  // The technique's values of the watched parameters.
  EXPECT_EQ(sent, (std::vector<std::string>{"55=1", "528=1", "529=0"}));
}

// The window is on the needle's help card when the second request arrives from inside its own
// modal run. The model keeps the page but not the open help card, so the reopened window shows the
// result card itself.
TEST_F(SewAdviceWindow, ASecondRequestClosesTheWindowAndAReopeningShowsTheResultCard) {
  bool asked = false;
  open({[&] { press(kFirstFabric); }, [&] { press(kFirstTechnique); }, [&] { press({149, 33}); },
        [&] {
          asked = true;
          IUICSewWinThreadwise::create(model_);
        }});
  EXPECT_TRUE(asked);
  EXPECT_FALSE(IUICSewWinThreadwise::isShown()) << "the second request closed it";
  EXPECT_EQ(dialogsOn(), 0) << "and opened nothing";
  std::string reopened;
  open({[&] { reopened = where(); }});
  EXPECT_EQ(reopened, "result") << "the page the model holds, on the result card";
}

TEST_F(SewAdviceWindow, WhatARecommendationLacksIsNotShown) {
  struct SCase {
    const char* technique;
    std::pair<int, int> row;
    bool stitch;
    bool yarn;
    bool fleece;
    bool feedDogDown;
    const char* foot;  // the picture at the foot's place
    bool footText;
  };
  // The yarn value 1 and the fleece value 0 both show their pictures; leaving the entry out is
  // what hides them. Foot 1A falls back to the general picture with its name written on it, and
  // foot 3 has its own picture and no text.
  const SCase cases[] = {
      {"Straight seam", kFirstTechnique, true, true, true, false, "PRESSERFOOT", true},
      {"Plain hem", kSecondTechnique, false, false, false, true, "presser_foot_3", false},
  };
  // The model keeps its page from one opening to the next, so its state is set to 0 before each
  // case. The touch on the first fabric would hit something else on another page.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.technique);
    bool stitch = false;
    bool number = false;
    bool yarn = false;
    bool fleece = false;
    bool dog = false;
    bool foot = false;
    bool footText = false;
    // Each case starts on the fabric page.
    onUi([&] { model_->getStateModel()->setValue(0.0f); });
    open({[&] { press(kFirstFabric); }, [&] { press(c.row); },
          [&] {
            stitch = shows({33, 186}, "STITCHCATEGORY_PRACTICAL");
            // Text has no picture colour to compare with, so a single black pixel within its area
            // counts as text being there.
            number = anyPixel(57, 162, 109, 211, 0x000000u);
            yarn = shows({340, 91}, "BEILAUFGARN");
            fleece = shows({340, 149}, "EINLAGE");
            dog = shows({207, 179}, "FEEDDOGDOWN");
            foot = shows({207, 149}, c.foot);
            footText = anyPixel(200, 122, 234, 140, 0x000000u);
          },
          [&] { press(kBack); }, [&] { press(kCancel); }});
    EXPECT_EQ(stitch, c.stitch);
    // The number belongs to the stitch picture, so both are expected together or not at all.
    EXPECT_EQ(number, c.stitch);
    EXPECT_EQ(yarn, c.yarn);
    EXPECT_EQ(fleece, c.fleece);
    EXPECT_EQ(dog, c.feedDogDown);
    EXPECT_TRUE(foot);
    EXPECT_EQ(footText, c.footText);
  }
}

TEST_F(SewAdviceWindow, BothKnobsScrollAHelpCardAndGetTheirBindingsBackAfterIt) {
  std::vector<CUIManualIncrementEncoder::CActionItem*> former;
  onUi([&] {
    knobs_ = std::make_unique<CKnobApp>();
    // Remembers the binding each encoder starts with. The pointers are compared later and not
    // followed.
    for (const auto& encoder : knobs_->encoders) former.push_back(encoder->getTopAction());
  });
  CKnobApp* app = knobs_.get();
  std::vector<std::size_t> depths;
  float max = 0.0f;
  std::vector<float> values;
  std::vector<bool> restored;
  open({[&] { press(kFirstFabric); }, [&] { press(kFirstTechnique); }, [&] { press({149, 91}); },
        [&] {
          auto* text = mirel1test::findOnScreen<UIF::CUIFHTMLPanel>(&kit_->root(), peg::PegRect{0, 0, 419, 271}, true);
          // A failure here leaves just this step; the list of values then stays empty and the size
          // check after the run reports it.
          ASSERT_NE(text, nullptr);
          UIF::CUIFValueModel* scroll = text->getScrollModel();
          max = scroll->getMax();
          // Two entries on each stack are expected: the encoder's own binding and the one the help
          // card has put on top.
          for (const auto& encoder : app->encoders) depths.push_back(encoder->getStackSize());
          // One turn of each (the encoders count one tick per turn).
          app->encoders[0]->applyDelta(1);
          // Both knobs move the same scroll model, and one turn covers half of its range. With a
          // maximum of 300, the first knob would bring it to 150 and the second on to 300.
          values.push_back(scroll->getValue());
          app->encoders[1]->applyDelta(1);
          values.push_back(scroll->getValue());
        },
        [&] { press(kCancel); },
        [&] {
          for (std::size_t i = 0; i < app->encoders.size(); ++i) {
            // The depth alone would not do: the item on top must also be the very one from before,
            // which shows that the card's binding was removed and the old one not replaced.
            restored.push_back(app->encoders[i]->getStackSize() == 1 && app->encoders[i]->getTopAction() == former[i]);
          }
        }});
  EXPECT_GT(max, 0.0f) << "the page is longer than its card";
  EXPECT_EQ(depths, (std::vector<std::size_t>{2, 2}));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], max / 2.0f, 1.0f) << "knob 1";
  EXPECT_NEAR(values[1], max, 1.0f) << "knob 2";
  EXPECT_EQ(restored, (std::vector<bool>{true, true})) << "back on the result card";
}

}  // namespace
}  // namespace win_sew_threadwise_test
