#include "update/auc/auc_entry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "storage/sddi/device_catalog_io.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_collection.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_version.h"

namespace AUC {
namespace {

constexpr const char* kEntrySource = "auc/defaultconfig/cauc_entry";
constexpr const char* kDataSource = "auc/defaultconfig/cauc_entrydata";
constexpr const char* kReaderSource = "auc/defaultconfig/cauc_elementtreepackerdatareader";

bool endsWithNoCase(const std::string& text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

bool startsWith(const std::uint8_t* data, std::size_t size, std::string_view head) {
  return size >= head.size() && std::memcmp(data, head.data(), head.size()) == 0;
}

FSAI::IAbstractFactory& fileAccess() {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  TCSI::assertThat(factory != nullptr, kEntrySource);
  return *factory;
}

}  // namespace

// ---- chunks ----

void CAUCByteArray::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<BTI::CByteArray> data("Data", &data_);
  context.addSimple(data);
}

// ---- raw data ----

IAUCRawData::~IAUCRawData() = default;

CAUCEntryData::~CAUCEntryData() { deleteChunks(); }

void CAUCEntryData::deleteChunks() {
  for (CAUCByteArray* chunk : chunks_) {
    TCSI::assertThat(chunk != nullptr, kDataSource);
    delete chunk;
  }
  chunks_.clear();
  readPosition_ = 0;
}

SERI::IInputStreamer& CAUCEntryData::read(SERI::IInputStreamer& streamer) {
  deleteChunks();
  refusedClass_.clear();
  IComplexType::read(streamer);
  if (streamer.getState() != SERI::eStateOk) return streamer;
  if (!refusedClass_.empty()) {
    streamer.refuseInput(std::string(getClassName()) + ": \"Data\" holds an element of class \"" +
                         refusedClass_ + "\"");
    return streamer;
  }
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const std::int32_t size = chunks_[i]->getData().getSize();
    if (size == 0 || size > kRawChunkSize) {
      streamer.refuseInput(std::string(getClassName()) + ": chunk " + std::to_string(i) + " holds " +
                           std::to_string(size) + " bytes (1 to " + std::to_string(kRawChunkSize) +
                           " expected)");
      return streamer;
    }
  }
  return streamer;
}

void CAUCEntryData::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint16_t> objectId("RawDataObjectId", &rawDataObjectId_);
  context.addSimple(objectId);
  SERI::CSimpleAttribute<std::uint32_t> version("RawDataVersion", &rawDataVersion_);
  context.addSimple(version);
  TStrictCollection<CAUCByteArray> data("Data", &chunks_, this);
  context.addCollection(data);
  readPosition_ = 0;
}

SERI::IComplexType* CAUCEntryData::create(const std::string& className) {
  if (className == "AUCByteArray") return new CAUCByteArray();
  if (refusedClass_.empty()) refusedClass_ = className.empty() ? "(none)" : className;
  return nullptr;
}

void CAUCEntryData::append(const void* data, std::int32_t count) {
  if (fileWriter_ != nullptr && fileWriter_->isOk()) {
    (void)fileWriter_->write(data, count);
    return;
  }
  TCSI::assertThat(data != nullptr && count > 0 && count <= kRawChunkSize, kDataSource);
  auto* chunk = new CAUCByteArray(data, static_cast<std::uint16_t>(count));
  TCSI::assertThat(chunk->getData().getData() != nullptr, kDataSource);
  chunks_.push_back(chunk);
}

std::int32_t CAUCEntryData::read(void* buffer, std::int32_t maximum) {
  TCSI::assertThat(buffer != nullptr && maximum > 0, kDataSource);
  if (fileReader_ != nullptr && fileReader_->isOk()) return fileReader_->read(buffer, maximum);
  if (readPosition_ >= chunks_.size()) return 0;
  CAUCByteArray* chunk = chunks_[readPosition_++];
  TCSI::assertThat(chunk != nullptr, kDataSource);
  const std::int32_t size = chunk->getData().getSize();
  TCSI::assertThat(size > 0 && size <= maximum, kDataSource);
  std::uint8_t* bytes = chunk->getData().detach();
  std::memcpy(buffer, bytes, static_cast<std::size_t>(size));
  delete[] bytes;
  return size;
}

// ---- the two readers ----

CAUCRawPump::CAUCRawPump(IAUCRawData* target)
    : target_(target), buffer_(new std::uint8_t[kRawChunkSize]) {
  TCSI::assertThat(target_ != nullptr && buffer_ != nullptr, kReaderSource);
}

bool CAUCRawPump::pullFrom(SERI::IInputStreamer& streamer) {
  std::int32_t count = 0;
  do {
    count = streamer.readBytes(buffer_.get(), kRawChunkSize);
    if (count > 0) target_->append(buffer_.get(), count);
  } while (count == kRawChunkSize);
  return streamer.getState() == SERI::eStateOk;
}

void CAUCRawPump::pushTo(SERI::IOutputStreamer& streamer) {
  std::int32_t count = 0;
  do {
    count = target_->read(buffer_.get(), kRawChunkSize);
    if (count > 0) streamer.writeBytes(buffer_.get(), count);
  } while (count == kRawChunkSize);
}

CAUCElementTreePackerDataReader::CAUCElementTreePackerDataReader(IAUCRawData* target)
    : target_(target), pump_(target) {}

SERI::IInputStreamer& CAUCElementTreePackerDataReader::read(SERI::IInputStreamer& streamer) {
  read_ = pump_.pullFrom(streamer);
  return streamer;
}

SERI::IOutputStreamer& CAUCElementTreePackerDataReader::write(SERI::IOutputStreamer& streamer) {
  pump_.pushTo(streamer);
  return streamer;
}

void CAUCElementTreePackerDataReader::describe(SERI::ISerContext&) {}

void CAUCElementTreePackerDataReader::setObjectId(std::uint16_t id) {
  objectId_ = id;
  target_->setRawDataObjectId(id);
}

bool CAUCElementTreePackerDataReader::setReadVersion(std::int32_t version) {
  version_ = version;
  target_->setRawDataVersion(static_cast<std::uint32_t>(version));
  return true;
}

SERI::IInputStreamer& CAUCExpFileDataReader::read(SERI::IInputStreamer& streamer) {
  read_ = pump_.pullFrom(streamer);
  return streamer;
}

SERI::IOutputStreamer& CAUCExpFileDataReader::write(SERI::IOutputStreamer& streamer) {
  pump_.pushTo(streamer);
  return streamer;
}

// ---- the transfers ----

bool CAUCElementTreePackerData::readFrom(const SDDI::TCatalogReaderPtr& reader) {
  TCSI::assertThat(!reader.isNull(), kDataSource);
  reader_.forget();
  (void)reader.get()->read(reader_);
  return reader_.wasRead();
}

bool CAUCElementTreePackerData::writeTo(const SDDI::TCatalogWriterPtr& writer) {
  TCSI::assertThat(!writer.isNull(), kDataSource);
  return writer.get()->write(reader_);
}

bool CAUCExpFileData::readFrom(const SDDI::TCatalogReaderPtr& reader) {
  TCSI::assertThat(!reader.isNull(), kDataSource);
  fileWriter_.reset();
  if (!CAUCVersion::isBeforeVersion4()) {
    fileWriter_.reset(fileAccess().createWriter(false, CAUCVersion::makePath(getName(), true), true));
  }
  // Without a good file of its own the design goes into the chunks; with
  // one, the file holds it only once it took every byte.
  const bool toFile = fileWriter_ != nullptr && fileWriter_->isOk();
  reader_.forget();
  (void)reader.get()->read(reader_);
  const bool stored = !toFile || fileWriter_->commit();
  fileWriter_.reset();
  return reader_.wasRead() && stored;
}

bool CAUCExpFileData::writeTo(const SDDI::TCatalogWriterPtr& writer) {
  TCSI::assertThat(!writer.isNull(), kDataSource);
  fileReader_.reset();
  if (!CAUCVersion::isBeforeVersion4()) {
    fileReader_.reset(fileAccess().createReader(false, CAUCVersion::makePath(getName(), true)));
  }
  const bool written = writer.get()->write(reader_);
  fileReader_.reset();
  return written;
}

// ---- side files ----

bool writePropertyToFile(const PARI::CParameter* parameter, const std::string& path) {
  if (parameter == nullptr) return false;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isByteArray()) return false;
  const BTI::CByteArray& bytes = value->getByteArray();
  if (bytes.getSize() == 0) return false;
  std::unique_ptr<FSAI::IWriter> file(fileAccess().createWriter(false, path, true));
  if (file == nullptr || !file->isOk()) return false;
  // Only a bitmap's tag is left to the file's name.
  const bool untag = endsWithNoCase(path, ".bmp") && startsWith(bytes.getDataPtr(), bytes.getSize(), "bmp");
  const std::int32_t skip = untag ? 3 : 0;
  const std::int32_t meant = bytes.getSize() - skip;
  return file->write(bytes.getDataPtr() + skip, meant) == meant;
}

PARI::TParameterConstPtr readPropertyFromFile(std::int32_t id, const std::string& path) {
  std::unique_ptr<FSAI::IReader> file(fileAccess().createReader(false, path));
  if (file == nullptr || !file->isOk()) return {};
  if (!file->seek(0, FSAI::eSeekEnd)) return {};
  const std::int32_t size = file->tell();
  if (size <= 0 || !file->isOk()) return {};
  if (size > CAUCEntry::kMaxSideFileSize) {
    traceLine(TCSI::eTraceWarning, "CAUCEntry: side file " + path + " holds " + std::to_string(size) +
                                       " bytes, more than a property carries; left out");
    return {};
  }
  if (!file->seek(0, FSAI::eSeekStart)) return {};
  std::unique_ptr<std::uint8_t[]> contents(new std::uint8_t[static_cast<std::size_t>(size)]);
  if (file->read(contents.get(), size) != size) return {};
  const auto length = static_cast<std::size_t>(size);
  const bool tag = endsWithNoCase(path, ".bmp") && !startsWith(contents.get(), length, "png") &&
                   !startsWith(contents.get(), length, "gif") && !startsWith(contents.get(), length, "peg");
  const std::int32_t total = size + (tag ? 3 : 0);
  if (total > CAUCEntry::kMaxSideFileSize) {
    traceLine(TCSI::eTraceWarning, "CAUCEntry: side file " + path +
                                       " with its image tag is more than a property carries; left out");
    return {};
  }
  auto* array = new BTI::CByteArray(static_cast<std::uint16_t>(total));
  std::uint8_t* target = array->getData();
  if (tag) std::memcpy(target, "bmp", 3);
  std::memcpy(target + (tag ? 3 : 0), contents.get(), length);
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(array)));
}

// ---- entries ----

CAUCEntry::CAUCEntry(CAUCEntryData* data) : data_(data) {
  TCSI::assertThat(data_ != nullptr, kEntrySource);
}

CAUCEntry::~CAUCEntry() = default;

void CAUCEntry::setName(const std::string& name) {
  name_ = name;
  data_->setName(name);
}

void CAUCEntry::setProperties(const PARI::IParameterSet& properties) { properties_ = properties; }

void CAUCEntry::addProperty(const PARI::CParameter* parameter) { properties_.addSharedParameter(parameter); }

bool CAUCEntry::isDesign() const { return endsWithNoCase(name_, ".exp"); }

std::string CAUCEntry::sideFileBase() const { return name_.substr(0, name_.size() - 3); }

std::string CAUCEntry::checkName(const std::string& name) {
  if (name.empty()) return "the entry name is empty";
  if (name == "." || name == "..") return "the entry name \"" + name + "\" names a folder";
  for (const char c : name) {
    if (c == '/' || c == '\\') return "the entry name \"" + name + "\" holds a path separator";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return "the entry name holds the control character " +
             std::to_string(static_cast<unsigned char>(c));
    }
  }
  return {};
}

SERI::IInputStreamer& CAUCEntry::read(SERI::IInputStreamer& streamer) {
  IComplexType::read(streamer);
  if (streamer.getState() != SERI::eStateOk) return streamer;
  if (const std::string why = checkName(name_); !why.empty()) {
    streamer.refuseInput("AUCEntry: " + why);
    return streamer;
  }
  CAUCVersion::updateEntry(*this);
  if (!CAUCVersion::isBeforeVersion4() && isDesign()) {
    PARI::CReadParamSet properties;
    const std::string base = sideFileBase();
    if (auto colours = readPropertyFromFile(PARI::EBY_DESIGN_COLOR_INFORMATION,
                                            CAUCVersion::makePath(base + "inf", true));
        !colours.isNull()) {
      properties.addSharedParameterPtr(colours);
    }
    if (auto thumbnail =
            readPropertyFromFile(PARI::VYX_THUMBNAIL, CAUCVersion::makePath(base + "bmp", true));
        !thumbnail.isNull()) {
      properties.addSharedParameterPtr(thumbnail);
    }
    properties_ = properties;
  }
  return streamer;
}

SERI::IOutputStreamer& CAUCEntry::write(SERI::IOutputStreamer& streamer) {
  if (!CAUCVersion::isBeforeVersion4() && isDesign()) {
    const std::string base = sideFileBase();
    (void)writePropertyToFile(properties_.getParameterById(PARI::EBY_DESIGN_COLOR_INFORMATION).get(),
                              CAUCVersion::makePath(base + "inf", true));
    (void)writePropertyToFile(properties_.getParameterById(PARI::VYX_THUMBNAIL).get(),
                              CAUCVersion::makePath(base + "bmp", true));
    properties_.detachAll();
  }
  return IComplexType::write(streamer);
}

void CAUCEntry::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("EntryName", &name_);
  context.addSimple(name);
  data_->setName(name_);
  SERI::CComplexAttribute properties("PropertySet", &properties_);
  context.addComplex(properties);
  SERI::CComplexAttribute data("EntryData", data_.get());
  context.addComplex(data);
}

}  // namespace AUC
