// The XMLENV form: the element-only XML of every ".xml" file of the system
// (configuration files, stored settings, catalogs, command scripts).
//
// Every attribute that `describe` hands over becomes an element named after
// it, and every value becomes element text; XML attributes carry only the
// object id ("ID"), the class of a nested object ("v") and a few optional
// markers. What the writer produces (CR LF after every closing tag and after
// the opening tag of every structured element):
//
//   object        <Class ID="5">  members  </Class>
//   simple        <Name>value</Name>            (an unset optional: nothing)
//   collection    <Name>  items  </Name>
//   simple item   <e>value</e>
//   complex item  a complex attribute named "Element"
//   map entry     <e> <Key>key</Key> the "Value" attribute </e>
//   complex       <Name v="Class">  members  </Name>   (a null slot: nothing)
//
// Numbers are printed by the text writer (each followed by a blank), byte
// arrays as quoted Base64. Texts and characters are written as they are,
// unless the parser would not give them back so (a '<' inside, white space or
// a double quote in front): then they are written in the quoted form that the
// reader understands, a double quote, the text with a backslash before every
// double quote and backslash, and a closing double quote; when the text's
// first double quote is followed by white space only, the closing quote gets
// a backslash of its own, so that the parser cannot take it for the start of
// a quoted section. A text that holds a '<' after a double quote has no form
// the parser accepts: the writer writes it empty and fails with state 3.
//
// The reader works on the element tree of the whole input, parsed before the
// first value is read. It finds every element by name, without regard to case
// and order, and consumes what it finds, so that elements of a repeated name
// are taken one after the other and elements nobody asks for are ignored. An
// object's attributes are looked up among the children of its own element
// only: an optional attribute at its default is not written (and read back
// as its default when it is absent), and a nested
// object may have a member of the same name, which must not stand in for it.
// Inside a collection the search also goes below the items (the direct
// children first, then deeper ones in document order), which is how the key
// and value of each map entry are found inside its "e" item. It also understands the markers of the attribute XML form
// ("TYPE", "VERSION", "SIZE", quoted strings), as hand-written scripts use
// them. Missing mandatory elements, values that do not scan as their type and
// damaged Base64 set state 3 with an error line and one report; the tree of
// a document whose parse failed is none, and the reader starts in state 3.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/xmlenv_parser.h"

namespace SERI {

class CObj2XMLENVStreamer final : public IOutputStreamer, public ISerContext {
 public:
  // The writer is not owned and must exist when a value is written.
  explicit CObj2XMLENVStreamer(BTI::ITypedWriter* writer, TReferenceList* references = nullptr)
      : references_(references), writer_(writer) {}

  // Context part: the streamer is its own context.
  void reset() override {}
  int getFormat() const override { return 2; }
  void addCollection(ICollectionAttribute& attribute) override;
  void addComplex(CComplexAttribute& attribute) override;
  void addSimple(ISimpleAttribute& attribute) override;

  void releaseContext() override {}
  ISerContext& getContext() override { return *this; }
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
  void text(const std::string& value);
  // "<e>" before and "</e>" CR LF after a value that no simple attribute
  // frames.
  void openItem();
  void closeItem();
  void writeText(const std::string& value, bool single);
  // State 2 and one report when the typed writer has failed.
  void writeCheck();

  TReferenceList* references_;
  BTI::ITypedWriter* writer_;
  bool inSimpleAttribute_ = false;
};

class CXMLENV2ObjStreamer final : public IInputStreamer, public ISerContext {
 public:
  // Nested objects deeper than this are refused as bad format, so that no
  // input can exhaust the call stack.
  static constexpr std::int32_t kMaxNesting = 100;

  // Parses the whole input of the reader (which must exist) with a parser of
  // its own; its error lines call the input by the source name (a file's).
  explicit CXMLENV2ObjStreamer(BTI::ITypedReader* reader, TReferenceList* references = nullptr,
                               const std::string& sourceName = std::string());
  // Works on a tree that somebody else parsed and keeps owning.
  explicit CXMLENV2ObjStreamer(CXMLENVNode* top, TReferenceList* references = nullptr);
  ~CXMLENV2ObjStreamer() override;

  // Context part: the streamer is its own context. Format 1 for a document
  // whose top element is "root", else 0.
  void reset() override {}
  int getFormat() const override { return format_; }
  // Whether an element of that name, not yet consumed, is where the next
  // attribute of that name would be looked for.
  bool containsAttribute(const char* name) const override;
  void addCollection(ICollectionAttribute& attribute) override;
  void addComplex(CComplexAttribute& attribute) override;
  void addSimple(ISimpleAttribute& attribute) override;

  void releaseContext() override {}
  ISerContext& getContext() override { return *this; }
  std::int32_t getPosition() const override { return 0; }
  void setPosition(std::int32_t) override {}
  bool isGood() const override { return getState() == eStateOk; }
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
  // Not part of this form: a caller's error (assertion).
  std::int32_t readBytes(void* data, std::int32_t length) override;

  IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) override;
  IInputStreamer& doReadCollection(ICollectionAttribute& attribute) override;
  IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) override;
  IInputStreamer& doReadObject(IComplexType& object) override;

 private:
  // An element being read: an object's (whose attributes are its own
  // children) or another (the document frame, a collection, a value).
  struct CFrame {
    CXMLENVNode* node;
    bool object;
  };

  void start(CXMLENVNode* top);
  CXMLENVNode* current() const { return elements_.empty() ? nullptr : elements_.back().node; }
  // The element of an attribute of the current element (see the header
  // comment); none when it is missing or there is no current element.
  CXMLENVNode* findAttributeElement(const char* name, bool consume) const;
  // The element whose text the next value is: the current element, or its
  // next unconsumed item "e" when it has children.
  CXMLENVNode* valueElement();
  // The integer of the value element's text taken modulo 2^32; false (after
  // the failure report) when the text holds none.
  bool integerValue(std::uint32_t& value);
  // The error line, state 3 and the first report (naming what failed).
  void fail(const std::string& line, const std::string& name);

  std::unique_ptr<CXMLENVParser> parser_;
  TReferenceList* references_;
  std::vector<CFrame> elements_;
  int format_ = 0;
  std::int32_t nesting_ = 0;
};

}  // namespace SERI
