// The generated windows are data: a table of widget rows in the order in
// which the window is built, each naming its kind, rectangle, look, model,
// help page and action, and tables of looks, a row per widget state. One
// builder turns the rows into the widget tree; a window only says which
// models and actions its ids stand for (`IWindowParts`).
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
// Looks. A look sets the visual aspects of the states its rows name: the draw
// mode, the fill and frame colours where given, the background and foreground
// pictures by name (the window's shared providers of those names, drawn
// without their white), and a text: the row's own text as the label, or the
// model's text as the value. A row's text is kept, not copied: rows point at
// static strings.
//
// Threads: the screen window thread, where the windows build their trees.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/color.h"

namespace UIF {
class CUIFLoadableBitmapProvider;
class CUIFPresentationModel;
class CUIFVisualAspect;
class CUIFWidget;
class IUIFActionCB;
}  // namespace UIF

namespace UICMirel1::builder {

// A colour (red, green, blue, alpha byte); `set` false: the aspect's colour
// stays as it is.
struct SColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  bool set = false;

  UIF::CUIFColor toColor() const noexcept { return {red, green, blue, alpha}; }
};
constexpr SColour rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  return {red, green, blue, alpha, true};
}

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

enum class EText : std::uint8_t {
  eNone,
  // The row's text.
  eLabel,
  // The model's text.
  eValue,
};

// The aspect of one state.
struct SAspect {
  std::int32_t state = 0;
  std::int32_t drawMode = 1;
  SColour fill{};
  SColour frame{};
  const char* background = nullptr;
  SPlace backgroundAt{};
  const char* foreground = nullptr;
  SPlace foregroundAt{};
  EText text = EText::eNone;
  SPlace textAt{};
  SColour textColour{};
  std::int32_t font = 0;
};

struct SLook {
  const char* name;
  std::span<const SAspect> aspects;
};

enum class EWidget : std::uint8_t { ePanel, eButton, eCardDeck, eList };

// What a row asks for besides its look.
enum EOption : std::uint16_t {
  eNoOption = 0,
  // The kit status bit of every widget that holds others (panels, decks,
  // lists).
  eContainer = 1,
  // The click actions run again on every tick of the button's repeat timer
  // while it is held.
  eRepeat = 2,
};

// Model and action id 0: none (a panel, button, deck or list on a new default
// model of its own; a widget without action).
inline constexpr std::int32_t kOwn = 0;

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
  std::int32_t value = 0;
  std::uint16_t options = eNoOption;
  // A deck: how many cards its model offers from its minimum (0 leaves the
  // model's maximum), and how its value picks the card.
  std::int32_t cards = 0;
  std::int32_t selectionMode = 0;
  // A list: the rows a scroll control moves it by (0 leaves the list's).
  std::int32_t scrollStep = 0;
  const char* style = nullptr;
  // Non-zero: the widget can be found after the build by this key.
  std::int32_t key = 0;
};

// What the ids of a window's rows stand for.
class IWindowParts {
 public:
  virtual ~IWindowParts() = default;
  // The model of the id; a deck's or a list's is a value model.
  virtual UIF::CUIFPresentationModel* model(std::int32_t id) = 0;
  // A new action of the id, with the row's text.
  virtual UIF::IUIFActionCB* action(std::int32_t id, const char* text) = 0;
};

// The provider of the named picture that every widget of that name shares,
// drawn without its white.
UIF::CUIFLoadableBitmapProvider* sharedPicture(const char* name);

// Sets the look's aspects on the widget; the label is the text of the look's
// label texts.
void applyLook(UIF::CUIFWidget* widget, const SLook& look, const char* label);

class CWindowBuilder {
 public:
  explicit CWindowBuilder(IWindowParts& parts) : parts_(parts) {}

  // Builds the rows (the first of depth 0) and answers the root; an empty
  // table, a second root or a row deeper than one below its parent is an
  // assertion failure.
  UIF::CUIFWidget* build(std::span<const SWidget> rows);
  // The widget of a row's key, or none.
  UIF::CUIFWidget* find(std::int32_t key) const;

 private:
  UIF::CUIFWidget* make(const SWidget& row);
  static void join(UIF::CUIFWidget* parent, UIF::CUIFWidget* child);

  IWindowParts& parts_;
  std::map<std::int32_t, UIF::CUIFWidget*> keyed_;
};

}  // namespace UICMirel1::builder
