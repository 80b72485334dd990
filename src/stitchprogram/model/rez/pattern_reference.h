// `CPatternReference`: how a combination's pattern is stored in a program
// that keeps its patterns as separate objects. The reference streams only the
// alias "Pattern" and the pattern's object id; when a stored reference is
// read it makes a fresh pattern through the element factory, and the reading
// streamer fills that pattern from its own record and attaches it.
//
// Ownership. The attached pattern is not the reference's: once the tree has
// been read, the combination holds it (the packer moves every attached
// pattern under the combination). So the reference keeps it apart from the
// slot `IReference` releases, and neither releasing nor destroying the
// reference deletes it.
#pragma once

#include "serialization/seri/reference.h"

namespace REZ {

class CPattern;
class IElementFactory;

class CPatternReference final : public SERI::IReference {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cpatternreference";

  CPatternReference();
  ~CPatternReference() override;
  CPatternReference(const CPatternReference&) = delete;
  CPatternReference& operator=(const CPatternReference&) = delete;

  // The attached pattern; null until one is attached.
  SERI::IComplexType* getObject() const noexcept override;
  // A new pattern from the element factory (null without a factory); the
  // reading streamer attaches it with `setObject` once it has been read.
  SERI::IComplexType* createObject() override;
  // Attaches a pattern and takes its object id; null detaches. Any other
  // kind of object is a programming error: only patterns are referenced.
  void setObject(SERI::IComplexType* object) override;

  void setElementFactory(IElementFactory* factory) noexcept { factory_ = factory; }

 private:
  IElementFactory* factory_ = nullptr;
  CPattern* pattern_ = nullptr;
};

}  // namespace REZ
