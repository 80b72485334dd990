// Test support: a generated window's widget tree as text, a line per widget
// in the order in which the window built it (a kit thing's children back to
// front, a card deck's cards in the order they were appended, shown or not),
// indented by depth, each with its kind, its rectangle (relative to its
// parent, as the window's tables give it), its look (the aspects of the
// states a look sets: 0 normal, 2 selected, 4 pressed, 6 held; draw mode,
// fill and frame colours, pictures by name with their placement, texts with
// placement, colour and font number), its model's class, its help page, its
// state and whether it is visible, and its value, style name and container
// bit where it has them. A test compares it with a reviewed text file beside
// it (`matchesTreeFile`), which VYX_UPDATE_REFERENCES=1 rewrites instead.
//
// Threads: the screen window thread, where the tree lives.
#pragma once

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/mismatch_file.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"

namespace vyxtest {

namespace detail {

inline std::string className(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : type.name();
}

inline std::string colourText(const UIF::CUIFColor& colour) {
  if (!colour.isSet()) return "-";
  if (!colour.isValid()) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "#%06X/%02X", colour.getValue() & 0xFFFFFFu, colour.getAlpha());
  return text;
}

inline std::string placeText(const UIF::CUIFAlignment& a) {
  return "(" + std::to_string(a.getHorizontalMode()) + "," + std::to_string(a.getHorizontalOffset()) + "," +
         std::to_string(a.getVerticalMode()) + "," + std::to_string(a.getVerticalOffset()) + "," +
         (a.getShrink() ? "1" : "0") + ")";
}

inline std::string fontText(const peg::PegFont* font) {
  for (std::int32_t number = 0; number <= 6; ++number) {
    if (UIF::getUIFFont(number) == font) return "font" + std::to_string(number);
  }
  return "font?";
}

inline std::string pictureText(const UIF::CUIFBitmapDescriptor* descriptor) {
  if (descriptor == nullptr) return "";
  std::string name = "model's";
  if (const UIF::IUIFBitmapProvider* provider = descriptor->getProvider()) {
    const auto* named = dynamic_cast<const UIF::CUIFLoadableBitmapProvider*>(provider);
    name = named != nullptr ? named->getName() : className(typeid(*provider));
  }
  return name + placeText(descriptor->getAlignment());
}

inline std::string textText(UIF::CUIFTextDescriptor* descriptor) {
  if (descriptor == nullptr) return "";
  std::string what = "model's";
  if (UIF::IUIFTextProvider* provider = descriptor->getProvider()) {
    const char* text = provider->getText();
    what = "\"" + std::string(text != nullptr ? text : "") + "\"";
  }
  return what + placeText(descriptor->getAlignment()) + "," + colourText(descriptor->getColor()) + "," +
         fontText(descriptor->getFont());
}

inline std::string lookText(UIF::CUIFWidget& widget) {
  std::string look;
  for (const std::int32_t state : {0, 2, 4, 6}) {
    UIF::CUIFVisualAspect* aspect = widget.findVisualAspect(state);
    if (aspect == nullptr) continue;
    look += " s" + std::to_string(state) + ":m" + std::to_string(aspect->drawMode());
    if (aspect->fillColor().isSet()) look += " fill=" + colourText(aspect->fillColor());
    if (aspect->frameColor().isSet()) look += " frame=" + colourText(aspect->frameColor());
    if (aspect->getBackgroundBitmap() != nullptr) look += " bg=" + pictureText(aspect->getBackgroundBitmap());
    if (aspect->getForegroundBitmap() != nullptr) look += " fg=" + pictureText(aspect->getForegroundBitmap());
    if (aspect->getLabelText() != nullptr) look += " label=" + textText(aspect->getLabelText());
    if (aspect->valueTextDescriptor() != nullptr) look += " value=" + textText(aspect->valueTextDescriptor());
  }
  return look.empty() ? " -" : look;
}

inline const char* kindText(std::int32_t kind) {
  switch (kind) {
    case UIF::CUIFWidget::eKindPanel:
      return "panel";
    case UIF::CUIFWidget::eKindCardDeck:
      return "deck";
    case UIF::CUIFWidget::eKindBarGraph:
      return "bar";
    case UIF::CUIFWidget::eKindValueButton:
      return "valuebutton";
    case UIF::CUIFWidget::eKindActionButton:
      return "button";
    case UIF::CUIFWidget::eKindList:
      return "list";
    default:
      return "widget";
  }
}

inline void dumpThing(peg::PegThing& thing, int depth, const char* note, std::ostringstream& out);

inline void dumpChildren(peg::PegThing& thing, int depth, std::ostringstream& out) {
  if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(&thing)) {
    for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
      UIF::CUIFWidget* card = deck->getCard(i)->getWidget();
      dumpThing(*card, depth, card == deck->getCurrentWidget() ? " (card, shown)" : " (card)", out);
    }
    return;
  }
  // The first child is the front-most, the one added last.
  std::vector<peg::PegThing*> children;
  for (peg::PegThing* child = thing.first(); child != nullptr; child = child->next()) children.push_back(child);
  for (auto it = children.rbegin(); it != children.rend(); ++it) dumpThing(**it, depth, "", out);
}

inline void dumpThing(peg::PegThing& thing, int depth, const char* note, std::ostringstream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(&thing);
  if (widget == nullptr) {
    out << className(typeid(thing)) << note << "\n";
  } else {
    const peg::PegPoint& at = widget->getPosition();
    UIF::CUIFPresentationModel* model = widget->getModel();
    const char* help = widget->getHelpPage();
    out << kindText(widget->getKind()) << note << " (" << at.x << ", " << at.y << ", " << widget->getWidth() << ", "
        << widget->getHeight() << ")" << lookText(*widget)
        << " model=" << (model != nullptr ? className(typeid(*model)) : "-") << " help=" << (help != nullptr ? help : "-")
        << " state=" << widget->getState() << " visible=" << (widget->isVisible() ? 1 : 0);
    if (widget->getValueFloat() != 0.0f) out << " value=" << widget->getValueFloat();
    if (widget->getStyleName() != nullptr) out << " style=" << widget->getStyleName();
    if ((widget->status() & 0x8000u) != 0) out << " container";
    out << "\n";
  }
  dumpChildren(thing, depth + 1, out);
}

}  // namespace detail

inline std::string dumpWidgetTree(peg::PegThing& root) {
  std::ostringstream out;
  detail::dumpThing(root, 0, "", out);
  return out.str();
}

// The dump against the reviewed text file at `path`; a mismatch names the
// first differing line and writes the dump beside the test's run as
// NAME.TEST.PID.actual.txt (support/mismatch_file.h).
inline ::testing::AssertionResult matchesTreeFile(const std::string& dump, const std::string& path) {
  const char* update = std::getenv("VYX_UPDATE_REFERENCES");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    std::ofstream(path, std::ios::binary) << dump;
    return ::testing::AssertionSuccess() << "rewritten";
  }
  std::ifstream in(path, std::ios::binary);
  const std::string reviewed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (reviewed == dump) return ::testing::AssertionSuccess();
  const std::size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string actual = mismatchFileName(file.substr(0, file.rfind('.')), ".actual.txt");
  std::ofstream(actual, std::ios::binary) << dump;
  std::istringstream a(reviewed);
  std::istringstream b(dump);
  std::string left;
  std::string right;
  int line = 1;
  while (true) {
    const bool moreLeft = static_cast<bool>(std::getline(a, left));
    const bool moreRight = static_cast<bool>(std::getline(b, right));
    if (!moreLeft && !moreRight) break;
    if (!moreLeft || !moreRight || left != right) {
      return ::testing::AssertionFailure() << file << " line " << line << ": reviewed \"" << (moreLeft ? left : "")
                                           << "\", built \"" << (moreRight ? right : "") << "\" (the dump is in "
                                           << actual << ")";
    }
    ++line;
  }
  return ::testing::AssertionFailure() << file << " differs (the dump is in " << actual << ")";
}

}  // namespace vyxtest
