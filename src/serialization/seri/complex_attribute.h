// Complex attributes: how `describe` exposes a nested object.
//
// Reference form: the object exists and belongs to the describing object; a
// reader fills it. Pointer form: the member is a slot holding a pointer to an
// object of any class; a reader creates the object by the class name it finds
// in the stream (through the attribute's factory, deleting what the slot held
// before), and a null slot is written as the form's null marker. Objects
// created into a slot belong to the slot's owner.
#pragma once

#include <string>

#include "serialization/seri/complex_type.h"

namespace SERI {

class IComplexTypeFactory;

class CComplexAttribute final : public ISerializable {
 public:
  // Empty: no name, no object (reference form).
  CComplexAttribute() = default;
  // Reference form; a null object is an assertion failure.
  CComplexAttribute(const char* name, IComplexType* object);
  // Pointer form over the slot.
  CComplexAttribute(const char* name, IComplexType** slot, IComplexTypeFactory* factory);

  // The object's (or the slot's object's) `read` / `write`.
  IInputStreamer& read(IInputStreamer& streamer) override;
  IOutputStreamer& write(IOutputStreamer& streamer) override;
  const char* getName() const noexcept { return name_.c_str(); }
  // Calls the streamer's guarded complex-attribute entry with this attribute.
  void accept(IOutputStreamer& streamer);
  void accept(IInputStreamer& streamer);

  bool isPointer() const noexcept { return pointer_; }
  // Pointer form with an empty slot.
  bool isNull() const noexcept;
  // The class name of the held object.
  const char* getTypeName() const;
  // Reference form: the object, nothing made. Pointer form: deletes the
  // slot's object and stores a new one of the class from the factory (none
  // when the factory does not know the class).
  IComplexType* createObject(const std::string& className);
  // Pointer form only: deletes the slot's object and empties the slot.
  void resetPointer();

 private:
  IComplexType* target() const noexcept;

  IComplexType* object_ = nullptr;
  IComplexType** slot_ = nullptr;
  std::string name_;
  IComplexTypeFactory* factory_ = nullptr;
  bool pointer_ = false;
};

}  // namespace SERI
