// The intrusive reference count of the shared UI objects (models, providers,
// descriptors, visual aspects, actions).
//
// Ownership: an object starts at count 0 in its creator's hands. Every holder
// that stores a pointer to it takes a reference (`addRef`) and gives it back
// (`release`) when it lets go; the release that brings the count to 0
// deletes the object. An object nobody has taken a reference on may also be
// deleted directly. A release at count 0 and the destruction of an object
// that is still referenced are assertion failures.
//
// Threads: none; the counts are used on the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uif/small_obj_allocator.h"

namespace UIF {

class IUIFReferenceCounted : public CUIFSmallObject {
 public:
  IUIFReferenceCounted() = default;
  IUIFReferenceCounted(const IUIFReferenceCounted&) = delete;
  IUIFReferenceCounted& operator=(const IUIFReferenceCounted&) = delete;
  ~IUIFReferenceCounted() override;

  virtual void addRef();
  virtual void release();
  std::int32_t getRefCount() const noexcept { return refCount_; }

 protected:
  // Called by `release` when the count reaches 0: deletes the object.
  virtual void onLastRelease();

 private:
  std::int32_t refCount_ = 0;
};

}  // namespace UIF
