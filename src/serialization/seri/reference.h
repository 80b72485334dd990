// Object references: a stored object that refers to another stored object
// instead of embedding it streams only the alias under which the other object
// is stored and that object's id ("Alias", "ObjectId").
//
// While a streamer writes or reads, every reference it meets registers itself
// in the streamer's reference list (when the streamer has one), so that after
// the main object the caller, or a streamer's references pass, can store,
// load or attach the referenced objects. The list only points at the
// references; they stay with the object that holds them. A subclass knows how
// to create an empty object of the referenced class (`createObject`).
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"

namespace SERI {

class IReference : public IComplexType {
 public:
  IReference() = default;
  explicit IReference(const char* className) : className_(className) {}
  IReference(const char* className, const std::string& alias)
      : className_(className), alias_(alias) {}
  IReference(const char* className, const std::string& alias, std::uint16_t referencedObjectId)
      : className_(className), alias_(alias), referencedObjectId_(referencedObjectId) {}
  // Does not delete an attached object: ownership stays with whoever attached
  // it until `releaseObject`.
  ~IReference() override = default;

  // Registers with the streamer first, then the usual describe cycle.
  IInputStreamer& read(IInputStreamer& streamer) override;
  const char* getClassName() const override { return className_.c_str(); }
  IOutputStreamer& write(IOutputStreamer& streamer) override;
  // "Alias" (text) and "ObjectId" (unsigned 16-bit), both mandatory.
  void describe(ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The attached object (null when none). A subclass that keeps the attached
  // object itself, typed, answers that one.
  virtual IComplexType* getObject() const noexcept { return object_; }
  // A new, empty object of the referenced class.
  virtual IComplexType* createObject() = 0;
  // Attaches the object; a non-null one also gives its id to the reference.
  virtual void setObject(IComplexType* object);
  // Deletes the object this base holds, if any. A subclass that keeps its
  // attached object elsewhere (because another holder owns it) leaves this
  // slot empty, so releasing deletes nothing of its.
  void releaseObject();

  const std::string& getAlias() const noexcept { return alias_; }
  void setAlias(const std::string& alias) { alias_ = alias; }
  std::uint16_t getReferencedObjectId() const noexcept { return referencedObjectId_; }
  void setReferencedObjectId(std::uint16_t id) noexcept { referencedObjectId_ = id; }

 private:
  std::string className_;
  std::uint16_t objectId_ = 0;
  IComplexType* object_ = nullptr;
  std::string alias_;
  std::uint16_t referencedObjectId_ = 0;
};

}  // namespace SERI
