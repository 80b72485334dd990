// The skin's style tables: looks that restyle a widget's aspects just before
// the widget draws.
//
// A style set holds one group per widget kind; a group holds styles by name;
// a style holds one aspect per widget state. Before a widget draws, the
// installed set (`CUIFWidget::setDrawHook`) finds the group of the widget's
// kind and, in it, the style of the widget or of the nearest widget above it
// that names one of the group's styles. A widget named "self" is never
// restyled; a name that begins with '_' styles only the widget that names
// it, any other name also the widgets below that name none. The style's
// aspect of the widget's current state then lends the widget's own aspect of
// that state its fill and frame (when set), its draw mode (when not 0) and
// its bitmaps' draw modes and providers; texts are left alone. The changes
// stay in the widget's aspect.
//
// Ownership: a set owns its groups, a group its styles; a style holds one
// reference on each aspect. Plain classes, built by the skin's style factory.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UIF {

class CUIFWidget;

class CUIFStyle {
 public:
  explicit CUIFStyle(const char* name);
  CUIFStyle(const CUIFStyle&) = delete;
  CUIFStyle& operator=(const CUIFStyle&) = delete;

  // False when the style has an aspect of that state already.
  bool addAspect(CUIFVisualAspect* aspect);
  void applyTo(CUIFWidget* widget);

  const std::string& getName() const noexcept { return name_; }
  CUIFVisualAspect* getAspect(std::int32_t state) const;

 private:
  std::string name_;
  std::map<std::int32_t, MMU::CRcPtr<CUIFVisualAspect>> aspects_;
};

class CUIFStyleGroup {
 public:
  explicit CUIFStyleGroup(std::int32_t id) : id_(id) {}
  CUIFStyleGroup(const CUIFStyleGroup&) = delete;
  CUIFStyleGroup& operator=(const CUIFStyleGroup&) = delete;

  // Takes the style; false when its name is there (the caller keeps it).
  bool addStyle(CUIFStyle* style);
  void applyTo(CUIFWidget* widget);

  std::int32_t getId() const noexcept { return id_; }
  CUIFStyle* findStyle(const char* name) const;

 private:
  std::int32_t id_;
  std::map<std::string, std::unique_ptr<CUIFStyle>, std::less<>> styles_;
};

class CUIFStyleSet {
 public:
  explicit CUIFStyleSet(const char* name) : name_(name != nullptr ? name : "") {}
  CUIFStyleSet(const CUIFStyleSet&) = delete;
  CUIFStyleSet& operator=(const CUIFStyleSet&) = delete;

  // Takes the group; false when its id is there (the caller keeps it).
  bool addGroup(CUIFStyleGroup* group);
  void applyTo(CUIFWidget* widget);

  const std::string& getName() const noexcept { return name_; }

 private:
  std::string name_;
  std::map<std::int32_t, std::unique_ptr<CUIFStyleGroup>> groups_;
};

}  // namespace UIF
