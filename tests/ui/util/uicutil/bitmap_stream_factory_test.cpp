#include "ui/util/uicutil/bitmap_stream_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/peg/peg_fixture.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/trace_capture.h"
#include "parameters/pari/param_info.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/skins.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace bitmap_stream_factory_test {
namespace {

using UICUtil::CUIBitmapStreamFactory;

std::string fixturePicture() {
  std::string bytes;
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/picture.png", bytes)) {
    ADD_FAILURE() << "no fixture picture";
  }
  return bytes;
}

// A model the test holds a reference on.
struct SHeldModel {
  explicit SHeldModel(UIF::CUIFModel* m) : model(static_cast<UIF::CUIFValueModel*>(m)) { model->addRef(); }
  ~SHeldModel() { model->release(); }
  SHeldModel(const SHeldModel&) = delete;
  SHeldModel& operator=(const SHeldModel&) = delete;
  UIF::CUIFValueModel* operator->() const { return model; }
  UIF::CUIFValueModel* model;
};

// Notes the requests to change the current language.
class CLanguageRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CLanguageRequests() { setParamFilter(PARI::VYX_CURRENT_LANGUAGE, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
    names.push_back(value != nullptr && value->isString() ? value->getString() : "-");
  }
  std::vector<std::string> names;
};

// A data root with the UI archives the test writes, the ZIP handler, the
// kit's screen and one factory made on the screen thread "UI".
class BitmapStreamFactory : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    screen_ = std::make_unique<pegtest::CountingScreen>(peg::PegRect(0, 0, 479, 272));
    peg::PegThing::setScreen(screen_.get());
    ui_ = &thread("UI", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    factory = makeOn<CUIBitmapStreamFactory>(*ui_);
    requests = makeOn<CLanguageRequests>(*ui_);
  }
  void TearDown() override {
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    ui_->run([this] {
      factory.reset();
      requests.reset();
    });
    zip_.reset();
    root_.reset();
    peg::PegThing::setScreen(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  void archive(const std::string& name, const std::vector<vyxtest::CZipMember>& members) {
    root_->write(name, vyxtest::makeZip(members));
  }
  void loose(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root_->file("PC_CARD/AppData"));
    root_->write("PC_CARD/AppData/" + name, bytes);
  }
  // Runs on the screen thread, then lets the messages arrive.
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  void setLanguage(const std::string& name) {
    onUi([&] { factory->setLanguage(name); });
  }
  void notify(std::int32_t id, PARI::CVariant* value) {
    PARI::CMsgPARParameterChanged message(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    ui_->run([&] { factory->onMessage(message); });
  }
  // The whole stream of the name as "tag:bytes", or "null".
  std::string streamOf(const std::string& name) {
    std::unique_ptr<UIF::CUIFStreamedBitmapProvider::IStreamReader> reader(factory->openStream(name));
    if (reader == nullptr) return "null";
    std::string bytes(reader->getSize(), '\0');
    const std::size_t got = reader->read(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return reader->getType() + ":" + bytes.substr(0, got);
  }
  std::string pageOf(const std::string& name) {
    UIF::IUIFTextProvider* page = factory->getPage(name);
    if (page == nullptr) return "null";
    page->addRef();
    const std::string text = page->getText() != nullptr ? page->getText() : "";
    page->release();
    return text;
  }

  std::unique_ptr<CUIBitmapStreamFactory> factory;
  std::unique_ptr<CLanguageRequests> requests;
  vyxtest::CTraceCapture trace;

 private:
  std::unique_ptr<pegtest::CountingScreen> screen_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
};

TEST_F(BitmapStreamFactory, PicturesAreFoundInSkinGraphicsLanguageEnglishThenLooseFiles) {
  archive("ui_skin_2.zip", {{"SKIN.png", "skin"}, {"ALL.png", "skin"}});
  archive("ui_graphics.zip", {{"ALL.png", "graphics"},
                              {"GFX.png", "graphics"},
                              {"BOTH.png", "graphics"},
                              {"PREFER.png", "graphics"},
                              {"TWICE.gif", "gif"},
                              {"TWICE.bmp", "bmp"},
                              {"GIF.gif", "gif"}});
  archive("ui_language_deutsch.zip", {{"BOTH.png", "deutsch"}, {"PREFER.png", "deutsch"}, {"DE.bmp", "deutsch"}});
  archive("ui_language_english.zip", {{"EN.png", "english"}, {"DE.bmp", "english"}});
  loose("LOOSE.png", "loose png");
  loose("LOOSEGIF.gif", "loose gif");
  loose("LOOSEBMP.bmp", "loose bmp");
  setLanguage("Deutsch");
  notify(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{2}));
  struct SCase {
    const char* name;
    const char* found;
  };
  const std::vector<SCase> cases = {
      {"SKIN", "png:skin"},
      {"ALL", "png:skin"},
      {"GFX", "png:graphics"},
      {"BOTH", "png:graphics"},
      {"PREFER", "png:graphics"},
      {"language::PREFER", "png:deutsch"},
      {"language::GFX", "png:graphics"},
      {"DE", "bmp:deutsch"},
      {"EN", "png:english"},
      {"TWICE", "bmp:bmp"},
      {"GIF", "gif:gif"},
      {"LOOSE", "png:loose png"},
      {"LOOSEGIF", "gif:loose gif"},
      {"LOOSEBMP", "null"},
      {"NOWHERE", "null"},
      {"", "null"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(streamOf(c.name), c.found) << c.name;
    EXPECT_EQ(factory->exists(c.name), std::string(c.found) != "null") << c.name;
  }
}

TEST_F(BitmapStreamFactory, TheLanguageUndefinedTakesTheEnglishArchiveForPicturesOnly) {
  archive("ui_language_english.zip", {{"EN.png", "english"}, {"en.htm", "english page"}});
  archive("ui_language_undefined.zip", {{"UNDEF.png", "undefined"}, {"u.htm", "undefined page"}});
  setLanguage("Undefined");
  EXPECT_EQ(streamOf("EN"), "png:english");
  EXPECT_EQ(streamOf("UNDEF"), "null");
  // A fresh factory state for the pages: the language archive is the one of
  // the name itself.
  setLanguage("undefined");
  EXPECT_EQ(pageOf("u.htm"), "undefined page");
  EXPECT_EQ(pageOf("en.htm"), "english page");
}

TEST_F(BitmapStreamFactory, PagesComeFromTheLanguageEnglishServiceScriptsAndLooseFiles) {
  archive("ui_language_deutsch.zip", {{"w4724.htm", "<body>de 4724</body>"}, {"w4742.gif", "gif"},
                                      {"w5.png", ""}, {"w5.bmp", "bmp"}});
  archive("ui_language_english.zip", {{"w4724.htm", "<body>en 4724</body>"}, {"m22.htm", "<body>en m22</body>"},
                                      {"w9.bmp", "bmp"}, {"w9.htm", ""}});
  archive("servicescriptsstandard.zip", {{"svc.htm", "<body>service</body>"}});
  loose("loose.htm", "<body>loose</body>");
  setLanguage("Deutsch");
  struct SCase {
    const char* name;
    const char* page;
  };
  const std::vector<SCase> cases = {
      {"pic.png", "<body><img src=\"pic.png\"/></body>"},
      {"NOTHERE.bmp", "<body><img src=\"NOTHERE.bmp\"/></body>"},
      {"w4724.htm", "<body>de 4724</body>"},
      {"w4742.htm", "<body><img src=\"w4742.gif\"/></body>"},
      {"w5.htm", "<body><img src=\"w5.bmp\"/></body>"},
      {"m22.htm", "<body>en m22</body>"},
      {"svc.htm", "<body>service</body>"},
      {"loose.htm", "<body>loose</body>"},
      {"w9.htm", ""},
      {"wx.htm", "<body><font color=red>Page wx.htm not found!</font></body>"},
      {"ab", "<body><font color=red>Page ab not found!</font></body>"},
      {"", "null"},
  };
  for (const SCase& c : cases) EXPECT_EQ(pageOf(c.name), c.page) << c.name;
}

TEST_F(BitmapStreamFactory, APictureInTheEnglishArchiveIsAPageOnlyWhenNothingElseHasTheName) {
  archive("ui_language_english.zip", {{"w7.gif", "gif"}});
  setLanguage("Deutsch");
  EXPECT_EQ(pageOf("w7.htm"), "<body><img src=\"w7.gif\"/></body>");
  setLanguage("English");
  EXPECT_EQ(pageOf("w7.htm"), "<body><img src=\"w7.gif\"/></body>") << "the language archive itself";
}

TEST_F(BitmapStreamFactory, AMissingServiceScriptsArchiveIsNotedOnceAndIsNoError) {
  UICUtil::traceSource().setLevel(TCSI::eTraceInfo);
  EXPECT_NE(pageOf("svc.htm").find("not found!"), std::string::npos);
  EXPECT_NE(pageOf("svc2.htm").find("not found!"), std::string::npos);
  UICUtil::traceSource().resetLevel();
  EXPECT_EQ(trace.count("CUIBitmapStreamFactory servicescriptsstandard.zip is not installed", TCSI::eTraceInfo), 1u);
  EXPECT_EQ(trace.count("", TCSI::eTraceError), 0u);
}

TEST_F(BitmapStreamFactory, PagesAreReadAnewAtEveryCall) {
  loose("p.htm", "first");
  EXPECT_EQ(pageOf("p.htm"), "first");
  loose("p.htm", "second");
  EXPECT_EQ(pageOf("p.htm"), "second");
}

TEST_F(BitmapStreamFactory, ANameFoundNowhereGetsThePlaceholderAndAWarning) {
  EXPECT_EQ(factory->openStream("NOWHERE"), nullptr);
  EXPECT_FALSE(factory->exists("NOWHERE"));
  std::size_t size = 0;
  const std::uint8_t* block = factory->getImageData("NOWHERE", size);
  ASSERT_EQ(size, 416u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 3), "png");
  EXPECT_EQ(trace.count("CUIBitmapStreamFactory bitmap not found: NOWHERE", TCSI::eTraceWarning), 1u);
  UIF::CUIFStreamedBitmapProvider decoded;
  ASSERT_TRUE(decoded.initFromMemory(block, size));
  const peg::PegBitmap* bitmap = decoded.getBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 40);
  EXPECT_EQ(bitmap->height, 30);
}

TEST_F(BitmapStreamFactory, TheGuiStyleChoosesTheSkinArchive) {
  struct SCase {
    std::int32_t style;
    const char* archive;
  };
  constexpr std::array kCases{SCase{250, "ui_skin_2.zip"}, SCase{0, "ui_skin_1.zip"}, SCase{-5, "ui_skin_1.zip"},
                              SCase{7, "ui_skin_7.zip"}};
  for (const char* name : {"ui_skin_1.zip", "ui_skin_2.zip", "ui_skin_7.zip"}) archive(name, {{"SKIN.png", name}});
  for (const SCase& c : kCases) {
    notify(PARI::VYX_GUI_STYLE, new PARI::CVariant(c.style));
    EXPECT_EQ(factory->getSkinArchiveName(), c.archive) << c.style;
    EXPECT_EQ(streamOf("SKIN"), std::string("png:") + c.archive) << c.style;
  }
}

TEST_F(BitmapStreamFactory, OnlyALaterStyleWithoutWallpaperModelUnloadsThePictures) {
  archive("ui_graphics.zip", {{"PICTURE.png", fixturePicture(), 0}});
  UIF::CUIFLoadableBitmapProvider* picture = UIF::CUIFLoadableBitmapProvider::getProvider("PICTURE");
  picture->addRef();
  ASSERT_NE(picture->getBitmap(), nullptr);
  const std::size_t loaded = UIF::CUIFLoadableBitmapProvider::getMemoryUsage();
  notify(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{101}));
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), loaded) << "the first style";
  onUi([] { UICUtil::CUISkins::CBackgroundImagePresentationModel::getInstance(); });
  notify(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{201}));
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), loaded) << "a wallpaper model exists";
  onUi([] { UICUtil::CUISkins::CBackgroundImagePresentationModel::destroyInstance(); });
  notify(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{102}));
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), 0u);
  picture->release();
}

// The wallpaper model observes parameters on the window thread: it goes
// when the factory is deinitialized, and a later request makes a new one.
TEST_F(BitmapStreamFactory, DeinitializingLetsTheWallpaperModelGo) {
  onUi([&] {
    ASSERT_NE(factory->getBackgroundImageModel(), nullptr);
    ASSERT_TRUE(UICUtil::CUISkins::CBackgroundImagePresentationModel::hasInstance());
    factory->deinitialize(UICI::CUIConfirmationTokenPtr());
    EXPECT_FALSE(UICUtil::CUISkins::CBackgroundImagePresentationModel::hasInstance());
    EXPECT_NE(factory->getBackgroundImageModel(), nullptr);
    EXPECT_TRUE(UICUtil::CUISkins::CBackgroundImagePresentationModel::hasInstance());
    factory->deinitialize(UICI::CUIConfirmationTokenPtr());
  });
}

TEST_F(BitmapStreamFactory, ALanguageChangeUnloadsEveryPictureAndAsksForTheChangeOnce) {
  archive("ui_graphics.zip", {{"PICTURE.png", fixturePicture(), 0}});
  UIF::CUIFLoadableBitmapProvider* picture = UIF::CUIFLoadableBitmapProvider::getProvider("PICTURE");
  picture->addRef();
  ASSERT_NE(picture->getBitmap(), nullptr);
  const std::size_t loaded = UIF::CUIFLoadableBitmapProvider::getMemoryUsage();
  ASSERT_GT(loaded, 0u);
  setLanguage("Deutsch");
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), 0u);
  EXPECT_EQ(requests->names, std::vector<std::string>{"Deutsch"});
  EXPECT_EQ(factory->getLanguage(), "Deutsch");
  ASSERT_NE(picture->getBitmap(), nullptr) << "decoded again on the next draw";
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), loaded);
  setLanguage("Deutsch");
  EXPECT_EQ(requests->names.size(), 1u) << "the same language";
  EXPECT_EQ(UIF::CUIFLoadableBitmapProvider::getMemoryUsage(), loaded);
  notify(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(std::string("Deutsch")));
  oxf::VirtualClock::drain();
  EXPECT_EQ(requests->names.size(), 1u) << "the published change ends the round";
  picture->release();
}

// A script named by a page's "script://" link runs through the command
// executer; a name that is no script runs nothing.
TEST_F(BitmapStreamFactory, AScriptByNameRunsItsCommandsAndAMissingOneRunsNothing) {
  archive("scripts.zip",
          {{"hello.xml", vyxtest::script({{"CCmdTrace", vyxtest::value("Level", vyxtest::quoted("Error")) +
                                                           vyxtest::value("Text", vyxtest::quoted("hello ran"))}})}});
  onUi([&] { factory->runScript("scripts.zip|hello.xml"); });
  EXPECT_EQ(trace.count("hello ran"), 1U);
  onUi([&] { factory->runScript("scripts.zip|none.xml"); });
  onUi([&] { factory->runScript("nowhere.zip|hello.xml"); });
  EXPECT_EQ(trace.count("hello ran"), 1U) << "no second run";
}

TEST_F(BitmapStreamFactory, LanguagesAreTheLanguageArchivesWithTheirFlags) {
  const std::string flag = fixturePicture();
  archive("ui_language_english.zip", {{"languagenormal.png", flag, 0}, {"languagepressed.png", flag, 0}});
  archive("ui_language_deutsch.zip", {{"readme.txt", "no flags"}});
  archive("ui_language_x.zip", {{"readme.txt", ""}});
  archive("ui_graphics.zip", {{"A.png", ""}});
  archive("ui_language_.zip", {{"readme.txt", ""}});
  archive("ui_language_deutsch.zip.bak", {{"readme.txt", "a kept copy"}});
  SHeldModel model(factory->createLanguagesModel());
  ASSERT_EQ(model->getMax(), 3.0f);
  std::vector<std::string> names;
  for (int i = 0; i <= 3; ++i) {
    auto* entry = static_cast<CUIBitmapStreamFactory::CModelLanguages::CLanguagePresentationModel*>(
        model->getModelForValue(static_cast<float>(i)));
    ASSERT_NE(entry, nullptr);
    const char* text = entry->getTextProvider()->getText();
    names.push_back(text != nullptr ? text : "");
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"", "Deutsch", "English", "X"}));
  EXPECT_EQ(model->getModelForValue(4.0f), nullptr);
  EXPECT_EQ(model->getModelForValue(-1.0f), nullptr);

  EXPECT_EQ(model->getValue(), -1.0f) << "nothing published";
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(std::string("English")))));
  const float english = model->getValue();
  ASSERT_GE(english, 0.0f);
  auto* entry = model->getModelForValue(english);
  UIF::IUIFBitmapProvider* normal = entry->getBitmapProvider();
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(entry->getBitmapProvider(), normal) << "decoded once";
  entry->setSelected(true);
  UIF::IUIFBitmapProvider* pressed = entry->getBitmapProvider();
  ASSERT_NE(pressed, nullptr);
  EXPECT_NE(pressed, normal);
  EXPECT_NE(pressed->getBitmap(), nullptr);
  for (int i = 0; i <= 3; ++i) {
    if (static_cast<float>(i) == english) continue;
    EXPECT_EQ(model->getModelForValue(static_cast<float>(i))->getBitmapProvider(), nullptr) << "no flag members";
  }
}

TEST_F(BitmapStreamFactory, SettingTheLanguageListSwitchesOnlyWithinItsRange) {
  archive("ui_language_english.zip", {{"a.txt", ""}});
  archive("ui_language_deutsch.zip", {{"a.txt", ""}});
  setLanguage("Italiano");
  requests->names.clear();
  SHeldModel model(factory->createLanguagesModel());
  ASSERT_EQ(model->getMax(), 1.0f);
  const std::string first = model->getModelForValue(0.0f)->getTextProvider()->getText();
  onUi([&] { model->setValue(0.7f); });
  EXPECT_EQ(model->getValue(), 0.0f);
  onUi([&] { model->setValue(1.7f); });
  EXPECT_EQ(model->getValue(), 1.0f) << "the index changes";
  EXPECT_EQ(requests->names, std::vector<std::string>{first}) << "but no language beyond getMax";
  EXPECT_EQ(factory->getLanguage(), first);
}

}  // namespace

namespace {

// Initialized, it follows the published language and GUI style; once
// deinitialized, the style still, but not the language.
TEST_F(BitmapStreamFactory, WhileInitializedItFollowsThePublishedLanguageAndStyle) {
  const auto publish = [&](std::int32_t id, PARI::CVariant* value) {
    onUi([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    });
  };
  publish(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(std::string("Deutsch")));
  EXPECT_EQ(factory->getLanguage(), "English") << "not before its initialization";
  onUi([&] { factory->initialize(UICI::CUIConfirmationTokenPtr()); });
  publish(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(std::string("Deutsch")));
  publish(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{2}));
  EXPECT_EQ(factory->getLanguage(), "Deutsch");
  EXPECT_EQ(factory->getSkinArchiveName(), "ui_skin_2.zip");
  onUi([&] { factory->deinitialize(UICI::CUIConfirmationTokenPtr()); });
  publish(PARI::VYX_CURRENT_LANGUAGE, new PARI::CVariant(std::string("Italiano")));
  publish(PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{1}));
  EXPECT_EQ(factory->getLanguage(), "Deutsch");
  EXPECT_EQ(factory->getSkinArchiveName(), "ui_skin_1.zip");
}

// A page's "$$KEY$$" text shows the parameter of that key: the factory's
// own model of it, the same one at every request, with the value last
// published and then every later one, whatever application is shown.
TEST_F(BitmapStreamFactory, ParameterKeysGiveOneModelPerParameterWithItsPublishedValue) {
  const char* key = PARI::CParamInfo::getName(PARI::VYX_DISPLAY_CONTRAST);
  ASSERT_EQ(PARI::CParamInfo::getIdByName(key), PARI::VYX_DISPLAY_CONTRAST);
  const auto publish = [&](std::int32_t value) {
    onUi([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_DISPLAY_CONTRAST, new PARI::CVariant(value))));
    });
  };
  publish(50);
  UIF::CUIFValueModel* model = nullptr;
  onUi([&] {
    ASSERT_EQ(UICI::IUIMainApp::getInstance(), nullptr);
    model = dynamic_cast<UIF::CUIFValueModel*>(factory->getParameterModel(key));
    ASSERT_NE(model, nullptr);
    // Held as a page's text holds it.
    model->addRef();
    EXPECT_EQ(factory->getParameterModel(key), model);
    EXPECT_EQ(factory->getParameterModel("NO_SUCH_PARAMETER_KEY"), nullptr);
  });
  ASSERT_NE(model, nullptr);
  float value = 0.0f;
  onUi([&] { value = model->getValue(); });
  EXPECT_EQ(value, 50.0f);
  publish(60);
  onUi([&] { value = model->getValue(); });
  EXPECT_EQ(value, 60.0f) << "a later value reaches it";
  onUi([&] { model->release(); });
}

}  // namespace
}  // namespace bitmap_stream_factory_test
