// The service window's looks on the headless 480 x 272 screen: the window
// thread with the kit, the data root with the factory's fonts and the UI's
// test data set (every picture a plain field of its name's colour), the
// picture lookup and the fonts made there. A gallery builds widgets in the
// places of the window's pages with the window builder, on no models of the
// window's own, and compares the screen with the pictures beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/window_screens.h"

namespace svclooktest {

// No models and no actions of the window's own: every widget on a new
// default model.
class CNoParts final : public UICMirel1::builder::IWindowParts {
 public:
  UIF::CUIFPresentationModel* model(std::int32_t) override { return nullptr; }
  UIF::IUIFActionCB* action(std::int32_t, const char*) override { return nullptr; }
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
    onUI([&] { matches = windowstest::windowScreenMatches(kit_->screen(), "service", name); });
    return matches;
  }

  CNoParts parts_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::unique_ptr<UICMirel1::CNG2Fonts> fonts_;
  UIF::CUIFWidget* tree_ = nullptr;
};

}  // namespace svclooktest
