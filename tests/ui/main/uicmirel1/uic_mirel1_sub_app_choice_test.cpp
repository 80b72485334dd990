// The main application chooses the sub-application of a run mode and sub
// mode, keeping Sewing or Embroidery on screen under the Service pages that
// open over them, and which of the windows that open by themselves may do so.
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace uic_mirel1_sub_app_choice_test {
namespace {

using App = UICMirel1::CUIMainApp;

struct ChoiceCase {
  std::int32_t runMode;
  std::int32_t subMode;
  App::ESubApp current;
  App::ESubApp expected;
};

constexpr std::array kChoices = {
    // By run mode.
    ChoiceCase{0, 0, App::eSubAppNone, App::eSubAppSewing},
    ChoiceCase{1, 0, App::eSubAppSewing, App::eSubAppEmbroidery},
    ChoiceCase{2, 0, App::eSubAppNone, App::eSubAppService},
    ChoiceCase{3, 1, App::eSubAppSewing, App::eSubAppSetup},
    ChoiceCase{4, 0, App::eSubAppNone, App::eSubAppService},
    ChoiceCase{5, 0, App::eSubAppSewing, App::eSubAppSetup},
    ChoiceCase{6, 0, App::eSubAppSewing, App::eSubAppKLV},
    // QuiltMotion and unknown run modes show none.
    ChoiceCase{7, 0, App::eSubAppSewing, App::eSubAppNone},
    ChoiceCase{8, 0, App::eSubAppSewing, App::eSubAppNone},
    ChoiceCase{-1, 0, App::eSubAppNone, App::eSubAppNone},
    // A Service page over Embroidery or Sewing keeps it; Default and Idle
    // switch to Service, as does any page over another sub-application.
    ChoiceCase{2, 14, App::eSubAppEmbroidery, App::eSubAppEmbroidery},
    ChoiceCase{2, 14, App::eSubAppSewing, App::eSubAppSewing},
    ChoiceCase{2, 0, App::eSubAppEmbroidery, App::eSubAppService},
    ChoiceCase{2, 1, App::eSubAppSewing, App::eSubAppService},
    ChoiceCase{2, 14, App::eSubAppSetup, App::eSubAppService},
    ChoiceCase{2, 14, App::eSubAppKLV, App::eSubAppService},
    ChoiceCase{2, 14, App::eSubAppNone, App::eSubAppService},
    // Sub modes that choose whatever the run mode.
    ChoiceCase{0, 130, App::eSubAppSewing, App::eSubAppEmbroidery},
    ChoiceCase{0, 129, App::eSubAppNone, App::eSubAppEmbroidery},
    ChoiceCase{3, 5, App::eSubAppSewing, App::eSubAppKLV},
    ChoiceCase{0, 6, App::eSubAppSewing, App::eSubAppKLV},
    ChoiceCase{1, 91, App::eSubAppEmbroidery, App::eSubAppSewing},
    ChoiceCase{2, 130, App::eSubAppSewing, App::eSubAppEmbroidery},
    ChoiceCase{7, 91, App::eSubAppNone, App::eSubAppSewing},
};

TEST(MirelSubAppChoice, RunModeThenSubModeChooseTheSubApplication) {
  for (const ChoiceCase& c : kChoices) {
    EXPECT_EQ(App::chooseSubApp(c.runMode, c.subMode, c.current), c.expected)
        << "run mode " << c.runMode << ", sub mode " << c.subMode << ", current " << int{c.current};
  }
}

struct EnableCase {
  std::int32_t runMode;
  std::int32_t subMode;
  bool bobbinWinderSpeed;
  bool maintenance;
};

constexpr std::array kEnables = {
    EnableCase{0, 0, true, true},    EnableCase{1, 0, true, true},     EnableCase{3, 158, true, true},
    EnableCase{6, 5, true, true},    EnableCase{2, 0, true, false},    EnableCase{2, 14, true, false},
    EnableCase{2, 45, false, false}, EnableCase{2, 64, false, false},  EnableCase{2, 84, false, false},
    EnableCase{0, 84, true, true},   EnableCase{4, 0, false, false},   EnableCase{5, 0, false, false},
    EnableCase{7, 0, false, false},  EnableCase{-1, 0, false, false},
};

TEST(MirelSubAppChoice, RunModeAndSubModeEnableTheBobbinWinderAndMaintenanceModels) {
  for (const EnableCase& c : kEnables) {
    EXPECT_EQ(App::isBobbinWinderSpeedEnabled(c.runMode, c.subMode), c.bobbinWinderSpeed)
        << "run mode " << c.runMode << ", sub mode " << c.subMode;
    EXPECT_EQ(App::isMaintenanceEnabled(c.runMode), c.maintenance) << "run mode " << c.runMode;
  }
}

}  // namespace
}  // namespace uic_mirel1_sub_app_choice_test
