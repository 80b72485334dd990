/*
 * Puts one streamer face on three stored forms: the format, given or taken from the file name,
 * decides which inner streamer is built over the writer or reader, and the calls are forwarded to
 * it. Output ends either through `complete`, which commits the file and reports failure in words,
 * or through the destructor, which has no way to report. Without an inner streamer, as after a
 * file that did not open, both directions answer state 2. Output then asserts on value calls,
 * while input skips its reads and leaves the values as they were.
 */
#include "serialization/seri/text_file.h"

#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/text_stream.h"
#include "serialization/seri/utilities.h"
#include "serialization/seri/xmlenv_stream.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {
constexpr const char* kOutputSource = "seri/defaultconfig/ctextfileoutput";
constexpr const char* kInputSource = "seri/defaultconfig/ctextfileinput";
constexpr const char* kFrame = "root";
}  // namespace

// The endings are given without a dot and compared without regard to case: "data.XML" gives the
// XMLENV form, "log.txt" the text form, and "data.bin" or a name with no ending the binary form.
std::int32_t chooseFormatByName(const std::string& fileName) {
  if (endsWithNoCase(fileName, "xml")) return eFormatXmlenv;
  if (endsWithNoCase(fileName, "txt")) return eFormatText;
  return eFormatBinary;
}

// --- output ---

CTextFileOutput::CTextFileOutput(const std::string& fileName, std::int32_t format)
    : format_(format) {
  open(1, fileName);
}

CTextFileOutput::CTextFileOutput(std::int32_t kind, const std::string& fileName,
                                 std::int32_t format)
    : format_(format) {
  open(kind, fileName);
}

CTextFileOutput::CTextFileOutput(const TWriterPtr& writer, std::int32_t format)
    : format_(format), writer_(writer) {
  // The caller's writer must already be good here, whereas a file that fails to open is tolerated
  // and shows in the state. Nothing on this path sets `file_`, which `complete` asserts, so such
  // an output ends through its destructor.
  TCSI::assertThat(!writer_.isNull() && writer_->isGood(), kOutputSource);
  createInner();
}

CTextFileOutput::~CTextFileOutput() {
  // After `complete` the file is already committed or discarded and the end tag dealt with, so
  // nothing may be written again.
  if (completed_) return;
  const bool failed = !finishInner();
  // An object that could not be written whole must not replace the file.
  if (failed && file_ != nullptr) file_->discard();
  // The end tag must come after `finishInner`, which flushes the inner streamer; written earlier,
  // it could land in front of text still held back.
  if (format_ == eFormatXmlenv && !writer_.isNull() && writer_->isGood()) {
    writeXmlEndTag(kFrame, *writer_);
  }
}

// Ends the inner streamer and tells whether the object was written whole. The flush comes before
// the state is read, so that a failure during the flush counts too. Afterwards `inner_` is null: a
// second call answers true, `getState` answers 2 and value operations assert.
bool CTextFileOutput::finishInner() {
  if (inner_ == nullptr) return true;
  inner_->flush();
  const bool whole = inner_->getState() == eStateOk;
  inner_.reset();
  return whole;
}

// Works once, and only for an output that opened its own file. The order matters: the inner
// streamer is flushed, the writer checked, the end tag written, and only then the file committed.
// Any failure on the way skips the remaining steps up to the discard.
bool CTextFileOutput::complete(std::string& failure) {
  TCSI::assertThat(file_ != nullptr && !completed_, kOutputSource);
  completed_ = true;
  const bool objectWhole = finishInner();
  bool whole = objectWhole && file_->isGood();
  if (whole && format_ == eFormatXmlenv) writeXmlEndTag(kFrame, *writer_);
  // The short circuit keeps `commit` from running for an object or file that has already failed.
  whole = whole && file_->commit();
  if (whole) return true;
  // The failure is described before `discard`, while the file writer still has its failed state.
  // The second text depends on which side failed: a streamer state other than 1 blames the object,
  // otherwise the cause lies with the file.
  failure = file_->describeFailure(fileName_, objectWhole ? "the reason is not known"
                                                          : "the object has no form in it");
  file_->discard();
  return false;
}

void CTextFileOutput::open(std::int32_t kind, const std::string& fileName) {
  fileName_ = fileName;
  // The format must be settled before the writer is built, because the writer's third argument
  // depends on it.
  if (format_ == eFormatByName) format_ = chooseFormatByName(fileName);
  file_ = new CBufferedFileWriter(kind, fileName, format_ == eFormatBinary);
  // `file_` stays as a second, typed pointer to the object handed to `writer_`, for `commit`,
  // `discard` and `describeFailure`; it is valid only as long as `writer_` holds that object.
  writer_.reset(file_);
  if (!file_->isGood()) return;
  createInner();
}

// Writes the opening frame for XMLENV before its streamer exists, so "<root>" precedes everything
// the object writes. A format that is neither XMLENV nor text ends in the byte form. All three
// streamers share `references_`, so references met in any form gather in one list.
void CTextFileOutput::createInner() {
  if (format_ == eFormatXmlenv) {
    writeRawText("<", *writer_);
    writeRawText(kFrame, *writer_);
    writeRawText(">", *writer_);
    writeLineEnd(*writer_);
    inner_ = std::make_unique<CObj2XMLENVStreamer>(writer_.get(), &references_);
  } else if (format_ == eFormatText) {
    inner_ = std::make_unique<CObj2StringStreamer>(writer_.get(), this, &references_);
  } else {
    inner_ = std::make_unique<CObj2ByteStream>(writer_.get(), this, &references_);
  }
  TCSI::assertThat(inner_ != nullptr, kOutputSource);
}

IOutputStreamer& CTextFileOutput::inner() const {
  TCSI::assertThat(inner_ != nullptr, kOutputSource);
  return *inner_;
}

// Only an outermost call, at depth 0, must find the output good. Nested calls pass even after a
// failure, since attributes still reach value operations then and the form itself decides what to
// do with them.
IOutputStreamer& CTextFileOutput::innerForCaller() const {
  IOutputStreamer& streamer = inner();
  if (depth_ == 0) TCSI::assertThat(isGood(), kOutputSource);
  return streamer;
}

void CTextFileOutput::releaseContext() { innerForCaller().releaseContext(); }
ISerContext& CTextFileOutput::getContext() { return innerForCaller().getContext(); }

std::int32_t CTextFileOutput::getPosition() const {
  return inner_ != nullptr ? inner_->getPosition() : 0;
}

void CTextFileOutput::setPosition(std::int32_t position) { innerForCaller().setPosition(position); }

bool CTextFileOutput::isGood() const {
  return !writer_.isNull() && writer_->isGood() && getState() == eStateOk && inner_ != nullptr &&
         inner_->isGood();
}

// With no inner streamer the answer is 2, so the guarded entries, which run only in state 1, do
// nothing.
int CTextFileOutput::getState() const {
  return inner_ != nullptr ? inner_->getState() : eStateReadWriteError;
}

IOutputStreamer& CTextFileOutput::flush() {
  if (inner_ != nullptr) inner_->flush();
  return *this;
}

// The third argument picks the check: `inner` asks only that a streamer exists, `innerForCaller`
// also that an outermost call finds it good. The result is this facade, not the inner streamer, so
// chained calls keep passing through these checks.
#define VYX_FACADE_VALUE(op, type, check)            \
  IOutputStreamer& CTextFileOutput::op(type value) { \
    check().op(value);                               \
    return *this;                                    \
  }
VYX_FACADE_VALUE(writeUChar, std::uint8_t, inner)
VYX_FACADE_VALUE(writeByteArray, const BTI::CByteArray&, inner)
VYX_FACADE_VALUE(writeBool, bool, inner)
VYX_FACADE_VALUE(writeChar, char, inner)
VYX_FACADE_VALUE(writeString, const std::string&, inner)
VYX_FACADE_VALUE(writeDouble, double, inner)
VYX_FACADE_VALUE(writeFloat, float, inner)
VYX_FACADE_VALUE(writeLong, std::int32_t, innerForCaller)
VYX_FACADE_VALUE(writeULong, std::uint32_t, innerForCaller)
VYX_FACADE_VALUE(writeShort, std::int16_t, innerForCaller)
VYX_FACADE_VALUE(writeUShort, std::uint16_t, innerForCaller)
#undef VYX_FACADE_VALUE

IOutputStreamer& CTextFileOutput::writeBytes(const void* data, std::int32_t length) {
  innerForCaller().writeBytes(data, length);
  return *this;
}

IOutputStreamer& CTextFileOutput::doWriteComplexAttribute(CComplexAttribute& attribute) {
  IOutputStreamer& streamer = inner();
  // While `entry` lives, calls that come back to this facade count as nested and are not held to
  // the goodness assertion.
  CEntry entry(depth_);
  streamer.doWriteComplexAttribute(attribute);
  return *this;
}

IOutputStreamer& CTextFileOutput::doWriteSimpleAttribute(ISimpleAttribute& attribute) {
  // The streamer is fetched before `entry` is made; the other way round the depth would no longer
  // be 0 and the check for outermost calls would never apply.
  IOutputStreamer& streamer = innerForCaller();
  CEntry entry(depth_);
  streamer.doWriteSimpleAttribute(attribute);
  return *this;
}

IOutputStreamer& CTextFileOutput::doWriteCollection(ICollectionAttribute& attribute) {
  IOutputStreamer& streamer = inner();
  CEntry entry(depth_);
  streamer.doWriteCollection(attribute);
  return *this;
}

IOutputStreamer& CTextFileOutput::doWriteObject(IComplexType& object) {
  IOutputStreamer& streamer = inner();
  CEntry entry(depth_);
  streamer.doWriteObject(object);
  return *this;
}

// --- input ---

CTextFileInput::CTextFileInput(const std::string& fileName, std::int32_t format) : format_(format) {
  open(fileName, std::string(), false);
}

CTextFileInput::CTextFileInput(const std::string& fileName, const std::string& folder,
                               std::int32_t format, bool allowExternalImport)
    : format_(format) {
  open(fileName, folder, allowExternalImport);
}

CTextFileInput::CTextFileInput(const TReaderPtr& reader, std::int32_t format)
    : format_(format), reader_(reader) {
  TCSI::assertThat(!reader_.isNull(), kInputSource);
  // A reader that is not good is accepted without an assertion: no inner streamer is built and the
  // state reads 2.
  if (reader_->isGood()) createInner();
}

// The inner streamer goes first because it holds plain pointers to the reader and to
// `references_`, which must outlive it.
CTextFileInput::~CTextFileInput() { inner_.reset(); }

void CTextFileInput::open(const std::string& fileName, const std::string& folder,
                          bool allowExternalImport) {
  if (format_ == eFormatByName) format_ = chooseFormatByName(fileName);
  auto* file = new CBufferedFileReader(fileName, folder, format_, allowExternalImport);
  reader_.reset(file);
  // The path must be set before `createInner`, which hands it to the XMLENV streamer.
  path_ = file->getPath();
  if (reader_->isGood()) createInner();
}

void CTextFileInput::createInner() {
  if (format_ == eFormatText) {
    inner_ = std::make_unique<CString2ObjStreamer>(reader_.get(), &references_);
  } else if (format_ == eFormatXmlenv) {
    inner_ = std::make_unique<CXMLENV2ObjStreamer>(reader_.get(), &references_, path_);
  } else {
    inner_ = std::make_unique<CByteStream2Obj>(reader_.get(), &references_);
  }
  TCSI::assertThat(inner_ != nullptr, kInputSource);
}

void CTextFileInput::releaseContext() {
  TCSI::assertThat(inner_ != nullptr, kInputSource);
  inner_->releaseContext();
}

ISerContext& CTextFileInput::getContext() {
  TCSI::assertThat(inner_ != nullptr, kInputSource);
  return inner_->getContext();
}

std::int32_t CTextFileInput::getPosition() const {
  return inner_ != nullptr ? inner_->getPosition() : 0;
}

void CTextFileInput::setPosition(std::int32_t position) {
  if (inner_ != nullptr) inner_->setPosition(position);
}

bool CTextFileInput::isGood() const {
  return getState() == eStateOk && inner_ != nullptr && inner_->isGood();
}

// Two states are combined: if an object refused its input, the facade's own state is 3 while the
// inner one may still be 1, and the answer is 3.
int CTextFileInput::getState() const {
  // A refusal of what was read, by the object reading it, is the input's.
  if (IStreamer::getState() != eStateOk) return IStreamer::getState();
  return inner_ != nullptr ? inner_->getState() : eStateReadWriteError;
}

// Asks in the same order as `getState`, so that the text belongs to the failure whose state is
// reported.
std::string CTextFileInput::getFailureText() const {
  std::string own = IStreamer::getFailureText();
  if (!own.empty()) return own;
  return inner_ != nullptr ? inner_->getFailureText() : std::string();
}

// When `ready()` answers false nothing is read and `value` keeps what it held; the caller learns
// of it from the state, not from the call.
#define VYX_FACADE_READ(op, type)                   \
  IInputStreamer& CTextFileInput::op(type& value) { \
    if (ready()) inner_->op(value);                 \
    return *this;                                   \
  }
VYX_FACADE_READ(readUChar, std::uint8_t)
VYX_FACADE_READ(readByteArray, BTI::CByteArray)
VYX_FACADE_READ(readFloat, float)
VYX_FACADE_READ(readUShort, std::uint16_t)
VYX_FACADE_READ(readULong, std::uint32_t)
VYX_FACADE_READ(readString, std::string)
VYX_FACADE_READ(readShort, std::int16_t)
VYX_FACADE_READ(readLong, std::int32_t)
VYX_FACADE_READ(readDouble, double)
VYX_FACADE_READ(readChar, char)
VYX_FACADE_READ(readBool, bool)
#undef VYX_FACADE_READ

std::int32_t CTextFileInput::readBytes(void* data, std::int32_t length) {
  // An input that is not ready answers 0 bytes and leaves `data` untouched.
  return ready() ? inner_->readBytes(data, length) : 0;
}

IInputStreamer& CTextFileInput::doReadComplexAttribute(CComplexAttribute& attribute) {
  if (ready()) inner_->doReadComplexAttribute(attribute);
  return *this;
}

IInputStreamer& CTextFileInput::doReadCollection(ICollectionAttribute& attribute) {
  if (ready()) inner_->doReadCollection(attribute);
  return *this;
}

IInputStreamer& CTextFileInput::doReadSimpleAttribute(ISimpleAttribute& attribute) {
  if (ready()) inner_->doReadSimpleAttribute(attribute);
  return *this;
}

IInputStreamer& CTextFileInput::doReadObject(IComplexType& object) {
  if (ready()) inner_->doReadObject(object);
  return *this;
}

IInputStreamer& CTextFileInput::doReadComplexType(IComplexType& object) {
  // The object is given this facade rather than `inner_`, so its reads pass the `ready()` test and
  // its `refuseInput` sets the state that `getState` looks at first.
  if (ready()) object.read(*this);
  return *this;
}

}  // namespace SERI
