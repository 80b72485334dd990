/*
 * Tells observers of a change while letting them join or leave in the middle of it. A removal
 * during a walk only blanks the slot, and the outermost walk closes the gaps once it is done.
 */
#include "ui/framework/uif/model.h"

#include <algorithm>

namespace UIF {

namespace {

// Counts the walks in progress, also when an observer's call unwinds.
class CWalk {
 public:
  explicit CWalk(std::uint16_t& depth) noexcept : depth_(depth) { ++depth_; }
  ~CWalk() { --depth_; }
  CWalk(const CWalk&) = delete;
  CWalk& operator=(const CWalk&) = delete;

 private:
  std::uint16_t& depth_;
};

}  // namespace

void CUIFModel::notifyChanged() {
  {
    CWalk walk(walkDepth_);
    // Observers that join during the walk are first called by the next one.
    const std::size_t count = observers_.size();
    // Goes by index because an observer that joins may make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
      if (CUIFModelCB* const observer = observers_[i]) observer->onModelChanged();
    }
  }
  // A nested walk ends with the depth still above 0 and leaves the blank slots, so the outer
  // walk's index and count still fit.
  if (walkDepth_ == 0 && leftDuringWalk_) {
    std::erase(observers_, nullptr);
    leftDuringWalk_ = false;
  }
}

void CUIFModel::addCallback(CUIFModelCB* observer) {
  if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
    return;
  }
  observers_.push_back(observer);
}

void CUIFModel::removeCallback(CUIFModelCB* observer) {
  const auto it = std::find(observers_.begin(), observers_.end(), observer);
  // The null test matters because a search for null would match a blank slot.
  if (observer == nullptr || it == observers_.end()) return;
  if (walkDepth_ > 0) {
    *it = nullptr;
    leftDuringWalk_ = true;
  } else {
    observers_.erase(it);
  }
}

namespace {
CUIFPresentationModel* gGlobalModel = nullptr;
}

void CUIFPresentationModel::setGlobalModel(CUIFPresentationModel* model) noexcept { gGlobalModel = model; }
CUIFPresentationModel* CUIFPresentationModel::getGlobalModel() noexcept { return gGlobalModel; }

}  // namespace UIF
