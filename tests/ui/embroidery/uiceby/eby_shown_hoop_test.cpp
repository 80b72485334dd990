// The hoop the embroidery screens show follows the hoop model: the hoop the
// module reports, and then the hoop the user picks, reach the combined
// design's snapshot, from which the drawer, the endless preview and the
// positions take their hoop.
#include "ui/embroidery/uiceby/eby_shown_hoop.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/embroidery/uiceby/eby_designs_fixture.h"

namespace eby_shown_hoop_test {
namespace {

using UICEby::CUICEbyModelHoop;
using UICEby::CUICEbyShownHoop;

class EbyShownHoop : public vyxtest::EbyDesignsTest {
 protected:
  void SetUp() override {
    EbyDesignsTest::SetUp();
    onWindow([this] {
      ASSERT_TRUE(types_.load());
      hoop_ = new CUICEbyModelHoop();
      shown_ = std::make_unique<CUICEbyShownHoop>(hoop_.get(), types_, *designs_);
    });
  }
  void TearDown() override {
    onWindow([this] {
      shown_.reset();
      hoop_ = nullptr;
    });
    EbyDesignsTest::TearDown();
  }
  // The module reports the hoop type on the window thread, as the control's
  // status brings it.
  void attach(std::int32_t type) {
    onWindow([&] {
      UICEby::SEbyControlStatus status;
      status.hoopType = type;
      status.hoopIndex = types_.hoopOf(type);
      hoop_->takeStatus(status);
    });
    refresh();
  }
  void choose(std::int32_t hoop) {
    onWindow([&] { hoop_->setValue(static_cast<float>(hoop)); });
    refresh();
  }

  UICEby::CUICEbyHoopTypes types_;
  MMU::CRcPtr<CUICEbyModelHoop> hoop_;
  std::unique_ptr<CUICEbyShownHoop> shown_;
};

TEST_F(EbyShownHoop, TheAttachedHoopAndThenTheChosenOneAreTheHoopOfTheDesigns) {
  refresh();
  EXPECT_EQ(snapshot().hoopType, 0) << "no hoop known: the parameter's fallback, unpublished";
  // The factory's table: type 10 is the large hoop (screens' hoop 4), 106
  // the multi-position hoop of the second family (screens' hoop 3, first
  // of the table's as type 6), and the first type of the screens' hoop 1
  // is 5.
  struct SCase {
    const char* what;
    bool attachIt;
    std::int32_t value;
    std::int32_t type;
  };
  constexpr SCase kCases[] = {
      {"the large hoop put on the module", true, 10, 10},
      {"a hoop of the second family keeps its own type", true, 106, 106},
      {"another hoop picked on the hoop page", false, 1, 5},
      {"the attached hoop picked again shows its own type", false, 3, 106},
      {"the hoop taken off: the pick stays, by the table's type", true, 0, 6},
  };
  for (const SCase& c : kCases) {
    if (c.attachIt) {
      attach(c.value);
    } else {
      choose(c.value);
    }
    EXPECT_EQ(snapshot().hoopType, c.type) << c.what;
    EXPECT_EQ(shown_->getShownType(), c.type) << c.what;
  }
}

TEST_F(EbyShownHoop, PositionsAreMeasuredFromTheCentreOfTheShownHoop) {
  attach(10);
  // The large hoop, 2600 x 4000: its centre in the middle.
  EXPECT_EQ(snapshot().hoopCentreX, 1300);
  EXPECT_EQ(snapshot().hoopCentreY, 2000);
  choose(1);
  // The medium hoop, 1000 x 1300.
  EXPECT_EQ(snapshot().hoopCentreX, 500);
  EXPECT_EQ(snapshot().hoopCentreY, 650);
}

}  // namespace
}  // namespace eby_shown_hoop_test
