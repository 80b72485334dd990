// The streamer interfaces that every stream form implements, one per
// direction, and the rules they share.
//
// State: 1 ok, 2 read or write error (the typed writer or reader failed),
// 3 bad format (the input does not fit the object: a class name that does not
// match or that no factory knows, a malformed value, an impossible count).
// The state starts at 1 and only ever moves away from it. Failures are
// reported by state, never by exceptions: the entry that meets the first
// failure reports it once through `CStreamingError`, and every later guarded
// entry returns at once, so the rest of the object is neither written nor
// read. Value operations reached directly from an attribute are still called
// after a failure; each form decides on them by its typed writer's or
// reader's goodness, so they must be safe on whatever the member holds.
//
// Guarded entries (`writeObject`, `readCollection`, ...) are implemented once
// here and test the state; the "do" operations behind them are the form's.
// Callers start a top-level object with the "do" entry itself.
//
// A streamer serves one pass over one object (or a few in sequence) on one
// thread; it never copies an object's data, only reads and fills members.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/byte_array.h"

namespace SERI {

class CComplexAttribute;
class ICollectionAttribute;
class IComplexType;
class IReference;
class ISerContext;
class ISimpleAttribute;

enum EStreamerState : int {
  eStateOk = 1,
  eStateReadWriteError = 2,
  eStateBadFormat = 3,
};

// A number with 11 fraction bits, streamed as raw / 2048.0 in a double.
struct CFixedPoint {
  std::int32_t raw = 0;
  friend bool operator==(const CFixedPoint&, const CFixedPoint&) = default;
};

using TReferenceList = std::vector<IReference*>;
using TAliasedAttributes = std::vector<MMU::CGenericRcPtr<ISimpleAttribute>>;

class IStreamer {
 public:
  virtual ~IStreamer();

  // Ends the context obtained last.
  virtual void releaseContext() = 0;
  // The context through which the next `describe` reaches this streamer.
  virtual ISerContext& getContext() = 0;
  // Position of the underlying typed writer or reader.
  virtual std::int32_t getPosition() const = 0;
  virtual bool isGood() const = 0;
  // Appends the reference to the reference list, when there is one.
  virtual void registerReference(IReference& reference);
  virtual int getState() const { return state_; }
  virtual void setPosition(std::int32_t /*position*/) {}
  // The list given to the streamer's constructor (not owned), or none.
  virtual TReferenceList* getReferenceList() const { return nullptr; }
  // What the first failure was, in words, for a report to the user: empty
  // while nothing failed, and where the form cannot say more than its state.
  virtual std::string getFailureText() const { return failureText_; }

  // Open to the streamer's owner; the streamer itself never resets it.
  void setState(int state) noexcept { state_ = state; }
  // An object's refusal of what it read, in words: unless a failure came
  // first, state 3, the text as the failure text and one bad-format report.
  void refuseInput(const std::string& text);
  // Clones of simple attributes that carried an alias in the stream.
  TAliasedAttributes& getAliasedAttributes() noexcept { return aliased_; }

 protected:
  IStreamer();
  IStreamer(const IStreamer&) = delete;
  IStreamer& operator=(const IStreamer&) = delete;

  // Keeps the text of the first failure; later ones are consequences.
  void noteFailure(const std::string& text);

 private:
  TAliasedAttributes aliased_;
  std::string failureText_;
  int state_ = eStateOk;
};

class IOutputStreamer : public IStreamer {
 public:
  // Guarded entries: each runs its "do" operation only in state 1.
  IOutputStreamer& writeComplexType(IComplexType& object);
  IOutputStreamer& writeComplexAttribute(CComplexAttribute& attribute);
  IOutputStreamer& writeCollection(ICollectionAttribute& attribute);
  IOutputStreamer& writeObject(IComplexType& object);
  IOutputStreamer& writeSimpleAttribute(ISimpleAttribute& attribute);

  // While the state is 1: each registered reference that holds an object is
  // written as a further top-level object, in registration order.
  virtual void writeReferences();
  // The same pass over the given references (for an object that keeps its
  // own when the streamer has no list).
  void writeReferencesOf(const TReferenceList& references);

  virtual IOutputStreamer& flush() = 0;
  // Default: `writeDouble` of raw / 2048.0.
  virtual IOutputStreamer& writeFixedPoint(const CFixedPoint& value);
  virtual IOutputStreamer& writeUChar(std::uint8_t value) = 0;
  virtual IOutputStreamer& writeByteArray(const BTI::CByteArray& value) = 0;
  virtual IOutputStreamer& writeBool(bool value) = 0;
  virtual IOutputStreamer& writeChar(char value) = 0;
  virtual IOutputStreamer& doWriteComplexAttribute(CComplexAttribute& attribute) = 0;
  virtual IOutputStreamer& writeString(const std::string& value) = 0;
  virtual IOutputStreamer& writeDouble(double value) = 0;
  virtual IOutputStreamer& writeFloat(float value) = 0;
  virtual IOutputStreamer& writeLong(std::int32_t value) = 0;
  virtual IOutputStreamer& writeULong(std::uint32_t value) = 0;
  virtual IOutputStreamer& writeShort(std::int16_t value) = 0;
  virtual IOutputStreamer& writeUShort(std::uint16_t value) = 0;
  // Default: the object's `write` with this streamer.
  virtual IOutputStreamer& doWriteComplexType(IComplexType& object);
  virtual IOutputStreamer& doWriteSimpleAttribute(ISimpleAttribute& attribute) = 0;
  virtual IOutputStreamer& doWriteCollection(ICollectionAttribute& attribute) = 0;
  virtual IOutputStreamer& doWriteObject(IComplexType& object) = 0;
  // Raw text or bytes straight to the typed writer (framing such as "<e>").
  virtual IOutputStreamer& writeBytes(const void* data, std::int32_t length) = 0;
};

class IInputStreamer : public IStreamer {
 public:
  // Guarded entries: each runs its "do" operation only in state 1.
  IInputStreamer& readComplexType(IComplexType& object);
  IInputStreamer& readComplexAttribute(CComplexAttribute& attribute);
  IInputStreamer& readCollection(ICollectionAttribute& attribute);
  IInputStreamer& readObject(IComplexType& object);
  IInputStreamer& readSimpleAttribute(ISimpleAttribute& attribute);

  // While the state is 1: for each registered reference in order, a new
  // object from its `createObject` is read as the next top-level object and
  // attached with `setObject` (also when none could be created).
  virtual void readReferences();
  // The same pass over the given references.
  void readReferencesOf(const TReferenceList& references);

  // Default: reads a double x and stores x * 2048.0 rounded to the nearest
  // integer (saturated at the 32-bit range).
  virtual IInputStreamer& readFixedPoint(CFixedPoint& value);
  virtual IInputStreamer& readUChar(std::uint8_t& value) = 0;
  virtual IInputStreamer& readByteArray(BTI::CByteArray& value) = 0;
  virtual IInputStreamer& readFloat(float& value) = 0;
  virtual IInputStreamer& readUShort(std::uint16_t& value) = 0;
  virtual IInputStreamer& readULong(std::uint32_t& value) = 0;
  virtual IInputStreamer& readString(std::string& value) = 0;
  virtual IInputStreamer& readShort(std::int16_t& value) = 0;
  virtual IInputStreamer& readLong(std::int32_t& value) = 0;
  virtual IInputStreamer& readDouble(double& value) = 0;
  virtual IInputStreamer& readChar(char& value) = 0;
  virtual IInputStreamer& readBool(bool& value) = 0;
  virtual IInputStreamer& doReadComplexAttribute(CComplexAttribute& attribute) = 0;
  virtual IInputStreamer& doReadCollection(ICollectionAttribute& attribute) = 0;
  virtual IInputStreamer& doReadSimpleAttribute(ISimpleAttribute& attribute) = 0;
  virtual IInputStreamer& doReadObject(IComplexType& object) = 0;
  // Default: the object's `read` with this streamer.
  virtual IInputStreamer& doReadComplexType(IComplexType& object);
  // Answers the bytes read.
  virtual std::int32_t readBytes(void* data, std::int32_t length) = 0;
  // The bytes that `readBytes` would take next and that are in memory
  // already, while the streamer is good (see `BTI::ITypedReader::peekHeld`),
  // and the move past some of them, as `readBytes` of them would. Default:
  // none.
  virtual std::int32_t peekHeld(const std::uint8_t*& bytes);
  virtual void skipHeld(std::int32_t count);
};

}  // namespace SERI
