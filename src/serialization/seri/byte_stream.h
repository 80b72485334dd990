// The byte-stream form: the compact binary form of a complex type. No names,
// no markers: every value at its natural width (little-endian, a bool as 16
// bits, texts and byte arrays behind a 16-bit length), attributes in the
// order of `describe`, objects one after the other with nothing between.
//
//   top object        class name, object id (16 bits), version (32 bits),
//                     then the attributes
//   complex attribute class name of the held object, then its attributes;
//                     "NULL" alone for an empty pointer-form slot
//   collection        element count (32 bits), then the elements
//   map entry         the key value, then the value as a complex attribute
//
// An object has no end marker: a reader knows where it ends only by
// describing the same class in the same version.
#pragma once

#include "serialization/seri/typed_streamers.h"

namespace SERI {

class CObj2ByteStream : public CTypedOutputStreamer {
 public:
  explicit CObj2ByteStream(BTI::ITypedWriter* writer, TReferenceList* references = nullptr)
      : CTypedOutputStreamer(writer, nullptr, references) {}
  // Attribute entries pass through contextStreamer first (a file wrapper).
  CObj2ByteStream(BTI::ITypedWriter* writer, IOutputStreamer* contextStreamer,
                  TReferenceList* references)
      : CTypedOutputStreamer(writer, contextStreamer, references) {}

  IOutputStreamer& doWriteComplexAttribute(CComplexAttribute& attribute) override;
  IOutputStreamer& doWriteSimpleAttribute(ISimpleAttribute& attribute) override;
  IOutputStreamer& doWriteCollection(ICollectionAttribute& attribute) override;
  IOutputStreamer& doWriteObject(IComplexType& object) override;
};

class CByteStream2Obj : public CTypedInputStreamer {
 public:
  // A null reader is an assertion failure.
  explicit CByteStream2Obj(BTI::ITypedReader* reader, TReferenceList* references = nullptr)
      : CTypedInputStreamer(reader, nullptr, references) {}

  // State 1 and a good typed reader.
  bool isGood() const override;
  IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) override;
  IInputStreamer& doReadCollection(ICollectionAttribute& attribute) override;
  IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) override;
  IInputStreamer& doReadObject(IComplexType& object) override;
};

}  // namespace SERI
