// Test support for the main application's system windows: the kit on a
// screen of 480 x 272 whose pixels a test reads, the screen thread "UI", a
// picture source that answers every name with a plain field of its own
// colour, touches at screen points, kit timer ticks, walks over a widget
// tree, and components' sub-applications without windows. The members are
// compiled once, in system_window_runtime.cpp (the test-support library
// vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "support/folder_image_factory.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/util/uicutil/kit_screen.h"

namespace mirel1test {

// The colour every picture of a name is drawn in: a plain field, never
// white, so that keying on white leaves it whole.
std::uint32_t pictureColour(const std::string& name);

// A picture source whose every name is a field of its colour, 8 x 8, read
// as a PNG stream, so that the provider's keying applies to it.
class CPlainPictures final : public vyxtest::FolderImageFactory {
 public:
  static constexpr int kSide = 8;
  CPlainPictures();
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override;
  bool exists(std::string_view) override;
};

// One picture of a look: the name, whether it is keyed on white, and the
// widget state of the look.
struct SPicture {
  std::string name;
  bool keyed;
  std::int32_t state;
};

// The widgets of a tree, depth first; a deck's cards whether shown or not.
void forEachWidget(peg::PegThing* thing, const std::function<void(UIF::CUIFWidget&)>& visit);

// A component's sub-application without windows of its own, made and
// taken through create as its sub-application's container does; `end`
// terminates its children.
template <class TSubApp>
class CComponent final : public TSubApp {
 public:
  static std::unique_ptr<CComponent> made() {
    auto component = std::make_unique<CComponent>();
    EXPECT_TRUE(component->create());
    EXPECT_TRUE(component->getContainer().create());
    EXPECT_TRUE(component->getContainer().resolveRelations());
    return component;
  }
  void activate(UICI::CUIConfirmationTokenPtr) override {}
  void deactivate(UICI::CUIConfirmationTokenPtr) override {}
};

class SystemWindowRuntime : public vyxtest::ChannelRuntime {
 protected:
  SystemWindowRuntime();
  ~SystemWindowRuntime() override;

  void SetUp() override;
  void TearDown() override;
  template <class F>
  void onUi(F&& f) {
    ui_->run(std::forward<F>(f));
  }
  // The kit's messages that wait, handled, and what they changed drawn.
  void dispatchAll();
  // Kit timer ticks of 50 ms, each with what it sent.
  void tick(int ticks);
  // A finger down and up at a screen point; the kit finds what is there.
  void touch(int x, int y);
  // The whole screen drawn anew from the tree.
  void redraw();
  std::uint32_t pixel(int x, int y);
  // Whether any pixel of the area has the colour.
  bool anyPixel(int left, int top, int right, int bottom, std::uint32_t colour);

  // The pictures of every look of the tree.
  static std::vector<SPicture> picturesOf(peg::PegThing* root);

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  CPlainPictures pictures_;
  vyxtest::CRunner* ui_ = nullptr;
};

}  // namespace mirel1test
