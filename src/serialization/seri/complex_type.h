// The object model of everything the system stores, sends or configures.
//
// A complex type never knows the stream form. It only describes itself: its
// `describe` hands every member, in one fixed order, to a serialization
// context as an attribute (a simple value, a nested object, a collection or a
// reference). A streamer of one form (byte stream, text, XML) receives the
// attributes through the context and writes them, or reads them back into
// the members. The same `describe` serves both directions, so its order is
// the order of the positional forms; a class that changes its attributes
// changes its version and reads older versions in `setReadVersion`.
//
// The calling cycle: `write`/`read` obtains the streamer's context, calls
// `describe` with it and releases the context. Nested objects repeat the
// cycle one level down, each inside a context of its own.
#pragma once

#include <cstdint>
#include <string>

namespace SERI {

class IInputStreamer;
class IOutputStreamer;
class ISerContext;

// The root of everything that can be streamed: objects and their attributes.
class ISerializable {
 public:
  virtual ~ISerializable();
  // Fills the object (or member) from the streamer; answers the streamer.
  virtual IInputStreamer& read(IInputStreamer& streamer) = 0;
  // Hands the object (or member) to the streamer; answers the streamer.
  virtual IOutputStreamer& write(IOutputStreamer& streamer) = 0;
};

class IComplexType : public ISerializable {
 public:
  // Context, describe, release, on an input streamer.
  IInputStreamer& read(IInputStreamer& streamer) override;
  // The name under which the object is streamed and created by a factory.
  virtual const char* getClassName() const = 0;
  // Context, describe, release, on an output streamer.
  IOutputStreamer& write(IOutputStreamer& streamer) override;
  // Hands every attribute to the context, always in the same order.
  virtual void describe(ISerContext& context) = 0;
  // The id written in the header of a top-level object.
  virtual std::uint16_t getObjectId() const = 0;
  // The version of the stored form; 0 unless the class says otherwise.
  virtual std::int32_t getVersion() const { return 0; }
  virtual void setObjectId(std::uint16_t id) = 0;
  // Called by a reader with the id (the version) found in the header of a
  // top-level object, before `read`. False refuses the value: a class that
  // keeps no id (no version) takes only the 0 that stands for none, which is
  // what the forms with a fixed header carry for it. Stored input is never
  // handed to a setter that such a class treats as a programming error.
  virtual bool setReadObjectId(std::uint16_t id) {
    setObjectId(id);
    return true;
  }
  virtual bool setReadVersion(std::int32_t /*version*/) { return true; }
};

// What every reader does with the header of a top-level object: hands the
// id and the version it found (either may be absent: null) to the object.
// Answers an empty text when both were taken, else the error text that
// names the refused value and the class.
std::string takeStoredHeader(IComplexType& object, const std::uint16_t* id,
                             const std::int32_t* version);

}  // namespace SERI
