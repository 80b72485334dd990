// The sewing advice: the advice file as the persistence reader takes it,
// the fabric and technique selection with its state and parameter models,
// the step-by-step apply on virtual time, the pictures and labels of
// fabrics and techniques, and a data file that cannot be read.
#include "ui/sewing/uicsew/sew_threadwise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "parameters/pari/variant.h"
#include "serialization/seri/text_file.h"
#include "sew_control_fixture.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/text_provider.h"

namespace sew_threadwise_test {
namespace {

using vyxtest::CDataRoot;
using vyxtest::SewControlTest;
using vyxtest::assertionSourceOf;
using vyxtest::factoryDir;

using Advice = UICSew::CUICSewThreadwise;
using Ids = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
using oxf::VirtualClock;

// The ids a technique of the factory advice holds besides the pattern
// number, in ascending order.
const Ids kSentIds = {14, 55, 215, 528, 529, 530, 531, 538, 539, 540, 541, 542, 543, 544, 545};

// Keeps the ids of the change requests for the advice's parameters and
// combination mode (with the requested mode).
class CAdviceRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // Only ids with a filter set are of interest here: the fifteen of kSentIds plus the pattern
  // number and the combination mode. The pattern number is listened for so that a test can show it
  // is not requested as a parameter.
  CAdviceRequests() {
    for (std::int32_t id : kSentIds) setParamFilter(id, true);
    setParamFilter(Advice::kParamCombinationNumber, true);
    setParamFilter(Advice::kParamModeIsCombination, true);
  }
  // Both lists are guarded by the mutex, so requests may be delivered on one thread while the test
  // body reads on another.
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const std::lock_guard lock(mutex_);
    const PARI::TParameterConstPtr& p = message.getParameter();
    ids_.push_back(p->getId());
    // Only the mode request adds a value here, so modes_ is not parallel to ids_.
    if (p->getId() == Advice::kParamModeIsCombination) modes_.push_back(p->getValue(PARI::TEMP, true)->getBool());
  }
  // Hands over the ids and leaves the list empty, so each call reports just the requests since the
  // previous one, in their order of arrival.
  Ids take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(ids_, {});
  }
  // Unlike take() this leaves the list as it is; the modes pile up for the lifetime of the
  // receiver.
  std::vector<bool> modes() {
    const std::lock_guard lock(mutex_);
    return modes_;
  }

 private:
  std::mutex mutex_;
  Ids ids_;
  std::vector<bool> modes_;
};

// The pictures there are, by name.
class CPictures final : public UIF::IUIFBitmapStreamFactory {
 public:
  // Only exists() gives a real answer, from this set. The other members return null or do nothing,
  // so a test decides by name alone which pictures are there.
  explicit CPictures(std::set<std::string> names) : names_(std::move(names)) {}
  UIF::CUIFModel* createLanguagesModel() override { return nullptr; }
  UIF::CUIFModel* createThemesModel() override { return nullptr; }
  UIF::CUIFModel* createTexturesModel() override { return nullptr; }
  const std::uint8_t* getImageData(std::string_view, std::size_t&) override { return nullptr; }
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view) override { return nullptr; }
  bool exists(std::string_view name) override { return names_.count(std::string(name)) != 0; }
  void setLanguage(std::string_view) override {}

 private:
  std::set<std::string> names_;
};

// Read in binary mode so that the copy written to the data root has the same bytes. A file that
// cannot be opened yields an empty string, not an error.
std::string readFactoryAdvice() {
  std::ifstream in(factoryDir() + "/" + Advice::kFileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One technique of an advice file, every mandatory element written.
std::string technicXml(const std::string& label, const std::string& image, const std::string& params) {
  return "<Element v=\"CTechnic\">\n<Label>" + label + "</Label>\n<Image>" + image + "</Image>\n<Help></Help>\n" +
         "<Parameters v=\"ParameterSet\">\n<Content>\n" + params + "</Content>\n</Parameters>\n</Element>\n";
}

// The three builders nest: the text from technicXml goes into fabricXml, and that from fabricXml
// into adviceXml. Siblings are made by joining strings, and nothing is escaped, so the arguments
// must already be valid XML text.
std::string fabricXml(const std::string& label, const std::string& image, const std::string& technics) {
  return "<Element v=\"Fabric\">\n<Label>" + label + "</Label>\n<Image>" + image + "</Image>\n<Help></Help>\n" +
         "<Technics>\n" + technics + "</Technics>\n</Element>\n";
}

std::string adviceXml(const std::string& fabrics) {
  return "<root>\n<SewThreadwise ID=\"1\">\n<Fabrics>\n" + fabrics + "</Fabrics>\n</SewThreadwise>\n</root>\n";
}

// Runs the advice model against a data root of its own, holding a copy of the factory file that a
// test may overwrite. The model lives on the control thread, and calls that change it go through
// onControl(). Loading is lazy: the file is read when fabrics() asks for the maximum, not in
// create(), which is why most tests call fabrics() before they select anything.
class SewAdvice : public SewControlTest {
 public:
  void SetUp() override {
    SewControlTest::SetUp();
    root_.write(Advice::kFileName, readFactoryAdvice());
    onControl([this] {
      advice_ = new Advice(control_);
      ASSERT_TRUE(advice_->create());
    });
    requests_ = makeOn<CAdviceRequests>(*owner_);
    showPractical();
  }
  // The receiver goes first, so it records nothing of the shutdown. The advice is then terminated
  // on the control thread, and the clock is drained before the base fixture is taken down, as the
  // steps of an apply run on virtual time.
  void TearDown() override {
    requests_.reset();
    onControl([this] { advice_->terminate(); });
    VirtualClock::drain();
    SewControlTest::TearDown();
  }

  // The sub-application's activation reaches the advice as its
  // initialisation.
  void activate() {
    // An activation also opens a new round for the load failure trace, which is written once per
    // activation.
    onControl([&] { advice_->initialize(phases_.token()); });
  }
  // Each on the window thread, as the advice window calls them.
  float fabrics() {
    // The maximum is the highest fabric index, not a count: two fabrics give 1, and no fabrics
    // give -1. Asking for it is also what triggers the load.
    float max = 0.0F;
    onControl([&] { max = advice_->getMax(); });
    return max;
  }
  void selectFabric(float index) {
    onControl([&] { advice_->setValue(index); });
  }
  // The index passes through the proxy to the technique list of the selected fabric, so a fabric
  // must be selected first; without one the call has no effect.
  void selectTechnic(float index) {
    onControl([&] { advice_->getTechnicsModel()->setValue(index); });
  }
  // The fabric's technique applied through the action, as the window's
  // button does.
  void apply(float fabric, float technic) {
    (void)fabrics();
    // The order matters. The file is loaded by now, the fabric comes before the technique because
    // choosing a fabric clears the technique, and the records are emptied last so that what the
    // tests find afterwards stems from the apply alone.
    selectFabric(fabric);
    selectTechnic(technic);
    forget();
    (void)requests_->take();
    onControl([&] {
      // The counted pointer keeps the new action alive for the call and gives it up at the end of
      // the block.
      MMU::CRcPtr<UICI::IUIAction> action(advice_->createApplySettingsAction());
      action->execute(0.0F);
    });
  }
  // The parameter model's value as text, "-" while it shows nothing.
  std::string shown(std::int32_t id) {
    std::string text;
    onControl([&] {
      // Two cases end in "-": the model has no parameter at all, or the parameter has no TEMP
      // value. Strings come back unchanged and other values as whole numbers, so pattern 3 would
      // read "3".
      const PARI::TParameterConstPtr p = advice_->getParameterModel(id)->getParamValue();
      const PARI::CVariant* value = p.isNull() ? nullptr : p->getValue(PARI::TEMP, true);
      text = value == nullptr ? "-" : value->isString() ? value->getString() : std::to_string(value->getLong());
    });
    return text;
  }

  CDataRoot root_;
  // Set by SetUp() on the control thread. The fixture never deletes it; TearDown() ends it with
  // terminate().
  Advice* advice_ = nullptr;
  std::unique_ptr<CAdviceRequests> requests_;
};

// ---- the advice file ----

struct STechnicRow {
  const char* label;
  const char* image;
  const char* help;
  std::int32_t pattern;  // -1: none
  const char* thread;
  std::int32_t pressure;
  float scaleX;
};

struct SFabricRow {
  const char* label;
  const char* image;
  const char* help;
  std::vector<STechnicRow> technics;
};

// Reads the file into a second advice object, straight through the text input, so the result does
// not depend on the lazy loading or the selection of the fixture's own model.
TEST_F(SewAdvice, ThePersistenceReaderTakesEveryFabricAndTechniqueOfTheFileWithItsParameters) {
  const std::vector<SFabricRow> expected = {
      {"Cotton", "", "w4724",
       {{"Straight seam", "STITCHCATEGORY_PRACTICAL", "w4742", 1, "Cotton 50", 5, 0.0F},
        {"Zigzag hem", "", "", 2, "Polyester 100", 4, 0.5F}}},
      {"Jersey", "", "",
       {{"Stretch seam", "", "m22", 3, "Polyester 120", 3, 0.35F}, {"Topstitch", "", "", -1, "Topstitch 30", 6, 0.0F}}},
  };
  Advice* advice = nullptr;
  bool good = false;
  onControl([&] {
    advice = new Advice(control_);
    // Holds a reference for the length of the test, so the object can be examined outside this
    // block; the release at the end matches it.
    advice->addRef();
    SERI::CTextFileInput input(Advice::kFileName, Advice::kFolder, SERI::eFormatByName, false);
    if (input.isGood()) input.readObject(*advice);
    // Asked again after the read, because a parse error shows in the state of the input and
    // readObject() is not checked here.
    good = input.isGood();
  });
  ASSERT_TRUE(good);
  EXPECT_EQ(advice->getObjectId(), 1);
  // The counts are asserted, not just expected, because the loops below use the expected rows'
  // indices to fetch fabrics and techniques.
  ASSERT_EQ(advice->getFabricCount(), static_cast<std::int32_t>(expected.size()));
  for (std::size_t f = 0; f < expected.size(); ++f) {
    const SFabricRow& row = expected[f];
    const Advice::CFabric* fabric = advice->getFabric(static_cast<std::int32_t>(f));
    SCOPED_TRACE(row.label);
    EXPECT_EQ(fabric->getLabel(), row.label);
    EXPECT_EQ(fabric->getImage(), row.image);
    EXPECT_EQ(fabric->getHelp(), row.help);
    ASSERT_EQ(fabric->getTechnicCount(), static_cast<std::int32_t>(row.technics.size()));
    for (std::size_t t = 0; t < row.technics.size(); ++t) {
      const STechnicRow& want = row.technics[t];
      const Advice::CTechnic* technic = fabric->getTechnic(static_cast<std::int32_t>(t));
      SCOPED_TRACE(want.label);
      EXPECT_EQ(technic->getLabel(), want.label);
      EXPECT_EQ(technic->getImage(), want.image);
      EXPECT_EQ(technic->getHelp(), want.help);
      const PARI::TParameterConstPtr pattern = technic->getParameter(Advice::kParamCombinationNumber);
      // Topstitch carries no pattern parameter, so its null pointer is mapped to the -1 of the
      // table. The parameters checked after this one must exist in every technique.
      EXPECT_EQ(pattern.isNull() ? -1 : pattern->getValue(PARI::TEMP, true)->getLong(), want.pattern);
      EXPECT_EQ(technic->getParameter(Advice::kParamThread)->getValue(PARI::TEMP, true)->getString(), want.thread);
      EXPECT_EQ(technic->getParameter(Advice::kParamPresserFootPressure)->getValue(PARI::TEMP, true)->getLong(),
                want.pressure);
      EXPECT_FLOAT_EQ(technic->getParameter(PARI::SEW_SCALE_X)->getValue(PARI::TEMP, true)->getFloat(), want.scaleX);
      // Holds for Topstitch too: a technique without a pattern number still brings all fifteen
      // settings.
      for (std::int32_t id : kSentIds) {
        const PARI::TParameterConstPtr p = technic->getParameter(id);
        EXPECT_TRUE(!p.isNull() && p->getValue(PARI::TEMP, true) != nullptr) << "parameter " << id;
      }
    }
  }
  onControl([&] { advice->release(); });
}

// ---- selection ----

TEST_F(SewAdvice, BeforeAnySelectionNothingIsSelectedAndNoParameterIsShown) {
  // The load itself selects nothing: the maximum is 1 for the two fabrics, yet the value stays at
  // -1.
  EXPECT_FLOAT_EQ(fabrics(), 1.0F);
  float value = 0.0F;
  onControl([&] { value = advice_->getValue(); });
  EXPECT_FLOAT_EQ(value, -1.0F);
  EXPECT_FLOAT_EQ(advice_->getStateModel()->getValue(), 0.0F);
  EXPECT_EQ(shown(Advice::kParamThread), "-");
  EXPECT_EQ(shown(Advice::kParamCombinationNumber), "-");
}

// The state counts how far the selection has got: 0 for no fabric, 1 for a fabric alone, 2 for a
// fabric with a technique. The steps build on each other, so their order is part of the test.
// Choosing Cotton starts again at technique -1, and fabric 5, beyond the last index 1, clears
// fabric and technique together.
TEST_F(SewAdvice, FabricAndTechniqueChooseTheStateAndTheParametersShown) {
  struct SStep {
    const char* what;
    bool fabric;  // else a technique
    float index;
    float state;
    float technic;
    const char* thread;
  };
  const SStep steps[] = {
      {"fabric Jersey", true, 1, 1, -1, "-"},
      {"its technique Stretch seam", false, 0, 2, 0, "Polyester 120"},
      {"its technique Topstitch", false, 1, 2, 1, "Topstitch 30"},
      {"no technique", false, -1, 1, -1, "-"},
      {"fabric Cotton", true, 0, 1, -1, "-"},
      {"its technique Zigzag hem", false, 1, 2, 1, "Polyester 100"},
      {"no fabric", true, 5, 0, -1, "-"},
  };
  EXPECT_EQ(shown(Advice::kParamThread), "-");  // the model exists from here on
  (void)fabrics();
  for (const SStep& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.fabric) {
      selectFabric(s.index);
    } else {
      selectTechnic(s.index);
    }
    EXPECT_FLOAT_EQ(advice_->getStateModel()->getValue(), s.state);
    EXPECT_EQ(advice_->getSelectedTechnic(), static_cast<std::int32_t>(s.technic));
    EXPECT_EQ(shown(Advice::kParamThread), s.thread);
  }
  // The last step left no fabric selected, so the proxy has nothing to point at.
  EXPECT_EQ(advice_->getTechnicsModel()->getTarget(), nullptr);
}

// The technique index is stored once for the whole advice. With technique 1 of Jersey selected,
// Cotton reports 1 as well, so a fabric's value means something only together with isSelected().
TEST_F(SewAdvice, EveryFabricReportsTheOneTechniqueIndexOfTheAdvice) {
  (void)fabrics();
  selectFabric(1);
  selectTechnic(1);
  for (std::int32_t f = 0; f < 2; ++f) {
    EXPECT_FLOAT_EQ(advice_->getFabric(f)->getValue(), 1.0F) << f;
  }
  EXPECT_TRUE(advice_->getFabric(1)->isSelected());
  EXPECT_FALSE(advice_->getFabric(0)->isSelected());
  EXPECT_EQ(advice_->getTechnicsModel()->getModelForValue(1.0F), advice_->getFabric(1)->getTechnic(1));
}

// No fabric is selected here, so the proxy answers with its own fallbacks. Its value of 0 does not
// mean that technique 0 is chosen: getSelectedTechnic() is -1 at the same time. Setting a value is
// dropped, not kept for a later fabric.
TEST_F(SewAdvice, TheEmptyProxyReportsMinusOneToZeroWithValueZero) {
  Advice::CProxyValueModel* proxy = advice_->getTechnicsModel();
  EXPECT_FLOAT_EQ(proxy->getMin(), -1.0F);
  EXPECT_FLOAT_EQ(proxy->getMax(), 0.0F);
  EXPECT_FLOAT_EQ(proxy->getValue(), 0.0F);
  EXPECT_EQ(proxy->getModelForValue(0.0F), nullptr);
  onControl([&] { proxy->setValue(1.0F); });
  EXPECT_EQ(advice_->getSelectedTechnic(), -1);
  EXPECT_FLOAT_EQ(advice_->getStateModel()->getValue(), 0.0F);
}

// ---- apply ----

TEST_F(SewAdvice, InCombinationModeApplyLeavesItThenSelectsThenResetsAndSends) {
  // The full sequence on the virtual clock: the request to leave combination mode at once, pattern
  // 2 loaded after 600 ms, the reset after another 600 ms, and the settings kResetPauseMs after
  // that.
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true));
  apply(0, 1);  // Zigzag hem, pattern 2
  EXPECT_EQ(requests_->take(), (Ids{Advice::kParamModeIsCombination}));
  EXPECT_EQ(requests_->modes(), (std::vector<bool>{false}));
  EXPECT_TRUE(listener_.take().empty());
  // The parameter's owner answers the request.
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  // Drops what the published answer itself caused, so the listener starts empty for the timed
  // steps.
  forget();
  // 590 ms stops just short of the 600 ms step and the next 10 ms complete it, which pins the
  // delay from both sides.
  VirtualClock::advance(590);
  EXPECT_TRUE(listener_.take().empty()) << "the pattern waits one step";
  VirtualClock::advance(10);
  EXPECT_EQ(loaded_.names, (Lines{"2"}));
  EXPECT_TRUE(requests_->take().empty());
  VirtualClock::advance(590);
  EXPECT_TRUE(requests_->take().empty());
  VirtualClock::advance(10);
  // The load happened a step earlier but was checked through loaded_ only, so both entries are
  // still waiting here, and their order shows that the reset follows the load.
  EXPECT_EQ(listener_.take(), (Lines{"load", "reset 1 1"}));
  EXPECT_TRUE(requests_->take().empty()) << "the settings wait for the reset";
  VirtualClock::advance(Advice::kResetPauseMs);
  // Comparing whole lists also fixes the ascending order and that each id is requested once.
  EXPECT_EQ(requests_->take(), kSentIds);
  // More time brings nothing further: the sequence ends by itself and does not repeat.
  VirtualClock::advance(2000);
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_TRUE(requests_->take().empty());
}

TEST_F(SewAdvice, InSingleModeApplySelectsAtOnceAndResetsAndSendsOneStepLater) {
  publish(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
  apply(1, 0);  // Stretch seam, pattern 3
  // No time has passed yet, so the load belongs to the apply call itself; there is no mode to
  // leave and no first step to wait for.
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_EQ(loaded_.names, (Lines{"F"}));
  EXPECT_TRUE(requests_->take().empty());
  VirtualClock::advance(590);
  EXPECT_TRUE(listener_.take().empty());
  VirtualClock::advance(10);
  EXPECT_EQ(listener_.take(), (Lines{"reset 1 1"}));
  VirtualClock::advance(Advice::kResetPauseMs);
  const Ids sent = requests_->take();
  EXPECT_EQ(sent, kSentIds);
  // The pattern is selected by loading it, so its number must not go out as a parameter change as
  // well.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), Advice::kParamCombinationNumber), 0);
}

TEST_F(SewAdvice, ATechniqueWithoutPatternNumberAppliesNothingInSingleMode) {
  apply(1, 1);  // Topstitch
  // Five times the 600 ms step, so an empty result means that nothing was started, not that it is
  // still to come.
  VirtualClock::advance(3000);
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_TRUE(requests_->take().empty());
  EXPECT_TRUE(loaded_.names.empty());
}

TEST_F(SewAdvice, WithoutATechniqueApplyDoesNothing) {
  (void)fabrics();
  selectFabric(0);
  forget();
  // Called directly instead of through the action, with a fabric but no technique selected.
  onControl([&] { advice_->applySettings(); });
  VirtualClock::advance(3000);
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_TRUE(requests_->take().empty());
}

// ---- pictures and labels ----

TEST_F(SewAdvice, PicturesAndLabelsFollowTheImageRules) {
  // Replacing the file after SetUp() works because nothing has asked for the fabrics yet; the
  // first fabrics() call below reads this text.
  root_.write(Advice::kFileName, adviceXml(fabricXml("Silk", "SILK", technicXml("Known", "BEILAUFGARN", "") +
                                                                         technicXml("Unknown", "NOPE", "") +
                                                                         technicXml("Plain", "", "")) +
                                           fabricXml("Wool", "", "")));
  CPictures pictures({"BEILAUFGARN", "SILK"});
  UIF::IUIFBitmapStreamFactory* const before = UIF::IUIFBitmapStreamFactory::getInstance();
  // The factory is a process-wide pointer and this one is a local, so the previous instance is put
  // back at the end.
  UIF::IUIFBitmapStreamFactory::setInstance(&pictures);
  struct SRow {
    const char* what;
    UIF::CUIFPresentationModel* model;
    bool picture;
    const char* text;  // nullptr: no text provider
  };
  ASSERT_FLOAT_EQ(fabrics(), 1.0F);
  Advice::CFabric* silk = advice_->getFabric(0);
  onControl([&] {
    // A technique whose picture exists has no text provider at all, while a fabric with an image
    // still has one with empty text. A picture name that the factory does not know is treated like
    // no image: the label is shown.
    const SRow rows[] = {
        {"fabric with an image", silk, true, ""},
        {"fabric without", advice_->getFabric(1), false, "Wool"},
        {"technique of an existing picture", silk->getTechnic(0), true, nullptr},
        {"technique of a missing picture", silk->getTechnic(1), false, "Unknown"},
        {"technique without image", silk->getTechnic(2), false, "Plain"},
    };
    for (const SRow& r : rows) {
      SCOPED_TRACE(r.what);
      EXPECT_EQ(r.model->getBitmapProvider() != nullptr, r.picture);
      UIF::IUIFTextProvider* text = r.model->getTextProvider();
      if (r.text == nullptr) {
        EXPECT_EQ(text, nullptr);
      } else {
        ASSERT_NE(text, nullptr);
        // A null text counts as empty, so the first row accepts either form.
        EXPECT_EQ(std::string(text->getText() != nullptr ? text->getText() : ""), r.text);
      }
    }
  });
  UIF::IUIFBitmapStreamFactory::setInstance(before);
}

// ---- a data file that cannot be read ----

TEST_F(SewAdvice, AnUnreadableFileGivesNoFabricsIsTracedOncePerActivationAndIsTriedAgain) {
  const std::string failed = std::string("Failed to load: ") + Advice::kFileName;
  // Counts the lines since the last trace_.clear(), so the figure adds up over activations when
  // the trace is not cleared between them.
  const auto failures = [&] {
    const Lines lines = trace_.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(failed) != std::string::npos; });
  };
  // Three ways to fail: a file that ends inside a label, a well-formed file whose technique lacks
  // the mandatory image element, and plain text. The 16 characters cut from the second are the 7
  // of the opening tag, the 8 of the closing tag and the line break.
  const std::string broken[] = {
      "<root>\n<SewThreadwise ID=\"1\">\n<Fabrics>\n<Element v=\"Fabric\">\n<Label>Cut",
      adviceXml(fabricXml("Silk", "", technicXml("No image", "", "").replace(
                                          technicXml("No image", "", "").find("<Image>"), 16, ""))),
      "not xml at all",
  };
  for (const std::string& bytes : broken) {
    SCOPED_TRACE(bytes.substr(0, 40));
    trace_.clear();
    activate();
    root_.write(Advice::kFileName, bytes);
    EXPECT_FLOAT_EQ(fabrics(), -1.0F);
    EXPECT_FLOAT_EQ(fabrics(), -1.0F);
    // Reopening the window makes the model prepare again but is no new activation, so the failure
    // is not traced a second time.
    onControl([&] { advice_->resetPrepared(); });  // the window opens again
    EXPECT_FLOAT_EQ(fabrics(), -1.0F);
    EXPECT_FALSE(advice_->isLoaded());
    EXPECT_EQ(failures(), 1);
  }
  std::filesystem::remove(root_.file(Advice::kFileName));
  activate();
  EXPECT_FLOAT_EQ(fabrics(), -1.0F);
  // The trace was not cleared since the last broken text, so its one line and the one for the
  // removed file make 2.
  EXPECT_EQ(failures(), 2);
  // There is no activation between the failure and this write: the next request for the fabrics
  // reads the file again by itself.
  root_.write(Advice::kFileName, readFactoryAdvice());
  EXPECT_FLOAT_EQ(fabrics(), 1.0F);
  EXPECT_TRUE(advice_->isLoaded());
}

TEST_F(SewAdvice, ANullControlOrOwnerIsAnAssertion) {
  onControl([] {
    // The objects are built on the control thread, and each of the four constructors must report
    // the same assertion source when its argument is null.
    EXPECT_EQ(assertionSourceOf([] { Advice advice(nullptr); }), Advice::kAssertSource);
    EXPECT_EQ(assertionSourceOf([] { Advice::CFabric fabric(nullptr); }), Advice::kAssertSource);
    EXPECT_EQ(assertionSourceOf([] { Advice::CTechnic technic(nullptr); }), Advice::kAssertSource);
    EXPECT_EQ(assertionSourceOf([] { Advice::CActionApplySettings action(nullptr); }), Advice::kAssertSource);
  });
}

}  // namespace
}  // namespace sew_threadwise_test
