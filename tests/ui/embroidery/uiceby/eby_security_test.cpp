// The status of the needle and stitch-plate page: which plates embroidery
// takes with and without the cutting tool, and the needle against its
// default, from the published parameters.
#include "ui/embroidery/uiceby/eby_security_selected.h"

#include <gtest/gtest.h>

#include <memory>

#include "parameters/pari/param_ids.h"
#include "ui/sewing/uicsew/sew_models_fixture.h"

namespace eby_security_test {
namespace {

using UICEby::CUICEbyModelSecuritySelected;

class EbySecuritySelected : public sewtest::SewModels {};

// Two independent reasons raise the warning, and either one is enough. With the cutting tool on,
// the third plate named to the constructor no longer suits: STRAIGHT is refused with tool 1 and
// accepted with tool 0. A needle differing from its default warns whatever the plate, while an
// unnamed plate alone does not.
TEST_F(EbySecuritySelected, AWrongPlateForTheToolOrAnotherNeedleThanTheDefaultIsTheWarning) {
  std::unique_ptr<CUICEbyModelSecuritySelected> model;
  sewtest::CChanges changes;
  onScreen([&] {
    model = std::make_unique<CUICEbyModelSecuritySelected>("STRAIGHT");
    model->addCallback(&changes);
  });
  struct SCase {
    const char* plate;
    std::int32_t tool;
    const char* needle[2];  // current, default
    bool selected;
  };
  const SCase cases[] = {
      {"CUT", 1, {"N80", "N80"}, false},        {"STEP_CUT", 1, {"N80", "N80"}, false},
      {"STRAIGHT", 1, {"N80", "N80"}, true},    {"STRAIGHT", 0, {"N80", "N80"}, false},
      {"CUT", 0, {"N80", "N80"}, false},        {"STEP_CUT", 0, {"N80", "N80"}, false},
      {"ZIGZAG", 0, {"N80", "N80"}, true},      {"ZIGZAG", 1, {"N80", "N80"}, true},
      {"", 1, {"N80", "N80"}, false},           {"CUT", 1, {"N90", "N80"}, true},
      {"", 0, {"N90", "N80"}, true},            {"STRAIGHT", 0, {"N70", "N80"}, true},
  };
  for (const SCase& c : cases) {
    publish(PARI::VYX_STITCH_PLATE_NAME, std::string(c.plate));
    publish(PARI::EBY_USE_CUTTING_TOOL, c.tool);
    // The parameter carries two values here, the current needle and its default, and the model
    // compares the two.
    publish(PARI::VYX_NEEDLE_NAME, std::string(c.needle[0]), std::string(c.needle[1]));
    bool selected = false;
    onScreen([&] { selected = model->isSelected(); });
    EXPECT_EQ(selected, c.selected) << c.plate << " tool " << c.tool << " needle " << c.needle[0];
  }
  // Twelve rows with three publications each give 36. Rows repeat values such as N80, so a
  // publication that changes nothing must notify as well.
  EXPECT_EQ(changes.count, 36) << "every publication of the three notifies";
  PARI::detail::forgetLastParameterValues();
  onScreen([&] {
    EXPECT_FALSE(model->isSelected()) << "nothing published";
    // changes is declared after model and is destroyed before it, so the callback has to be taken
    // off while both still exist.
    model->removeCallback(&changes);
    model.reset();
  });
}

TEST_F(EbySecuritySelected, WithoutAThirdPlateOnlyTheCutPlatesSuit) {
  std::unique_ptr<CUICEbyModelSecuritySelected> model;
  // With an empty third plate name, STRAIGHT warns even with the tool off, the combination the
  // test above accepts.
  onScreen([&] { model = std::make_unique<CUICEbyModelSecuritySelected>(""); });
  publish(PARI::EBY_USE_CUTTING_TOOL, std::int32_t{0});
  publish(PARI::VYX_STITCH_PLATE_NAME, std::string("STRAIGHT"));
  onScreen([&] {
    EXPECT_TRUE(model->isSelected());
    model.reset();
  });
}

}  // namespace
}  // namespace eby_security_test
