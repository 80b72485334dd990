// The item tree of the help pages: registry, parser, entities, attributes.
#include "ui/framework/uif/html_item.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace UIF {

namespace {

// The prototypes live until the program ends.
std::vector<std::unique_ptr<CUIFHTMLItem>>& registry() {
  static std::vector<std::unique_ptr<CUIFHTMLItem>> prototypes;
  return prototypes;
}

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The longest element name; a longer one is no element.
constexpr std::size_t kLongestName = 19;

// What the parser keeps while it reads one page: where the page's closing
// tags stand, by element name, found in one pass over the page before the
// first item, so that finding the end of an element never reads the rest
// of the page again; and how deep the parser is and how many items it made,
// for the bounds.
class CPageState {
 public:
  // The keys are views into the page text, so the text must outlive this object. Offsets are added
  // in rising order, which the binary search in `findClosing` relies on.
  CPageState(const char* begin, const char* end) : begin_(begin), end_(end) {
    const std::size_t size = static_cast<std::size_t>(end - begin);
    for (std::size_t at = 0; at + 2 < size; ++at) {
      if (begin[at] != '<' || begin[at + 1] != '/') continue;
      // The name runs to the first '>', which no name holds.
      const std::size_t name = at + 2;
      // The window is 20 characters: a name of up to 19 and its '>'. It also bounds the work per
      // tag, so a page full of "</" without '>' is still read in linear time.
      const std::size_t stop = std::min(size, name + kLongestName + 1);
      const void* gt = std::memchr(begin + name, '>', stop - name);
      if (gt == nullptr) continue;
      const auto length = static_cast<std::size_t>(static_cast<const char*>(gt) - (begin + name));
      // The key is everything up to '>', so "</p >" is filed as "p " and does not close a "p"
      // element. An empty name is left out.
      if (length > 0) closings_[std::string_view(begin + name, length)].push_back(at);
    }
  }

  // The first closing tag of the name at or after from, or null.
  const char* findClosing(std::string_view name, const char* from) const {
    if (from < begin_ || from > end_) return nullptr;
    const auto found = closings_.find(name);
    if (found == closings_.end()) return nullptr;
    const auto offset = static_cast<std::size_t>(from - begin_);
    // With closing tags at offsets 10 and 40, a search from 25 answers 40 and a search from 41
    // answers null.
    const auto at = std::lower_bound(found->second.begin(), found->second.end(), offset);
    return at == found->second.end() ? nullptr : begin_ + *at;
  }
  // `parseItem` keeps these three: depth counts the calls now nested, items counts those made or
  // being made, and cut stays true once a bound was hit.
  int depth = 0;
  std::size_t items = 0;
  bool cut = false;

 private:
  const char* begin_;
  const char* end_;
  std::unordered_map<std::string_view, std::vector<std::size_t>> closings_;
};

// The page being parsed; null between pages.
CPageState* gPage = nullptr;

// Stands in for the page index when an item is parsed directly, with no page open. The first check
// keeps the length from turning into a huge unsigned number.
const char* findIn(const char* from, const char* end, std::string_view what) {
  if (from >= end) return nullptr;
  const std::string_view text(from, static_cast<std::size_t>(end - from));
  const std::size_t at = text.find(what);
  return at == std::string_view::npos ? nullptr : from + at;
}

}  // namespace

CUIFHTMLItem::~CUIFHTMLItem() = default;

// The base binds nothing itself and only passes the call down; an override must call it too, or
// the items below it stay unbound.
void CUIFHTMLItem::resolve() {
  for (auto& child : children_) child->resolve();
}

// Takes ownership of the item. The parent pointer is a plain back reference, valid because the
// parent owns the child.
void CUIFHTMLItem::addChild(CUIFHTMLItem* item) {
  item->parent_ = this;
  children_.emplace_back(item);
}

void CUIFHTMLItem::registerPrototype(CUIFHTMLItem* item) { registry().emplace_back(item); }

void CUIFHTMLItem::registerHTMLTags() {
  // The static makes repeated calls harmless. The order matters, as the first taker wins: an item
  // with an empty name accepts any element, so it must follow the named ones, and text comes last
  // because it would otherwise take the blanks before a tag as a text run.
  static const bool registered = [] {
    registerPrototype(new CUIFHTMLPanel::CItemDefault("!"));
    registerPrototype(new CUIFHTMLPanel::CItemImg);
    registerPrototype(new CUIFHTMLPanel::CItemMap);
    registerPrototype(new CUIFHTMLPanel::CItemArea);
    registerPrototype(new CUIFHTMLPanel::CItemBR);
    registerPrototype(new CUIFHTMLPanel::CItemLI);
    registerPrototype(new CUIFHTMLPanel::CItemUL);
    registerPrototype(new CUIFHTMLPanel::CItemTable);
    registerPrototype(new CUIFHTMLPanel::CItemTR);
    registerPrototype(new CUIFHTMLPanel::CItemFont);
    registerPrototype(new CUIFHTMLPanel::CItemP);
    registerPrototype(new CUIFHTMLPanel::CItemB);
    registerPrototype(new CUIFHTMLPanel::CItemA);
    registerPrototype(new CUIFHTMLPanel::CItemDefault);
    registerPrototype(new CUIFHTMLPanel::CItemText);
    return true;
  }();
  (void)registered;
}

// On entry length is the text available; it is changed only when an item is found. The caller owns
// the item returned.
CUIFHTMLItem* CUIFHTMLItem::parseItem(const char* text, std::size_t& length, bool* cut) {
  std::optional<CPageState> outermost;
  // Only the outermost call opens a page; the calls nested through `CItemDefault::parse` find it
  // set and share its index and counts.
  if (gPage == nullptr) gPage = &outermost.emplace(text, text + length);
  // The page is let go of however the outermost call ends.
  const std::unique_ptr<CPageState*, void (*)(CPageState**)> release(
      outermost.has_value() ? &gPage : nullptr, [](CPageState** page) { *page = nullptr; });
  CPageState& page = *gPage;
  CUIFHTMLItem* found = nullptr;
  std::size_t consumed = 0;
  // Tested before counting, so 64 levels and 10000 items are still made and the next one is
  // refused. The null answer ends the content of the element that asked.
  if (page.depth >= kMaxDepth || page.items >= kMaxItems) {
    page.cut = true;
  } else {
    // The item is counted before its children, so the tree never holds
    // more than the bound.
    ++page.items;
    ++page.depth;
    for (const auto& prototype : registry()) {
      // Each prototype is tried on a fresh clone, since a parse that answers 0 may already have
      // stored a name; the failed clone is dropped and the prototype stays empty.
      std::unique_ptr<CUIFHTMLItem> item(prototype->clone());
      consumed = item->parse(text, length);
      if (consumed > 0) {
        found = item.release();
        break;
      }
    }
    --page.depth;
    // Nothing was made, so the place taken in advance is given back.
    if (found == nullptr) --page.items;
  }
  if (outermost.has_value() && cut != nullptr) *cut = page.cut;
  if (found != nullptr) length = consumed;
  return found;
}

std::string CUIFHTMLItem::getAttribute(std::string_view attributes, std::string_view name) {
  const std::size_t at = attributes.find(name);
  if (at == std::string_view::npos) return {};
  std::size_t from = attributes.find('=', at);
  if (from == std::string_view::npos) return {};
  // Quotes and blanks both separate, so src="a.gif", src='a.gif' and src = a.gif all give a.gif.
  const auto separates = [](char c) { return c == '\t' || c == ' ' || c == '"' || c == '\''; };
  ++from;
  while (from < attributes.size() && separates(attributes[from])) ++from;
  if (from >= attributes.size()) return {};
  std::size_t to = from + 1;
  while (to < attributes.size() && !separates(attributes[to])) ++to;
  return std::string(attributes.substr(from, to - from));
}

bool CUIFHTMLItem::parseNumber(std::string_view text, int& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // A sign alone is no number, and value is left as it was. Text after the digits is ignored:
  // "50%" gives 50.
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  // Wider than int, so that one digit past the limit still fits; later digits are read but not
  // added. "99999999999" stops at 9999999999 and is then held to INT_MAX.
  long long number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Held at the limits of int: a page's number never wraps.
    if (number <= INT_MAX) number = number * 10 + (text[at] - '0');
  }
  if (negative) number = -number;
  value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
  return true;
}

const std::vector<CUIFHTMLItem::SEntity>& CUIFHTMLItem::entities() {
  static const std::vector<SEntity> table = [] {
    std::vector<SEntity> t = {{"&quot;", 34}, {"&amp;", 38}, {"&lt;", 60}, {"&gt;", 62}};
    static const char* const latin[96] = {
        "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;", "&sect;",
        "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",    "&reg;",    "&macr;",
        "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",  "&micro;",  "&para;",   "&middot;",
        "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;",
        "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",
        "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",
        "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
        "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",
        "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",
        "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",
        "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&divide;",
        "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;"};
    // The position in the list gives the byte, so the names must keep their order: "&nbsp;" at 0
    // is 160, "&eacute;" at 73 is 233 and "&yuml;" at 95 is 255.
    for (int i = 0; i < 96; ++i) t.push_back({latin[i], static_cast<std::uint8_t>(160 + i)});
    // Several of these give a plain ASCII character instead of one of their own: both dashes
    // become 45, the hyphen, and the double quotes "&ldquo;" and "&rdquo;" become 34.
    const SEntity rest[] = {{"&OElig;", 69},   {"&oelig;", 101},  {"&Scaron;", 83},  {"&scaron;", 115},
                            {"&Yuml;", 255},   {"&fnof;", 102},   {"&circ;", 94},    {"&tilde;", 126},
                            {"&ndash;", 45},   {"&mdash;", 45},   {"&lsquo;", 145},  {"&rsquo;", 146},
                            {"&sbquo;", 44},   {"&ldquo;", 34},   {"&rdquo;", 34},   {"&bdquo;", 132},
                            {"&dagger;", 134}, {"&Dagger;", 135}, {"&bull;", 149},   {"&hellip;", 133},
                            {"&permil;", 137}, {"&lsaquo;", 139}, {"&rsaquo;", 155}, {"&euro;", 128},
                            {"&trade;", 153}};
    for (const SEntity& e : rest) t.push_back(e);
    return t;
  }();
  return table;
}

std::size_t CUIFHTMLItem::decodeEntity(std::string_view text, char& byte) {
  // Numeric references such as "&#65;" are not decoded; the answer 0 makes the caller keep the
  // characters as they stand.
  if (text.size() < 2 || text[0] != '&' || text[1] == '#') return 0;
  // Each name ends in its only ';', so no name is the start of another and at most one can match.
  // The comparison is case-sensitive.
  for (const SEntity& entity : entities()) {
    const std::string_view name(entity.name);
    if (text.substr(0, name.size()) == name) {
      byte = static_cast<char>(entity.byte);
      return name.size();
    }
  }
  return 0;
}

// Reads the start tag, finds where the content ends, then parses the content into children. It
// answers 0 only before the first child is made, so a refused element leaves no children counted
// in the page. The count answered includes leading blanks.
std::size_t CUIFHTMLPanel::CItemDefault::parse(const char* text, std::size_t length) {
  const char* const end = text + length;
  const char* p = text;
  while (p < end && isSpace(*p)) ++p;
  if (p >= end || *p != '<') return 0;
  ++p;
  while (p < end && isSpace(*p)) ++p;
  // An item without a name takes the one it meets and keeps it, and the search for the closing tag
  // below then uses it.
  if (name_.empty()) {
    const char* q = p;
    while (q < end && !isSpace(*q) && *q != '>' && q - p < 20) ++q;
    // A name of 20 characters or more is no element name.
    if (q - p < 20) name_.assign(p, q);
    else return 0;
  }
  // Asks for at least one character after the name, so that reading the character at p below stays
  // inside the text.
  if (static_cast<std::size_t>(end - p) <= name_.size() || std::memcmp(p, name_.data(), name_.size()) != 0) return 0;
  p += name_.size();
  // The name must end here, or a "b" item would take "<br>".
  if (*p != '>' && *p != ' ') return 0;
  const char* close = static_cast<const char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
  if (close == nullptr) return 0;
  if (close > p) attributes_.assign(p, close);
  const char* const content = close + 1;

  const std::string closing = "</" + name_ + ">";
  // The index covers the whole page, so the tag found may lie beyond end, which is where the
  // parent's content stops.
  const char* contentEnd =
      gPage != nullptr ? gPage->findClosing(name_, content) : findIn(content, end, closing);
  const char* after = nullptr;
  // In "<b><i>x</b></i>" the "</i>" lies outside the content of b. The i item then consumes only
  // its start tag and has no children, and x becomes its sibling inside b.
  if (contentEnd != nullptr && contentEnd + closing.size() <= end) {
    after = contentEnd + closing.size();
  } else if (contentEnd == nullptr && (name_ == "html" || name_ == "body" || name_ == "li" || name_ == "ul")) {
    contentEnd = end;
    after = end;
  }
  if (after == nullptr) return static_cast<std::size_t>(content - text);

  const char* at = content;
  // A found child consumes at least one character, so the loop ends. When no child is found the
  // remaining content is dropped, but the element still counts as consumed up to its closing tag,
  // and the parent goes on from there.
  while (at < contentEnd) {
    while (at < contentEnd && isSpace(*at)) ++at;
    if (at >= contentEnd) break;
    std::size_t rest = static_cast<std::size_t>(contentEnd - at);
    CUIFHTMLItem* child = parseItem(at, rest);
    if (child == nullptr) break;
    addChild(child);
    at += rest;
  }
  return static_cast<std::size_t>(after - text);
}

CUIFHTMLPanel::CItemImg::~CItemImg() {
  // Out of the registry before the provider may go.
  IUIFBitmapCB::unregister(this, nullptr);
  // Gives back the one reference that `parse` took.
  if (provider_ != nullptr) provider_->release();
}

std::size_t CUIFHTMLPanel::CItemImg::parse(const char* text, std::size_t length) {
  const std::size_t consumed = CItemDefault::parse(text, length);
  if (consumed == 0) return 0;
  std::string name = getAttribute(getAttributes(), "src");
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Drops an extension of exactly three characters: "pics/arrow.gif" has become "arrow.gif" above
  // and now gives "arrow", asked for as "language::arrow". The size test keeps the index from
  // going below zero.
  if (name.size() > 3 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  auto* provider = new CUIFLoadableBitmapProvider("language::" + name, nullptr);
  provider->setTransparentColor(255, 255, 255);
  // The item holds its own reference until it is destroyed or parses again.
  provider->addRef();
  if (provider_ != nullptr) provider_->release();
  provider_ = provider;
  return consumed;
}

// A map has no extent of its own: size and position come from the image bound in `resolve`, and
// are 0 before that or when none matched.
std::int16_t CUIFHTMLPanel::CItemMap::getHeight() { return image_ != nullptr ? image_->getHeight() : 0; }

void CUIFHTMLPanel::CItemMap::getPosition(std::int16_t& x, std::int16_t& y) {
  if (image_ != nullptr) {
    image_->getPosition(x, y);
  } else {
    x = 0;
    y = 0;
  }
}

std::int16_t CUIFHTMLPanel::CItemMap::getWidth() { return image_ != nullptr ? image_->getWidth() : 0; }

// Has to wait until the whole tree stands, because the image may follow the map in the page. A map
// with id "m" binds to the first sibling whose usemap is "#m"; an item without a parent has no
// siblings and stays unbound.
void CUIFHTMLPanel::CItemMap::resolve() {
  CItemDefault::resolve();
  std::string id = getAttribute(getAttributes(), "id");
  if (id.empty()) id = getAttribute(getAttributes(), "name");
  if (id.empty() || getParent() == nullptr) return;
  const std::string usemap = "#" + id;
  for (const auto& sibling : getParent()->getChildren()) {
    if (sibling.get() != this && getAttribute(sibling->getAttributes(), "usemap") == usemap) {
      // Not owned: the parent owns both items, and the image keeps its address when the parent's
      // list grows.
      image_ = sibling.get();
      return;
    }
  }
}

std::size_t CUIFHTMLPanel::CItemArea::parse(const char* text, std::size_t length) {
  const std::size_t consumed = CItemDefault::parse(text, length);
  // From here on the element counts as consumed whatever its coordinates say; if they cannot be
  // read, position and size stay unchanged.
  if (consumed == 0 || getAttribute(getAttributes(), "shape") != "rect") return consumed;
  const std::string coords = getAttribute(getAttributes(), "coords");
  long values[4] = {};
  const char* p = coords.c_str();
  for (int i = 0; i < 4; ++i) {
    char* next = nullptr;
    const long value = std::strtol(p, &next, 0);
    if (next == p) return consumed;
    // Coordinates are 32-bit whatever the width of long.
    values[i] = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
    p = next;
    // The first three numbers must be followed directly by a comma; what follows the fourth is
    // ignored.
    if (i < 3) {
      if (*p != ',') return consumed;
      ++p;
    }
  }
  // Keeps the low 16 bits, so 70000 becomes 4464. The differences below are taken in long long,
  // where two 32-bit limits cannot overflow.
  const auto narrow = [](long long v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); };
  // The coordinates are two corners: "10,20,110,60" gives position 10, 20 and size 100 by 40.
  setPosition(narrow(values[0]), narrow(values[1]));
  setSize(narrow(static_cast<long long>(values[2]) - values[0]), narrow(static_cast<long long>(values[3]) - values[1]));
  return consumed;
}

// Takes everything up to the next '<', or all of the text, and refuses an empty run so that
// `parseItem` does not take it for an item.
std::size_t CUIFHTMLPanel::CItemText::parse(const char* text, std::size_t length) {
  const char* lt = static_cast<const char*>(std::memchr(text, '<', length));
  const std::size_t run = lt != nullptr ? static_cast<std::size_t>(lt - text) : length;
  if (run == 0) return 0;
  text_.clear();
  text_.reserve(run);
  for (std::size_t i = 0; i < run;) {
    char byte = 0;
    // Decoding looks no further than the run. Since the tags were split off first, "&lt;b&gt;"
    // becomes the visible text "<b>" and is not read as an element.
    const std::size_t taken = text[i] == '&' ? decodeEntity(std::string_view(text + i, run - i), byte) : 0;
    if (taken > 0) {
      text_.push_back(byte);
      i += taken;
    } else {
      text_.push_back(text[i++]);
    }
  }
  // Counts page characters, not decoded ones: "a&amp;b" stores 3 and answers 7, which is how far
  // the parser must move on.
  return run;
}

}  // namespace UIF
