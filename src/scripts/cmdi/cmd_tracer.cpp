#include "scripts/cmdi/cmd_tracer.h"

#include <cstring>

#include "scripts/cmdi/cmdi_trace.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/simple_attribute.h"

namespace CMDI {
namespace {

constexpr std::int32_t kIndentPerRunningCommand = 3;

// Raw text through the text writer, after whatever it has staged.
void rawText(SERI::CStringBufferWriter& writer, const char* text) {
  writer.writeBytes(text, static_cast<std::int32_t>(std::strlen(text)));
}

}  // namespace

// --- lines ---

void ICmd::CTracer::traceFailed(ICmd& command) {
  traceLine(command, "failed:     ", TCSI::eTraceWarning);
}

void ICmd::CTracer::traceSuccessful(ICmd& command) {
  traceLine(command, "successful: ", TCSI::eTraceInfo);
}

void ICmd::CTracer::traceExecuting(ICmd& command) {
  traceLine(command, "executing:  ", TCSI::eTraceInfo);
}

void ICmd::CTracer::traceLine(ICmd& command, const char* marker, std::int32_t level) {
  CCmdSession* session = command.getSession();
  TCSI::CTraceSource* own = session != nullptr ? session->getTraceSource() : nullptr;
  TCSI::CTraceSource& source = own != nullptr ? *own : getTraceSource();
  if (!TCSI::isTraceEnabled(source, level)) return;
  const std::int32_t running = session != nullptr ? session->getRunningCount() : 0;
  std::string line(static_cast<std::size_t>(running * kIndentPerRunningCommand), ' ');
  line += marker;
  line += getText(command, command.traceComplexAttributes());
  TCSI::openTraceLine(source, level, TCSI::eKindDefault)->writeString(line);
}

std::string ICmd::CTracer::getText(ICmd& command, bool showNested) {
  std::string text;
  {
    CMsg2TraceStreamer streamer(text, showNested);
    streamer.doWriteObject(command);
  }
  return text;
}

// --- text ---

ICmd::CTracer::CMsg2TraceStreamer::CMsg2TraceStreamer(std::string& text, bool showNested)
    : writer_(text), showNested_(showNested) {
  context_.setStreamer(this);
}

void ICmd::CTracer::CMsg2TraceStreamer::indent() {
  for (std::int32_t i = 0; i < level_; ++i) rawText(writer_, "  ");
}

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::doWriteObject(SERI::IComplexType& object) {
  rawText(writer_, object.getClassName());
  ++level_;
  object.write(*this);
  --level_;
  return *this;
}

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::doWriteSimpleAttribute(
    SERI::ISimpleAttribute& attribute) {
  indent();
  rawText(writer_, attribute.getName());
  rawText(writer_, "=");
  attribute.write(*this);
  return *this;
}

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::doWriteComplexAttribute(
    SERI::CComplexAttribute& attribute) {
  if (!showNested_ || attribute.isNull()) return *this;
  indent();
  rawText(writer_, attribute.getName());
  rawText(writer_, ": ");
  rawText(writer_, attribute.getTypeName());
  // The nested object's attributes stand at the level of its name.
  attribute.write(*this);
  return *this;
}

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::doWriteCollection(
    SERI::ICollectionAttribute&) {
  return *this;
}

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::flush() {
  writer_.flush();
  return *this;
}

#define VYX_TRACE_VALUE(op, type)                                              \
  SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::op(type value) { \
    writer_.op(value);                                                         \
    return *this;                                                              \
  }
VYX_TRACE_VALUE(writeUChar, std::uint8_t)
VYX_TRACE_VALUE(writeByteArray, const BTI::CByteArray&)
VYX_TRACE_VALUE(writeBool, bool)
VYX_TRACE_VALUE(writeChar, char)
VYX_TRACE_VALUE(writeString, const std::string&)
VYX_TRACE_VALUE(writeDouble, double)
VYX_TRACE_VALUE(writeFloat, float)
VYX_TRACE_VALUE(writeLong, std::int32_t)
VYX_TRACE_VALUE(writeULong, std::uint32_t)
VYX_TRACE_VALUE(writeShort, std::int16_t)
VYX_TRACE_VALUE(writeUShort, std::uint16_t)
#undef VYX_TRACE_VALUE

SERI::IOutputStreamer& ICmd::CTracer::CMsg2TraceStreamer::writeBytes(const void* data,
                                                                     std::int32_t length) {
  writer_.writeBytes(data, length);
  return *this;
}

}  // namespace CMDI
