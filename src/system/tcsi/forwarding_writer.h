// Typed writers that pass every value on to other writers: the base of
// writers that only add something around an inner writer, and the tee that
// writes one line to two places at once.
//
// The tee is how one trace line reaches both the host (or standard output)
// and the log file: the same typed calls go to both writers.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "core/mmu/pooled.h"
#include "serialization/bti/typed_writer.h"

namespace TCSI {

// Passes every typed write to `target()`; derived classes add what they need.
class CForwardingWriter : public BTI::ITypedWriter {
 public:
  ITypedWriter& flush() override { target().flush(); return *this; }
  std::int32_t getPosition() const override { return const_cast<CForwardingWriter*>(this)->target().getPosition(); }
  bool isGood() const override { return const_cast<CForwardingWriter*>(this)->target().isGood(); }
  ITypedWriter& writeChar(char v) override { target().writeChar(v); return *this; }
  ITypedWriter& writeCString(const char* v) override { target().writeCString(v); return *this; }
  ITypedWriter& writeByteArray(const BTI::CByteArray& v) override { target().writeByteArray(v); return *this; }
  ITypedWriter& writeUShort(std::uint16_t v) override { target().writeUShort(v); return *this; }
  ITypedWriter& writeULong(std::uint32_t v) override { target().writeULong(v); return *this; }
  ITypedWriter& writeString(const std::string& v) override { target().writeString(v); return *this; }
  ITypedWriter& writeShort(std::int16_t v) override { target().writeShort(v); return *this; }
  ITypedWriter& writeLong(std::int32_t v) override { target().writeLong(v); return *this; }
  ITypedWriter& writeFloat(float v) override { target().writeFloat(v); return *this; }
  ITypedWriter& writeDouble(double v) override { target().writeDouble(v); return *this; }
  ITypedWriter& writeUChar(std::uint8_t v) override { target().writeUChar(v); return *this; }
  ITypedWriter& writeBool(bool v) override { target().writeBool(v); return *this; }
  void setPosition(std::int32_t p) override { target().setPosition(p); }
  std::int32_t writeRaw(const void* d, std::int32_t n) override { return target().writeRaw(d, n); }
  std::int32_t writeBytes(const void* d, std::int32_t n) override { return target().writeBytes(d, n); }

 protected:
  virtual BTI::ITypedWriter& target() = 0;
};

// Writes every value to both writers, first then second; the answers
// (position, goodness, counts) are the first writer's. Releasing the tee
// releases the first writer, then the second. `flush` goes to the first
// writer only: it ends a text line there, while the second is the line's
// record for the log, which only its release finishes.
class CTeeWriter final : public BTI::ITypedWriter,
                         public MMU::CPagePooled<CTeeWriter, "CTeeWriter"> {
 public:
  using TPtr = MMU::CGenericRcPtr<BTI::ITypedWriter>;
  CTeeWriter(const TPtr& first, const TPtr& second) : first_(first), second_(second) {}
  ~CTeeWriter() override {
    first_.reset(nullptr);
    second_.reset(nullptr);
  }

  ITypedWriter& flush() override { first_->flush(); return *this; }
  std::int32_t getPosition() const override { return first_->getPosition(); }
  bool isGood() const override { return first_->isGood(); }
  ITypedWriter& writeChar(char v) override { first_->writeChar(v); second_->writeChar(v); return *this; }
  ITypedWriter& writeCString(const char* v) override { first_->writeCString(v); second_->writeCString(v); return *this; }
  ITypedWriter& writeByteArray(const BTI::CByteArray& v) override { first_->writeByteArray(v); second_->writeByteArray(v); return *this; }
  ITypedWriter& writeUShort(std::uint16_t v) override { first_->writeUShort(v); second_->writeUShort(v); return *this; }
  ITypedWriter& writeULong(std::uint32_t v) override { first_->writeULong(v); second_->writeULong(v); return *this; }
  ITypedWriter& writeString(const std::string& v) override { first_->writeString(v); second_->writeString(v); return *this; }
  ITypedWriter& writeShort(std::int16_t v) override { first_->writeShort(v); second_->writeShort(v); return *this; }
  ITypedWriter& writeLong(std::int32_t v) override { first_->writeLong(v); second_->writeLong(v); return *this; }
  ITypedWriter& writeFloat(float v) override { first_->writeFloat(v); second_->writeFloat(v); return *this; }
  ITypedWriter& writeDouble(double v) override { first_->writeDouble(v); second_->writeDouble(v); return *this; }
  ITypedWriter& writeUChar(std::uint8_t v) override { first_->writeUChar(v); second_->writeUChar(v); return *this; }
  ITypedWriter& writeBool(bool v) override { first_->writeBool(v); second_->writeBool(v); return *this; }
  void setPosition(std::int32_t p) override { first_->setPosition(p); second_->setPosition(p); }
  std::int32_t writeRaw(const void* d, std::int32_t n) override { second_->writeRaw(d, n); return first_->writeRaw(d, n); }
  std::int32_t writeBytes(const void* d, std::int32_t n) override { second_->writeBytes(d, n); return first_->writeBytes(d, n); }

 private:
  TPtr first_;
  TPtr second_;
};

}  // namespace TCSI
