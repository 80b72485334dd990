// Test support for the windows' pages as a sewer sees them: every shown
// control lies inside its parent and the screen, no two touch targets side
// by side overlap (unless the page places them so on purpose: the caller's
// table of exceptions), and every text a control draws lies inside it (a
// text past its control is cut by the control's edge or covers its
// neighbour).
//
// A control is a touch target or a widget whose look draws something; a
// panel that draws nothing only holds others (some are wider than the
// screen on purpose) and need not lie inside anything. Two touch targets
// whose frames share one line of pixels meet, they do not overlap: a finger
// cannot tell them apart there, nor see it. A text's cell may stand out of
// its control by the font's blank rows above the capitals and below the
// baseline (two pixels), never to the side.
//
// The same holds for the pictures of the controls `picturesShownWhole`
// names: the inked part of each (its pixels but the transparent ones) lies
// inside the control, or the control's edge cuts it. Only of those: many
// button faces of the factory's data are drawn a few pixels larger than
// their buttons, whose edges trim the faces' rims; a symbol cut in half is
// another thing, and these controls carry one a sewer reads. Where such a
// control writes its value beside its symbol, no text of it crosses the
// symbol (a picture smaller than the control; its face fills it).
//
// A symbol on a control's face stands on that face: on the factory's
// pictures (the test data set's are plain fields, boxes all), the controls
// `picturesOnTheirFace` names show no picture that lays a box of its own
// over the face (a picture whose outer ring of pixels is opaque: a face
// drawn inside the face, or white the control's see-through colour misses).
//
// The texts and pictures are those of one whole drawing of the screen:
// `CDrawnTexts` watches the kit's text and picture drawing while the screen
// draws itself again. All of it runs on the window thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/peg/peg_bitmap.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "platform/peg/peg_types.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"

namespace windowstest {

// Two touch targets that overlap, or a control that stands out of its
// parent (`second` is kItsParent), because the page is laid out so: the
// controls (their help pages, or their rectangles "x,y,w,h" when they have
// none) and why. Wherever the two meet, on any page.
inline constexpr const char* kItsParent = "its parent";
struct SOverlapAllowed {
  const char* first;
  const char* second;
  const char* why;
};

// One text as the screen drew it: the thing that drew it, the text and the
// rectangle it took.
struct SDrawnText {
  const peg::PegThing* thing;
  std::string text;
  peg::PegRect drawn;
};

// One picture as the screen drew it: the thing that drew it, the rectangle
// its inked pixels take, whether it lays a box of its own, and the picture
// and where its top-left corner was (the picture stays the kit's while the
// screen's drawing is looked at).
struct SDrawnPicture {
  const peg::PegThing* thing;
  peg::PegRect inked;
  bool box = false;
  const peg::PegBitmap* picture = nullptr;
  peg::PegPoint at{};
};

// Whether the picture is plain under the rectangle: along each of its rows
// the pixels it inks there keep one colour (a face's shading runs from top
// to bottom; a symbol's strokes change along the row).
inline bool plainUnder(const SDrawnPicture& drawn, const peg::PegRect& area) {
  const peg::PegBitmap* picture = drawn.picture;
  if (picture == nullptr || picture->pixels == nullptr) return true;
  for (int y = area.top; y <= area.bottom; ++y) {
    const int row = y - drawn.at.y;
    if (row < 0 || row >= picture->height) continue;
    bool inked = false;
    std::uint32_t colour = 0;
    for (int x = area.left; x <= area.right; ++x) {
      const int column = x - drawn.at.x;
      if (column < 0 || column >= picture->width) continue;
      const std::size_t i =
          static_cast<std::size_t>(row) * static_cast<std::size_t>(picture->width) + static_cast<std::size_t>(column);
      const std::uint32_t here = picture->bitsPerPixel == 8 ? picture->pixels[i] : picture->pixels32()[i] & 0xFFFFFFu;
      if (picture->hasTransparency() && here == picture->transparentColor) continue;
      if (inked && here != colour) return false;
      inked = true;
      colour = here;
    }
  }
  return true;
}

// The rectangle of a picture's pixels that are not its transparent colour,
// drawn with its top-left corner at `where`; empty for a picture all
// transparent.
inline peg::PegRect inkedPart(const peg::PegBitmap& picture, peg::PegPoint where) {
  const int width = picture.width;
  const int height = picture.height;
  if (!picture.hasTransparency() || picture.pixels == nullptr) {
    return peg::PegRect(where.x, where.y, where.x + width - 1, where.y + height - 1);
  }
  int left = width;
  int top = height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      const bool clear = picture.bitsPerPixel == 8 ? picture.pixels[i] == picture.transparentColor
                                                   : (picture.pixels32()[i] & 0xFFFFFFu) == picture.transparentColor;
      if (clear) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return peg::PegRect(0, 0, -1, -1);
  return peg::PegRect(where.x + left, where.y + top, where.x + right, where.y + bottom);
}

// Whether the picture's outer ring of pixels is opaque nearly all round:
// the picture lays a box where it is drawn (rounded corners may show
// through).
inline bool laysABox(const peg::PegBitmap& picture) {
  const int width = picture.width;
  const int height = picture.height;
  if (width < 3 || height < 3 || picture.pixels == nullptr) return false;
  if (!picture.hasTransparency()) return true;
  int ring = 0;
  int opaque = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (y != 0 && y != height - 1 && x != 0 && x != width - 1) continue;
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      const bool clear = picture.bitsPerPixel == 8 ? picture.pixels[i] == picture.transparentColor
                                                   : (picture.pixels32()[i] & 0xFFFFFFu) == picture.transparentColor;
      ++ring;
      if (!clear) ++opaque;
    }
  }
  return opaque * 4 >= ring * 3;
}

// The texts the things under `root` draw while the screen draws itself
// once more, and their pictures into `pictures` when given (window thread).
class CDrawnTexts {
 public:
  static std::vector<SDrawnText> ofAWholeDrawing(const peg::PegThing* root,
                                                 std::vector<SDrawnPicture>* pictures = nullptr) {
    sink().clear();
    pictureSink().clear();
    root_ = root;
    peg::PegThing::watchTexts(&note);
    peg::PegThing::watchPictures(&notePicture);
    peg::PegThing::presentation()->redraw();
    peg::PegThing::watchPictures(nullptr);
    peg::PegThing::watchTexts(nullptr);
    root_ = nullptr;
    std::vector<SDrawnText> taken;
    taken.swap(sink());
    if (pictures != nullptr) pictures->swap(pictureSink());
    pictureSink().clear();
    return taken;
  }

 private:
  static std::vector<SDrawnText>& sink() {
    static std::vector<SDrawnText> texts;
    return texts;
  }
  static std::vector<SDrawnPicture>& pictureSink() {
    static std::vector<SDrawnPicture> pictures;
    return pictures;
  }
  static bool under(const peg::PegThing& thing) {
    const peg::PegThing* up = &thing;
    while (up != nullptr && up != root_) up = up->parent();
    return up != nullptr;
  }
  static void note(const peg::PegThing& thing, std::string_view text, const peg::PegRect& drawn) {
    if (under(thing) && !text.empty()) sink().push_back({&thing, std::string(text), drawn});
  }
  static void notePicture(const peg::PegThing& thing, const peg::PegBitmap& picture, peg::PegPoint where) {
    if (!under(thing)) return;
    const peg::PegRect inked = inkedPart(picture, where);
    if (!inked.isEmpty()) pictureSink().push_back({&thing, inked, laysABox(picture), &picture, where});
  }
  static inline const peg::PegThing* root_ = nullptr;
};

inline bool inside(const peg::PegRect& inner, const peg::PegRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A rectangle as "x,y,w,h", in points of the screen whose top-left corner
// is `origin`.
inline std::string rectText(const peg::PegRect& r, peg::PegPoint origin = {}) {
  return std::to_string(r.left - origin.x) + "," + std::to_string(r.top - origin.y) + "," +
         std::to_string(r.width()) + "," + std::to_string(r.height());
}

// What a control is called in the faults and the exceptions: its help page,
// or its rectangle on the screen.
inline std::string controlName(peg::PegThing* thing, peg::PegPoint origin) {
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
  const char* help = widget != nullptr ? widget->getHelpPage() : nullptr;
  if (help != nullptr && *help != '\0') return help;
  return rectText(thing->real(), origin);
}

// A thing the sewer sees: shown in the tree, and a widget its model shows.
inline bool seen(peg::PegThing* thing) {
  if (!thing->isShown()) return false;
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
  return widget == nullptr || widget->isVisible();
}

// A touch target, or a widget whose look draws something.
inline bool isAControl(peg::PegThing* thing) {
  if (dynamic_cast<UIF::CUIFClickable*>(thing) != nullptr) return true;
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
  if (widget == nullptr) return false;
  const UIF::CUIFVisualAspect* aspect = widget->currentVisualAspect();
  return aspect != nullptr && !aspect->isEmpty();
}

// Whether the two rectangles have more than a line of pixels in common.
inline bool overlapByMoreThanAnEdge(const peg::PegRect& a, const peg::PegRect& b) {
  const peg::PegRect common = a & b;
  return !common.isEmpty() && common.width() >= 2 && common.height() >= 2;
}

// Whether the text's cell lies inside the rectangle: all its width, its
// height but for the font's blank rows.
inline bool textInside(const peg::PegRect& text, const peg::PegRect& outer) {
  constexpr int kBlankRows = 2;
  return text.left >= outer.left && text.right <= outer.right && text.top >= outer.top - kBlankRows &&
         text.bottom <= outer.bottom + kBlankRows;
}

// A control whose pictures must show whole (its help page, or its rectangle
// "x,y,w,h" when it has none), and whether its texts stand beside its symbol
// rather than on it, on the plain part of its pictures; `whole` false for a
// control whose face is larger than it, as many of the factory's are, whose
// texts only are looked at; `drawnOnly` for a control whose picture is
// smaller than the control only on the factory's drawn pictures (the test
// data set's fields fill the picture's whole size).
struct SWholePictures {
  const char* control;
  bool textBeside;
  bool whole = true;
  bool drawnOnly = false;
};
inline const std::vector<SWholePictures>& picturesShownWhole() {
  static const std::vector<SWholePictures> controls = {
      {"w0402", false},  // the stitch-out page's stop-layer button: the layer's number on the bobbin
      {"w0129", true},   // the thread tension button: the value above the dial
      // The update page's memory stick buttons (they have no help page):
      // the save and the restore, 55 pixels apart and 50 high, whose faces
      // would run into each other if they were higher.
      {"272,121,150,50", false},
      {"272,176,150,50", false},
      // The setup pages' reset buttons, which write their values on the
      // undo picture while the values are at their defaults.
      {"w4744", true, false},  // the brightness
      {"w4900", true, false},  // the speed limits
      {"w4901", true, false},  // the tension offsets
      {"w4942", true, false},  // the bobbin winder's speed
      // The knob hints beside the values they change, on fields 36 to 45
      // pixels high: the endless embroidery's count and gap, the signals
      // and balance pages, the display's brightness.
      {"392,2,38,36", false, true, true},
      {"392,41,38,36", false, true, true},
      {"68,71,48,37", false, true, true},
      {"348,100,48,41", false, true, true},
      {"275,79,44,39", false, true, true},
      {"272,136,44,45", false, true, true},
      // The design edit card's width and height in its 20-pixel row.
      {"58,248,95,20", false, true, true},
      {"153,248,90,20", false, true, true},
      {"w4570", false, true, true},  // the presser-foot pressure with its value
  };
  return controls;
}

// The rows of a text's cell that hold its letters: the font's blank rows
// above and below them may lie on a neighbour.
inline peg::PegRect lettersOf(const peg::PegRect& cell) {
  peg::PegRect letters = cell;
  letters.top = static_cast<std::int16_t>(letters.top + 2);
  letters.bottom = static_cast<std::int16_t>(letters.bottom - 2);
  return letters;
}

// The first control the sewer sees in `thing` or under it that covers a
// part of the rectangle, not all of it (a box or a page shown over another
// hides what lies under it whole, on purpose); none when nothing there does.
inline peg::PegThing* controlOver(peg::PegThing* thing, const peg::PegRect& area) {
  if (!seen(thing)) return nullptr;
  if (isAControl(thing) && overlapByMoreThanAnEdge(area, thing->real()) && !inside(area, thing->real())) {
    return thing;
  }
  for (peg::PegThing* c = thing->first(); c != nullptr; c = c->next()) {
    if (peg::PegThing* found = controlOver(c, area); found != nullptr) return found;
  }
  return nullptr;
}

// The control drawn in front of the text's own control (the kit draws a
// parent's first child last, in front of the others) that cuts its letters,
// searched among the siblings of the control and of each of its parents up
// to `root`; none when the text shows whole.
inline peg::PegThing* controlInFrontOf(const SDrawnText& text, const peg::PegThing& root) {
  const peg::PegRect letters = lettersOf(text.drawn);
  for (const peg::PegThing* at = text.thing; at != &root && at->parent() != nullptr; at = at->parent()) {
    for (peg::PegThing* s = at->parent()->first(); s != nullptr && s != at; s = s->next()) {
      if (peg::PegThing* found = controlOver(s, letters); found != nullptr) return found;
    }
  }
  return nullptr;
}

// Controls whose texts must show whole where a neighbour in front of them
// reaches over them (their help pages): many pages lay a box or a card
// over controls that then show a part of their texts, on purpose; these
// are where the sewer reads the value beside the neighbour.
inline const std::vector<const char*>& textsShownWhole() {
  static const std::vector<const char*> controls = {
      "w4984",  // the running page's times left, under the draft-mode switch of the largest hoops
  };
  return controls;
}

// A control whose symbols stand on its face (its help page, or its
// rectangle on the screen when it has none), and whether its first picture
// is that face (otherwise its fill is).
struct SOnItsFace {
  const char* control;
  bool firstIsTheFace;
};
inline const std::vector<SOnItsFace>& picturesOnTheirFace() {
  static const std::vector<SOnItsFace> controls = {
      {"198,99,83,58", false},   // the service embroidery menu's tile "h": the oval hoop on the yellow tile
      {"w4903", true},           // the setup menu's bobbin winding tile: the winder on the tile's face
      {"78,228,141,41", false},  // the dealer data page's stick button: the stick on the silver button
  };
  return controls;
}

// The faults of the page under `root` on the screen `screen` (where it lies
// on the display), each a line naming the control, its rectangle in the
// screen's points; none when the page is laid out well. `drawnPictures`:
// the screen shows the factory's drawn pictures.
inline std::vector<std::string> layoutFaults(peg::PegThing& root, const peg::PegRect& screen,
                                             const std::vector<SDrawnText>& texts,
                                             const std::vector<SOverlapAllowed>& allowed,
                                             const std::vector<SDrawnPicture>& pictures = {},
                                             bool drawnPictures = false) {
  std::vector<std::string> faults;
  const peg::PegPoint origin{screen.left, screen.top};
  const auto name = [&](peg::PegThing* thing) { return controlName(thing, origin); };
  const auto at = [&](const peg::PegRect& r) { return rectText(r, origin); };
  auto isAllowed = [&](const std::string& a, const std::string& b) {
    for (const SOverlapAllowed& e : allowed) {
      if ((a == e.first && b == e.second) || (a == e.second && b == e.first)) return true;
    }
    return false;
  };
  std::function<void(peg::PegThing*)> walk = [&](peg::PegThing* parent) {
    std::vector<peg::PegThing*> targets;
    for (peg::PegThing* c = parent->first(); c != nullptr; c = c->next()) {
      if (!seen(c)) continue;
      if (isAControl(c)) {
        const peg::PegRect& r = c->real();
        // A control that stands out of its parent on purpose is clipped by
        // it: the screen sees only the part inside.
        const bool outOnPurpose = isAllowed(name(c), kItsParent);
        if (!inside(r, screen) && !outOnPurpose) faults.push_back(name(c) + " (" + at(r) + ") leaves the screen");
        if (parent != &root && !inside(r, parent->real()) && !outOnPurpose) {
          faults.push_back(name(c) + " (" + at(r) + ") leaves its parent " + name(parent) +
                           " (" + at(parent->real()) + ")");
        }
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(c);
        if (clickable != nullptr && !r.isEmpty()) targets.push_back(c);
      }
      walk(c);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      for (std::size_t j = i + 1; j < targets.size(); ++j) {
        if (!overlapByMoreThanAnEdge(targets[i]->real(), targets[j]->real())) continue;
        const std::string a = name(targets[i]);
        const std::string b = name(targets[j]);
        if (isAllowed(a, b)) continue;
        faults.push_back(a + " (" + at(targets[i]->real()) + ") and " + b + " (" +
                         at(targets[j]->real()) + ") overlap");
      }
    }
  };
  walk(&root);
  for (const SDrawnText& t : texts) {
    const peg::PegRect& own = t.thing->real();
    const std::string drawer = name(const_cast<peg::PegThing*>(t.thing));
    if (!textInside(t.drawn, own) || !textInside(t.drawn, screen)) {
      faults.push_back("\"" + t.text + "\" (" + at(t.drawn) + ") is drawn past " + drawer + " (" + at(own) + ")");
    }
    const std::vector<const char*>& whole = textsShownWhole();
    const bool listed = std::any_of(whole.begin(), whole.end(), [&](const char* c) { return drawer == c; });
    peg::PegThing* const front = listed ? controlInFrontOf(t, root) : nullptr;
    if (front != nullptr) {
      faults.push_back("\"" + t.text + "\" (" + at(t.drawn) + ") of " + drawer + " is cut by " + name(front) +
                       " (" + at(front->real()) + ")");
    }
  }
  // The face each control drew first (a control may draw more than once).
  std::vector<std::pair<const peg::PegThing*, peg::PegRect>> faces;
  for (const SDrawnPicture& p : pictures) {
    if (!drawnPictures) break;
    const std::string drawer = name(const_cast<peg::PegThing*>(p.thing));
    const std::vector<SOnItsFace>& onFace = picturesOnTheirFace();
    const auto onIt = std::find_if(onFace.begin(), onFace.end(),
                                   [&](const SOnItsFace& o) { return drawer == o.control; });
    if (onIt == onFace.end()) continue;
    if (onIt->firstIsTheFace) {
      const auto face = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.first == p.thing; });
      if (face == faces.end()) {
        faces.emplace_back(p.thing, p.inked);
        continue;
      }
      if (face->second == p.inked) continue;
    }
    if (p.box) faults.push_back("a picture (" + at(p.inked) + ") lays a box of its own on the face of " + drawer);
  }
  for (const SDrawnPicture& p : pictures) {
    const peg::PegRect& own = p.thing->real();
    const std::string drawer = name(const_cast<peg::PegThing*>(p.thing));
    const std::vector<SWholePictures>& whole = picturesShownWhole();
    const auto listed = std::find_if(whole.begin(), whole.end(),
                                     [&](const SWholePictures& w) { return drawer == w.control; });
    if (listed == whole.end() || (listed->drawnOnly && !drawnPictures)) continue;
    if (listed->whole && (!inside(p.inked, own) || !inside(p.inked, screen))) {
      faults.push_back("a picture (" + at(p.inked) + ") is drawn past " + drawer + " (" + at(own) + ")");
    }
    if (!listed->textBeside) continue;
    for (const SDrawnText& t : texts) {
      // The letters' side bearings may lie on the face's rim and the
      // rounded ends of its shine.
      peg::PegRect letters = lettersOf(t.drawn) & own;
      letters.left = static_cast<std::int16_t>(letters.left + 4);
      letters.right = static_cast<std::int16_t>(letters.right - 4);
      if (t.thing != p.thing || !overlapByMoreThanAnEdge(letters, p.inked) || plainUnder(p, letters)) continue;
      faults.push_back("\"" + t.text + "\" (" + at(t.drawn) + ") is drawn over the picture (" + at(p.inked) +
                       ") of " + drawer);
    }
  }
  return faults;
}

// Touch targets that overlap because their page is laid out so, on the
// factory's pages (docs/screens/) and on the windows' reviewed pictures
// (tests/ui/windows/WINDOW/screens/): the picture, the two controls, why.
inline const std::vector<SOverlapAllowed>& overlapsLaidOutOnPurpose() {
  static const std::vector<SOverlapAllowed> allowed = {
      {"w4626", "w0182",
       "the stitch-out page's start lies on its stitch-out button: it takes the button's place while the design is "
       "ready to stitch"},
      {"3,2,475,268", "3,111,50,50", "the rotated view's zoom buttons lie on the view the sewer moves by touch"},
      {"3,2,475,268", "3,164,50,50", "the rotated view's zoom buttons lie on the view the sewer moves by touch"},
      {"3,2,475,268", "3,219,50,50", "the rotated view's cancel lies on the view the sewer moves by touch"},
      {"356,71,115,65", "356,132,115,65", "the design list's rows stand 61 pixels apart and are 65 high"},
      {"356,132,115,65", "356,193,115,65", "the design list's rows stand 61 pixels apart and are 65 high"},
      {"356,10,115,65", "356,71,115,65", "the design list's rows stand 61 pixels apart and are 65 high"},
      {"w4860", "w4860", "the edit page's design list: its rows stand 61 pixels apart and are 65 high"},
      {"18,154,144,53", "18,154,144,53", "the service menu's chapter 7 button lies on the grid's blank tile"},
      {"65,44,48,225", "w4795", "the combination page's strip reaches under the stitch width field's lower edge"},
      {"w4885", "w4795", "the combination page's needle stop ends two pixels inside the stitch width field"},
      {"1,1,368,270", "w4781", "the edit page's presser foot lies on the view the sewer moves by touch"},
      {"w0269", kItsParent, "the stitch regulator's practical tab picture starts a pixel left of its tab"},
      {"89,43,34,10000", kItsParent,
       "the combination's preview strip is 10000 pixels high and scrolls inside its window, which shows a part"},
      {"112,166,60,60", kItsParent, "the buttons page's quick-reverse lamp reaches a pixel below its key panel"},
      {"378,82,83,58", kItsParent, "the buttonhole calibration's right box ends two pixels past its info panel"},
  };
  return allowed;
}

// The page under `root` on the 480 x 272 screen, its texts drawn once more,
// has no fault of layout (window thread).
inline ::testing::AssertionResult pageIsLaidOutWell(peg::PegThing& root, std::string_view picture) {
  std::vector<SDrawnPicture> pictures;
  const std::vector<SDrawnText> texts = CDrawnTexts::ofAWholeDrawing(&root, &pictures);
  const std::vector<std::string> faults =
      layoutFaults(root, peg::PegRect(0, 0, 479, 271), texts, overlapsLaidOutOnPurpose(), pictures);
  if (faults.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failed = ::testing::AssertionFailure();
  failed << picture << " is not laid out well:";
  for (const std::string& fault : faults) failed << "\n  " << fault;
  return failed;
}

}  // namespace windowstest
