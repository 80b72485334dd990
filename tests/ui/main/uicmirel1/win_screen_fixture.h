// Test support for the main application's generated windows: the window's
// real model on the screen thread, the GUI kit on a 480 x 272 screen, the
// UI data set of the factory folder in a data root with the bitmap lookup
// over it, and the window itself. A test touches the screen, lets timer
// ticks pass and looks at the pixels the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/ui_model_fixture.h"

namespace mirel1test {

// The widget of the kind whose screen rectangle is r (with `cornerOnly`,
// whose top-left corner is r's), searched depth first among what is on the
// screen below the thing.
template <class T>
T* findOnScreen(peg::PegThing* from, const peg::PegRect& r, bool cornerOnly) {
  for (peg::PegThing* child = from->first(); child != nullptr; child = child->next()) {
    const peg::PegRect& at = child->real();
    const bool matches = cornerOnly ? at.left == r.left && at.top == r.top : at == r;
    if (auto* found = dynamic_cast<T*>(child); found != nullptr && matches) return found;
    if (T* deeper = findOnScreen<T>(child, r, cornerOnly)) return deeper;
  }
  return nullptr;
}

template <class TModel, class TWindow>
class TWindowOnScreen : public uicutiltest::ScreenModelRuntime<TModel> {
 protected:
  using Base = uicutiltest::ScreenModelRuntime<TModel>;

  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    UIF::CUIFWidget::flushRedraw();
    Base::SetUp();
    this->onScreen([&] { window_ = std::make_unique<TWindow>(this->model_.get()); });
  }
  void TearDown() override {
    this->onScreen([&] { window_.reset(); });
    dispatchAll();
    Base::TearDown();
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    kit_.reset();
    zip_.reset();
    root_.reset();
    PARI::detail::forgetLastParameterValues();
  }
  void makeOnScreen() override { bitmaps_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>(); }
  void dropOnScreen() override {
    decoded_.clear();
    bitmaps_.reset();
  }

  // The kit's waiting messages handled and the screen drawn.
  void dispatchAll() {
    this->onScreen([&] {
      (void)kit_->root().execute();
      UIF::CUIFWidget::flushRedraw();
    });
  }
  // Timer ticks of 50 ms, each followed by what it sent.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      this->onScreen([&] {
        kit_->queue().timerTick();
        (void)kit_->root().execute();
      });
    }
    dispatchAll();
  }
  // A finger down and up at the screen point.
  void touch(int x, int y) {
    for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      kit_->queue().push(m);
    }
    dispatchAll();
  }
  std::uint32_t shownAt(int x, int y) const {
    const auto& screen = kit_->screen();
    return screen.shownBuffer()[y * screen.pitch() + x] & 0xFFFFFFu;
  }
  template <class T>
  T* at(const peg::PegRect& r, bool cornerOnly = false) {
    T* found = nullptr;
    this->onScreen([&] { found = findOnScreen<T>(&kit_->root(), r, cornerOnly); });
    return found;
  }
  // The dialogs on the screen's root.
  int dialogsOnRoot() {
    int count = 0;
    this->onScreen([&] { count = uicutiltest::dialogsOn(kit_->root()); });
    return count;
  }

  // The share of the named picture's pixels inside the probed area that the
  // screen shows where the placement puts the picture in the area it is
  // placed in (its white left out when it is drawn white-transparent); 0
  // when no pixel of it falls into the probed area.
  double pictureShare(const char* name, const peg::PegRect& placedIn, const peg::PegRect& probed,
                      bool whiteTransparent = true,
                      const UIF::CUIFAlignment& where = UIF::CUIFAlignment(1, 0, 1, 0, false)) {
    const peg::PegBitmap* picture = decoded(name);
    if (picture == nullptr) {
      ADD_FAILURE() << name << " does not decode";
      return 0.0;
    }
    const peg::PegRect at = where.computeRect(placedIn, picture->width, picture->height, nullptr);
    int total = 0;
    int shown = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const int sx = at.left + x;
        const int sy = at.top + y;
        if (sx < probed.left || sx > probed.right || sy < probed.top || sy > probed.bottom) continue;
        if (sx < 0 || sy < 0 || sx >= 480 || sy >= 272) continue;
        const std::uint32_t own = picture->pixels32()[y * picture->width + x] & 0xFFFFFFu;
        if (whiteTransparent && own == 0xFFFFFFu) continue;
        ++total;
        if (shownAt(sx, sy) == own) ++shown;
      }
    }
    return total == 0 ? 0.0 : static_cast<double>(shown) / total;
  }
  double pictureShare(const char* name, const peg::PegRect& area, bool whiteTransparent = true) {
    return pictureShare(name, area, area, whiteTransparent);
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<TWindow> window_;

 private:
  // The picture as the data set holds it, decoded once.
  const peg::PegBitmap* decoded(const char* name) {
    const peg::PegBitmap* picture = nullptr;
    this->onScreen([&] {
      MMU::CRcPtr<UIF::CUIFStreamedBitmapProvider> provider(new UIF::CUIFStreamedBitmapProvider());
      if (provider->initFromStream(bitmaps_->openStream(name))) {
        picture = provider->getBitmap();
        decoded_.push_back(provider);
      }
    });
    return picture;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  std::vector<MMU::CRcPtr<UIF::CUIFStreamedBitmapProvider>> decoded_;
};

}  // namespace mirel1test
