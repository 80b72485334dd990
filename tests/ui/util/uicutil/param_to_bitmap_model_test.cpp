/*
 * Checks how a model turns a parameter value, or the text of another model, into a picture and a
 * help page. The fixture writes a small graphics archive into a data root of its own and makes the
 * bitmap factory on the screen thread. A test then creates a model through over, feeds it through
 * publish and reads the outcome through bitmapOf and helpOf, which ask the model on that same
 * thread. The picture name is the prefix followed by the value's text, and it must match an entry
 * of the archive.
 */
#include "ui/util/uicutil/param_to_bitmap_model.h"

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
#include "platform/peg/peg_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/presentation_models.h"

namespace param_to_bitmap_model_test {
namespace {

using UICUtil::CUIBitmapStreamFactory;
using TModel = CUIBitmapStreamFactory::CModelParamToBitmap;

std::string fixturePicture() {
  std::string bytes;
  // A true result from readWholeFile means failure here. ADD_FAILURE marks the test but does not
  // stop it, so the bytes are returned in either case.
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/picture.png", bytes)) {
    ADD_FAILURE() << "no fixture picture";
  }
  return bytes;
}

struct SNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The graphics archive with the pictures of presser foot 3A and of the
// number 80 in its textual form,
// the bitmap stream factory and the models on the screen thread "UI".
class ParamToBitmapModel : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The remembered values outlive a single test, so they are forgotten before and after each
    // one. Otherwise a model could start with a value published by an earlier test.
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    screen_ = std::make_unique<pegtest::CountingScreen>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setScreen(screen_.get());
    ui_ = &thread("UI", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    const std::string picture = fixturePicture();
    // Both entries hold the same image, so the tests tell the pictures apart by name and not by
    // content.
    root_->write("ui_graphics.zip",
                 vyxtest::makeZip({{"presser_foot_3A.png", picture}, {"needle_80 .png", picture}}));
    factory_ = makeOn<CUIBitmapStreamFactory>(*ui_);
  }
  void TearDown() override {
    // The models go first, on their own thread, while the factory still exists. The streamed
    // bitmaps are unloaded next, and the archive handler and its directory go only after the
    // factory.
    ui_->run([this] {
      for (TModel* model : models_) model->release();
      models_.clear();
    });
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    ui_->run([this] { factory_.reset(); });
    zip_.reset();
    root_.reset();
    peg::PegThing::setScreen(nullptr);
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  TModel& over(std::int32_t id, const char* prefix, const char* helpPrefix = nullptr) {
    TModel* model = nullptr;
    ui_->run([&] { model = new TModel(id, prefix, helpPrefix); });
    // Pairs with the release in TearDown.
    model->addRef();
    models_.push_back(model);
    return *model;
  }
  // Publishes TEMP value over the default and tells the model.
  void publish(TModel& model, std::int32_t id, PARI::CVariant* value, PARI::CVariant* standard) {
    auto* parameter = new PARI::CParameter(id, standard);
    // The new value sits in TEMP above the default, and the default may be null. isSelected
    // depends on both, so each call states the pair in full.
    parameter->setTemp(value);
    const PARI::TParameterConstPtr published(parameter);
    // Remembering comes before the message, so the model finds the new value if it looks up the
    // last one while handling the change.
    PARI::detail::rememberLastParameterValue(published);
    PARI::CMsgPARParameterChanged message(published);
    ui_->run([&] { model.onMessage(message); });
  }
  static PARI::CVariant* text(const char* s) { return new PARI::CVariant(std::string(s)); }
  // "name" of the held bitmap, or "none".
  std::string bitmapOf(TModel& model) {
    std::string name = "none";
    ui_->run([&] {
      UIF::IUIFBitmapProvider* bitmap = model.getBitmapProvider();
      // The name is copied inside the call, so nothing of the bitmap is used after the screen
      // thread has gone on.
      if (bitmap != nullptr) name = static_cast<UIF::CUIFLoadableBitmapProvider*>(bitmap)->getName();
    });
    return name;
  }
  std::string helpOf(TModel& model) {
    const char* page = nullptr;
    ui_->run([&] { page = model.getHelpPage(); });
    return page != nullptr ? page : "none";
  }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<pegtest::CountingScreen> screen_;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CUIBitmapStreamFactory> factory_;
  std::vector<TModel*> models_;
};

TEST_F(ParamToBitmapModel, TheFittedPresserFootNamesItsPictureAndItsHelpPage) {
  TModel& foot = over(PARI::VYX_PRESSER_FOOT_NAME, "presser_foot_");
  // TEMP holds "3A" and the default "1A"; picture and page must follow TEMP.
  publish(foot, PARI::VYX_PRESSER_FOOT_NAME, text("3A"), text("1A"));
  EXPECT_EQ(bitmapOf(foot), "presser_foot_3A");
  EXPECT_EQ(helpOf(foot), "presser_foot_3A") << "without help prefix the prefix names the page";
  ui_->run([&] {
    EXPECT_FALSE(foot.isPressed());
    EXPECT_TRUE(foot.isVisible());
    // The mask drops the top byte, so only the 24 colour bits are compared with white.
    EXPECT_EQ(static_cast<UIF::CUIFStreamedBitmapProvider*>(foot.getBitmapProvider())->getTransparentColor() &
                  0xFFFFFFu,
              0xFFFFFFu);
  });

  TModel& advised = over(PARI::TW_RECOMMENDED_PRESSERFOOT, "presser_foot_", "help_foot_");
  // The same value gives the same picture as above, but a help prefix of its own replaces the
  // picture prefix in the page name.
  publish(advised, PARI::TW_RECOMMENDED_PRESSERFOOT, text("3A"), text("1A"));
  EXPECT_EQ(bitmapOf(advised), "presser_foot_3A");
  EXPECT_EQ(helpOf(advised), "help_foot_3A");
}

TEST_F(ParamToBitmapModel, AValueWithoutPictureShowsPressedAndTheNextChangeFormsAllAnew) {
  TModel& foot = over(PARI::VYX_PRESSER_FOOT_NAME, "presser_foot_");
  SNotes notes;
  ui_->run([&] { foot.addCallback(&notes); });
  publish(foot, PARI::VYX_PRESSER_FOOT_NAME, text("3A"), text("1A"));
  EXPECT_EQ(bitmapOf(foot), "presser_foot_3A");
  // The archive has no picture for "9Z". The model then holds no bitmap and reports itself
  // pressed, while the help page is still formed because it needs only the text.
  publish(foot, PARI::VYX_PRESSER_FOOT_NAME, text("9Z"), text("1A"));
  EXPECT_EQ(notes.count, 2);
  EXPECT_EQ(bitmapOf(foot), "none") << "not the placeholder";
  EXPECT_EQ(helpOf(foot), "presser_foot_9Z");
  ui_->run([&] { EXPECT_TRUE(foot.isPressed()); });
  // Going back to a known value shows that the failed lookup leaves nothing behind.
  publish(foot, PARI::VYX_PRESSER_FOOT_NAME, text("3A"), text("1A"));
  EXPECT_EQ(bitmapOf(foot), "presser_foot_3A");
  ui_->run([&] {
    EXPECT_FALSE(foot.isPressed());
    foot.removeCallback(&notes);
  });
}

TEST_F(ParamToBitmapModel, OnlyAStringOtherThanTheDefaultIsSelected) {
  struct Case {
    const char* value;
    const char* standard;
    bool selected;
  };
  // The third case has a value but no default to differ from, and that counts as not selected.
  constexpr std::array<Case, 3> cases{{{"3A", "1A", true}, {"1A", "1A", false}, {"3A", nullptr, false}}};
  TModel& foot = over(PARI::VYX_PRESSER_FOOT_NAME, "presser_foot_");
  for (const Case& c : cases) {
    publish(foot, PARI::VYX_PRESSER_FOOT_NAME, text(c.value), c.standard != nullptr ? text(c.standard) : nullptr);
    ui_->run([&] { EXPECT_EQ(foot.isSelected(), c.selected) << c.value << " over " << (c.standard ? c.standard : "-"); });
  }
}

TEST_F(ParamToBitmapModel, NothingPublishedShowsNothingAndANumberShowsInItsTextualForm) {
  // Despite the prefix, this model follows a parameter that holds a number, so the test covers the
  // way from number to picture name.
  TModel& needle = over(PARI::VYX_GUI_STYLE, "needle_");
  ui_->run([&] {
    EXPECT_EQ(needle.getTextProvider(), nullptr);
    EXPECT_FALSE(needle.isVisible());
    EXPECT_TRUE(needle.isPressed());
    EXPECT_FALSE(needle.isSelected());
  });
  EXPECT_EQ(helpOf(needle), "none");
  // 80 differs from the default 1, which would select a string. The check at the end shows that a
  // number stays unselected all the same.
  publish(needle, PARI::VYX_GUI_STYLE, new PARI::CVariant(std::int32_t{80}), new PARI::CVariant(std::int32_t{1}));
  // A long's textual form ends in a blank.
  EXPECT_EQ(bitmapOf(needle), "needle_80 ");
  ui_->run([&] { EXPECT_FALSE(needle.isSelected()) << "only strings are selected"; });
}

TEST_F(ParamToBitmapModel, TheSourceModelsTextNamesThePictureAndItsChangesPassOn) {
  TModel* model = nullptr;
  auto* shown = new UIF::CUIFSimpleTextPresentationModel("3A", true);
  // This constructor takes a source model in place of an id, so the picture is there without
  // publishing a value.
  ui_->run([&] { model = new TModel(shown, "presser_foot_", nullptr); });
  model->addRef();
  models_.push_back(model);
  EXPECT_EQ(bitmapOf(*model), "presser_foot_3A");
  ui_->run([&] {
    EXPECT_FALSE(model->isSelected()) << "the source's selection";
    EXPECT_STREQ(model->getTextProvider()->getText(), "3A");
  });
  SNotes notes;
  ui_->run([&] {
    model->addCallback(&notes);
    // The note is raised on the source, while the callback is registered on the model built over
    // it; the count of 1 shows that it was passed on once.
    shown->notifyChanged();
    model->removeCallback(&notes);
  });
  EXPECT_EQ(notes.count, 1);
}

}  // namespace
}  // namespace param_to_bitmap_model_test
