// The service window's looks on the headless 480 x 272 screen: the window
// thread with the kit, the data root with the factory's fonts and the UI's
// test data set (every picture a plain field of its name's colour), the
// picture lookup and the fonts made there. A gallery builds widgets in the
// places of the window's pages with the window builder, on a few stand-in
// models (a text, a picture, selected, disabled), and compares the screen
// with the pictures beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/window_screens.h"

namespace svclooktest {

// The name of the picture a descriptor shows, empty for none.
inline std::string shownPictureName(UIF::CUIFBitmapDescriptor* descriptor) {
  auto* provider =
      descriptor != nullptr ? dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(descriptor->getProvider()) : nullptr;
  return provider != nullptr ? std::string(provider->getName()) : std::string();
}

// What a gallery widget shows of a model: its value text, its picture, and
// whether it is selected or disabled.
class CGalleryModel final : public UIF::CUIFDefaultPresentationModel {
 public:
  CGalleryModel(const char* text, const char* picture)
      : text_(text != nullptr ? new UIF::CUIFSimpleTextProvider(text, false) : nullptr), picture_(picture) {}
  UIF::IUIFTextProvider* getTextProvider() override { return text_.get(); }
  UIF::IUIFBitmapProvider* getBitmapProvider() override {
    return picture_ != nullptr ? UICMirel1::builder::sharedPicture(picture_) : nullptr;
  }

 private:
  MMU::CRcPtr<UIF::IUIFTextProvider> text_;
  const char* picture_;
};

// The models a gallery row may name; id 0 (`builder::kOwn`) leaves the
// widget a new default model of its own. No actions.
enum EGalleryModel : std::int32_t {
  kShowsText = 1,
  kDisabled,
  kSelected,
  kPictured,
};
inline constexpr const char* kGalleryText = "123";
inline constexpr const char* kGalleryPicture = "FOLDER_SMALL";

class CGalleryParts final : public UICMirel1::builder::IWindowParts {
 public:
  UIF::CUIFPresentationModel* model(std::int32_t id) override {
    auto& made = models_[id];
    if (made.isNull()) {
      auto* m = new CGalleryModel(id == kDisabled ? nullptr : kGalleryText, id == kPictured ? kGalleryPicture : nullptr);
      m->setEnabled(id != kDisabled);
      m->setSelected(id == kSelected);
      made = MMU::CRcPtr<UIF::CUIFPresentationModel>(m);
    }
    return made.get();
  }
  UIF::IUIFActionCB* action(std::int32_t, const char*) override { return nullptr; }
  // The models let go (window thread).
  void forget() { models_.clear(); }

 private:
  std::map<std::int32_t, MMU::CRcPtr<UIF::CUIFPresentationModel>> models_;
};

class SvcLookScreen : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    UICMirel1::detail::forgetFontFiles();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    vyxtest::installUiTestData(root_->path());
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    ui_ = &thread("UI", 10);
    onUI([this] {
      bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
      fonts_ = std::make_unique<UICMirel1::CNG2Fonts>();
    });
  }
  void TearDown() override {
    takeDownShown();
    onUI([this] {
      (void)kit_->root().execute();
      parts_.forget();
      UIF::CUIFStreamedBitmapProvider::unloadAll();
      fonts_.reset();
      bitmaps_.reset();
    });
    oxf::VirtualClock::drain();
    kit_.reset();
    zip_.reset();
    root_.reset();
    UICMirel1::detail::forgetFontFiles();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  void onUI(const std::function<void()>& job) { ui_->run(job); }
  // The rows built and shown alone on the screen, drawn (window thread).
  void show(std::span<const UICMirel1::builder::SWidget> rows) {
    onUI([&] {
      UICMirel1::builder::CWindowBuilder builder(parts_);
      tree_ = builder.build(rows);
      kit_->root().add(tree_, true);
    });
    draw();
  }
  // The rows shown last taken off the screen (the screen drawn again).
  void takeDownShown() {
    onUI([&] {
      if (tree_ != nullptr) kit_->root().destroyNow(tree_);
      tree_ = nullptr;
    });
    draw();
  }
  // The whole screen drawn anew.
  void draw() {
    onUI([&] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
  }
  std::uint32_t shownAt(int x, int y) {
    std::uint32_t rgb = 0;
    onUI([&] { rgb = windowstest::shownPixel(kit_->screen(), x, y); });
    return rgb;
  }
  ::testing::AssertionResult screenMatches(const std::string& name) {
    ::testing::AssertionResult matches = ::testing::AssertionFailure() << "not compared";
    onUI([&] { matches = windowstest::windowScreenMatches(*kit_, "service", name); });
    return matches;
  }

  CGalleryParts parts_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  UIF::CUIFWidget* tree_ = nullptr;
};

}  // namespace svclooktest
