/*
 * Keeps either the caller's pointer or a heap copy, and remembers which, so that the destructor
 * frees only a copy; deleting the null an empty text gives is harmless.
 */
#include "ui/framework/uif/text_provider.h"

#include <cstring>

namespace UIF {

namespace {

const char* ownCopyOf(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  char* const copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

CUIFSimpleTextProvider::CUIFSimpleTextProvider(const char* text, bool copy)
    : text_(copy ? ownCopyOf(text) : text), owned_(copy) {}

CUIFSimpleTextProvider::~CUIFSimpleTextProvider() {
  if (owned_) delete[] text_;
}

}  // namespace UIF
