// The embroidery window with a design loaded, stitched out and a large hoop
// attached, so that the control stops in stitchStopped and the main deck
// shows the stitch-out page; with the control's state, its page, the
// machine's publishing of a parameter and a hoop status, and the page's
// own deck and the widgets of its cards. A main application with the two
// knobs' encoders offers its knob map to the window (a null binding at the
// bottom of each knob's stack). The members are compiled once, in
// stitch_out_bed.cpp (the test-support library vyx_test_windows).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_states.h"
#include "ui/main/uicmirel1/knob_app.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace ebywindowtest {

class EbyStitchOut : public EbyWindow {
 protected:
  EbyStitchOut();
  ~EbyStitchOut() override;

  void SetUp() override;
  // What a test needs before the window builds, and what it lets go with
  // the knobs (window thread).
  virtual void beforeBuild();
  virtual void beforeKnobsGo();
  // The design stitched out.
  virtual std::string designPath() const;
  // The tree's hide actions pop the knobs: it goes before the knobs do. The
  // hoop of the last status stays with the process otherwise.
  void TearDown() override;
  // The bindings on the knob's stack (window thread).
  std::size_t bindings(int knob);

  void attachHoop(std::int32_t type);
  std::string state();
  float page();
  // As the machine publishes a parameter's change.
  template <class T>
  void publish(std::int32_t id, T value) {
    publishParameter(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // The page's own deck and the widgets of a card of it, in the order of
  // their rows (window thread).
  UIF::CUIFCardDeck* pageDeck();
  UIF::CUIFWidget* rowOf(std::size_t card, std::size_t which);
  UIF::CUIFWidget* row(std::size_t which);
  // The card the deck's value picks (an empty card is not kept shown).
  static int pickedCard(UIF::CUIFCardDeck* deck);
  // The card the deck shows, by number; -1 for none.
  static int shownCard(UIF::CUIFCardDeck* deck);

  std::unique_ptr<mirel1test::CKnobApp> knobs_;

 private:
  // The parameter's change published as the machine publishes it.
  void publishParameter(PARI::CParameter* parameter);
};

}  // namespace ebywindowtest
