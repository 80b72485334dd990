/*
 * Turns message traffic into trace lines, after checking that a source exists and is enabled at
 * the info level. For a sent message, the attributes are first streamed into a local string
 * through a buffer writer and a CMsg2TraceStreamer, and that string then ends the line. The
 * streamer passes itself to the write method of each object or attribute it handles, so values
 * come back through its own write methods and go on to the writer. Between those nested calls,
 * depth_ carries the current indentation level.
 */
#include "core/msgi/msg_tracer.h"

#include <cstring>
#include <string>

#include "core/msgi/message.h"
#include "core/msgi/msg_channel.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace MSGI {
namespace {
constexpr const char* kSource = "msgi/defaultconfig/cmsgtracer";
}

void CMsgTracer::traceReceived(IMessage& message, IMsgReceiver& receiver) {
  if (source_ == nullptr || !TCSI::isTraceEnabled(*source_, TCSI::eTraceInfo)) return;
  // Read before the line is opened, so the time spent on writing the trace is not part of the
  // figure.
  const std::int32_t processingTime = message.getProcessingTime();
  TCSI::openTraceLine(*source_, TCSI::eTraceInfo, TCSI::eKindIn)
      ->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString("     ")
      .writeString(receiver.getName())
      .writeCString(": processed after ")
      .writeLong(processingTime)
      .writeCString(" microseconds");
}

void CMsgTracer::traceSent(IMessage& message) {
  if (source_ == nullptr || !TCSI::isTraceEnabled(*source_, TCSI::eTraceInfo)) return;
  std::string text;
  {
    // The inner scope ends both the streamer and the writer before the text is read for the line.
    SERI::CStringBufferWriter writer(text, nullptr, 0);
    CMsg2TraceStreamer streamer(&writer);
    streamer.doWriteObject(message);
  }
  // A message may have no sender; the name is then empty and the line reads " >>> : " before the
  // attributes.
  const IMsgSender* sender = message.getSender();
  TCSI::openTraceLine(*source_, TCSI::eTraceInfo, TCSI::eKindOut)
      ->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString(" >>> ")
      .writeString(sender != nullptr ? sender->getName() : std::string())
      .writeCString(": ")
      .writeString(text);
}

// ---- the one-line attribute text ----

CMsgTracer::CMsg2TraceStreamer::CMsg2TraceStreamer(BTI::ITypedWriter* writer) : writer_(writer) {
  // The context is given this object's address, so the streamer has to stay in place while the
  // context is used.
  context_.setStreamer(static_cast<SERI::IOutputStreamer*>(this));
}

std::int32_t CMsgTracer::CMsg2TraceStreamer::getPosition() const {
  return writer_ != nullptr ? writer_->getPosition() : 0;
}

void CMsgTracer::CMsg2TraceStreamer::setPosition(std::int32_t position) {
  if (writer_ != nullptr) writer_->setPosition(position);
}

SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::flush() {
  if (writer_ != nullptr) writer_->flush();
  return *this;
}

bool CMsgTracer::CMsg2TraceStreamer::isGood() const {
  return getState() == SERI::eStateOk && writer_ != nullptr && writer_->isGood();
}

// A missing writer is an assertion failure, whereas one that is no longer good gives null, and the
// caller then drops the value.
BTI::ITypedWriter* CMsgTracer::CMsg2TraceStreamer::valueWriter() {
  TCSI::assertThat(writer_ != nullptr, kSource);
  return writer_->isGood() ? writer_ : nullptr;
}

// Each generated method forwards to the writer's method of the same name and returns the streamer
// even when the value was dropped, so call chains continue.
#define MSGI_TRACE_VALUE(Op, Type)                                              \
  SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::Op(Type value) {       \
    if (BTI::ITypedWriter* w = valueWriter()) w->Op(value);                     \
    return *this;                                                               \
  }
MSGI_TRACE_VALUE(writeUChar, std::uint8_t)
MSGI_TRACE_VALUE(writeByteArray, const BTI::CByteArray&)
MSGI_TRACE_VALUE(writeBool, bool)
MSGI_TRACE_VALUE(writeChar, char)
MSGI_TRACE_VALUE(writeString, const std::string&)
MSGI_TRACE_VALUE(writeDouble, double)
MSGI_TRACE_VALUE(writeFloat, float)
MSGI_TRACE_VALUE(writeLong, std::int32_t)
MSGI_TRACE_VALUE(writeULong, std::uint32_t)
MSGI_TRACE_VALUE(writeShort, std::int16_t)
MSGI_TRACE_VALUE(writeUShort, std::uint16_t)
#undef MSGI_TRACE_VALUE

SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::writeBytes(const void* data,
                                                                  std::int32_t length) {
  if (writer_ != nullptr) writer_->writeRaw(data, length);
  return *this;
}

void CMsgTracer::CMsg2TraceStreamer::raw(const char* text) {
  writeBytes(text, static_cast<std::int32_t>(std::strlen(text)));
}

void CMsgTracer::CMsg2TraceStreamer::indent() {
  for (std::int32_t i = 0; i < depth_; ++i) raw("  ");
}

// The level is raised only around the object's own write, so both indents use the caller's level.
// At level 0 they add nothing, while an attribute at level 1 gets two blanks, as in "  Name=".
SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::doWriteObject(SERI::IComplexType& object) {
  indent();
  raw(object.getClassName());
  ++depth_;
  object.write(*this);
  --depth_;
  indent();
  return *this;
}

SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::doWriteSimpleAttribute(
    SERI::ISimpleAttribute& attribute) {
  indent();
  raw(attribute.getName());
  raw("=");
  attribute.write(*this);
  return *this;
}

// A null attribute leaves only its indent in the text, without a name.
SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::doWriteComplexAttribute(
    SERI::CComplexAttribute& attribute) {
  indent();
  if (!attribute.isNull()) {
    raw(attribute.getName());
    attribute.write(*this);
  }
  return *this;
}

SERI::IOutputStreamer& CMsgTracer::CMsg2TraceStreamer::doWriteCollection(
    SERI::ICollectionAttribute&) {
  return *this;
}

}  // namespace MSGI
