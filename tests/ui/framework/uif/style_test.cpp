/*
 * Applies named styles to widgets and checks which widgets change and which parts of their look
 * are copied. A set holds groups, one per widget kind; a group holds styles by name, and a style
 * holds one look per state. Applying the set to a widget searches from its own style name up
 * through its parents. Widgets start with a fill that differs from the style's, so the fill colour
 * alone shows whether a style took effect. Both explicit calls and the draw hook are covered.
 */
#include "ui/framework/uif/style.h"

#include <gtest/gtest.h>

#include <array>

#include "ui/framework/uif/widget_fixture.h"

namespace style_test {
namespace {

using uiftest::CFakeBitmapProvider;
using uiftest::CTestModel;
using uiftest::CTestWidget;
using uiftest::rgb;
using UIF::CUIFStyle;
using UIF::CUIFStyleGroup;
using UIF::CUIFStyleSet;
using UIF::CUIFVisualAspect;

constexpr std::uint32_t kStyleFill = 0x00123456;

// A set with one panel group of the styles "blue", "_box" and "self", each
// with a normal look of fill 0x123456 and draw mode 7.
class UIFStyles : public uiftest::CWidgetTest {
 protected:
  void SetUp() override {
    CWidgetTest::SetUp();
    auto* group = new CUIFStyleGroup(UIF::CUIFWidget::eKindPanel);
    for (const char* name : {"blue", "_box", "self"}) {
      auto* style = new CUIFStyle(name);
      MMU::CRcPtr<CUIFVisualAspect> look(new CUIFVisualAspect(0));
      look->fillColor() = UIF::CUIFColor::fromValue(kStyleFill);
      look->fillColor().setValid(true);
      // Not 0, because a style's draw mode of 0 is not copied to the widget.
      look->drawMode() = 7;
      EXPECT_TRUE(style->addAspect(look.get()));
      EXPECT_TRUE(group->addStyle(style));
    }
    EXPECT_TRUE(set.addGroup(group));
    model = MMU::CRcPtr<CTestModel>(new CTestModel);
  }
  // A widget with a normal look of its own (fill 0x010101, mode 0).
  CTestWidget* widgetNamed(const char* name) {
    // A null name leaves the widget without a style of its own, so the search goes on to its
    // parent.
    auto* w = new CTestWidget(0, 0, 20, 20, model.get());
    MMU::CRcPtr<CUIFVisualAspect> own(new CUIFVisualAspect(0));
    own->fillColor() = rgb(1, 1, 1);
    w->addVisualAspect(own.get());
    w->setStyleName(name);
    return w;
  }
  static bool restyled(CTestWidget* w) { return w->findVisualAspect(0)->fillColor().getValue() == kStyleFill; }

  CUIFStyleSet set{"skin"};
  MMU::CRcPtr<CTestModel> model;
};

TEST_F(UIFStyles, WhichWidgetsAStyleReaches) {
  struct SCase {
    const char* what;
    const char* parent;
    const char* child;
    bool parentRestyled;
    bool childRestyled;
  };
  // A null entry means no name. In the "_box" row the child finds no style although its parent has
  // one, and in the "self" row the child's own name ends the search before the parent's "blue" is
  // reached.
  constexpr std::array<SCase, 6> cases{{
      {"a name of the group", nullptr, "blue", false, true},
      {"an ordinary name is inherited", "blue", nullptr, true, true},
      {"a name that begins with '_' styles only its widget", "_box", nullptr, true, false},
      {"the child's own name is found first", "_box", "blue", true, true},
      {"self is never restyled", "blue", "self", true, false},
      {"a name outside the group", nullptr, "green", false, false},
  }};
  for (const SCase& c : cases) {
    CTestWidget* parent = widgetNamed(c.parent);
    CTestWidget* child = widgetNamed(c.child);
    // The child now belongs to the parent, so the single delete below frees both.
    parent->add(child, false);
    set.applyTo(parent);
    set.applyTo(child);
    EXPECT_EQ(restyled(parent), c.parentRestyled) << c.what;
    EXPECT_EQ(restyled(child), c.childRestyled) << c.what;
    delete parent;
  }
}

TEST_F(UIFStyles, ANameIsLookedUpOnlyInTheGroupOfTheWidgetsKind) {
  CTestWidget* w = widgetNamed("blue");
  // The set has a group for panels only, so "blue" is unknown for this kind.
  w->kind = UIF::CUIFWidget::eKindActionButton;
  set.applyTo(w);
  EXPECT_FALSE(restyled(w));
  delete w;
}

TEST_F(UIFStyles, TheSearchUpwardsStopsAtAThingThatIsNoWidget) {
  CTestWidget* top = widgetNamed("blue");
  // A plain thing sits between the two widgets, and the search does not look past it to "blue".
  auto* plain = new peg::PegThing(peg::PegRect(0, 0, 20, 20));
  top->add(plain, false);
  CTestWidget* w = widgetNamed(nullptr);
  plain->add(w, false);
  set.applyTo(w);
  EXPECT_FALSE(restyled(w));
  delete top;
}

TEST_F(UIFStyles, WhatAStyleCopies) {
  CUIFStyle style("look");
  MMU::CRcPtr<CUIFVisualAspect> source(new CUIFVisualAspect(0));
  auto provider = MMU::CRcPtr<CFakeBitmapProvider>(new CFakeBitmapProvider(2, 2));
  source->frameColor() = UIF::CUIFColor(false);  // set, not valid: removes the frame
  // The style gives its background a draw mode but no picture, so the target must keep its own
  // provider.
  source->backgroundBitmap()->setDrawMode(3);
  source->foregroundBitmap()->setBitmap(provider.get(), UIF::CUIFAlignment());
  source->foregroundBitmap()->setDrawMode(1);
  // A style's label text is not copied: the target's text and colour are expected unchanged.
  source->labelText()->set(uiftest::textOf("style").get(), UIF::CUIFAlignment(), rgb(9, 9, 9), nullptr);
  ASSERT_TRUE(style.addAspect(source.get()));

  // The style is applied directly further down, so no name is needed.
  CTestWidget* w = widgetNamed(nullptr);
  CUIFVisualAspect* target = w->findVisualAspect(0);
  target->frameColor() = rgb(0, 0, 255);
  target->drawMode() = 3;
  auto own = MMU::CRcPtr<CFakeBitmapProvider>(new CFakeBitmapProvider(2, 2));
  target->backgroundBitmap()->setBitmap(own.get(), UIF::CUIFAlignment());
  // No picture is set here, so the provider found afterwards can only have come from the style.
  target->foregroundBitmap();
  auto ownText = uiftest::textOf("own");
  target->labelText()->set(ownText.get(), UIF::CUIFAlignment(), rgb(1, 2, 3), nullptr);

  style.applyTo(w);
  EXPECT_EQ(target->fillColor().getValue(), rgb(1, 1, 1).getValue());  // not set in the style
  EXPECT_TRUE(target->fillColor().isValid());
  EXPECT_TRUE(target->frameColor().isSet());
  EXPECT_FALSE(target->frameColor().isValid());
  EXPECT_EQ(target->drawMode(), 3);  // the style's draw mode 0 is not copied
  EXPECT_EQ(target->getBackgroundBitmap()->getDrawMode(), 3);
  EXPECT_EQ(target->getBackgroundBitmap()->getProvider(), own.get());
  EXPECT_EQ(target->getForegroundBitmap()->getDrawMode(), 1);
  EXPECT_EQ(target->getForegroundBitmap()->getProvider(), provider.get());
  EXPECT_EQ(target->getLabelText()->getProvider(), ownText.get());
  EXPECT_EQ(target->getLabelText()->getColor().getValue(), rgb(1, 2, 3).getValue());
  delete w;
}

TEST_F(UIFStyles, OnlyTheAspectOfTheCurrentStateIsRestyled) {
  // Selecting the model moves the widget to state 2, for which "blue" has no look. The normal look
  // must stay as it was, even though the style has one for it.
  model->selected = true;
  CTestWidget* w = widgetNamed("blue");  // has only a normal look; its state is 2
  set.applyTo(w);
  EXPECT_FALSE(restyled(w));
  delete w;
}

TEST_F(UIFStyles, TheInstalledSetRestylesEveryWidgetBeforeItDraws) {
  CTestWidget* w = widgetNamed("blue");
  pm->add(w, false);
  // From here on the set is reached through the hook; the test never calls applyTo itself.
  UIF::CUIFWidget::setDrawHook(&set);
  drawAlone(*w);
  EXPECT_TRUE(restyled(w));
  ASSERT_FALSE(screen->drawn.empty());
  EXPECT_EQ(screen->drawn[0].kind, uiftest::SDrawn::eRectangle);
  EXPECT_EQ(screen->drawn[0].rect, peg::PegRect(1, 1, 18, 18));  // draw mode 7's shrunk fill
}

TEST_F(UIFStyles, DuplicatesAreRefused) {
  CUIFStyle style("s");
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(2));
  MMU::CRcPtr<CUIFVisualAspect> b(new CUIFVisualAspect(2));
  EXPECT_TRUE(style.addAspect(a.get()));
  EXPECT_FALSE(style.addAspect(b.get()));
  EXPECT_EQ(style.getAspect(2), a.get());
  // Only the local pointer still holds b, so the refused look was not kept by the style.
  EXPECT_EQ(b->getRefCount(), 1);

  CUIFStyleGroup group(3);
  EXPECT_TRUE(group.addStyle(new CUIFStyle("x")));
  // A local object on purpose: had the group taken ownership despite refusing, it would later
  // delete something that was never allocated with new.
  CUIFStyle again("x");
  EXPECT_FALSE(group.addStyle(&again));  // not taken: the caller keeps it
  CUIFStyleSet styles("skin");
  EXPECT_TRUE(styles.addGroup(new CUIFStyleGroup(3)));
  // The id decides, not the content: both groups are empty and use 3.
  CUIFStyleGroup sameId(3);
  EXPECT_FALSE(styles.addGroup(&sameId));
}

}  // namespace
}  // namespace style_test
