/*
 * Checks the theme list, the texture list and the wallpaper model against small skin archives
 * written into a temporary data root. One style number ties them together: a published style sets
 * each model's position or picture, and a touch in a list sends a request for a new style, which
 * the CStyleRequests receiver notes. A request alone changes no position; that takes a published
 * style. Models are made, touched and released on the "UI" runner, and the fixture holds one
 * reference to each list until TearDown.
 */
#include "ui/util/uicutil/skins.h"

#include <gtest/gtest.h>

#include <array>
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
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/util/uicutil/skin_style.h"

namespace skins_test {
namespace {

using UICUtil::CUISkins;

std::string fixturePicture() {
  std::string bytes;
  // readWholeFile answers true on failure. The failure is only noted, so the test goes on with
  // whatever bytes were read.
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/picture.png", bytes)) {
    ADD_FAILURE() << "no fixture picture";
  }
  return bytes;
}

// Notes the GUI styles asked for.
class CStyleRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // The filter lets only style requests through, so other parameter changes never reach the list.
  CStyleRequests() { setParamFilter(PARI::VYX_GUI_STYLE, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
    // A request without a numeric value is noted as -1, so it shows up in the comparison instead
    // of being lost.
    styles.push_back(value != nullptr && value->isNumeric() ? value->getLong() : -1);
  }
  std::vector<std::int32_t> styles;
};

TEST(SkinStyle, TheStyleValuePacksThemeAndTexture) {
  struct Case {
    std::int32_t style;
    std::int32_t theme;
    std::int32_t texture;
  };
  // The style is theme * 100 + texture, so 203 is theme 2 with texture 3. A part that is zero or
  // negative becomes 1: 5 has no hundreds and reads as theme 1, 300 has no rest and reads as
  // texture 1, and -7 gives 1 for both.
  constexpr std::array<Case, 5> cases{{{203, 2, 3}, {5, 1, 5}, {300, 3, 1}, {101, 1, 1}, {-7, 1, 1}}};
  for (const Case& c : cases) {
    EXPECT_EQ(UICUtil::themeOfStyle(c.style), c.theme) << c.style;
    EXPECT_EQ(UICUtil::textureOfStyle(c.style), c.texture) << c.style;
  }
}

// Skin archives the test writes in the data root, and the lists made on the
// screen thread "UI".
class Skins : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    screen_ = std::make_unique<pegtest::CountingScreen>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setScreen(screen_.get());
    ui_ = &thread("UI", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    requests_ = makeOn<CStyleRequests>(*ui_);
    const std::string picture = fixturePicture();
    // The three archives differ on purpose: skin 1 has one texture in both sizes, skin 2 has small
    // pictures 3 and 1 in that order but only wallpaper 3 in full size, and skin 10 has nothing
    // but a preview. The number 10 also tells sorting by number from sorting by text, which would
    // put it before 2.
    root_->write("ui_skin_1.zip", vyxtest::makeZip({{"wallpapertexturesmall01.png", picture},
                                                     {"wallpapertexture01.png", picture}}));
    root_->write("ui_skin_2.zip", vyxtest::makeZip({{"wallpapertexturesmall03.png", picture},
                                                     {"wallpapertexturesmall01.png", picture},
                                                     {"wallpapertexture03.png", picture},
                                                     {"skin_preview.png", picture}}));
    root_->write("ui_skin_10.zip", vyxtest::makeZip({{"skin_preview.png", picture}}));
  }
  // Models, the wallpaper instance and the receiver go first, on their own thread. The loaded
  // bitmaps, the zip handler and the data root with the archives follow, and the screen is taken
  // away last.
  void TearDown() override {
    ui_->run([this] {
      for (UIF::CUIFModel* model : held_) model->release();
      held_.clear();
      CUISkins::CBackgroundImagePresentationModel::destroyInstance();
      requests_.reset();
    });
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    zip_.reset();
    root_.reset();
    peg::PegThing::setScreen(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  template <class T>
  T& make() {
    T* model = nullptr;
    ui_->run([&] { model = new T(); });
    // A new model starts without a reference; this one is given back in TearDown, so tests must
    // not release the model themselves.
    model->addRef();
    held_.push_back(model);
    return *model;
  }
  // Stores the style as the last value and hands the message straight to the given receiver, not
  // over the channel. With null the style is only stored, and models see it only if they look it
  // up themselves.
  void publish(std::int32_t style, PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver* to) {
    const PARI::TParameterConstPtr parameter(new PARI::CParameter(PARI::VYX_GUI_STYLE, new PARI::CVariant(style)));
    PARI::detail::rememberLastParameterValue(parameter);
    PARI::CMsgPARParameterChanged message(parameter);
    if (to != nullptr) ui_->run([&] { to->onMessage(message); });
  }
  std::vector<std::int32_t> requested() {
    // Requests travel over the channel, so they are delivered first. The swap then empties the
    // list, and each call returns only what came since the one before.
    oxf::VirtualClock::drain();
    std::vector<std::int32_t> out;
    ui_->run([&] { out.swap(requests_->styles); });
    return out;
  }
  template <class L>
  std::vector<std::string> texts(L& list) {
    std::vector<std::string> out;
    ui_->run([&] {
      // getMax is the last position, not the count: an empty list answers -1 and the loop does not
      // run.
      for (int i = 0; i <= static_cast<int>(list.getMax()); ++i) {
        out.push_back(list.getModelForValue(static_cast<float>(i))->getTextProvider()->getText());
      }
    });
    return out;
  }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<pegtest::CountingScreen> screen_;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CStyleRequests> requests_;
  std::vector<UIF::CUIFModel*> held_;
};

TEST_F(Skins, ThemesAreSortedByNumberAndChoosingOneKeepsTheTexture) {
  auto& themes = make<CUISkins::CModelThemes>();
  EXPECT_EQ(texts(themes), (std::vector<std::string>{"1", "2", "10"}));
  EXPECT_EQ(themes.getValue(), -1.0f) << "nothing published";
  ui_->run([&] { themes.setValue(2); });
  EXPECT_EQ(requested(), std::vector<std::int32_t>{1}) << "without a style any theme asks for 1";

  // Theme 2 is at position 1 of 1, 2, 10. The touch at 2.9 is cut to position 2, theme 10, and
  // keeps texture 3, hence 1003.
  publish(203, &themes);
  EXPECT_EQ(themes.getValue(), 1.0f);
  ui_->run([&] {
    themes.setValue(2.9f);
    themes.setValue(3);
    themes.setValue(-1);
  });
  EXPECT_EQ(requested(), std::vector<std::int32_t>{1003}) << "positions outside the list send nothing";
}

TEST_F(Skins, TexturesOfTheCurrentThemeAndChoosingOneKeepsTheTheme) {
  auto& textures = make<CUISkins::CModelTextures>();
  EXPECT_EQ(textures.getMax(), -1.0f) << "no style, no textures";
  EXPECT_EQ(textures.getValue(), -1.0f);
  publish(203, &textures);
  // The texture list follows the small pictures: texture 1 is listed although skin 2 has no
  // full-size picture for it.
  EXPECT_EQ(texts(textures), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(textures.getValue(), 1.0f);
  ui_->run([&] {
    // Position 0 is texture 1, and theme 2 stays, which gives 201. Position 2 is past the end of
    // the two textures and sends nothing.
    textures.setValue(0);
    textures.setValue(2);
  });
  EXPECT_EQ(requested(), std::vector<std::int32_t>{201});
  publish(5, &textures);
  EXPECT_EQ(texts(textures), std::vector<std::string>{"1"}) << "style 5 is theme 1";
  EXPECT_EQ(textures.getValue(), -1.0f) << "texture 5 is not in theme 1";
}

TEST_F(Skins, ThePreviewIsTheFirstTextureElseTheSkinPreview) {
  auto& themes = make<CUISkins::CModelThemes>();
  ui_->run([&] {
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(themes.getModelForValue(static_cast<float>(i))->getBitmapProvider(), nullptr) << i;
    }
  });
  // The second list is made after this archive is written, so its themes are 1, 2, 4, 10 and theme
  // 4 is at position 2.
  root_->write("ui_skin_4.zip", vyxtest::makeZip({{"readme.txt", "no pictures"}}));
  auto& more = make<CUISkins::CModelThemes>();
  ui_->run([&] {
    ASSERT_EQ(more.getMax(), 3.0f);
    EXPECT_EQ(more.getModelForValue(2)->getBitmapProvider(), nullptr) << "theme 4 has no preview";
  });
}

TEST_F(Skins, TheWallpaperFollowsTheStyleAndNoPublishedStyleHasNone) {
  struct Case {
    std::int32_t style;
    bool wallpaper;
  };
  // 300 reads as theme 3, for which there is no archive, and 102 as texture 2, which skin 1 does
  // not have.
  constexpr std::array<Case, 4> cases{{{203, true}, {101, true}, {300, false}, {102, false}}};
  CUISkins::CBackgroundImagePresentationModel* model = nullptr;
  ui_->run([&] { model = CUISkins::CBackgroundImagePresentationModel::getInstance(); });
  EXPECT_TRUE(CUISkins::CBackgroundImagePresentationModel::hasInstance());
  ui_->run([&] { EXPECT_EQ(model->getBitmapProvider(), nullptr); });
  for (const Case& c : cases) {
    publish(c.style, model);
    ui_->run([&] { EXPECT_EQ(model->getBitmapProvider() != nullptr, c.wallpaper) << c.style; });
  }
}

TEST_F(Skins, AWidgetWithAForegroundPictureGetsTheWallpaperBehindIt) {
  // The style is stored before the model exists, so the model has to pick it up by itself when it
  // is made.
  publish(203, nullptr);
  ui_->run([&] {
    CUISkins::CBackgroundImagePresentationModel* model = CUISkins::CBackgroundImagePresentationModel::getInstance();
    MMU::CRcPtr<uiftest::CTestModel> source(new uiftest::CTestModel);
    for (const bool withForeground : {true, false}) {
      uiftest::CTestWidget widget(0, 0, 20, 20, source.get());
      MMU::CRcPtr<UIF::CUIFVisualAspect> look(new UIF::CUIFVisualAspect(0));
      MMU::CRcPtr<uiftest::CFakeBitmapProvider> own(new uiftest::CFakeBitmapProvider(2, 2));
      // Both looks start with a background picture of their own. With a foreground picture the
      // wallpaper is expected in its place, without one no background at all.
      look->backgroundBitmap()->setProvider(own.get());
      if (withForeground) look->foregroundBitmap()->setProvider(own.get());
      widget.addVisualAspect(look.get());
      model->onDraw(&widget);
      EXPECT_EQ(look->getBackgroundBitmap()->getProvider(), withForeground ? model->getBitmapProvider() : nullptr)
          << withForeground;
    }
    // Without this check the comparison above could pass with null on both sides.
    ASSERT_NE(model->getBitmapProvider(), nullptr);
  });
}

TEST_F(Skins, NoStyleIsPublishedByTheListsThemselves) {
  auto& themes = make<CUISkins::CModelThemes>();
  auto& textures = make<CUISkins::CModelTextures>();
  // Neither list gets a message, so both have to look up the stored style when they are touched.
  publish(101, nullptr);
  ui_->run([&] {
    themes.setValue(1);
    textures.setValue(0);
  });
  // The second request builds on the stored 101, not on the 201 just asked for, so its theme is
  // still 1.
  EXPECT_EQ(requested(), (std::vector<std::int32_t>{201, 101}));
  EXPECT_EQ(themes.getValue(), 0.0f) << "the position follows only a published style";
}

}  // namespace
}  // namespace skins_test
