/*
 * Counts the holders of a shared object and deletes it when the last one lets go.
 */
#include "ui/framework/uif/reference_counted.h"

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {
constexpr const char* kSource = "uif/iuifreferencecounted";
}  // namespace

IUIFReferenceCounted::~IUIFReferenceCounted() { TCSI::assertThat(refCount_ == 0, kSource); }

void IUIFReferenceCounted::addRef() { ++refCount_; }

void IUIFReferenceCounted::release() {
  TCSI::assertThat(refCount_ > 0, kSource);
  // The object may be gone after this call, so no member is touched behind it.
  if (--refCount_ == 0) onLastRelease();
}

void IUIFReferenceCounted::onLastRelease() {
  TCSI::assertThat(refCount_ == 0, kSource);
  delete this;
}

}  // namespace UIF
