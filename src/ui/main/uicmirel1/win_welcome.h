// The welcome window: the first screen of the user interface. While the
// machine starts it shows the maker's logo with the welcome text over its
// dark top band and the needle in use below; with the debug word as welcome
// text it asks for the debug mode instead, and switches the debug mode off
// when nobody confirms it within three seconds.
//
// The tree is one card deck on the application status (selected by the
// cards' own values 0 to 4): card 1 the start screen, card 4 the debug
// confirmation, the others empty. The debug card holds a second deck that
// moves on once, every 60 kit ticks: "Confirm Debug Mode!" (a touch goes to
// the last card at once and keeps the welcome text), "Debug Mode
// deactivated!" (its appearance clears the welcome text and saves the
// settings), "Starting..." (its appearance asks for the initial run mode,
// once per tree).
//
// Ownership: the tree belongs to its kit parent from `show` to `hide`.
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/win_welcome.h"

namespace UICMirel1 {

class CUIWinWelcome final : public UICUtil::IUIWinWelcome {
 public:
  // The debug deck's period in kit ticks of 50 ms.
  static constexpr std::int32_t kDebugCardTicks = 60;
  static constexpr const char* kConfirmText = "Confirm Debug Mode!";
  static constexpr const char* kDeactivatedText = "Debug Mode deactivated!";
  static constexpr const char* kStartingText = "Starting...";
  // Sets the welcome text to an empty text, then saves the settings.
  static constexpr const char* kClearWelcomeTextScript =
      "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\"><Element "
      "TYPE=\"CCmdPARChangeParameter\"><ParamName>\"VYX_WELCOME_TEXT\"</ParamName><ParamValue "
      "TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"\"</VARIANT_VALUE></ParamValue></"
      "Element><Element TYPE=\"CCmdMsg\"><Message TYPE = "
      "\"CMsgPARSaveParameterSettings\"></Message></Element></Commands></CCmdComposite></OBJECT>";

  CUIWinWelcome() = default;
  // Hides the tree first.
  ~CUIWinWelcome() override;

  // Builds the tree unless it exists, centres it in the parent and adds it
  // there; a null parent builds nothing.
  void show(peg::PegThing* parent);
  // Destroys the tree, when there is one, and has the screen redrawn.
  void hide() override;
  // The window has no close of its own: it goes with the start-up.
  void close() override { hide(); }

  // The root panel while the tree exists, else null.
  UIF::CUIFWidget* getRoot() const noexcept { return root_; }
  // The status deck and the debug deck of the tree, or null.
  UIF::CUIFCardDeck* getStatusDeck() const noexcept { return statusDeck_; }
  UIF::CUIFCardDeck* getDebugDeck() const noexcept { return debugDeck_; }

 private:
  UIF::CUIFWidget* createWidgets();

  UIF::CUIFWidget* root_ = nullptr;
  UIF::CUIFCardDeck* statusDeck_ = nullptr;
  UIF::CUIFCardDeck* debugDeck_ = nullptr;
};

}  // namespace UICMirel1
