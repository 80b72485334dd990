// The send and receive lines of a traced channel: one line when a message is
// sent, with its attributes as one line of text, and one each time a
// receiver has processed it, with the microseconds since it was sent.
//
// A tracer is made on the stack for one line, on the sending thread or the
// receiver's thread; it only reads the message. Lines are written at level 4
// on the channel's own source, so nothing is written (and nothing streamed)
// while the trace control leaves that source at its default level 3.
#pragma once

#include <cstdint>

#include "serialization/bti/typed_writer.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/trace_source.h"

namespace MSGI {

class IMessage;
class IMsgReceiver;

class CMsgTracer {
 public:
  explicit CMsgTracer(TCSI::CTraceSource* source) noexcept : source_(source) {}
  virtual ~CMsgTracer() = default;

  // "<seq>     <receiver>: processed after <µs> microseconds", kind In.
  virtual void traceReceived(IMessage& message, IMsgReceiver& receiver);
  // "<seq> >>> <sender>: <attribute text>", kind Out.
  virtual void traceSent(IMessage& message);

  // Writes an object as one line: its class name, then for every simple
  // attribute two blanks per nesting level, the name, "=" and the value.
  // Nested objects follow at the same depth; collections are left out.
  class CMsg2TraceStreamer final : public SERI::IOutputStreamer {
   public:
    explicit CMsg2TraceStreamer(BTI::ITypedWriter* writer);

    SERI::ISerContext& getContext() override { return context_; }
    void releaseContext() override {}
    std::int32_t getPosition() const override;
    void setPosition(std::int32_t position) override;
    IOutputStreamer& flush() override;
    bool isGood() const override;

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

    IOutputStreamer& doWriteObject(SERI::IComplexType& object) override;
    IOutputStreamer& doWriteSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
    IOutputStreamer& doWriteComplexAttribute(SERI::CComplexAttribute& attribute) override;
    IOutputStreamer& doWriteCollection(SERI::ICollectionAttribute& attribute) override;

   private:
    // The writer, asserting that there is one; null when it is not good.
    BTI::ITypedWriter* valueWriter();
    void raw(const char* text);
    void indent();

    std::int32_t depth_ = 0;
    SERI::CSContext context_;
    BTI::ITypedWriter* writer_;
  };

 private:
  TCSI::CTraceSource* source_;
};

}  // namespace MSGI
