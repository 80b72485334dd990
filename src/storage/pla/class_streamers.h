// The byte-stream writer and reader adapted to the class catalog: what a
// class entry stores in its archive and reads back from it.
//
// For every archive but "Eeprom" an object is framed as the byte stream
// frames a top object (class name, object id, version, then the attributes);
// the EEPROM's blocks hold the attributes alone. Objects that the object
// refers to are not streamed with it: the output's reference step stores
// each through its own class's entry, when the writing entry is in exchange
// mode, and gives the reference the stored object's id; the input's step
// loads each from its class's archive by the reference's id. A referenced
// class that the catalog does not know, or a referenced object that cannot
// be stored or loaded, ends the step with the streamer's read/write error
// state (2) and an error trace.
#pragma once

#include "serialization/seri/byte_stream.h"
#include "storage/pla/class_class.h"

namespace PLA {

class CClassClassOutputStreamer final : public SERI::CObj2ByteStream {
 public:
  // A null entry is an assertion failure.
  CClassClassOutputStreamer(BTI::ITypedWriter* writer, IClassClass* entry,
                            SERI::TReferenceList* references);

  SERI::IOutputStreamer& doWriteObject(SERI::IComplexType& object) override;
  void writeReferences() override;
  // Whether the reference step gave a reference a new id, so that the
  // object written before it no longer holds all its references' ids.
  bool hasNewReferenceIds() const noexcept { return newReferenceIds_; }

 private:
  IClassClass* entry_;
  bool eeprom_;
  bool newReferenceIds_ = false;
};

class CClassClassInputStreamer final : public SERI::CByteStream2Obj {
 public:
  // A null entry is an assertion failure.
  CClassClassInputStreamer(BTI::ITypedReader* reader, IClassClass* entry,
                           SERI::TReferenceList* references);

  SERI::IInputStreamer& doReadObject(SERI::IComplexType& object) override;
  void readReferences() override;

 private:
  IClassClass* entry_;
  bool eeprom_;
};

// The entry of a referenced class, or none with an error trace.
IClassClass* findReferencedClass(const SERI::IReference& reference, const char* who);

}  // namespace PLA
