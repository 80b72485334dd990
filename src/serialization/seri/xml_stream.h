// The attribute XML form: the indented XML in which the host link exchanges
// bus messages, script commands are given as text, and some packages store
// objects as text.
//
// Unlike XMLENV it is positional: the reader expects the attributes in the
// order in which `describe` hands them over and skips only optional ones
// that are absent (they take their defaults). What the writer produces (indent: two blanks per depth;
// numbers come from the text writer and end in a blank, also inside quotes):
//
//   object      <Class ID="5 "  VERSION="0 ">      CR LF
//                 members, one level deeper
//               </Class>                           CR LF
//   simple      <Name>value</Name>                 CR LF  (unset optional: nothing)
//   collection  <Name SIZE="3 ">                   CR LF
//                 the elements on one line (complex ones each on their own)
//                                                  CR LF
//               </Name>                            CR LF
//   complex     <Name TYPE="Class">  members  </Name>, or <Name TYPE="NULL"/>
//               for an empty slot (no line break follows)
//
// Strings and byte arrays are quoted with backslash escapes by the text
// writer. The reader tokenizes tags (xml_tags.h) and reads values with the
// text reader between them; tag and XML attribute names match without regard
// to case. Structure errors set state 3 with a bad-format report, input that
// ends early state 2 with a read/write report; nested objects deeper than
// kMaxNesting are refused as bad format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"

namespace SERI {

class CObj2XMLStreamer final : public IOutputStreamer {
 public:
  // The writer is not owned and must exist when a value is written.
  explicit CObj2XMLStreamer(BTI::ITypedWriter* writer, TReferenceList* references = nullptr);

  void releaseContext() override {}
  ISerContext& getContext() override { return context_; }
  std::int32_t getPosition() const override;
  void setPosition(std::int32_t position) override;
  // State 1 and a good typed writer.
  bool isGood() const override;
  TReferenceList* getReferenceList() const override { return references_; }

  IOutputStreamer& flush() override;
  IOutputStreamer& writeUChar(std::uint8_t value) override;
  IOutputStreamer& writeByteArray(const BTI::CByteArray& value) override;
  IOutputStreamer& writeBool(bool value) override;
  IOutputStreamer& writeChar(char value) override;
  IOutputStreamer& writeString(const std::string& value) override;
  IOutputStreamer& writeDouble(double value) override;
  IOutputStreamer& writeFloat(float value) override;
  IOutputStreamer& writeLong(std::int32_t value) override;
  IOutputStreamer& writeULong(std::uint32_t value) override;
  IOutputStreamer& writeShort(std::int16_t value) override;
  IOutputStreamer& writeUShort(std::uint16_t value) override;
  IOutputStreamer& writeBytes(const void* data, std::int32_t length) override;

  IOutputStreamer& doWriteComplexAttribute(CComplexAttribute& attribute) override;
  IOutputStreamer& doWriteSimpleAttribute(ISimpleAttribute& attribute) override;
  IOutputStreamer& doWriteCollection(ICollectionAttribute& attribute) override;
  IOutputStreamer& doWriteObject(IComplexType& object) override;

 private:
  bool writerGood() const { return writer_ != nullptr && writer_->isGood(); }
  BTI::ITypedWriter& writer();
  void indent();
  void writeCheck();

  std::int32_t depth_ = 0;
  CSContext context_;
  TReferenceList* references_;
  BTI::ITypedWriter* writer_;
};

class CXML2ObjStreamer;

// The context of one element being read: its name is the end tag that the
// entry working in it reads last.
class CXmlReaderContext final : public ISerContext {
 public:
  // A null reader is an assertion failure.
  void setStreamer(CXML2ObjStreamer* reader);
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const noexcept { return name_; }

  void reset() override {}
  int getFormat() const override { return 0; }
  void addCollection(ICollectionAttribute& attribute) override;
  void addComplex(CComplexAttribute& attribute) override;
  void addSimple(ISimpleAttribute& attribute) override;

 private:
  std::string name_;
  CXML2ObjStreamer* reader_ = nullptr;
};

class CXML2ObjStreamer final : public IInputStreamer {
 public:
  static constexpr std::int32_t kMaxNesting = 100;

  // A null reader is an assertion failure. The first context is made at once.
  explicit CXML2ObjStreamer(BTI::ITypedReader* reader, TReferenceList* references = nullptr);
  ~CXML2ObjStreamer() override;

  // A new context named after the tag being looked for, on top of the stack.
  ISerContext& getContext() override;
  // Drops the top context.
  void releaseContext() override;
  std::int32_t getPosition() const override;
  void setPosition(std::int32_t position) override;
  // State 1 and a good typed reader.
  bool isGood() const override;
  TReferenceList* getReferenceList() const override { return references_; }

  IInputStreamer& readUChar(std::uint8_t& value) override;
  IInputStreamer& readByteArray(BTI::CByteArray& value) override;
  IInputStreamer& readFloat(float& value) override;
  IInputStreamer& readUShort(std::uint16_t& value) override;
  IInputStreamer& readULong(std::uint32_t& value) override;
  IInputStreamer& readString(std::string& value) override;
  IInputStreamer& readShort(std::int16_t& value) override;
  IInputStreamer& readLong(std::int32_t& value) override;
  IInputStreamer& readDouble(double& value) override;
  IInputStreamer& readChar(char& value) override;
  IInputStreamer& readBool(bool& value) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;

  IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) override;
  IInputStreamer& doReadCollection(ICollectionAttribute& attribute) override;
  IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) override;
  IInputStreamer& doReadObject(IComplexType& object) override;

 private:
  CXmlReaderContext& currentContext();
  // State 3 (or 2) and one report, for the first failure only.
  void badFormat();
  void readWriteError();
  // After a start tag that did not read: when the input failed, reports that
  // and answers false (the caller is done); otherwise another tag stands
  // there, so the reader goes back before it with a warning and the answer
  // is true (the caller reports the bad format).
  bool missedStartTag(std::int32_t start, const std::string& name);

  std::vector<std::unique_ptr<CXmlReaderContext>> contexts_;
  std::string tagName_;
  TReferenceList* references_;
  BTI::ITypedReader* reader_;
  std::int32_t nesting_ = 0;
};

}  // namespace SERI
