// The stitch-pattern store of the factory data, read by a whole start: the
// device "Utility" lists every utility stitch the stitch supply looks up, each
// entry's combination is read from its import file, and the securing-stitch
// data reaches the processor, so no basic securing stands in for any of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "start_up_run.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"
#include "support/msg_bus_runtime.h"

namespace factory_stitches_run_test {
namespace {

using REZ::Csew_pattern_type;
using REZ::TElementPtr;

// The pattern type of the combination's first pattern; -1 without one.
std::int32_t typeOf(const TElementPtr& combination) {
  const TElementPtr pattern = combination.isNull() ? TElementPtr() : combination->getChild(0);
  const PARI::TParameterConstPtr type =
      pattern.isNull() ? PARI::TParameterConstPtr() : pattern->getConstProperty(PARI::SEW_PATTERN_TYPE);
  const PARI::CVariant* value = type.isNull() ? nullptr : type->getValue(PARI::TEMP, true);
  return value != nullptr ? value->getLong() : -1;
}

// The stitches of the first segment of the first pattern.
std::int32_t actionsOf(const TElementPtr& combination) {
  const TElementPtr pattern = combination.isNull() ? TElementPtr() : combination->getChild(0);
  const TElementPtr segment = pattern.isNull() ? TElementPtr() : pattern->getChild(0);
  return segment.isNull() ? 0 : segment->getChildCount();
}

class FactoryStitches : public apptest::StartUpRun {
 protected:
  // The storage devices are found through the device manager, which the
  // start-up run installs as the emulator does.
  void TearDown() override {
    runner_.reset();
    // A failed check leaves the run going: it ends in order all the same.
    StartUpRun::TearDown();
  }
  void onSewingThread(std::function<void()> job) {
    if (!runner_) runner_ = std::make_unique<vyxtest::CRunner>(SWCI::getSewingControllerThread());
    runner_->run(std::move(job));
  }
  bool saw(const std::string& part) {
    for (const std::string& line : capture_->lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::unique_ptr<vyxtest::CRunner> runner_;
};

TEST_F(FactoryStitches, EveryUtilityStitchIsReadFromTheStoreAndNoBasicSecuringStandsIn) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  EXPECT_FALSE(saw("basic securing will be used instead"));
  EXPECT_FALSE(saw("cannot be used for securing stitches"));
  EXPECT_FALSE(saw("not in class catalog"));
  EXPECT_FALSE(saw("was not loaded"));

  struct SKind {
    const char* name;
    std::int32_t type;
    TElementPtr (REZ::CRez2003StitchManager::*get)();
  };
  const std::vector<SKind> kinds{
      {"tie-up regular", Csew_pattern_type::TIE_UP_STITCHES_REGULAR,
       &REZ::CRez2003StitchManager::getTieUpRegular},
      {"tie-up step stitch", Csew_pattern_type::TIE_UP_STITCHES_STEP_STITCH,
       &REZ::CRez2003StitchManager::getTieUpStepStitch},
      {"tie-up decorative", Csew_pattern_type::TIE_UP_STITCHES_DECORATIVE_STITCH,
       &REZ::CRez2003StitchManager::getTieUpDecorative},
      {"tie-up buttonhole", Csew_pattern_type::TIE_UP_STITCHES_BUTTONHOLE,
       &REZ::CRez2003StitchManager::getTieUpButtonhole},
      {"securing in line", Csew_pattern_type::SECURING_IN_LINE_STYLE,
       &REZ::CRez2003StitchManager::getSecuringInLine},
      {"securing on position", Csew_pattern_type::SECURING_ON_POSITION_STYLE,
       &REZ::CRez2003StitchManager::getSecuringOnPosition},
  };
  REZ::CRez2003StitchManager* const manager = REZ::CRez2003StitchManager::findInstance();
  ASSERT_NE(manager, nullptr);
  for (const SKind& kind : kinds) {
    TElementPtr stitch;
    onSewingThread([&] { stitch = (manager->*kind.get)(); });
    ASSERT_FALSE(stitch.isNull()) << kind.name;
    EXPECT_EQ(typeOf(stitch), kind.type) << kind.name;
    EXPECT_GE(actionsOf(stitch), 2) << kind.name << ": a stitch needs two needle positions";
  }
  TElementPtr connector;
  onSewingThread([&] { connector = manager->getConnectingStitchPattern(); });
  ASSERT_FALSE(connector.isNull());
  const PARI::TParameterConstPtr type = connector->getConstProperty(PARI::SEW_PATTERN_TYPE);
  ASSERT_FALSE(type.isNull());
  EXPECT_EQ(type->getValue(PARI::TEMP, true)->getLong(), Csew_pattern_type::CONNECTING_STITCH);

  // The store was imported: what the next start reads is in the archive.
  EXPECT_TRUE(root_->exists("SewStitches.oba"));
  EXPECT_FALSE(root_->exists("SEW_DATA/Utility/TieUpRegular.xml"));

  runner_.reset();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

}  // namespace
}  // namespace factory_stitches_run_test
