// The delete and overwrite confirmations on the screen: the animation starts
// on its first frame at the show, steps to the next frame every period of
// virtual time (kind 7 every 1 s, kind 11 every 0.4 s) and from the last
// back to the first, each frame showing its parts at their places; its timer
// stops with the box; OK answers 0 and Cancel 1, and neither hands a text
// over.
#include "ui/windows/messagebox/confirmation_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/card_deck.h"

namespace confirmation_cards_test {
namespace {

using msgboxtest::SPoint;
using UICMirel1::msgbox::kDeleteKind;
using UICMirel1::msgbox::kOverwriteKind;

constexpr SPoint kOk{360, 237};
constexpr SPoint kCancel{435, 237};

// An entry's thumbnail by the name of a picture.
PARI::TParameterPtr thumbnail() {
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_THUMBNAIL));
  parameter->setTemp(new PARI::CVariant(std::string("BUTTONLISTSINGLENORMAL")));
  return parameter;
}

UIF::CUIFCardDeck* findAnimation(peg::PegThing* thing) {
  for (peg::PegThing* child = thing->first(); child != nullptr; child = child->next()) {
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(child)) return deck;
    if (UIF::CUIFCardDeck* found = findAnimation(child)) return found;
  }
  return nullptr;
}

class Confirmation : public msgboxtest::MsgBoxScreen {
 protected:
  UIF::CUIFCardDeck* animation() {
    UIF::CUIFCardDeck* deck = nullptr;
    // Below the outer deck, in the card it shows.
    window_->run([&] { deck = findAnimation(shownRoot()->first()); });
    return deck;
  }
  // The frame shown and the places of its parts relative to the frame.
  struct SFrame {
    int index = -1;
    std::vector<UICMirel1::msgbox::SFramePlace> parts;
  };
  SFrame frameShown() {
    SFrame shown;
    UIF::CUIFCardDeck* deck = animation();
    window_->run([&] {
      if (deck == nullptr || deck->getCurrentWidget() == nullptr) return;
      UIF::CUIFWidget* frame = deck->getCurrentWidget();
      for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
        if (deck->getCard(i)->getWidget() == frame) shown.index = static_cast<int>(i);
      }
      const peg::PegRect origin = frame->real();
      // The kit's children go back to front: the last added first.
      for (peg::PegThing* part = frame->first(); part != nullptr; part = part->next()) {
        shown.parts.insert(shown.parts.begin(),
                           {static_cast<std::int16_t>(part->real().left - origin.left),
                            static_cast<std::int16_t>(part->real().top - origin.top)});
      }
    });
    return shown;
  }
};

bool samePlaces(const std::vector<UICMirel1::msgbox::SFramePlace>& a,
                const std::vector<UICMirel1::msgbox::SFramePlace>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

std::string placesText(const std::vector<UICMirel1::msgbox::SFramePlace>& places) {
  std::string text;
  for (const auto& p : places) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

TEST_F(Confirmation, TheAnimationShowsEachFrameForItsPeriodAndTheFirstAgainAfterTheLast) {
  using UICMirel1::msgbox::kArrowPlaces;
  using UICMirel1::msgbox::kLidPlaces;
  using UICMirel1::msgbox::kPencilPlaces;
  struct Case {
    std::int32_t kind;
    std::uint32_t periodMs;
    // Each frame's parts in the order the frame holds them.
    std::vector<std::vector<UICMirel1::msgbox::SFramePlace>> frames;
  };
  std::vector<Case> cases{
      {kDeleteKind, 1000, {}},
      {kOverwriteKind, 400, {}},
  };
  for (std::size_t i = 0; i < kArrowPlaces.size(); ++i) {
    cases[0].frames.push_back({kArrowPlaces[i], {50, 29}, kLidPlaces[i]});
  }
  for (const auto& pencil : kPencilPlaces) cases[1].frames.push_back({pencil});
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    openAtOnce(c.kind, "", thumbnail());
    ASSERT_TRUE(boxShown());
    const std::size_t count = c.frames.size();
    // Two rounds and the first frame of a third.
    for (std::size_t step = 0; step <= 2 * count; ++step) {
      SCOPED_TRACE("at " + std::to_string(step * c.periodMs) + " ms");
      const SFrame shown = frameShown();
      const std::size_t expected = step % count;
      EXPECT_EQ(shown.index, static_cast<int>(expected));
      EXPECT_TRUE(samePlaces(shown.parts, c.frames[expected])) << placesText(shown.parts);
      // Just before the period ends the frame is still shown.
      oxf::VirtualClock::advance(c.periodMs - 50);
      EXPECT_EQ(frameShown().index, static_cast<int>(expected));
      oxf::VirtualClock::advance(50);
    }
    touch(kCancel.x, kCancel.y);
    EXPECT_EQ(result(), 1);
  }
}

TEST_F(Confirmation, TheAnimationsTimerStopsWithTheBox) {
  for (const std::int32_t kind : {kDeleteKind, kOverwriteKind}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    open(kind, "", thumbnail());
    UIF::CUIFCardDeck* deck = animation();
    ASSERT_NE(deck, nullptr);
    bool running = false;
    window_->run([&] { running = peg::PegThing::messageQueue()->hasTimer(deck, UIF::CUIFCardDeck::kAdvanceTimer); });
    EXPECT_TRUE(running);
    touch(kOk.x, kOk.y);
    ASSERT_EQ(result(), 0);
    // The deck has gone with the box; only its address is compared.
    window_->run([&] {
      running = peg::PegThing::messageQueue()->hasTimer(deck, UIF::CUIFCardDeck::kAdvanceTimer) ||
                peg::PegThing::messageQueue()->hasTimer(deck, UIF::CUIFCardDeck::kTransitionTimer);
    });
    EXPECT_FALSE(running);
    oxf::VirtualClock::advance(5000);
  }
}

TEST_F(Confirmation, OkAnswersZeroCancelOneAndNeitherHandsTheThumbnailsValueOver) {
  for (const std::int32_t kind : {kDeleteKind, kOverwriteKind}) {
    for (const bool ok : {true, false}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + (ok ? " OK" : " Cancel"));
      const PARI::TParameterPtr parameter = thumbnail();
      open(kind, "", parameter);
      window_->run([&] { boxOnScreen()->getTextModel()->addText("typed"); });
      const SPoint end = ok ? kOk : kCancel;
      touch(end.x, end.y);
      EXPECT_EQ(result(), ok ? 0 : 1);
      const PARI::CVariant* value = parameter->getValue(PARI::TEMP, false);
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->getString(), "BUTTONLISTSINGLENORMAL");
    }
  }
}

}  // namespace
}  // namespace confirmation_cards_test
