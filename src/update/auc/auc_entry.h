// Backup entries: the copy of one catalog entry of a storage device inside
// a device's backup record on the memory stick, from which a restore makes
// the entry again. An entry carries the catalog entry's name, its properties
// and its stored data as raw bytes, unchanged and uninterpreted.
//
// Stored data travels in one of two ways. A stitch program (element-tree-
// packer data) travels inside the record as a list of byte-array chunks of
// at most 2048 bytes. A design (expanded-format data) goes, from data
// version 4 on, to a file of its own beside the record, its colour
// information and thumbnail to two side files ("<base>inf", "<base>bmp"),
// so that the record holds neither; before version 4 it travels like a
// stitch program.
//
// A record read from the stick is outside input: a chunk that is empty or
// above 2048 bytes, a "Data" element of another class, or an entry name that
// cannot name a file beside the record fails the read (the streamer's state
// and failure text tell why); nothing of it is asserted. What this program
// builds itself is asserted.
//
// Reading an entry's stored data for a backup succeeds when the device's
// reader had the data read itself (the raw bytes were pulled) from a stream
// without failure, and, for a design going to its own file, that file took
// every byte. The reader's own answer does not tell: a reader over a file
// answers false whenever the pulled bytes ran to the file's end, as they
// always do.
//
// Entries and their data belong to the device job that owns them, on the
// update package's thread; they hold no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/parameter_set.h"
#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "storage/fsai/file_access.h"
#include "storage/sddi/logic_device.h"

namespace AUC {

// The largest piece of raw bytes that moves at once, and the largest chunk
// a record may hold.
inline constexpr std::int32_t kRawChunkSize = 2048;

// One chunk of raw bytes.
class CAUCByteArray final : public SERI::IComplexType {
 public:
  CAUCByteArray() = default;
  // A copy of the bytes.
  CAUCByteArray(const void* data, std::uint16_t size) : data_(data, size) {}

  const char* getClassName() const override { return "AUCByteArray"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  BTI::CByteArray& getData() noexcept { return data_; }

 private:
  BTI::CByteArray data_;
  std::uint16_t objectId_ = 1;
};

// The raw bytes of an entry's stored data, as the two readers move them.
class IAUCRawData {
 public:
  virtual ~IAUCRawData();
  // The next piece of bytes, at most `maximum`; 0 when none is left.
  virtual std::int32_t read(void* buffer, std::int32_t maximum) = 0;
  virtual void setRawDataObjectId(std::uint16_t id) = 0;
  virtual void setRawDataVersion(std::uint32_t version) = 0;
  // Takes a piece of bytes.
  virtual void append(const void* data, std::int32_t count) = 0;

  const std::string& getName() const noexcept { return name_; }
  void setName(const std::string& name) { name_ = name; }

 protected:
  IAUCRawData() = default;

  // Set only while a design goes to or comes from its own file.
  std::unique_ptr<FSAI::IReader> fileReader_;
  std::unique_ptr<FSAI::IWriter> fileWriter_;

 private:
  std::string name_;
};

// The stored data of an entry: the raw bytes as chunks, with the object id
// and version the stored object carried. It is its chunks' factory.
class CAUCEntryData : public SERI::IComplexType, public IAUCRawData, public SERI::IComplexTypeFactory {
 public:
  ~CAUCEntryData() override;
  CAUCEntryData(const CAUCEntryData&) = delete;
  CAUCEntryData& operator=(const CAUCEntryData&) = delete;

  // The attributes, then the refusal of chunks that no record of this
  // system holds (see the header comment).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  using SERI::IComplexType::write;
  const char* getClassName() const override { return "CAUCEntryData"; }
  // "RawDataObjectId", "RawDataVersion", "Data"; the read position goes
  // back to the first chunk.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Into the design's own file while one is open for writing, else a new
  // chunk at the end.
  void append(const void* data, std::int32_t count) override;
  // From the design's own file while one is open for reading, else the next
  // chunk whole (its bytes leave it); 0 when no chunk is left.
  std::int32_t read(void* buffer, std::int32_t maximum) override;
  void setRawDataObjectId(std::uint16_t id) override { rawDataObjectId_ = id; }
  void setRawDataVersion(std::uint32_t version) override { rawDataVersion_ = version; }

  // A chunk for "AUCByteArray"; none for another class, which the read
  // then refuses.
  SERI::IComplexType* create(const std::string& className) override;

  // Moves the stored object from the device's reader into the chunks (or
  // the design's file), and from them to the device's writer; the read
  // answers whether the data came whole (see the header comment), the write
  // whether the device took it.
  virtual bool readFrom(const SDDI::TCatalogReaderPtr& reader) = 0;
  virtual bool writeTo(const SDDI::TCatalogWriterPtr& writer) = 0;

  bool hasChunks() const noexcept { return !chunks_.empty(); }
  std::size_t getChunkCount() const noexcept { return chunks_.size(); }
  std::uint16_t getRawDataObjectId() const noexcept { return rawDataObjectId_; }
  std::uint32_t getRawDataVersion() const noexcept { return rawDataVersion_; }

 protected:
  CAUCEntryData() = default;

 private:
  void deleteChunks();

  std::uint16_t objectId_ = 1;
  std::uint16_t rawDataObjectId_ = 1;
  std::uint32_t rawDataVersion_ = 1;
  std::vector<CAUCByteArray*> chunks_;
  std::size_t readPosition_ = 0;
  // What the factory was asked for that it does not make, for the refusal.
  std::string refusedClass_;
};

// Moves the raw bytes of a streamed object through a 2048-byte buffer.
class CAUCRawPump {
 public:
  explicit CAUCRawPump(IAUCRawData* target);
  // Takes pieces from the streamer until it delivers a short one; true when
  // the streamer is still without failure then.
  bool pullFrom(SERI::IInputStreamer& streamer);
  // Hands pieces to the streamer until the data delivers a short one.
  void pushTo(SERI::IOutputStreamer& streamer);

 private:
  IAUCRawData* target_;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

// The object a stitch program is stored as ("ElementTreePacker"), standing
// in for it so that its bytes pass through to the raw data.
class CAUCElementTreePackerDataReader final : public SERI::IComplexType {
 public:
  explicit CAUCElementTreePackerDataReader(IAUCRawData* target);

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  const char* getClassName() const override { return "ElementTreePacker"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override;
  std::int32_t getVersion() const override { return version_; }
  bool setReadVersion(std::int32_t version) override;

  // Whether the last read since `forget` pulled its bytes whole.
  bool wasRead() const noexcept { return read_; }
  void forget() noexcept { read_ = false; }

 private:
  IAUCRawData* target_;
  CAUCRawPump pump_;
  std::uint16_t objectId_ = 1;
  std::int32_t version_ = 1;
  bool read_ = false;
};

class CAUCElementTreePackerData final : public CAUCEntryData {
 public:
  CAUCElementTreePackerData() : reader_(this) {}
  const char* getClassName() const override { return "AUCElementTreePackerData"; }
  bool readFrom(const SDDI::TCatalogReaderPtr& reader) override;
  bool writeTo(const SDDI::TCatalogWriterPtr& writer) override;

 private:
  CAUCElementTreePackerDataReader reader_;
};

// A design file streamed as plain bytes.
class CAUCExpFileDataReader final : public SERI::ISerializable {
 public:
  explicit CAUCExpFileDataReader(IAUCRawData* target) : pump_(target) {}
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  static const char* getClassName() { return "CAUCExpFileDataReader"; }

  // Whether the last read since `forget` pulled its bytes whole.
  bool wasRead() const noexcept { return read_; }
  void forget() noexcept { read_ = false; }

 private:
  CAUCRawPump pump_;
  bool read_ = false;
};

class CAUCExpFileData final : public CAUCEntryData {
 public:
  CAUCExpFileData() : reader_(this) {}
  const char* getClassName() const override { return "CAUCExpFileData"; }
  // From data version 4 on the bytes go to (come from) the design's own
  // file beside the record; without a good file they use the chunks.
  bool readFrom(const SDDI::TCatalogReaderPtr& reader) override;
  bool writeTo(const SDDI::TCatalogWriterPtr& writer) override;

 private:
  CAUCExpFileDataReader reader_;
};

class CAUCEntry final : public SERI::IComplexType {
 public:
  // Takes the data object over (none is an assertion failure).
  explicit CAUCEntry(CAUCEntryData* data);
  ~CAUCEntry() override;
  CAUCEntry(const CAUCEntry&) = delete;
  CAUCEntry& operator=(const CAUCEntry&) = delete;

  // Also the data object's name.
  void setName(const std::string& name);
  std::string getName() const { return name_; }
  void setProperties(const PARI::IParameterSet& properties);
  // A copy sharing the members.
  PARI::CReadParamSet getProperties() const { return properties_; }
  // The parameter itself joins the set.
  void addProperty(const PARI::CParameter* parameter);
  bool hasData() const noexcept { return data_->hasChunks(); }
  CAUCEntryData& getData() noexcept { return *data_; }

  bool readFrom(const SDDI::TCatalogReaderPtr& reader) { return data_->readFrom(reader); }
  bool writeTo(const SDDI::TCatalogWriterPtr& writer) { return data_->writeTo(writer); }

  // The attributes; a name that cannot name a file is refused; then the
  // updater of an old data version, and a design's side files.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // A design's side files first (they leave the record), then the
  // attributes.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  static constexpr const char* kClassName = "AUCEntry";
  const char* getClassName() const override { return kClassName; }
  // "EntryName" (copied into the data object at once), "PropertySet",
  // "EntryData".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The largest side file that a property can carry.
  static constexpr std::int32_t kMaxSideFileSize = 65535;
  // Why a name read from a record cannot name an entry; empty when it can.
  static std::string checkName(const std::string& name);

 private:
  bool isDesign() const;
  std::string sideFileBase() const;

  std::string name_;
  PARI::CReadParamSet properties_;
  std::unique_ptr<CAUCEntryData> data_;
  std::uint16_t objectId_ = 1;
};

// Writes the parameter's byte-array value to the file; a thumbnail tagged
// "bmp" goes to a ".bmp" file without its tag, any other image whole. True
// when every byte was written. Nothing is written for a parameter without
// such a value or with an empty one.
bool writePropertyToFile(const PARI::CParameter* parameter, const std::string& path);
// The file as the DEFAULT byte-array value of a new parameter of the id; a
// ".bmp" file gets the tag "bmp" in front unless it starts with another
// image tag ("png", "gif", "peg"). None when the file is missing or empty,
// or when it would not fit the value's 65535 bytes (traced; nothing of
// that size is allocated).
PARI::TParameterConstPtr readPropertyFromFile(std::int32_t id, const std::string& path);

}  // namespace AUC
