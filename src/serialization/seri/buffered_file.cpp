#include "serialization/seri/buffered_file.h"

#include <algorithm>
#include <array>
#include <new>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/file_container.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

constexpr const char* kReaderSource = "seri/defaultconfig/cbufferedfilereader";
constexpr const char* kWriterSource = "seri/defaultconfig/cbufferedfilewriter";
constexpr const char* kAppDataFolder = "PC_CARD\\AppData\\";

// File-access kinds: whether the path names a folder of its own.
constexpr std::int32_t kKindWithFolder = 1;
constexpr std::int32_t kKindPlain = 0;

}  // namespace

bool isExternalMediaImportEnabled() noexcept { return true; }

// --- reader ---

CBufferedFileReader::CBufferedFileReader(const std::string& fileName, const std::string& folder,
                                         std::int32_t format, bool allowExternalImport) {
  bool importIt = allowExternalImport && isExternalMediaImportEnabled();
  std::string fullPath = folder;
  if (!folder.empty() && folder.back() != '\\') fullPath += '\\';
  fullPath += fileName;
  const std::size_t slash = fileName.rfind('\\');
  const std::string baseName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);

  TFileReader file;
  if (baseName.find('|') != std::string::npos) {
    file = IFileContainer::CFactory::getInstance().openFile(baseName);
    if (!file.isNull()) path_ = baseName;
    importIt = false;
  } else if (FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory()) {
    struct CPlace {
      std::string path;
      std::int32_t kind;
    };
    const std::array<CPlace, 3> places{{
        {fullPath, kKindWithFolder},
        {kAppDataFolder + baseName, kKindPlain},
        {baseName, kKindPlain},
    }};
    for (std::size_t i = 0; i < places.size() && file.isNull(); ++i) {
      std::unique_ptr<FSAI::IReader> reader(
          factory->createReader(places[i].kind, places[i].path));
      if (reader == nullptr || !reader->isOk()) continue;
      file.reset(reader.release());
      path_ = places[i].path;
      // Only a file from outside the data root's own place is imported.
      if (i == 2 || places[i].path == baseName) importIt = false;
    }
  }
  if (file.isNull() || !file->isOk()) return;

  const bool binary = format == eFormatBinary;
  bool complete = false;
  if (importIt || !binary) {
    if (!readContents(*file, complete)) return;
    file = TFileReader();  // the contents are all that is needed from now on
  }
  if (binary && importIt) {
    inner_ = std::make_unique<CBinaryBufferReader>(contents_.get(), size_);
  } else if (binary) {
    inner_ = std::make_unique<CBinaryReader>(file);
  } else {
    inner_ = std::make_unique<CStringBufferReader>(contents_.get(), size_);
  }
  // A file that could not be read whole must not replace a good copy.
  if (importIt && complete) importIntoDataRoot(baseName);
}

CBufferedFileReader::~CBufferedFileReader() = default;

bool CBufferedFileReader::readContents(FSAI::IReader& file, bool& complete) {
  if (!file.seek(0, FSAI::eSeekEnd)) return false;
  const std::int32_t size = file.tell();
  if (size < 0 || !file.seek(0, FSAI::eSeekStart)) return false;
  // One byte more, always 0, so the contents also end like a C text.
  contents_.reset(new (std::nothrow) char[static_cast<std::size_t>(size) + 1]());
  if (contents_ == nullptr) return false;
  size_ = size;
  const std::int32_t got = size > 0 ? std::max(0, file.read(contents_.get(), size)) : 0;
  complete = got == size;
  return true;
}

void CBufferedFileReader::importIntoDataRoot(const std::string& baseName) const {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  if (factory == nullptr) return;
  std::unique_ptr<FSAI::IWriter> copy(factory->createWriter(kKindPlain, baseName, true));
  if (copy == nullptr || !copy->isOk()) return;
  if (size_ > 0 && copy->write(contents_.get(), size_) != size_) copy->discard();
}

std::int32_t CBufferedFileReader::getPosition() const {
  TCSI::assertThat(inner_ != nullptr, kReaderSource);
  return inner_->getPosition();
}

bool CBufferedFileReader::isGood() const { return inner_ != nullptr && inner_->isGood(); }

#define VYX_PASS_READ(op, type)                             \
  BTI::ITypedReader& CBufferedFileReader::op(type& value) { \
    if (inner_ != nullptr) inner_->op(value);               \
    return *this;                                           \
  }
VYX_PASS_READ(readChar, char)
VYX_PASS_READ(readByteArray, BTI::CByteArray)
VYX_PASS_READ(readUShort, std::uint16_t)
VYX_PASS_READ(readULong, std::uint32_t)
VYX_PASS_READ(readString, std::string)
VYX_PASS_READ(readShort, std::int16_t)
VYX_PASS_READ(readLong, std::int32_t)
VYX_PASS_READ(readFloat, float)
VYX_PASS_READ(readDouble, double)
VYX_PASS_READ(readUChar, std::uint8_t)
VYX_PASS_READ(readBool, bool)
#undef VYX_PASS_READ

std::int32_t CBufferedFileReader::readRaw(void* data, std::int32_t length) {
  return inner_ != nullptr ? inner_->readRaw(data, length) : 0;
}

std::int32_t CBufferedFileReader::readBytes(void* data, std::int32_t length) {
  return inner_ != nullptr ? inner_->readBytes(data, length) : 0;
}

std::int32_t CBufferedFileReader::peekHeld(const std::uint8_t*& bytes) {
  return inner_ != nullptr ? inner_->peekHeld(bytes) : 0;
}

void CBufferedFileReader::skipHeld(std::int32_t count) {
  if (inner_ != nullptr) inner_->skipHeld(count);
}

void CBufferedFileReader::setPosition(std::int32_t position) {
  if (inner_ != nullptr) inner_->setPosition(position);
}

std::int32_t CBufferedFileReader::getRemaining() const {
  return inner_ != nullptr ? inner_->getRemaining() : 0;
}

bool CBufferedFileReader::hasBadFormat() const {
  return inner_ != nullptr && inner_->hasBadFormat();
}

// --- writer ---

CBufferedFileWriter::CBufferedFileWriter(const std::string& fileName, bool binary)
    : CBufferedFileWriter(kKindWithFolder, fileName, binary) {}

CBufferedFileWriter::CBufferedFileWriter(std::int32_t kind, const std::string& fileName,
                                         bool binary)
    : binary_(binary) {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  TCSI::assertThat(factory != nullptr, kWriterSource);
  file_.reset(factory->createWriter(kind, fileName, true));
  TCSI::assertThat(file_ != nullptr, kWriterSource);
  if (!file_->isOk()) return;
  file_->seek(0, FSAI::eSeekEnd);
  if (binary_) {
    inner_ = std::make_unique<CBinaryBufferWriter>(pending_, this, kThreshold);
  } else {
    inner_ = std::make_unique<CStringBufferWriter>(pending_, this, kThreshold);
  }
}

CBufferedFileWriter::~CBufferedFileWriter() {
  flush();
  inner_.reset();
  file_.reset();
}

BTI::ITypedWriter& CBufferedFileWriter::flush() {
  if (!isGood()) return *this;
  if (inner_ != nullptr) inner_->flush();
  if (!pending_.empty()) file_->write(pending_.data(), static_cast<std::int32_t>(pending_.size()));
  pending_.clear();
  return *this;
}

void CBufferedFileWriter::onBufferFull() { flush(); }

std::int32_t CBufferedFileWriter::getPosition() const {
  const std::int32_t pending = static_cast<std::int32_t>(pending_.size());
  if (file_ == nullptr) return pending;
  return std::max(0, file_->tell()) + pending;
}

bool CBufferedFileWriter::isGood() const { return file_ != nullptr && file_->isOk(); }

bool CBufferedFileWriter::commit() {
  flush();
  inner_.reset();
  return file_ != nullptr && file_->commit();
}

std::string CBufferedFileWriter::describeFailure(const std::string& fileName,
                                                const char* otherwise) const {
  TCSI::assertThat(file_ != nullptr, kWriterSource);
  return FSAI::describeWriteFailure(fileName, *file_, otherwise);
}

void CBufferedFileWriter::discard() {
  inner_.reset();
  pending_.clear();
  if (file_ != nullptr) file_->discard();
}

#define VYX_PASS_WRITE(op, type)                           \
  BTI::ITypedWriter& CBufferedFileWriter::op(type value) { \
    if (inner_ != nullptr && isGood()) inner_->op(value);  \
    return *this;                                          \
  }
VYX_PASS_WRITE(writeChar, char)
VYX_PASS_WRITE(writeByteArray, const BTI::CByteArray&)
VYX_PASS_WRITE(writeUShort, std::uint16_t)
VYX_PASS_WRITE(writeULong, std::uint32_t)
VYX_PASS_WRITE(writeString, const std::string&)
VYX_PASS_WRITE(writeShort, std::int16_t)
VYX_PASS_WRITE(writeLong, std::int32_t)
VYX_PASS_WRITE(writeFloat, float)
VYX_PASS_WRITE(writeDouble, double)
VYX_PASS_WRITE(writeUChar, std::uint8_t)
VYX_PASS_WRITE(writeBool, bool)
#undef VYX_PASS_WRITE

BTI::ITypedWriter& CBufferedFileWriter::writeCString(const char* text) {
  return writeString(text != nullptr ? std::string(text) : std::string());
}

void CBufferedFileWriter::setPosition(std::int32_t position) {
  flush();
  if (isGood()) file_->seek(position, FSAI::eSeekStart);
}

std::int32_t CBufferedFileWriter::writeRaw(const void* data, std::int32_t length) {
  return inner_ != nullptr && isGood() ? inner_->writeRaw(data, length) : 0;
}

std::int32_t CBufferedFileWriter::writeBytes(const void* data, std::int32_t length) {
  return inner_ != nullptr && isGood() ? inner_->writeBytes(data, length) : 0;
}

}  // namespace SERI
