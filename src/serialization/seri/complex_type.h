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
  // Called by a reader with the version found in the header, before `read`.
  virtual void setReadVersion(std::int32_t /*version*/) {}
};

}  // namespace SERI
