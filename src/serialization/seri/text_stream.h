// The text form: a readable, line-oriented form of a complex type, written
// into a text writer (`CStringBufferWriter`), which gives it its number
// formats and quoting, and read back from a `CStringBufferReader`.
//
//   top object        indent, class name, " ", object id and a blank, CR LF;
//                     the attributes one level deeper; an empty line
//   simple attribute  indent, name, "=", the value, CR LF
//   collection        indent, name, " ", count and a blank, "=", the
//                     elements, CR LF
//   complex attribute name, "=", class name (or NULL), CR LF; the held
//                     object's attributes one level deeper
//
// Indent is two blanks per level. Names, class names and NULL are plain text.
// Values are printed as the text writer prints them (numbers end in a blank,
// characters and byte arrays get one added, texts are quoted). The form
// carries no version.
//
// Reading goes by position and checks the names: a top object whose class
// word does not match is left alone without a report (its caller checks), an
// attribute name that does not match is a bad format. A word that is the
// beginning of the expected class name followed by white space counts as
// that class ("CC" for "CCfg"); an attribute name that stops short of the
// expected one before its "=" is accepted. `isGood` is the typed reader's or
// writer's alone: callers of this form look at `getState`.
#pragma once

#include <string>

#include "serialization/seri/typed_streamers.h"

namespace SERI {

class CObj2StringStreamer final : public CTypedOutputStreamer {
 public:
  explicit CObj2StringStreamer(BTI::ITypedWriter* writer, TReferenceList* references = nullptr)
      : CTypedOutputStreamer(writer, nullptr, references) {}
  CObj2StringStreamer(BTI::ITypedWriter* writer, IOutputStreamer* contextStreamer,
                      TReferenceList* references)
      : CTypedOutputStreamer(writer, contextStreamer, references) {}

  // The typed writer is present and good (the state is not consulted).
  bool isGood() const override { return writerGood(); }

  // A character, an unsigned character and a byte array get a blank after.
  IOutputStreamer& writeChar(char value) override;
  IOutputStreamer& writeUChar(std::uint8_t value) override;
  IOutputStreamer& writeByteArray(const BTI::CByteArray& value) override;
  // Passed on whatever the writer's state.
  IOutputStreamer& writeString(const std::string& value) override;

  IOutputStreamer& doWriteComplexAttribute(CComplexAttribute& attribute) override;
  IOutputStreamer& doWriteSimpleAttribute(ISimpleAttribute& attribute) override;
  IOutputStreamer& doWriteCollection(ICollectionAttribute& attribute) override;
  IOutputStreamer& doWriteObject(IComplexType& object) override;

 private:
  void text(const char* value);
  void indent();
  void lineEnd();

  std::int32_t level_ = 0;
};

class CString2ObjStreamer final : public CTypedInputStreamer {
 public:
  explicit CString2ObjStreamer(BTI::ITypedReader* reader, TReferenceList* references = nullptr)
      : CTypedInputStreamer(reader, nullptr, references) {}
  CString2ObjStreamer(BTI::ITypedReader* reader, IInputStreamer* contextStreamer,
                      TReferenceList* references)
      : CTypedInputStreamer(reader, contextStreamer, references) {}

  // The typed reader's goodness.
  bool isGood() const override { return reader().isGood(); }

  IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) override;
  IInputStreamer& doReadCollection(ICollectionAttribute& attribute) override;
  IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) override;
  IInputStreamer& doReadObject(IComplexType& object) override;

 private:
  bool matchClassName(const char* expected);
  // False on a mismatch (state 3, one report) or when the input ends before
  // the "=" (state 2, the reader-error trace naming what was read).
  bool matchAttributeName(const char* what, const char* expected);
};

}  // namespace SERI
