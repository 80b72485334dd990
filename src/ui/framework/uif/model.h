// What a widget shows: a model answers the widget's bitmap, label text, value
// text or number, its states (pressed, enabled, selected, visible) and its
// help page, and tells its observers when any of this changes.
//
// Observers. A model keeps a list of `CUIFModelCB` observers in registration
// order, each at most once. The list holds no reference on them: a widget or
// a composite model registers itself with its source and takes itself out
// again before it goes. `notifyChanged` calls every observer at once, so a
// change runs through a chain of models depth first within the same call. An
// observer may leave the list (or take another observer out) while the list
// is being walked: an observer that leaves is not called after it left, and
// one that joins is first called by the next notification.
//
// Ownership. Models are reference counted (`IUIFReferenceCounted`) and start
// at count 0 in their creator's hands. A composite model (one that observes
// other models) holds each source with one reference and as an observer
// (`CUIFObservedSource`); when it goes, it first leaves the source's list and
// then releases it. Sources never hold their observers, so there are no
// reference cycles.
//
// Threads: the screen window thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/reference_counted.h"

namespace UIF {

class IUIFBitmapProvider;
class IUIFNumericValueProvider;
class IUIFTextProvider;
class CUIFWidget;

// The observer of a model. It is not told which model changed.
class CUIFModelCB {
 public:
  virtual ~CUIFModelCB() = default;
  virtual void onModelChanged() {}
};

class CUIFModel : public IUIFReferenceCounted {
 public:
  CUIFModel() = default;
  ~CUIFModel() override = default;

  // What a widget draws; none by default.
  virtual IUIFBitmapProvider* getBitmapProvider() { return nullptr; }
  virtual IUIFTextProvider* getLabelTextProvider() { return nullptr; }
  virtual IUIFNumericValueProvider* getNumericValueProvider() { return nullptr; }
  // The value text.
  virtual IUIFTextProvider* getTextProvider() { return nullptr; }

  // Calls every registered observer, in registration order.
  virtual void notifyChanged();
  // Appends the observer unless it is registered already.
  virtual void addCallback(CUIFModelCB* observer);
  // Takes the observer out; one that is not registered changes nothing.
  virtual void removeCallback(CUIFModelCB* observer);

 private:
  // Entries of observers that left during a walk are null until the
  // outermost walk ends.
  std::vector<CUIFModelCB*> observers_;
  std::uint16_t walkDepth_ = 0;
  bool leftDuringWalk_ = false;
};

class CUIFPresentationModel : public CUIFModel {
 public:
  // The process-wide model that a clock and its window share (not owned),
  // none at start.
  static void setGlobalModel(CUIFPresentationModel* model) noexcept;
  static CUIFPresentationModel* getGlobalModel() noexcept;

  // The name of the context-help page; none by default.
  virtual const char* getHelpPage() { return nullptr; }
  virtual bool isPressed() { return false; }
  virtual bool isEnabled() { return true; }
  virtual bool isSelected() { return false; }
  virtual bool isVisible() { return true; }
  // Called by a widget just before it draws itself with this model, so that
  // the model can prepare it.
  virtual void onDraw(CUIFWidget* /*widget*/) {}
  virtual void setPressed(bool /*pressed*/) {}
  virtual void setEnabled(bool /*enabled*/) {}
  virtual void setSelected(bool /*selected*/) {}
  virtual void setVisible(bool /*visible*/) {}
};

// A composite model's hold on one of its sources: one reference and the
// registration of the observer, both taken at construction and given back at
// destruction (first the registration, then the reference). The source may
// be absent.
template <class T>
class CUIFObservedSource {
 public:
  CUIFObservedSource(T* source, CUIFModelCB* observer) : source_(source), observer_(observer) {
    if (source != nullptr) source->addCallback(observer);
  }
  ~CUIFObservedSource() {
    if (T* const source = source_.get()) {
      source->removeCallback(observer_);
      source_.release();
    }
  }
  CUIFObservedSource(const CUIFObservedSource&) = delete;
  CUIFObservedSource& operator=(const CUIFObservedSource&) = delete;

  T* get() const noexcept { return source_.get(); }
  T* operator->() const noexcept { return source_.get(); }
  explicit operator bool() const noexcept { return !source_.isNull(); }

 private:
  MMU::CRcPtr<T> source_;
  CUIFModelCB* observer_;
};

// The OR of a state of two sources, an absent one answering false: the
// second is asked only when the first is absent or answers false.
template <class A, class B>
bool eitherAnswers(const CUIFObservedSource<A>& first, const CUIFObservedSource<B>& second,
                   bool (CUIFPresentationModel::*state)()) {
  return (first && (first.get()->*state)()) || (second && (second.get()->*state)());
}

}  // namespace UIF
