/*
 * Checks two UI models: one lists observables as lines of text, the other shows how far a wrapped
 * value lies from its default in percent. The models are built and released on the UI thread,
 * which is why tests that keep one between steps empty their pointer inside a run there. Time
 * passes only when a test advances the virtual clock, so refreshes and sweep steps can be checked
 * one by one.
 */
#include "ui/util/uicutil/observables_models.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/assertion_catcher.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace observables_models_test {
namespace {

using UICUtil::CUIModelModifiedPercentage;
using UICUtil::CUIModelObservables;

class UIModelObservables : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
  }
  void TearDown() override {
    // Work still queued is finished while the runtime exists.
    oxf::VirtualClock::drain();
    ChannelRuntime::TearDown();
  }
  // The model's lines that name one of ours (the runtime has observables
  // of its own).
  static std::vector<std::string> ourLines(CUIModelObservables& model) {
    std::vector<std::string> lines;
    // Lines are counted from 0. The search is anchored at position 0, so a name that merely
    // contains "Test" further on is left out.
    for (std::size_t i = 0; i < model.getLineCount(); ++i) {
      auto* line = static_cast<CUIModelObservables::CObservable*>(model.getModelForValue(static_cast<float>(i)));
      if (line->getLine().rfind("Test", 0) == 0 || line->getLine().rfind("TTA", 0) == 0) {
        lines.push_back(line->getLine());
      }
    }
    return lines;
  }

  // The observables of the tests are built on this source. As a member it outlives them, since
  // they are locals of the test bodies.
  TCSI::CTraceSource source_{"OBSTEST", TCSI::eTraceWarning};
  vyxtest::CRunner* ui_ = nullptr;
};

TEST_F(UIModelObservables, TheFilterListsOnlyObservablesOfItsName) {
  TCSI::CObservableFloat position("TTA-Pos", source_, 1.5f);
  TCSI::CObservableLong count("Test-Count", source_, -3);
  TCSI::CObservableBool flag("Test-Flag", source_, true);
  // Shares its name with an earlier observable; both are listed, in the order they were created.
  TCSI::CObservableLong again("Test-Count", source_, 7);
  struct Case {
    const char* filter;
    std::vector<std::string> lines;
    const char* text;
  };
  // The text provider gives the first matching line, and null when nothing matches or no filter is
  // set. Floats appear with six decimals and a true flag as 1.
  const std::array<Case, 4> cases{{
      {"TTA-Pos", {"TTA-Pos: 1.500000"}, "TTA-Pos: 1.500000"},
      {"No-Such-Name", {}, nullptr},
      {"Test-Count", {"Test-Count: -3", "Test-Count: 7"}, "Test-Count: -3"},
      {nullptr, {"TTA-Pos: 1.500000", "Test-Count: -3", "Test-Flag: 1", "Test-Count: 7"}, nullptr},
  }};
  for (const Case& c : cases) {
    const std::string what = c.filter != nullptr ? c.filter : "no filter";
    ui_->run([&] {
      MMU::CRcPtr<CUIModelObservables> model(new CUIModelObservables(c.filter));
      model->refresh();
      EXPECT_EQ(ourLines(*model), c.lines) << what;
      if (c.filter != nullptr) {
        EXPECT_EQ(model->getLineCount(), c.lines.size()) << what << ": nothing else";
        // The maximum is the last index, so an empty list has a maximum of -1.
        EXPECT_EQ(model->getMax(), static_cast<float>(c.lines.size()) - 1.0f);
      }
      UIF::IUIFTextProvider* const text = model->getTextProvider();
      if (c.text == nullptr) {
        EXPECT_EQ(text, nullptr) << what;
      } else {
        // A failed ASSERT leaves only this lambda; the loop still goes on to the next case.
        ASSERT_NE(text, nullptr) << what;
        EXPECT_STREQ(text->getText(), c.text) << what;
      }
      EXPECT_EQ(model->getValue(), -1.0f);
      EXPECT_EQ(model->getModelForValue(-1.0f), nullptr);
      // Valid positions end one below the line count, so the count itself yields null, as -1 does.
      EXPECT_EQ(model->getModelForValue(static_cast<float>(model->getLineCount())), nullptr);
    });
  }
}

TEST_F(UIModelObservables, TheFirstDrawStartsARefreshEverySecond) {
  TCSI::CObservableLong count("Test-Count", source_, 1);
  MMU::CRcPtr<CUIModelObservables> model;
  ui_->run([&] { model = MMU::CRcPtr<CUIModelObservables>(new CUIModelObservables("Test-Count")); });
  EXPECT_EQ(model->getLineCount(), 0u) << "idle until the first draw";
  // The first draw fills the list at once and starts the timer.
  ui_->run([&] { model->onDraw(nullptr); });
  EXPECT_TRUE(model->isStarted());
  EXPECT_EQ(ourLines(*model), std::vector<std::string>{"Test-Count: 1"});
  // The value changes behind the model's back, so the old line stays until the timer next
  // refreshes, 1000 ms after the first draw.
  count.value = 2;
  ui_->run([&] { model->onDraw(nullptr); });
  EXPECT_EQ(ourLines(*model), std::vector<std::string>{"Test-Count: 1"}) << "a later draw does not refresh";
  oxf::VirtualClock::advance(1000);
  oxf::VirtualClock::drain();
  EXPECT_EQ(ourLines(*model), std::vector<std::string>{"Test-Count: 2"});
  count.value = 3;
  oxf::VirtualClock::advance(1000);
  oxf::VirtualClock::drain();
  EXPECT_EQ(ourLines(*model), std::vector<std::string>{"Test-Count: 3"});
  ui_->run([&] { model = {}; });
}

// The write calls are made directly, without refresh(), so the list holds just what they produce.
// A name waits for the next string or number to complete its line.
TEST_F(UIModelObservables, NamesPairWithTheNextValueAndTheSpecialNamesAreShortened) {
  ui_->run([] {
    MMU::CRcPtr<CUIModelObservables> model(new CUIModelObservables(nullptr));
    model->writeULong(17);  // an identifier without a name
    // This name is dropped from its line, and so is the "class " in front of the value, which
    // leaves "CRunning" alone.
    model->writeString("classState");
    model->writeCString("class CRunning");
    // Only the part after the bar is kept as the name, giving "boot.cmd: done".
    model->writeString("startupscripts.zip|boot.cmd");
    model->writeString("done");
    model->writeString("Plain");
    // Neither the char nor the unsigned char completes the line; "Plain" still takes the double
    // that follows.
    model->writeChar('f');
    model->writeUChar(3);
    model->writeDouble(0.25);
    model->writeString("Short");
    model->writeUShort(65535);
    ASSERT_EQ(model->getLineCount(), 4u);
    const std::array<const char*, 4> expected{"CRunning", "boot.cmd: done", "Plain: 0.250000", "Short: 65535"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(
          static_cast<CUIModelObservables::CObservable*>(model->getModelForValue(static_cast<float>(i)))->getLine(),
          expected[i]);
    }
  });
}

// A wrapped model of default 50 in 0 … 150.
UIF::CUIFDefaultValueModel* makeWrapped(float value, float min = 0.0f, float max = 150.0f) {
  // Returned as a bare pointer. The tests pass it to a percentage model and never delete it
  // themselves.
  auto* wrapped = new UIF::CUIFDefaultValueModel;
  wrapped->setMin(min);
  wrapped->setMax(max);
  wrapped->setDefault(50.0f);
  wrapped->setValue(value);
  return wrapped;
}

using UIModelModifiedPercentage = UIModelObservables;

// The alias gives these tests a suite name of their own on the same fixture.
TEST_F(UIModelModifiedPercentage, ThePercentageLiesBetweenTheDefaultAndTheLimits) {
  ui_->run([] {
    struct Case {
      float value;
      float min;
      float max;
      float percentage;
    };
    // Each side of the default has its own scale. 100 lies 50 above it with 100 of room, giving 50
    // %; 25 lies 25 below it with 50 of room, giving -50 %. Where a limit equals the default there
    // is nothing to divide by, and the result is 0.
    constexpr std::array<Case, 7> cases{{
        {100.0f, 0.0f, 150.0f, 50.0f},
        {25.0f, 0.0f, 150.0f, -50.0f},
        {50.0f, 0.0f, 150.0f, 0.0f},
        {150.0f, 0.0f, 150.0f, 100.0f},
        {0.0f, 0.0f, 150.0f, -100.0f},
        {80.0f, 0.0f, 50.0f, 0.0f},    // no room above the default
        {20.0f, 50.0f, 150.0f, 0.0f},  // no room below it
    }};
    for (const Case& c : cases) {
      MMU::CRcPtr<CUIModelModifiedPercentage> model(
          new CUIModelModifiedPercentage(makeWrapped(c.value, c.min, c.max), false));
      EXPECT_EQ(model->getValue(), c.percentage) << c.value << " in " << c.min << " … " << c.max;
      EXPECT_EQ(model->getMin(), -100.0f);
      EXPECT_EQ(model->getMax(), 100.0f);
    }
  });
}

TEST_F(UIModelModifiedPercentage, WithoutAnimationAChangeShowsAtOnce) {
  ui_->run([] {
    UIF::CUIFDefaultValueModel* const wrapped = makeWrapped(50.0f);
    MMU::CRcPtr<CUIModelModifiedPercentage> model(new CUIModelModifiedPercentage(wrapped, false));
    // The change is made on the wrapped model, yet the percentage follows at the next read: 75 of
    // 100 above the default, with no timer armed.
    wrapped->setValue(125.0f);
    EXPECT_EQ(model->getValue(), 75.0f);
    EXPECT_FALSE(model->isArmed());
    EXPECT_EQ(model->isSelected(), wrapped->isSelected());
  });
}

TEST_F(UIModelModifiedPercentage, ANullModelIsAnAssertionFailure) {
  ui_->run([] {
    // The assertion is raised while the model is being constructed, so no object ever exists with
    // a null model inside.
    EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIModelModifiedPercentage model(nullptr, false); }),
              "uicutil/defaultconfig/cuimodelmodifiedpercentage");
  });
}

TEST_F(UIModelModifiedPercentage, TheSweepStepsByFiveAndEndsOnItsTarget) {
  UIF::CUIFDefaultValueModel* wrapped = nullptr;
  MMU::CRcPtr<CUIModelModifiedPercentage> model;
  ui_->run([&] {
    wrapped = makeWrapped(50.0f);
    model = MMU::CRcPtr<CUIModelModifiedPercentage>(new CUIModelModifiedPercentage(wrapped, true));
    wrapped->setValue(62.0f);  // 12 % of the room above the default
  });
  std::vector<float> shown{model->getValue()};
  for (int tick = 0; tick < 5; ++tick) {
    oxf::VirtualClock::advance(CUIModelModifiedPercentage::kSweepMs);
    oxf::VirtualClock::drain();
    ui_->run([&] { shown.push_back(model->getValue()); });
  }
  EXPECT_EQ(model->getTarget(), 12.0f);
  // The last step is cut from 5 to 2 so that the sweep does not overshoot 12, and further ticks
  // change nothing.
  EXPECT_EQ(shown, (std::vector<float>{0.0f, 5.0f, 10.0f, 12.0f, 12.0f, 12.0f}));
  EXPECT_FALSE(model->isArmed()) << "the timer stops on the target";

  // The next change sweeps again, downwards.
  ui_->run([&] { wrapped->setValue(45.0f); });  // -10 %
  shown = {model->getValue()};
  for (int tick = 0; tick < 3; ++tick) {
    oxf::VirtualClock::advance(CUIModelModifiedPercentage::kSweepMs);
    oxf::VirtualClock::drain();
    ui_->run([&] { shown.push_back(model->getValue()); });
  }
  // The new sweep starts from 0, not from the 12 shown before, and reaches -10 in two steps.
  EXPECT_EQ(shown, (std::vector<float>{0.0f, -5.0f, -10.0f, -10.0f}));
  EXPECT_FALSE(model->isArmed());
  ui_->run([&] { model = {}; });
}

}  // namespace
}  // namespace observables_models_test
