// How the items of a help page lay themselves out in a flow, draw through
// their panel, choose fonts and colours, and answer the pointer.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_layout.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536. An
// oversized page then stops at the edge of the 16-bit range rather than jumping to negative
// coordinates.
std::int16_t clamp16(int v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// Takes int so that callers can add offsets without overflow; the clamp comes only after the sum.
peg::PegPoint pointOf(int x, int y) { return peg::PegPoint{clamp16(x), clamp16(y)}; }

// The colours a page may name; nullptr when the name is none of them.
const CUIFColor* namedColour(std::string_view name) {
  struct SNamed {
    std::string_view name;
    CUIFColor colour;
  };
  // The table is static because callers get a pointer into it, which stays valid after the call.
  // Names match exactly, so "Red" is not found.
  static const SNamed kNamed[] = {
      {"black", CUIFColor(0, 0, 0)},        {"green", CUIFColor(0, 255, 0)},     {"blue", CUIFColor(0, 0, 255)},
      {"red", CUIFColor(255, 0, 0)},        {"yellow", CUIFColor(255, 255, 0)},  {"white", CUIFColor(255, 255, 255)},
      {"gray", CUIFColor(128, 128, 128)},   {"silver", CUIFColor(192, 192, 192)},
  };
  for (const SNamed& n : kNamed) {
    if (n.name == name) return &n.colour;
  }
  return nullptr;
}

// An invalid colour turns black, and only the low 24 bits of a valid one are kept. This differs
// from ink() only in the fill flag: this one is for filled shapes, ink() for text and lines.
peg::PegColor solid(const CUIFColor& colour) {
  const std::uint32_t v = colour.isValid() ? colour.getValue() & 0xFFFFFFu : 0u;
  return peg::PegColor(v, v, peg::eColorFill);
}

peg::PegColor ink(const CUIFColor& colour) {
  const std::uint32_t v = colour.isValid() ? colour.getValue() & 0xFFFFFFu : 0u;
  return peg::PegColor(v, v, peg::eColorNoFill);
}

// Looks at this one item and not at its ancestors, so a text run counts as a link only when its
// direct parent carries the href.
bool hasHref(CUIFHTMLItem* item) {
  return item != nullptr && !CUIFHTMLItem::getAttribute(item->getAttributes(), "href").empty();
}

}  // namespace

// --- the base --------------------------------------------------------------

peg::PegPoint CUIFHTMLItem::layout(peg::PegPoint start, int limit) { return layoutFlow(start, limit); }

// Places the item at start, in its parent's coordinates, and flows the children inside it. limit
// is the right edge in those same coordinates. Returns the point where the next sibling begins.
// Sizes only ever grow here, so content set through setSize() beforehand is kept.
peg::PegPoint CUIFHTMLItem::layoutFlow(peg::PegPoint start, int limit) {
  const std::string width = getAttribute(getAttributes(), "width");
  int number = 0;
  if (parseNumber(width, number)) {
    // A percentage refers to the nearest ancestor whose width parses as a number. With start.x 20,
    // an ancestor width of 400 and "50%", the limit becomes at most 20 + 400 * 50 / 100 = 220.
    // With no such ancestor the limit stays as passed in. The arithmetic is in long long so that a
    // large attribute value cannot overflow the product.
    if (width.find('%') != std::string::npos) {
      for (CUIFHTMLItem* up = parent_; up != nullptr; up = up->parent_) {
        int whole = 0;
        if (parseNumber(getAttribute(up->getAttributes(), "width"), whole)) {
          limit = std::min<long long>(limit, start.x + static_cast<long long>(whole) * number / 100);
          break;
        }
      }
    } else {
      limit = std::min<long long>(limit, static_cast<long long>(start.x) + number);
    }
  }
  x_ = start.x;
  y_ = start.y;
  // The cursor starts right of the item's own content. A text run or image has set its size before
  // the call, so one 100 wide at x 20 with no children returns x 120, and its sibling follows on
  // the same row.
  peg::PegPoint cursor{width_, 0};
  for (auto& child : children_) {
    // Children work in this item's coordinates, hence the limit less start.x.
    cursor = child->layout(cursor, limit - start.x);
    int cx = 0;
    int cy = 0;
    std::int16_t sx = 0;
    std::int16_t sy = 0;
    // Read back through the virtual accessors after the child's layout, since a child may choose
    // its own place (a paragraph ignores the cursor) or report another item's rectangle, as the
    // map does.
    child->getPosition(sx, sy);
    cx = sx + child->getWidth();
    cy = sy + child->getHeight();
    // Must be updated after each child and not once at the end: block elements read it through
    // parentHeight() during their own layout to find the bottom of the siblings before them.
    height_ = std::max(height_, clamp16(cy));
    width_ = std::max(width_, clamp16(cx));
  }
  return pointOf(x_ + cursor.x, y_ + cursor.y);
}

// While the parent is still flowing its children, this is the bottom edge of those already placed,
// which is where a new row starts.
int CUIFHTMLItem::parentHeight() const { return parent_ != nullptr ? parent_->height_ : 0; }

// origin is the parent's place on the screen. The right and bottom edges are inclusive, hence the
// - 1: width 10 at x 5 covers 5 to 14.
peg::PegRect CUIFHTMLItem::rectAt(peg::PegPoint origin) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  getPosition(x, y);
  const int left = origin.x + x;
  const int top = origin.y + y;
  return peg::PegRect(left, top, left + getWidth() - 1, top + getHeight() - 1);
}

// An item whose rectangle misses the clip is skipped with its whole subtree, so long pages cost
// only what is visible.
void CUIFHTMLItem::draw(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  if (panel == nullptr || !rectAt(origin).overlaps(panel->clip())) return;
  drawChildren(origin, panel);
}

void CUIFHTMLItem::drawChildren(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  const peg::PegPoint inner = pointOf(origin.x + x_, origin.y + y_);
  for (auto& child : children_) child->draw(inner, panel);
}

// Each item passes the question to its parent, and elements that affect the font override this on
// the way. The root answers with the defaults: black, font 4 for bold and 3 otherwise.
std::int32_t CUIFHTMLItem::getFont(CUIFColor& colour, bool bold) {
  if (parent_ != nullptr) return parent_->getFont(colour, bold);
  colour = CUIFColor(0, 0, 0);
  return bold ? 4 : 3;
}

// point is in the parent's coordinates and is made local before the children are asked. The
// deepest item under the point wins; among overlapping siblings the first in document order does.
// The right and bottom bounds are exclusive, which matches the inclusive rectangle of rectAt().
CUIFHTMLItem* CUIFHTMLItem::hitTest(peg::PegPoint point) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  getPosition(x, y);
  const peg::PegPoint local = pointOf(point.x - x, point.y - y);
  if (local.x < 0 || local.x >= getWidth() || local.y < 0 || local.y >= getHeight()) return nullptr;
  for (auto& child : children_) {
    if (CUIFHTMLItem* hit = child->hitTest(local)) return hit;
  }
  return this;
}

// Sums the positions up to the root. The panel places the root at its client corner before drawing
// and hit testing, so the result is in the same coordinates as the panel's drawing.
peg::PegPoint CUIFHTMLItem::getAbsolutePosition() {
  int x = 0;
  int y = 0;
  for (CUIFHTMLItem* item = this; item != nullptr; item = item->parent_) {
    std::int16_t ix = 0;
    std::int16_t iy = 0;
    item->getPosition(ix, iy);
    x += ix;
    y += iy;
  }
  return pointOf(x, y);
}

// --- elements --------------------------------------------------------------

void CUIFHTMLPanel::CItemDefault::draw(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  if (panel == nullptr) return;
  const std::string bgcolor = getAttribute(getAttributes(), "bgcolor");
  // Painted before the base draws the children, which would otherwise be covered. A colour name
  // outside the table gives white, while a missing attribute paints nothing.
  if (!bgcolor.empty()) {
    const CUIFColor* named = namedColour(bgcolor);
    const CUIFColor fill = named != nullptr ? *named : CUIFColor(255, 255, 255);
    const peg::PegRect r = rectAt(origin);
    if (!r.isEmpty()) panel->rectangle(r, solid(fill), 1);
  }
  CUIFHTMLItem::draw(origin, panel);
}

// Ignores the cursor and opens a new row at x 0 below all earlier siblings. Whatever was parsed
// inside the element is laid out in that row.
peg::PegPoint CUIFHTMLPanel::CItemBR::layout(peg::PegPoint, int limit) {
  if (getParent() == nullptr) return peg::PegPoint{};
  const peg::PegPoint at = pointOf(0, parentHeight());
  (void)layoutFlow(at, limit);
  return pointOf(0, at.y + getHeight());
}

peg::PegPoint CUIFHTMLPanel::CItemP::layout(peg::PegPoint, int limit) {
  if (getParent() == nullptr) return peg::PegPoint{};
  // Ten units of space above and ten below. If the siblings reach down to 40, the paragraph starts
  // at 50; with content 20 high it becomes 30 high and the next item starts at y 80.
  const peg::PegPoint at = pointOf(0, parentHeight() + 10);
  (void)layoutFlow(at, limit);
  setSize(getWidth(), clamp16(getHeight() + 10));
  return pointOf(0, at.y + getHeight());
}

peg::PegPoint CUIFHTMLPanel::CItemUL::layout(peg::PegPoint start, int limit) {
  // Returns the children's own cursor. List items leave it at x 0 under themselves, so after them
  // the flow continues below the list.
  return layoutFlow(pointOf(0, getParent() != nullptr ? parentHeight() : start.y), limit);
}

peg::PegPoint CUIFHTMLPanel::CItemTable::layout(peg::PegPoint start, int limit) {
  const peg::PegPoint at = pointOf(0, getParent() != nullptr ? parentHeight() : start.y);
  (void)layoutFlow(at, limit);
  return pointOf(0, at.y + getHeight());
}

peg::PegPoint CUIFHTMLPanel::CItemTR::layout(peg::PegPoint start, int limit) {
  const peg::PegPoint at = pointOf(0, getParent() != nullptr ? parentHeight() : start.y);
  (void)layoutFlow(at, limit);
  // Stretches each cell to the row's final height, so that backgrounds and hit areas are even:
  // cells 20 and 35 high both end up 35. This has to wait until all cells are laid out.
  for (const auto& cell : getChildren()) cell->setSize(cell->getWidth(), getHeight());
  return pointOf(0, at.y + getHeight());
}

peg::PegPoint CUIFHTMLPanel::CItemLI::layout(peg::PegPoint start, int limit) {
  CUIFColor colour;
  // The indent follows the font in force at this item, so bullets scale with the text. draw() and
  // hitTest() use the stored value, so layout has to come first.
  bulletIndent_ = peg::PegThing::textWidth("ooooo", getUIFFont(getFont(colour, false)));
  const peg::PegPoint at = pointOf(0, getParent() != nullptr ? parentHeight() : start.y);
  // Without children the bullet alone gives the item its width, set before the flow runs.
  if (getChildren().empty()) {
    setSize(clamp16(bulletIndent_), getHeight());
    return layoutFlow(at, limit);
  }
  (void)layoutFlow(at, limit - bulletIndent_);
  // The children were laid out in coordinates that leave the indent out, with the limit reduced to
  // match; the indent is added to the width only now. draw() and hitTest() must shift by the same
  // amount.
  setSize(clamp16(getWidth() + bulletIndent_), getHeight());
  return pointOf(0, at.y + getHeight());
}

void CUIFHTMLPanel::CItemLI::draw(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  if (panel == nullptr) return;
  std::int16_t x = 0;
  std::int16_t y = 0;
  getPosition(x, y);
  // The bullet's size and place derive from the indent: an indent of 30 gives a side of 6, placed
  // 15 right of and 5 below the item's corner.
  const int side = bulletIndent_ / 6 + 1;
  const int left = origin.x + x + bulletIndent_ / 2;
  const int top = origin.y + y + bulletIndent_ / 6;
  const peg::PegRect bullet(left, top, left + side - 1, top + side - 1);
  const peg::PegColor black(0, 0, peg::eColorFill);
  const std::string type = getAttribute(getAttributes(), "type");
  if (type == "square") {
    panel->rectangle(bullet, black, 1);
  } else if (type == "circle") {
    panel->ellipse(bullet, peg::PegColor(0, 0, peg::eColorNoFill), 1);
  } else {
    panel->ellipse(bullet, black, 1);
  }
  // Shifting the origin moves background and children together to the right of the bullet.
  CItemDefault::draw(pointOf(origin.x + bulletIndent_, origin.y), panel);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemLI::hitTest(peg::PegPoint point) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  getPosition(x, y);
  const peg::PegPoint local = pointOf(point.x - x, point.y - y);
  if (local.x < 0 || local.x >= getWidth() || local.y < 0 || local.y >= getHeight()) return nullptr;
  // Takes the indent off again, because the children's positions do not contain it.
  const peg::PegPoint inner = pointOf(local.x - bulletIndent_, local.y);
  for (const auto& child : getChildren()) {
    if (CUIFHTMLItem* hit = child->hitTest(inner)) return hit;
  }
  return this;
}

// The walk towards the root ends here, as the parent is not asked. bold is therefore set only by a
// bold element between the text and this one, and with no "color" attribute the caller's colour is
// left as it was.
std::int32_t CUIFHTMLPanel::CItemFont::getFont(CUIFColor& colour, bool bold) {
  const std::string named = getAttribute(getAttributes(), "color");
  if (!named.empty()) {
    const CUIFColor* c = namedColour(named);
    colour = c != nullptr ? *c : CUIFColor(0, 0, 0);
  }
  // Bold wins over the size attribute. Otherwise sizes 0 to 7 map onto fonts 1, 3, 5 and 6, and a
  // missing size or one out of range, such as 9, gets the normal font 3.
  if (bold) return 4;
  int size = 0;
  if (!parseNumber(getAttribute(getAttributes(), "size"), size)) return 3;
  if (size >= 0 && size <= 2) return 1;
  if (size == 3) return 3;
  if (size == 4 || size == 5) return 5;
  if (size == 6 || size == 7) return 6;
  return 3;
}

std::int32_t CUIFHTMLPanel::CItemB::getFont(CUIFColor& colour, bool) { return CItemDefault::getFont(colour, true); }

// The ancestors choose the font, but their colour is overwritten with blue, so this must follow
// the base call. A font element inside the link is asked first and ends the walk before it gets
// here.
std::int32_t CUIFHTMLPanel::CItemA::getFont(CUIFColor& colour, bool bold) {
  const std::int32_t font = CItemDefault::getFont(colour, bold);
  colour = CUIFColor(0, 0, 255);
  return font;
}

// --- images ----------------------------------------------------------------

peg::PegPoint CUIFHTMLPanel::CItemImg::layout(peg::PegPoint start, int limit) {
  if (provider_ != nullptr) {
    // Without a bitmap at this moment the size stays as it was. The tree is laid out once, so a
    // bitmap that arrives later is drawn into the rectangle fixed here.
    if (const peg::PegBitmap* b = provider_->getBitmap()) setSize(clamp16(b->width), clamp16(b->height));
  }
  return layoutFlow(start, limit);
}

void CUIFHTMLPanel::CItemImg::draw(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  if (panel == nullptr) return;
  const peg::PegRect r = rectAt(origin);
  if (provider_ != nullptr && provider_->getBitmap() != nullptr && r.overlaps(panel->clip())) {
    provider_->draw(panel, CUIFAlignment(), 0, r, nullptr);
    // Only an image that has a bitmap and touches the clip is registered.
    IUIFBitmapCB::registerForProvider(this, provider_);
  }
  CUIFHTMLItem::draw(origin, panel);
}

void CUIFHTMLPanel::CItemImg::onBitmapChanged(IUIFBitmapProvider*) {
  const peg::PegPoint at = getAbsolutePosition();
  CUIFWidget::invalidateScreen(peg::PegRect(at.x, at.y, at.x + getWidth() - 1, at.y + getHeight() - 1));
}

bool CUIFHTMLPanel::CItemImg::onClick(peg::PegPoint) {
  IUIFBitmapCB::toggleAnimations(this, provider_);
  return true;
}

bool CUIFHTMLPanel::CItemImg::onDrag(bool pressed, peg::PegPoint, int dx, int) {
  if (!pressed) return false;
  // Only the horizontal movement is used. A false result tells the panel that the drag was not
  // taken, and it scrolls instead.
  return IUIFBitmapCB::seekAnimations(this, provider_, true, static_cast<float>(dx));
}

// --- text ------------------------------------------------------------------

CUIFHTMLPanel::CItemText::~CItemText() {
  // Undoes the addRef() and addCallback() of replacePlaceholders(). The callback goes first, while
  // the reference still keeps the model, so that no model calls into a destroyed item.
  for (auto& [name, model] : models_) {
    model->removeCallback(this);
    model->release();
  }
}

peg::PegPoint CUIFHTMLPanel::CItemText::layout(peg::PegPoint start, int limit) {
  if (!text_.empty()) {
    CUIFColor colour;
    const peg::PegFont* font = getUIFFont(getFont(colour, false));
    // The room left on the current row: limit 300 and start.x 120 leave 180 for wrapping.
    // Placeholders are wrapped as written, not as their values, so a changed value needs a redraw
    // but no new layout.
    std::int32_t width = limit - start.x;
    std::int32_t height = 0;
    lines_.clear();
    if (!wrapText(text_, font, width, height, lines_) || lines_.empty()) {
      // When wrapping fails the whole text becomes one line of at least the font's height, so
      // non-empty text always has a line to draw.
      lines_.assign(1, text_);
      if (height <= 0) height = peg::PegThing::textHeight("A", font);
    }
    setSize(clamp16(width), clamp16(height));
  }
  return layoutFlow(start, limit);
}

void CUIFHTMLPanel::CItemText::draw(peg::PegPoint origin, CUIFHTMLPanel* panel) {
  if (panel == nullptr) return;
  // Remembered for onModelChanged(), which gets no panel of its own.
  panel_ = panel;
  const peg::PegRect r = rectAt(origin);
  if (!r.overlaps(panel->clip()) || lines_.empty()) return;
  CUIFColor colour;
  const peg::PegFont* font = getUIFFont(getFont(colour, false));
  const peg::PegColor textColour = ink(colour);
  const bool underlined = hasHref(getParent());
  // Shares the height evenly among the lines: 48 over 3 lines is 16 each. The check for empty
  // lines_ above also keeps this from dividing by zero.
  const int step = getHeight() / static_cast<int>(lines_.size());
  int y = r.top;
  for (const std::string& line : lines_) {
    const std::string shown = line.find('$') != std::string::npos ? replacePlaceholders(line) : line;
    panel->drawText(pointOf(r.left, y), shown.c_str(), textColour, font);
    y += step;
    // y has already moved on, so this is 2 above the next line's top: with top 100 and step 16 the
    // rule is at 114. It spans the item's width, not the line's.
    if (underlined) panel->line(r.left, y - 2, r.left + getWidth(), y - 2, textColour, 1);
  }
}

std::string CUIFHTMLPanel::CItemText::replacePlaceholders(const std::string& line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line.compare(i, 2, "$$") != 0) {
      out.push_back(line[i++]);
      continue;
    }
    std::string name;
    std::size_t j = i + 2;
    bool closed = false;
    while (j < line.size()) {
      if (line.compare(j, 2, "$$") == 0) {
        closed = true;
        break;
      }
      // A single dollar sign is no part of a key.
      if (line[j] != '$') name.push_back(line[j]);
      ++j;
    }
    if (!closed) {
      // An opening mark without a closing one is plain text: the rest of the line is copied as it
      // stands, marks included.
      out.append(line, i, std::string::npos);
      break;
    }
    i = j + 2;
    auto found = models_.find(name);
    if (found == models_.end()) {
      IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
      CUIFModel* model = factory != nullptr ? factory->getParameterModel(name) : nullptr;
      if (model != nullptr) {
        // The map keeps the model beyond this call, so it takes its own reference and subscribes
        // once per key. Later drawings find the entry and do not subscribe again.
        model->addRef();
        model->addCallback(this);
        found = models_.emplace(name, model).first;
      }
    }
    if (found == models_.end()) {
      out += '$';
      out += name;
      out += '$';
      continue;
    }
    if (IUIFTextProvider* provider = found->second->getTextProvider()) {
      MMU::CRcPtr<IUIFTextProvider> held(provider);
      // The text is copied while held still keeps the provider. A provider without text adds
      // nothing.
      if (const char* text = held->getText()) out += text;
    }
  }
  return out;
}

void CUIFHTMLPanel::CItemText::onModelChanged() {
  if (panel_ != nullptr) panel_->invalidate(false);
}

}  // namespace UIF
