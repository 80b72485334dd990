#include "ui/framework/uif/style.h"

#include <cstring>

#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

// The bitmap's draw mode, and its provider when the style gives one.
void restyleBitmap(CUIFBitmapDescriptor* target, const CUIFBitmapDescriptor* source) {
  if (target == nullptr || source == nullptr) return;
  target->setDrawMode(source->getDrawMode());
  if (source->getProvider() != nullptr) target->setProvider(source->getProvider());
}

// The fill a style gives a widget. A blended fill is a dark gradient meant
// for light text; under dark text it turns to its light counterpart, white
// at the top and half-way to black at the bottom, so the text stays legible.
CUIFColor fillUnder(const CUIFColor& fill, const CUIFVisualAspect& target) {
  if (fill.getBlendStyle() == 0) return fill;
  const CUIFTextDescriptor* label = target.getLabelText();
  if (label == nullptr || !label->getColor().isValid() || label->getColor().isBright()) return fill;
  CUIFColor light = CUIFColor::fromValue(0x00FFFFFFu);
  light.setBlendStyle(2);
  return light;
}

}  // namespace

CUIFStyle::CUIFStyle(const char* name) : name_(name != nullptr ? name : "") {}

bool CUIFStyle::addAspect(CUIFVisualAspect* aspect) {
  if (aspect == nullptr) return false;
  return aspects_.try_emplace(aspect->getState(), aspect).second;
}

CUIFVisualAspect* CUIFStyle::getAspect(std::int32_t state) const {
  const auto it = aspects_.find(state);
  return it != aspects_.end() ? it->second.get() : nullptr;
}

void CUIFStyle::applyTo(CUIFWidget* widget) {
  const std::int32_t state = widget->getState();
  CUIFVisualAspect* target = widget->findVisualAspect(state);
  CUIFVisualAspect* source = getAspect(state);
  if (target == nullptr || source == nullptr) return;
  if (source->fillColor().isSet()) target->fillColor() = fillUnder(source->fillColor(), *target);
  if (source->frameColor().isSet()) target->frameColor() = source->frameColor();
  if (source->drawMode() != 0) target->drawMode() = source->drawMode();
  restyleBitmap(target->getBackgroundBitmap(), source->getBackgroundBitmap());
  restyleBitmap(target->getForegroundBitmap(), source->getForegroundBitmap());
}

bool CUIFStyleGroup::addStyle(CUIFStyle* style) {
  std::unique_ptr<CUIFStyle> owned(style);
  if (!owned) return false;
  const std::string name = owned->getName();
  if (styles_.try_emplace(name, std::move(owned)).second) return true;
  (void)owned.release();  // the caller keeps a style that was not taken
  return false;
}

CUIFStyle* CUIFStyleGroup::findStyle(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto it = styles_.find(std::string_view(name));
  return it != styles_.end() ? it->second.get() : nullptr;
}

void CUIFStyleGroup::applyTo(CUIFWidget* widget) {
  const char* own = widget->getStyleName();
  if (own != nullptr && std::strcmp(own, "self") == 0) return;
  for (peg::PegThing* t = widget; t != nullptr && t->type() == CUIFWidget::kWidgetType; t = t->parent()) {
    auto* w = static_cast<CUIFWidget*>(t);
    CUIFStyle* style = findStyle(w->getStyleName());
    if (style != nullptr && (style->getName().rfind('_', 0) != 0 || w == widget)) {
      style->applyTo(widget);
      return;
    }
  }
}

bool CUIFStyleSet::addGroup(CUIFStyleGroup* group) {
  std::unique_ptr<CUIFStyleGroup> owned(group);
  if (!owned) return false;
  const std::int32_t id = owned->getId();
  if (groups_.try_emplace(id, std::move(owned)).second) return true;
  (void)owned.release();  // the caller keeps a group that was not taken
  return false;
}

void CUIFStyleSet::applyTo(CUIFWidget* widget) {
  if (widget == nullptr) return;
  const auto it = groups_.find(widget->getKind());
  if (it != groups_.end()) it->second->applyTo(widget);
}

}  // namespace UIF
