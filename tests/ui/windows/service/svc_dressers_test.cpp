// The dressers of the service window's test pages: 88 of them, named and
// ordered as the window's statics, each a look of its kind with its own
// texts and pictures (the whole set as a reviewed text, a line per dresser);
// light cyan stored as the UI's own, the small hoop's pale yellow at alpha
// 2, the OK/ESC button's picture changing when touched; a dresser used by
// two widgets gives each its own looks and text provider.
#include "ui/windows/service/svc_dressers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/widget_tree_dump.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/windows/window_bed.h"

namespace svc_dressers_test {
namespace {

using UICMirel1::service::dressers;
using UICMirel1::service::findDresser;

class SvcDressers : public windowstest::WindowBed {
 protected:
  SvcDressers() : WindowBed("service") {}

  // The dresser's look on a new panel, as text (screen thread).
  static std::string dressed(const UICMirel1::builder::SLook& dresser) {
    UIF::CUIFPanel panel(0, 0, 90, 58, 0, 0);
    UICMirel1::builder::applyLook(&panel, dresser, nullptr);
    return vyxtest::detail::lookText(panel);
  }
};

TEST_F(SvcDressers, ThereAreEightyEightNamedOnceInTheOrderOfTheWindowsStatics) {
  ASSERT_EQ(dressers().size(), 88u);
  EXPECT_STREQ(dressers().front().name, "dressBadge6g");
  EXPECT_STREQ(dressers()[43].name, "dressArrowH2");
  EXPECT_STREQ(dressers().back().name, "dressBadge4e");
  std::set<std::string> names;
  for (const auto& dresser : dressers()) {
    EXPECT_TRUE(names.insert(dresser.name).second) << dresser.name;
    EXPECT_EQ(findDresser(dresser.name), &dresser);
  }
  EXPECT_EQ(findDresser("dressNothing"), nullptr);
}

// Every dresser's looks as the reviewed text: states, draw modes, colours,
// pictures with their places, texts with place, colour and font.
TEST_F(SvcDressers, EveryDresserGivesTheLooksOfItsKindWithItsOwnValues) {
  std::string all;
  onUi([&] {
    for (const auto& dresser : dressers()) all += std::string(dresser.name) + ":" + dressed(dresser) + "\n";
  });
  EXPECT_TRUE(vyxtest::matchesTreeFile(all, vyxtest::factoryDir() + "/../tests/ui/windows/service/screens/dressers.txt"));
}

TEST_F(SvcDressers, TheirColoursAndPicturesAreStoredAsTheUiDrawsThem) {
  const struct {
    const char* dresser;
    const char* part;
  } cases[] = {
      {"dressHoopSmall", " s0:m7 fill=#FFFF80/02 bg=SMALLHOOP_INFO(1,0,1,0,0)"},
      {"dressHoopMedium", " s0:m7 fill=#FFFF80/00 bg=MIDDLEHOOP_INFO(1,0,1,0,0)"},
      {"dressOkEscButton", " s0:m4 bg=OK(1,0,1,0,0) s2:m6 fill=#A0F0F5/00 bg=ESC(1,0,1,0,0)"},
      {"dressArrowH2", " s2:m6 fill=#A0F0F5/00"},
      {"dressLetterButton6d", " s2:m6 fill=#A0F0F5/02"},
      {"dressBadge6g", " s0:m2 fill=#FFFF00/00 bg=VYX_RESET_SETTINGS(1,0,1,0,0) label=\"g\"(0,7,0,0,1),#226AFF/00,font4"},
      {"dressBadge3a", " bg=SENSOR_LOWER_SWIVEL(2,0,1,0,0)"},
      {"dressMessageSaveFailed", " s0:m1 label=\"Failed to save settings!\"(0,8,1,0,1),#FF0000/00,font4"},
  };
  onUi([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.dresser);
      const auto* dresser = findDresser(c.dresser);
      ASSERT_NE(dresser, nullptr);
      EXPECT_NE(dressed(*dresser).find(c.part), std::string::npos) << dressed(*dresser);
    }
  });
}

TEST_F(SvcDressers, ADresserOfTwoWidgetsGivesEachItsOwnLooksAndText) {
  onUi([&] {
    const auto* dresser = findDresser("dressMessageSaving");
    ASSERT_NE(dresser, nullptr);
    UIF::CUIFPanel first(0, 0, 480, 46, 0, 0);
    UIF::CUIFPanel second(0, 0, 480, 46, 0, 0);
    UICMirel1::builder::applyLook(&first, *dresser, nullptr);
    UICMirel1::builder::applyLook(&second, *dresser, nullptr);
    UIF::CUIFVisualAspect* a = first.findVisualAspect(0);
    UIF::CUIFVisualAspect* b = second.findVisualAspect(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    ASSERT_NE(a->getLabelText(), nullptr);
    ASSERT_NE(b->getLabelText(), nullptr);
    EXPECT_NE(a->getLabelText()->getProvider(), b->getLabelText()->getProvider());
    EXPECT_STREQ(a->getLabelText()->getProvider()->getText(), "Saving... Please wait!");
    EXPECT_STREQ(b->getLabelText()->getProvider()->getText(), "Saving... Please wait!");
  });
}

}  // namespace
}  // namespace svc_dressers_test
