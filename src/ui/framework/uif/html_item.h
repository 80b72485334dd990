// The document model of the help pages: a tree of items, one per element or
// text run, built by a forgiving single-pass parser from a registry of item
// prototypes.
//
// Parsing offers the text to every registered prototype in order; a clone of
// the first one that consumes anything becomes the item. Elements search
// their closing tag in the whole rest of the page, so a missing closing tag
// changes only what the element holds, never how far the page is read. What
// no prototype takes ends the content it stands in. Pages are outside data:
// the closing tags of a page are found in one pass before its first item,
// so parsing takes time in proportion to the page's size, however the page
// nests; and nesting deeper than `kMaxDepth`, or items beyond `kMaxItems`,
// end the content there in the same way (the page is cut), so that a
// hostile page can neither run the window thread out of stack nor make a
// tree larger than the layout can show.
//
// Text runs decode the character entities into the 8-bit set of the fonts
// into their own text; the page text itself is never changed, so a page
// kept by its provider may be parsed again and again.
//
// Threads: the screen window thread only; the registry is a plain global.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/peg/peg_types.h"

namespace UIF {

class CUIFColor;
class CUIFHTMLPanel;

class CUIFHTMLItem {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxItems = 10000;

  CUIFHTMLItem() = default;
  CUIFHTMLItem(const CUIFHTMLItem&) = delete;
  CUIFHTMLItem& operator=(const CUIFHTMLItem&) = delete;
  virtual ~CUIFHTMLItem();

  // Lays the item out from start (in the parent's coordinates) within the
  // right edge limit; answers where the next sibling starts.
  virtual peg::PegPoint layout(peg::PegPoint start, int limit);
  // Draws the item at origin (the parent's absolute position) through the
  // panel.
  virtual void draw(peg::PegPoint origin, CUIFHTMLPanel* panel);
  // The number of the UI font of the item's text, and its colour.
  virtual std::int32_t getFont(CUIFColor& colour, bool bold);
  virtual std::int16_t getHeight() { return height_; }
  virtual std::string_view getAttributes() { return {}; }
  virtual void getPosition(std::int16_t& x, std::int16_t& y) {
    x = x_;
    y = y_;
  }
  virtual std::int16_t getWidth() { return width_; }
  // The deepest item under the point (in the parent's coordinates), or null.
  virtual CUIFHTMLItem* hitTest(peg::PegPoint point);
  // Whether the item took the click or the drag itself.
  virtual bool onClick(peg::PegPoint) { return false; }
  virtual bool onDrag(bool, peg::PegPoint, int, int) { return false; }
  // Binds what refers to other items of the tree, once after parsing.
  virtual void resolve();
  // A new empty item of the same class and element name.
  virtual CUIFHTMLItem* clone() = 0;
  // The number of characters of text taken by this item; 0 when it is not
  // this item's kind.
  virtual std::size_t parse(const char* text, std::size_t length) = 0;

  // The first registered prototype whose clone consumes anything, with
  // length set to what it consumed; null when none does. Called on a whole
  // page (not from within a parse), cut tells whether the page went past
  // the bounds and is held only up to them.
  static CUIFHTMLItem* parseItem(const char* text, std::size_t& length, bool* cut = nullptr);
  // Appends a prototype to the registry; the registry keeps it for good.
  static void registerPrototype(CUIFHTMLItem* item);
  // Registers the prototypes of the HTML subset, once.
  static void registerHTMLTags();

  // The value of an attribute in an attribute text, or empty.
  static std::string getAttribute(std::string_view attributes, std::string_view name);
  // A leading decimal integer, optionally signed; false when there is none.
  static bool parseNumber(std::string_view text, int& value);
  // The byte a named entity at the start of text stands for, with its length;
  // 0 when text starts with none.
  static std::size_t decodeEntity(std::string_view text, char& byte);
  // The entity table, in search order.
  struct SEntity {
    const char* name;
    std::uint8_t byte;
  };
  static const std::vector<SEntity>& entities();

  void addChild(CUIFHTMLItem* item);
  // The position plus those of all ancestors.
  peg::PegPoint getAbsolutePosition();
  CUIFHTMLItem* getParent() const noexcept { return parent_; }
  const std::vector<std::unique_ptr<CUIFHTMLItem>>& getChildren() const noexcept { return children_; }
  void setPosition(std::int16_t x, std::int16_t y) noexcept {
    x_ = x;
    y_ = y;
  }
  void setSize(std::int16_t width, std::int16_t height) noexcept {
    width_ = width;
    height_ = height;
  }

 protected:
  // The flow of the children from start, the width attribute's limit
  // applied; the item grows around them.
  peg::PegPoint layoutFlow(peg::PegPoint start, int limit);
  // The rectangle at origin + position, width x height.
  peg::PegRect rectAt(peg::PegPoint origin);
  void drawChildren(peg::PegPoint origin, CUIFHTMLPanel* panel);
  // The parent's height so far; the start of a block below what the
  // parent holds.
  int parentHeight() const;

 private:
  std::int16_t x_ = 0;
  std::int16_t y_ = 0;
  std::int16_t width_ = 0;
  std::int16_t height_ = 0;
  std::vector<std::unique_ptr<CUIFHTMLItem>> children_;
  CUIFHTMLItem* parent_ = nullptr;
};

}  // namespace UIF
