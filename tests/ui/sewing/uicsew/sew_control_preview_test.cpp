/*
 * Sends a snapshot of two patterns over the bus and checks that the control's own preview takes it
 * in and chains the patterns.
 */
#include <gtest/gtest.h>

#include "sew_control_fixture.h"
#include "combination_preview_fixture.h"

namespace sew_control_preview_test {
namespace {

using vyxtest::SewControlTest;

using sewsnaptest::combinationOf;
using sewsnaptest::line;
using sewsnaptest::SPattern;

TEST_F(SewControlTest, TheControlsCombinationPreviewFollowsTheSewingControllersSnapshots) {
  UICSew::CUICSewStitchSnapshotCombination* preview = control_->getCombinationPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_STREQ(preview->getHandlerName(), "CUICSewStitchSnaphsotCombination");
  const MSBI::TSewCombinationPtr stitches =
      combinationOf({SPattern{0, 1, {line(0, 2, 0, 1000)}}, SPattern{1, 1, {line(0, 1, 500, 1000)}}});
  bus_.bus().send(new MSBI::CMsgSewStitchSnapShot(*stitches, true));
  // The sent message is handled during this drain, so the preview is read after it.
  oxf::VirtualClock::drain();
  ASSERT_EQ(preview->getPatterns().size(), 2u);
  std::int32_t x = 0, y = 0;
  preview->getPatterns()[1]->getOrigin(x, y);
  // The first pattern's line gives 2 times 1000.
  EXPECT_EQ(y, 2000) << "chained after the first pattern";
}

}  // namespace
}  // namespace sew_control_preview_test
