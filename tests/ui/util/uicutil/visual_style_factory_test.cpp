/*
 * Drives the visual style factory from a published GUI style number through to pixels on a
 * recording screen. The fixture writes a wallpaper archive, publishes a style and reads back which
 * set became current, whether a picture decoded and whether a redraw was queued. Further tests
 * fetch a set by name and apply it to test widgets, either directly or as the draw hook while
 * drawing. That hook is shared by all widgets, so tests that set it by hand clear it before the
 * factory goes.
 */
#include "ui/util/uicutil/visual_style_factory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/peg/peg_presentation_manager.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/widget_fixture.h"
#include "kit_screen.h"

namespace visual_style_factory_test {
namespace {

using UICUtil::CUIVisualStyleFactory;
using uiftest::CTestModel;
using uiftest::CTestWidget;

std::string image(const char* name) {
  std::string bytes;
  // A true result means the file could not be read. The failure is recorded and empty bytes are
  // returned, so the test goes on to its other checks.
  if (osl::readWholeFile(vyxtest::factoryDir() + "/../tests/ui/framework/uif/images/" + name, bytes)) {
    ADD_FAILURE() << "no fixture image " << name;
  }
  return bytes;
}

// Notes the GUI styles asked for.
class CStyleRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CStyleRequests() { setParamFilter(PARI::VYX_GUI_STYLE, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
    // A request without a numeric value is noted as -1 instead of being skipped, so it would still
    // break the comparison with the expected list.
    styles.push_back(value != nullptr && value->isNumeric() ? value->getLong() : -1);
  }
  std::vector<std::int32_t> styles;
};

// A data root with the wallpaper archive the test writes, the kit on a
// screen and one factory on the screen thread "UI".
class VisualStyleFactory : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Remembered values outlast a fixture. Tests that expect nothing to be published would
    // otherwise see the style of an earlier test, hence the same call in TearDown.
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    ui_ = &thread("UI", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    // Made last, on its own thread, when the kit, the data root and the archive handler are in
    // place; TearDown takes them down in the reverse order.
    factory = makeOn<CUIVisualStyleFactory>(*ui_);
  }
  void TearDown() override {
    ui_->run([this] { factory.reset(); });
    EXPECT_EQ(UIF::CUIFWidget::getDrawHook(), nullptr) << "the factory takes its set away";
    // Clears the hook even if the check above failed, so that one broken test does not leave a
    // dangling set to the next.
    UIF::CUIFWidget::setDrawHook(nullptr);
    zip_.reset();
    root_.reset();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // Replaces the whole archive with the given members; their order is the order in the file.
  void wallpapers(const std::vector<vyxtest::CZipMember>& members) {
    // Lets go of the container before its file is replaced, so that the next publish reads the new
    // members.
    SERI::IFileContainer::CFactory::getInstance().releaseContainer("");
    root_->write(CUIVisualStyleFactory::kWallpaperArchive, vyxtest::makeZip(members));
  }
  // Makes the style known in both ways, as the remembered last value and as the change message.
  // The factory is called directly on its thread, without the bus, so the change is done when this
  // returns.
  void publish(std::int32_t style) {
    const PARI::TParameterConstPtr parameter(new PARI::CParameter(PARI::VYX_GUI_STYLE, new PARI::CVariant(style)));
    PARI::detail::rememberLastParameterValue(parameter);
    PARI::CMsgPARParameterChanged message(parameter);
    ui_->run([&] { factory->onMessage(message); });
  }
  // Checks on the way that the current set is also the widgets' draw hook; with no current set
  // both must be null.
  std::string current() {
    UIF::CUIFStyleSet* set = factory->getCurrentSet();
    EXPECT_EQ(UIF::CUIFWidget::getDrawHook(), set);
    return set != nullptr ? set->getName() : "none";
  }
  bool hasWallpaper() {
    bool has = false;
    // Asked on the factory's thread. The job writes to a local by reference, which works because
    // run waits for it to end.
    ui_->run([&] { has = factory->getWallpaper()->getBitmap() != nullptr; });
    return has;
  }
  // Takes the waiting kit messages; true when a redraw of the whole screen
  // was among them.
  bool redrawQueued() {
    bool queued = false;
    peg::PegMessage m;
    // Goes on to the end of the queue after a match, so the next call sees just what was queued
    // since this one.
    while (!kit_->queue().isEmpty() && kit_->queue().pop(m)) {
      queued = queued || (m.type == peg::eMsgDraw && m.target == &kit_->root());
    }
    return queued;
  }

  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CUIVisualStyleFactory> factory;
};

TEST_F(VisualStyleFactory, TheStyleChoosesTheWallpaperAndTheSetShowsWhetherItsPictureDecoded) {
  const std::string png = image("picture.png");
  const std::string gif = image("still.gif");
  const std::string broken = "not a picture";
  struct Case {
    const char* what;
    std::vector<vyxtest::CZipMember> members;
    std::int32_t style;
    const char* set;
  };
  // A style is theme times 100 plus texture: 201 is theme 2 with texture 1, the first wallpaper.
  // An entry "wood_.png" names a wallpaper whose picture is wood.gif or wood.png. Set "1" is
  // expected when the picture decodes and "0" otherwise. An empty GIF counts as absent, while one
  // with unreadable content still wins over the PNG and gives "0".
  const std::vector<Case> cases{
      {"texture 1 is the first wallpaper", {{"plain_.png", png}, {"plain.png", png}}, 101, "1"},
      {"the GIF comes before the PNG", {{"wood_.png", png}, {"wood.gif", gif}, {"wood.png", broken}}, 201, "1"},
      {"a GIF that decodes nothing is not replaced by the PNG",
       {{"wood_.png", png}, {"wood.gif", broken}, {"wood.png", png}}, 101, "0"},
      {"an empty GIF leaves the PNG", {{"wood_.png", png}, {"wood.gif", ""}, {"wood.png", png}}, 101, "1"},
      {"the picture is missing", {{"broken_.png", png}}, 101, "0"},
      {"the index lies past the end", {{"plain_.png", png}, {"plain.png", png}}, 102, "0"},
      {"the second wallpaper", {{"a_.png", png}, {"a.png", broken}, {"b_.png", png}, {"b.png", png}}, 102, "1"},
      {"a wallpaper that does not decode", {{"a_.png", png}, {"a.png", broken}, {"b_.png", png}}, 301, "0"},
      {"texture 0 reads as 1", {{"plain_.png", png}, {"plain.png", png}}, 300, "1"},
  };
  // One factory goes through all cases, so the steps between them count too: after a case that
  // shows a picture, a failing one must also drop the old bitmap.
  for (const Case& c : cases) {
    wallpapers(c.members);
    publish(c.style);
    EXPECT_EQ(current(), c.set) << c.what;
    EXPECT_EQ(hasWallpaper(), std::string(c.set) == "1") << c.what;
    // Wanted even where the set stays the same, as between the first two cases, because the
    // picture behind it may have changed.
    EXPECT_TRUE(redrawQueued()) << c.what;
  }
}

TEST_F(VisualStyleFactory, WithoutWallpaperArchiveOrPublishedStyleNoSetBecomesCurrent) {
  // A change message whose parameter carries no value.
  PARI::CMsgPARParameterChanged unpublished(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_GUI_STYLE, nullptr)));
  // The archive is good here, so the missing set can only come from the missing style.
  wallpapers({{"plain_.png", image("picture.png")}, {"plain.png", image("picture.png")}});
  ui_->run([&] { factory->onMessage(unpublished); });
  EXPECT_EQ(current(), "none") << "nothing published";
  std::filesystem::remove(root_->file(CUIVisualStyleFactory::kWallpaperArchive));
  // Released after the file is gone, so that the factory cannot go on reading from the container
  // opened before.
  SERI::IFileContainer::CFactory::getInstance().releaseContainer("");
  publish(101);
  EXPECT_EQ(current(), "none");
  // The queue was not emptied in between, so this covers both steps: neither asked for a redraw.
  EXPECT_FALSE(redrawQueued());
}

TEST_F(VisualStyleFactory, TheWallpaperListReadsTheTextureAndAsksForTheThemeWithTheChosenOne) {
  // The contents are no pictures, which does not matter: the list works on names. The two names
  // ending in an underscore count as wallpapers, and "plain.png" is passed over.
  wallpapers({{"plain_.png", "x"}, {"wood_.png", "x"}, {"plain.png", "x"}});
  // Stands in for the receiver of change requests, so the style the list asks for can be read.
  std::unique_ptr<CStyleRequests> requests = makeOn<CStyleRequests>(*ui_);
  CUIVisualStyleFactory::CModelStyles* styles = nullptr;
  ui_->run([&] {
    styles = new CUIVisualStyleFactory::CModelStyles();
    // The test holds this reference by hand and gives it back on the same thread at the end.
    styles->addRef();
  });
  // The largest index, not the count: two wallpapers have the indexes 0 and 1.
  EXPECT_EQ(styles->getMax(), 1.0f);
  EXPECT_EQ(styles->getValue(), -1.0f) << "nothing published";
  EXPECT_EQ(styles->getStyleFileName(), "");
  struct Case {
    std::int32_t style;
    float value;
    const char* name;
  };
  // The value is the texture less one: 202 has texture 2 and gives 1, "wood_.png". Textures past
  // the list keep their index but have no name: 203 gives 2, and 5, which is theme 0 with texture
  // 5, gives 4.
  constexpr std::array<Case, 4> cases{{{101, 0, "plain_.png"}, {202, 1, "wood_.png"}, {203, 2, ""}, {5, 4, ""}}};
  for (const Case& c : cases) {
    // No message is sent; the list reads the remembered value anew at each call.
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_GUI_STYLE, new PARI::CVariant(c.style))));
    EXPECT_EQ(styles->getValue(), c.value) << c.style;
    EXPECT_EQ(styles->getStyleFileName(), c.name) << c.style;
  }
  // The fraction is cut off, not rounded: 1.7 becomes index 1 and so texture 2. Rounded up, it
  // would have asked for 103.
  ui_->run([&] { styles->setValue(1.7f); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(requests->styles, std::vector<std::int32_t>{102}) << "theme 0 of style 5 reads as 1: 1 x 100 + 1 + 1";
  ui_->run([&] {
    styles->release();
    requests.reset();
  });
}

// A widget of the kind with a normal and a disabled look of its own (fill
// 0x010101, draw mode 3).
CTestWidget* widget(CTestModel* model, std::int32_t kind, const char* name) {
  auto* w = new CTestWidget(0, 0, 20, 20, model);
  w->kind = kind;
  // State 0 is the normal look and state 1 the disabled one.
  for (std::int32_t state : {0, 1}) {
    MMU::CRcPtr<UIF::CUIFVisualAspect> own(new UIF::CUIFVisualAspect(state));
    own->fillColor() = UIF::CUIFColor::fromValue(0x00010101);
    own->drawMode() = 3;
    w->addVisualAspect(own.get());
  }
  // A null name leaves the widget without a style of its own, which is the case where the parent's
  // name comes into play.
  w->setStyleName(name);
  return w;
}

TEST_F(VisualStyleFactory, StyleNamesPassDownUnlessTheyBeginWithAnUnderscore) {
  using W = UIF::CUIFWidget;
  struct Case {
    const char* what;
    const char* set;
    std::int32_t parentKind;
    const char* parent;
    std::int32_t childKind;
    const char* child;
    std::uint32_t childFill;  // 0x010101: left alone
    std::int32_t childMode;
  };
  // Where the style applies, the fill or the draw mode moves away from the widget's own 0x010101
  // and 3. The cases that expect both unchanged show that no style was found: a parent's "_dialog"
  // does not reach the child, and "list" on a value button finds nothing.
  constexpr std::array<Case, 6> cases{{
      {"a panel takes its own name", "0", W::eKindPanel, nullptr, W::eKindPanel, "_dialog", 0x00FFFF00, 3},
      {"'_' names never pass down", "0", W::eKindPanel, "_dialog", W::eKindPanel, nullptr, 0x00010101, 3},
      {"a value button takes default from its panel", "0", W::eKindPanel, "default", W::eKindValueButton,
       nullptr, 0x00C0C0C0, 4},
      {"an action button takes default from its panel", "1", W::eKindPanel, "default", W::eKindActionButton,
       nullptr, 0, 4},
      {"list exists only for action buttons", "0", W::eKindPanel, nullptr, W::eKindValueButton, "list",
       0x00010101, 3},
      {"list of an action button", "0", W::eKindPanel, nullptr, W::eKindActionButton, "list", 0x00DDDDBB, 4},
  }};
  MMU::CRcPtr<CTestModel> model(new CTestModel);
  for (const Case& c : cases) {
    CTestWidget* parent = widget(model.get(), c.parentKind, c.parent);
    CTestWidget* child = widget(model.get(), c.childKind, c.child);
    // Must come before applyTo, since the child finds an inherited name through its parent.
    parent->add(child, false);
    factory->getStyleSet(c.set)->applyTo(child);
    const UIF::CUIFVisualAspect* look = child->findVisualAspect(0);
    EXPECT_EQ(look->getState(), 0);
    // The cast is needed because the accessor for the fill is not const; the look is just read
    // here.
    const UIF::CUIFColor fill = const_cast<UIF::CUIFVisualAspect*>(look)->fillColor();
    EXPECT_EQ(fill.getValue(), c.childFill) << c.what;
    EXPECT_EQ(const_cast<UIF::CUIFVisualAspect*>(look)->drawMode(), c.childMode) << c.what;
    // Takes the child along, which is why the child is not deleted on its own.
    delete parent;
  }
}

TEST_F(VisualStyleFactory, ADisabledDefaultActionButtonLosesItsFillOnlyInTheWallpaperSet) {
  MMU::CRcPtr<CTestModel> model(new CTestModel);
  // Set before the buttons are made; it is what puts them in state 1, as the assertion in the loop
  // confirms before the disabled look is examined.
  model->enabled = false;
  for (const char* set : {"0", "1"}) {
    CTestWidget* button = widget(model.get(), UIF::CUIFWidget::eKindActionButton, "default");
    ASSERT_EQ(button->getState(), 1);
    factory->getStyleSet(set)->applyTo(button);
    UIF::CUIFVisualAspect* look = button->findVisualAspect(1);
    const bool wallpaperSet = std::string(set) == "1";
    // The widget's own look had draw mode 3 and a valid fill. Set "0" leaves both conditions
    // standing, while set "1" changes the mode to 1 and takes the fill away.
    EXPECT_EQ(look->drawMode(), wallpaperSet ? 1 : 3) << set;
    EXPECT_EQ(look->fillColor().isValid(), !wallpaperSet) << set;
    delete button;
  }
}

TEST_F(VisualStyleFactory, ATransparentPanelShowsWhatLiesBeneathWhereTheDialogBarIsFilled) {
  // A colour unlike the panel's own 0x010101, so that a pixel tells whether the panel covered it.
  constexpr std::uint32_t kBeneath = 0x00336699;
  struct Case {
    const char* set;
    const char* style;
    bool beneathShows;
  };
  constexpr std::array<Case, 4> cases{{
      {"0", "_transparent", true},
      {"1", "_transparent", true},
      {"1", "_dialogbar", false},
      {"0", "_dialog", false},
  }};
  MMU::CRcPtr<CTestModel> model(new CTestModel);
  for (const Case& c : cases) {
    auto* under = new CTestWidget(0, 0, 40, 40, model.get());
    MMU::CRcPtr<UIF::CUIFVisualAspect> own(new UIF::CUIFVisualAspect(0));
    own->fillColor() = UIF::CUIFColor::fromValue(kBeneath);
    under->addVisualAspect(own.get());
    CTestWidget* panel = widget(model.get(), UIF::CUIFWidget::eKindPanel, c.style);
    under->add(panel, false);
    kit_->root().add(under, false);
    // Moves the 20 x 20 panel to cover 10 to 29 both ways within the 40 x 40 widget, leaving a
    // border where the widget beneath stays visible.
    panel->shift(10, 10);
    // Here the style is applied through the hook during draw, not by a call to applyTo.
    UIF::CUIFWidget::setDrawHook(factory->getStyleSet(c.set));
    kit_->screen().invalidate(under->clip());
    under->draw();
    const std::uint32_t* pixels = kit_->screen().drawingBuffer();
    const int pitch = kit_->screen().pitch();
    // Three points inside the panel: near its corner, in the middle and near its lower edge, so
    // that a fill covering just a part would be noticed.
    for (const auto& [x, y] : {std::pair{11, 11}, std::pair{20, 20}, std::pair{20, 28}}) {
      // The top byte is masked off, as the comparison is about the 24 bits of colour.
      const std::uint32_t shown = pixels[y * pitch + x] & 0x00FFFFFFu;
      EXPECT_EQ(shown == kBeneath, c.beneathShows) << c.set << " " << c.style << " at " << x << "," << y;
    }
    // A control point outside the panel. Without it, a widget that was not drawn at all would pass
    // where the panel is expected to cover.
    EXPECT_EQ(pixels[5 * pitch + 5] & 0x00FFFFFFu, kBeneath) << "the panel beneath is drawn";
    // Taken off the root before it is deleted, so that the root does not keep a pointer to it.
    kit_->root().remove(under, false);
    delete under;
  }
  // The hook was set by hand, so it is cleared by hand before the factory that supplied the set is
  // destroyed.
  UIF::CUIFWidget::setDrawHook(nullptr);
}

TEST_F(VisualStyleFactory, TheBlendedFillIsLightUnderDarkTextAndDarkUnderLightText) {
  // The grey of the fill near its top and near its bottom, each within bounds.
  struct Case {
    std::uint32_t ink;
    std::array<int, 2> top;
    std::array<int, 2> bottom;
  };
  // Bounds instead of exact greys, since the rows read lie one pixel in from the edges, where the
  // blend has already moved on a little. 0x303030 shows that dark ink need not be black.
  constexpr std::array<Case, 3> cases{{
      {0x00000000, {0xF0, 0xFF}, {0x80, 0xA0}},  // dark ink: white to mid grey
      {0x00303030, {0xF0, 0xFF}, {0x80, 0xA0}},
      {0x00FFFFFF, {0x60, 0x80}, {0x00, 0x10}},  // light ink: mid grey to black
  }};
  MMU::CRcPtr<CTestModel> model(new CTestModel);
  // The label is there for its ink colour; an empty text puts no letters over the pixels that are
  // read.
  const auto empty = uiftest::textOf("");
  for (const Case& c : cases) {
    CTestWidget* bar = widget(model.get(), UIF::CUIFWidget::eKindPanel, "_dialogbar");
    bar->findVisualAspect(0)->labelText()->set(empty.get(), UIF::CUIFAlignment(), UIF::CUIFColor::fromValue(c.ink),
                                               nullptr);
    kit_->root().add(bar, false);
    UIF::CUIFWidget::setDrawHook(factory->getStyleSet("1"));
    kit_->screen().invalidate(bar->clip());
    bar->draw();
    const std::uint32_t* pixels = kit_->screen().drawingBuffer();
    const int pitch = kit_->screen().pitch();
    // One byte is enough for a grey, whose three parts are equal. Column 10 is the middle of the
    // bar, and rows 1 and 18 lie just inside its 20 rows.
    const auto grey = [&](int y) { return static_cast<int>(pixels[y * pitch + 10] & 0xFFu); };
    EXPECT_GE(grey(1), c.top[0]) << "top under ink " << std::hex << c.ink;
    EXPECT_LE(grey(1), c.top[1]) << "top under ink " << std::hex << c.ink;
    EXPECT_GE(grey(18), c.bottom[0]) << "bottom under ink " << std::hex << c.ink;
    EXPECT_LE(grey(18), c.bottom[1]) << "bottom under ink " << std::hex << c.ink;
    kit_->root().remove(bar, false);
    delete bar;
  }
  UIF::CUIFWidget::setDrawHook(nullptr);
}

TEST_F(VisualStyleFactory, TheWallpaperStylesOfSetOneShowTheFactorysWallpaper) {
  // The style name is looked up by widget kind, so "_wallpaper" has to be there for panels and
  // card decks alike.
  for (std::int32_t group : {UIF::CUIFWidget::eKindPanel, UIF::CUIFWidget::eKindCardDeck}) {
    MMU::CRcPtr<CTestModel> model(new CTestModel);
    CTestWidget* panel = widget(model.get(), group, "_wallpaper");
    panel->findVisualAspect(0)->backgroundBitmap();
    factory->getStyleSet("1")->applyTo(panel);
    UIF::CUIFBitmapDescriptor* background = panel->findVisualAspect(0)->getBackgroundBitmap();
    // Compared by identity: the style must point to the factory's own wallpaper object. No archive
    // is written in this test, so the link has to be there even without a picture.
    EXPECT_EQ(background->getProvider(), factory->getWallpaper()) << group;
    EXPECT_EQ(background->getDrawMode(), 3) << group;
    delete panel;
  }
}

}  // namespace
}  // namespace visual_style_factory_test
