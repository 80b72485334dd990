// The generated windows are data: a table of widget rows in the order in
// which the window is built, each naming its kind, rectangle, look, model,
// help page and actions, and tables of looks, a row per widget state. One
// builder turns the rows into the widget tree; a window only says which
// models and actions its ids stand for (`IWindowParts`).
//
// Two phases. The rows make every widget with its model, look, options and
// actions; the controls that show a card of a deck name the deck by its key,
// and once the whole tree exists the builder adds to each an action that
// sets the deck's model to that card, after the control's own actions; then
// it gives the lists their scroll controls, which name their list by its key,
// and last the HTML panels their history controls, named alike.
//
// Tree. A row's depth places it: the root has depth 0, and the parent of a
// row is the nearest row above it that is one level less deep. A widget joins
// its parent when it is complete, after all its children joined it: a card
// joins its deck filled (a deck that picks its card by value takes a card
// into the kit's tree as it is appended and lets an empty one go), a deck its
// panel after all its cards. The parent decides how: a card deck appends the
// widget as a card, a list as a row, any other widget adds it as a kit child
// with a redraw. Siblings join in the order of their rows.
//
// Looks. A look sets the visual aspects of the states its rows name, in
// the order of its rows (a disabled state named after the state it derives
// from is derived from it finished): the draw mode (unless it keeps the one the widget
// gave the state), the fill and frame colours where given, the label (its own
// fixed text, else the row's) and the value (the model's text), then the
// background and foreground pictures by name (the look's provider of that
// name; by default the shared one, drawn without its white). An empty name
// leaves the descriptor to the model's own picture. Texts are kept, not
// copied: rows point at static strings; the states of one look that show
// the same label share one text provider.
//
// Threads: the screen window thread, where the windows build their trees.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/color.h"

namespace peg {
class PegThing;
}
namespace UIF {
class CUIFPanel;
class CUIFLoadableBitmapProvider;
class CUIFPresentationModel;
class CUIFVisualAspect;
class IUIFBitmapProvider;
class CUIFWidget;
class IUIFActionCB;
class IUIFActionPosCB;
}  // namespace UIF

namespace UICMirel1::builder {

// A colour (red, green, blue, alpha byte); `set` false: the aspect's colour
// stays as it is; `hidden`: a colour that is set but not valid, so that what
// it colours is not drawn in that state.
struct SColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  bool set = false;
  bool hidden = false;

  UIF::CUIFColor toColor() const noexcept {
    return hidden ? UIF::CUIFColor(false) : UIF::CUIFColor(red, green, blue, alpha);
  }
};
constexpr SColour rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  return {red, green, blue, alpha, true};
}
inline constexpr SColour kHidden{0, 0, 0, 0, true, true};
inline constexpr SColour kBlack = rgba(0, 0, 0, 0);
inline constexpr SColour kWhite = rgba(255, 255, 255, 0);

// Where a picture or a text goes (the fields of `UIF::CUIFAlignment`: mode 0
// left or top, 1 centre, 2 right or bottom).
struct SPlace {
  std::int8_t horizontal = 1;
  std::int16_t horizontalOffset = 0;
  std::int8_t vertical = 1;
  std::int16_t verticalOffset = 0;
  bool shrink = false;

  UIF::CUIFAlignment toAlignment() const noexcept {
    return {horizontal, horizontalOffset, vertical, verticalOffset, shrink};
  }
};
inline constexpr SPlace kCentred{};

// A text of an aspect: the label (its fixed text, or the row's text when it
// has none) or the value (the model's text).
struct SText {
  bool shown = false;
  SPlace at{};
  SColour colour{};
  // The UI font's number.
  std::int32_t font = 3;
  const char* fixed = nullptr;
};
constexpr SText text(SColour colour, std::int32_t font, SPlace at, const char* fixed = nullptr) {
  return {true, at, colour, font, fixed};
}

// The widget states a look row names, the index of a visual aspect. A
// pressed widget shows pressed even when it is selected; each state has its
// disabled form one above it, which the widget derives from the enabled one
// when a look does not set it. A button held under the finger shows its armed aspect when it
// has one, else the selected one.
enum EWidgetState : std::int32_t {
  eNormal = 0,
  eDisabled = 1,
  eSelected = 2,
  eSelectedDisabled = 3,
  ePressed = 4,
  ePressedDisabled = 5,
  eArmed = 6,
};

// How an aspect draws its fill and frame colours. Every mode fills; the
// frame is one pixel wide unless the mode says otherwise. The default frame
// draws as the framed one, but a style that gives it leaves the widget's
// mode, and context help covers the widget whole. The three bevels are
// buttons' own; other widgets frame them as the default.
enum EDrawMode : std::int32_t {
  eDefaultFrame = 0,
  eFlat = 1,
  eFramed = 2,
  eThickFrame = 3,
  eRaised = 4,
  // The raised bevel of a disabled button, flat and grey.
  eRaisedDisabled = 5,
  eSunken = 6,
  // A one-pixel frame with its corners cut by two pixels.
  eCutCorners = 7,
  eEllipse = 8,
};

// The draw mode of an aspect that a look leaves as the widget made it (the
// disabled states, which the widget derives from the normal and selected
// ones).
inline constexpr std::int32_t kKeep = -1;
// The picture name of an empty descriptor: the widget draws its model's
// picture there.
inline constexpr const char* kModelPicture = "";

// The aspect of one state. A look sets its colours, then its texts, then its
// pictures.
struct SAspect {
  std::int32_t state = eNormal;
  std::int32_t drawMode = eFlat;
  SColour fill{};
  SColour frame{};
  const char* background = nullptr;
  SPlace backgroundAt{};
  const char* foreground = nullptr;
  SPlace foregroundAt{};
  SText label{};
  SText value{};
};

// The provider of the named picture that every widget of that name shares,
// drawn without its white.
UIF::CUIFLoadableBitmapProvider* sharedPicture(const char* name);

// A look: the aspects of the states it sets, in the order it sets them, and the
// window's provider of a picture by name (the shared ones without their
// white, unless the window says otherwise).
struct SLook {
  const char* name;
  std::span<const SAspect> aspects;
  UIF::IUIFBitmapProvider* (*picture)(const char* name) = &sharedProvider;

  static UIF::IUIFBitmapProvider* sharedProvider(const char* name);
};

// An HTML panel loads the page its row's text names, kept in its history.
enum class EWidget : std::uint8_t { ePanel, eButton, eCardDeck, eList, eValueButton, eBarGraph, eHtmlPanel };

// What a row asks for besides its look.
enum EOption : std::uint16_t {
  eNoOption = 0,
  // The kit status bit of every widget that holds others (panels, decks,
  // lists).
  eContainer = 1,
  // The click actions run again on every tick of the button's repeat timer
  // while it is held.
  eRepeat = 2,
  // A value button that stops at its limits.
  eNoWrap = 4,
  // A bar graph that draws its pictures at the value and the default.
  eSlider = 8,
  // The container bit set and cleared again at once: the widget ends
  // without it, whatever its constructor set (a card deck's sets it).
  eStatusCleared = 16,
  // A bar graph that a touch or a drag sets.
  eDraggable = 32,
  // A bar graph filled up to its model's default rather than its value.
  eShowDefault = 64,
  // A widget in a list that is not one of its rows (its scroll controls):
  // it joins the list as a plain kit child.
  eNotARow = 128,
  // A deck that steps to its next card by itself once only, then stops.
  eAdvanceOnce = 256,
  // A button held for 10 ticks runs its long press once (a value button
  // sets its model's default) instead of repeating; released, it does not
  // click again.
  eLongPress = 512,
  // A deck that goes back to its first card each time it is shown, before
  // its cards are shown.
  eFirstCardOnShow = 1024,
  // A list whose rows stand for fixed entries: every full update shows it
  // from its model's minimum on (`UIF::CUIFList::kOptionFixedRows`).
  eFixedRows = 2048,
};

// Model and action id 0: none (a panel, button, deck or list on a new default
// model of its own; a widget without action).
inline constexpr std::int32_t kOwn = 0;
// A deck's card count that the builder counts from the deck's own rows.
inline constexpr std::int32_t kCountCards = -1;

// When an action of a row runs.
enum class EOn : std::uint8_t {
  eClick,
  // Each time the widget is shown, and hidden.
  eShow,
  eHide,
  // On a press, with the point; on moves while pressed.
  ePress,
  eMove,
  // On the release that ends a press, with the point.
  eClickAt,
};
struct SAction {
  EOn on = EOn::eClick;
  std::int32_t id = kOwn;
  // An action on the widget itself (its own scroll model, its own click),
  // which the parts make once the widget exists.
  bool onWidget = false;
};

// A control that shows a card of a deck: the deck's key and the card's
// number from 0. The builder wires it once the whole tree exists, after the
// control's other click actions.
struct SShows {
  std::int32_t deck = 0;
  std::int32_t card = 0;
};

// A control that scrolls a list or steps a deck: its key and the way it
// moves it, to the later entries (the next card) or back to the earlier
// ones (the previous card). Wired with the controls that show a card.
struct SScrolls {
  std::int32_t list = 0;
  bool later = false;
};

// A control that moves an HTML panel through the pages it showed: the
// panel's key and the way, forward to the later pages or back. Wired last,
// once the cards and the scroll controls are.
struct SHistory {
  std::int32_t panel = 0;
  bool forward = false;
};

struct SWidget {
  std::uint8_t depth = 0;
  EWidget kind = EWidget::ePanel;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  const SLook* look = nullptr;
  std::int32_t model = kOwn;
  const char* help = nullptr;
  std::int32_t action = kOwn;
  // The label of the look's label text and the action's argument.
  const char* text = nullptr;
  // The widget's own value (the value a deck that picks by value matches).
  float value = 0.0f;
  std::uint16_t options = eNoOption;
  // A deck: how many cards its model offers from its minimum (0 leaves the
  // model's maximum), how its value picks the card, and the ticks after
  // which it steps to its next card by itself (0: never).
  std::int32_t cards = 0;
  std::int32_t selectionMode = 0;
  std::int32_t autoAdvance = 0;
  // A list: the rows a scroll control moves it by (0 leaves the list's).
  std::int32_t scrollStep = 0;
  const char* style = nullptr;
  // Non-zero: the widget can be found after the build by this key.
  std::int32_t key = 0;
  // The kit's widget id and style bits.
  std::uint16_t widgetId = 0;
  std::uint32_t kitStyle = 0;
  // A clickable's enabling model beside its own.
  std::int32_t enable = kOwn;
  // Further actions, in the order they are added.
  std::span<const SAction> actions{};
  SShows shows{};
  SScrolls scrolls{};
  SHistory history{};
  // A value button: its mode, step and fixed value.
  std::int32_t buttonMode = 0;
  float step = 1.0f;
  float fixedValue = 0.0f;
  // A bar graph: the kit id of the sibling it moves along with its value,
  // and a fixed range it shows its value in (none while both are 0: the
  // model's).
  std::uint16_t knobId = 0;
  float barLow = 0.0f;
  float barHigh = 0.0f;
  // The time in ms the widget shows its pressed look after each change of
  // its model (0: never).
  std::int32_t pressedTime = 0;
};

// What the ids of a window's rows stand for.
class IWindowParts {
 public:
  virtual ~IWindowParts() = default;
  // The model of the id; a deck's or a list's is a value model.
  virtual UIF::CUIFPresentationModel* model(std::int32_t id) = 0;
  // A new action of the id, with the row's text.
  virtual UIF::IUIFActionCB* action(std::int32_t id, const char* text) = 0;
  // A new action of the id that takes the pressed point; none by default.
  virtual UIF::IUIFActionPosCB* positionAction(std::int32_t /*id*/) { return nullptr; }
  // A new action of the id on the widget just made (before it joins its
  // parent); none by default.
  virtual UIF::IUIFActionCB* widgetAction(std::int32_t /*id*/, UIF::CUIFWidget* /*widget*/) { return nullptr; }
};

// Sets the look's aspects on the widget; the label is the text of the look's
// label texts that have none of their own.
void applyLook(UIF::CUIFWidget* widget, const SLook& look, const char* label);

// The life of a generated window's tree on the screen: the built root shown
// centred in the parent, and taken down again: off the screen at once, the
// kit deleting it (and every widget below it) later on the window thread;
// each a redraw of the screen. `takeDown` without a tree does nothing.
void showTree(UIF::CUIFPanel* root, peg::PegThing* parent);
void takeDown(UIF::CUIFPanel*& root);
// A tree taken down whose deletion the kit has not handled yet deleted now:
// at the UI's end the screen handles no more messages, and the tree's
// models must go before the threads they listen on.
void deleteTakenDown(peg::PegThing* tree);
// The screen drawn again (a second build of a window only asks for this).
void askForRedraw();

class CWindowBuilder {
 public:
  explicit CWindowBuilder(IWindowParts& parts) : parts_(parts) {}

  // Builds the rows (the first of depth 0), then wires the controls that show
  // a card, and answers the root; an empty table, a second root, a row
  // deeper than one below its parent, a key given twice, a card shown on a
  // deck no row keys, a scroll control of a list or deck no row keys or a history
  // control that is no button or names no HTML panel is an assertion
  // failure.
  UIF::CUIFWidget* build(std::span<const SWidget> rows);
  // The widget of a row's key, or none.
  UIF::CUIFWidget* find(std::int32_t key) const;

 private:
  UIF::CUIFWidget* make(const SWidget& row, std::int32_t cardRows);
  void addActions(UIF::CUIFWidget* made, const SWidget& row);
  static void join(UIF::CUIFWidget* parent, UIF::CUIFWidget* child, bool asRow);
  void wireLinks();

  IWindowParts& parts_;
  std::map<std::int32_t, UIF::CUIFWidget*> keyed_;
  // The controls that show a card, wired once the tree exists.
  std::vector<std::pair<UIF::CUIFWidget*, SShows>> links_;
  std::vector<std::pair<UIF::CUIFWidget*, SScrolls>> scrollLinks_;
  std::vector<std::pair<UIF::CUIFWidget*, SHistory>> historyLinks_;
};

}  // namespace UICMirel1::builder
