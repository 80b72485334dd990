// The reader and writer a storage device hands out for one catalog entry:
// each moves one serializable object out of the entry (`read`) or into it
// (`write`). Both are streamable themselves (a device describes where its
// entry lies) and counted: clients hold them only through counted pointers,
// and a reader or writer stays valid while one holds it, also after the
// request that made it was answered.
//
// Counting as for providers: 16 bits through the OS services' locked
// counters; the release that reaches 0 deletes the object.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"

namespace SDDI {

class CDeviceCatalogReader : public SERI::IComplexType {
 public:
  CDeviceCatalogReader(const CDeviceCatalogReader&) = delete;
  CDeviceCatalogReader& operator=(const CDeviceCatalogReader&) = delete;

  // Reading the reader itself from a stream.
  using SERI::IComplexType::read;
  const char* getClassName() const override { return "CDeviceCatalogReader"; }
  // No attributes of its own.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Fills the object from the entry; true on success.
  virtual bool read(SERI::ISerializable& object) = 0;

  void addRef();
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

 protected:
  CDeviceCatalogReader() = default;
  // Reads the object (a complex type as an object, anything else through
  // its own read) from the file, a system path or "archive|member", in the
  // form of the format code (seri/buffered_file.h), from that file alone;
  // true when it was read without failure.
  static bool readObjectFile(const std::string& fileName, std::int32_t format,
                             SERI::ISerializable& object);

 private:
  std::uint16_t objectId_ = 0;
  std::int16_t refCount_ = 0;
};

class CDeviceCatalogWriter : public SERI::IComplexType {
 public:
  CDeviceCatalogWriter(const CDeviceCatalogWriter&) = delete;
  CDeviceCatalogWriter& operator=(const CDeviceCatalogWriter&) = delete;

  // Writing the writer itself to a stream.
  using SERI::IComplexType::write;
  const char* getClassName() const override { return "CDeviceCatalogWriter"; }
  // No attributes of its own.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Stores the object into the entry; true on success.
  virtual bool write(SERI::ISerializable& object) = 0;

  void addRef();
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

 protected:
  CDeviceCatalogWriter() = default;
  // Writes the object as the file's new content, in the form of the format
  // code; true when it was written without failure.
  static bool writeObjectFile(const std::string& fileName, std::int32_t format,
                              SERI::ISerializable& object);

 private:
  std::uint16_t objectId_ = 0;
  std::int16_t refCount_ = 0;
};

}  // namespace SDDI
