// The trace lines of a command: one when it starts and one when it ends, and
// the one-line text of a command that they (and the session's report of the
// command that runs now) show.
//
// A line is written into the session's trace source (the "CMDI" source when
// the session has none): three blanks for every running command of the
// session, the 12-character marker "executing:  " (Info), "successful: "
// (Info) or "failed:     " (Warning), and the command's text. The text is
// built only when the line's level is enabled.
//
// The text (`CMsg2TraceStreamer`): the class name, then for every simple
// attribute two blanks per level, the name, "=" and the value as the text
// writer prints it (numbers end in a blank, texts are quoted). A nested
// command or message adds two blanks per level, its name, ": " and its
// class, followed by its own attributes at the same level; it is left out
// when it is empty or when the traced command does not show nested objects
// (`ICmd::traceComplexAttributes`). Collections are left out.
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"

namespace CMDI {

class ICmd::CTracer {
 public:
  class CMsg2TraceStreamer;

  virtual ~CTracer() = default;
  virtual void traceFailed(ICmd& command);
  virtual void traceSuccessful(ICmd& command);
  virtual void traceExecuting(ICmd& command);

  // The command's text; nested commands and messages shown when showNested
  // is set.
  static std::string getText(ICmd& command, bool showNested);

 private:
  static void traceLine(ICmd& command, const char* marker, std::int32_t level);
};

class ICmd::CTracer::CMsg2TraceStreamer final : public SERI::IOutputStreamer {
 public:
  // Appends to the text; nested objects are written when showNested is set.
  CMsg2TraceStreamer(std::string& text, bool showNested);

  void releaseContext() override {}
  SERI::ISerContext& getContext() override { return context_; }
  std::int32_t getPosition() const override { return 0; }
  bool isGood() const override { return getState() == SERI::eStateOk; }

  SERI::IOutputStreamer& flush() override;
  SERI::IOutputStreamer& writeUChar(std::uint8_t value) override;
  SERI::IOutputStreamer& writeByteArray(const BTI::CByteArray& value) override;
  SERI::IOutputStreamer& writeBool(bool value) override;
  SERI::IOutputStreamer& writeChar(char value) override;
  SERI::IOutputStreamer& writeString(const std::string& value) override;
  SERI::IOutputStreamer& writeDouble(double value) override;
  SERI::IOutputStreamer& writeFloat(float value) override;
  SERI::IOutputStreamer& writeLong(std::int32_t value) override;
  SERI::IOutputStreamer& writeULong(std::uint32_t value) override;
  SERI::IOutputStreamer& writeShort(std::int16_t value) override;
  SERI::IOutputStreamer& writeUShort(std::uint16_t value) override;
  SERI::IOutputStreamer& writeBytes(const void* data, std::int32_t length) override;

  SERI::IOutputStreamer& doWriteComplexAttribute(SERI::CComplexAttribute& attribute) override;
  SERI::IOutputStreamer& doWriteSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
  SERI::IOutputStreamer& doWriteCollection(SERI::ICollectionAttribute& attribute) override;
  // The class name, then the attributes one level down.
  SERI::IOutputStreamer& doWriteObject(SERI::IComplexType& object) override;

 private:
  void indent();

  SERI::CStringBufferWriter writer_;
  SERI::CSContext context_;
  std::int32_t level_ = 0;
  bool showNested_;
};

}  // namespace CMDI
