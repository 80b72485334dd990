#include "hostlink/adx/cmd_load.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"

namespace ADX {
namespace {

constexpr std::int32_t kThumbnail = 44;
constexpr std::int32_t kDesignColorInformation = 79;
constexpr std::int32_t kChunk = 2048;

const char* flag(bool value) { return value ? "true" : "false"; }

// The bytes of a byte-array property, empty when the entry has none.
std::string byteProperty(const PCC::CCatalogNode& node, std::int32_t id) {
  const PARI::TParameterConstPtr property = node.getProperty(id);
  if (property.isNull()) return {};
  const PARI::CVariant* value = property->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isByteArray()) return {};
  const BTI::CByteArray& bytes = value->getByteArray();
  return std::string(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize());
}

}  // namespace

// ---- LoadFile and LoadIcon ----

bool CEntryLoadCommand::execute() {
  if (!pathGiven_) return false;
  return startWalk(startTrace_);
}

void CEntryLoadCommand::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!isWalkVisit() || !arriveAt(folder, eResultNotFound)) return;
  const SDDI::TCatalogFolderPtr parent = current_;
  PCC::CCatalogFolder::CCatalogConstIterator children = parent->getChildren(PCC::kPropertyName, false);
  while (parent->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = parent->nextChild(children);
    if (child.isNull()) continue;
    onChild(*parent, *child);
    child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  }
  if (!found_) notifyDone(eResultNotFound);
}

bool CEntryLoadCommand::takeEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!pathGiven_ || !path_.empty() || found_) return false;
  if (upperCase(entry->getName()) != leafName_) return false;
  traceInfo(std::string(className_) + "::visitEntry: loading <" + entry->getName() + ">");
  leafName_ = entry->getName();
  readOnly_ = entry->isReadOnly();
  kind_ = getEntryKind(*entry);
  found_ = true;
  return true;
}

// ---- LoadFile ----

namespace {

constexpr std::int32_t kPiece = 64 * 1024;

// A file read through its device in pieces: measured (no target; the count
// stops once it passes the limit), or handed to the target piece by piece,
// exactly `announced` bytes.
class CFilePieces final : public SERI::ISerializable {
 public:
  CFilePieces(BTI::ITypedWriter* target, std::int64_t announced) : target_(target), announced_(announced) {}

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    std::vector<char> piece(kPiece);
    while (count_ < announced_) {
      const auto want = static_cast<std::int32_t>(std::min<std::int64_t>(kPiece, announced_ - count_));
      const std::int32_t got = streamer.readBytes(piece.data(), want);
      if (got <= 0) break;
      if (target_ != nullptr) (void)target_->writeRaw(piece.data(), got);
      count_ += got;
    }
    return streamer;
  }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }
  std::int64_t getCount() const noexcept { return count_; }

 private:
  BTI::ITypedWriter* target_;
  std::int64_t announced_;
  std::int64_t count_ = 0;
};

}  // namespace

CCmdLoadFile::CCmdLoadFile(BTI::ITypedReader& reader, std::int64_t remaining)
    : CEntryLoadCommand("CCmdLoadFile", "CCmdLoadFile::execute: ") {
  (void)readPath(reader, remaining, [](const std::string& key) { return "Unknown tag in LoadFile message: " + key; });
}

void CCmdLoadFile::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!takeEntry(entry)) return;
  designInfo_ = byteProperty(*entry, kDesignColorInformation);
  listedSize_ = entry->getSize();
  // A file read in the XML form is read as an object: it has no bytes to
  // hand over unchanged.
  if (SERI::chooseFormatByName(leafName_) == SERI::eFormatXmlenv) {
    traceError("CCmdLoadFile::visitEntry: <" + leafName_ + "> is read as an object, not as bytes");
    notifyDone(eResultPathError);
    return;
  }
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.openCatalogEntryReader(entry, this); })) {
    notifyDone(eResultPathError);
  }
}

void CCmdLoadFile::onReader(const SDDI::TCatalogReaderPtr& reader) {
  traceInfo("CCmdLoadFile::logicDeviceReceiveReader");
  if (isDone()) return;
  reader_ = reader;
  // A size the device lists past 31 bits is too large without a look; any
  // other is measured, up to one byte past the largest.
  CFilePieces measure(nullptr, kLargestFile + 1);
  // A reader that runs to the end of the input ends not good: its answer
  // tells nothing about the bytes.
  if (listedSize_ >= 0 && !reader_.isNull()) (void)reader_->read(measure);
  if (listedSize_ < 0 || measure.getCount() > kLargestFile) {
    traceError("CCmdLoadFile: <" + leafName_ + "> is too large for one reply (" +
               (listedSize_ < 0 ? std::string("2 GiB or more") : "more than " + std::to_string(kLargestFile) + " bytes") +
               "); it is not sent");
    reader_ = {};
    notifyDone(eResultTooLarge);
    return;
  }
  size_ = measure.getCount();
  header_.clear();
  appendText(header_, "LoadResult");
  const std::size_t block = header_.size();
  appendUInt32(header_, 0);
  appendTag(header_, "FileName", leafName_);
  appendTag(header_, "Valid", "true");
  appendTag(header_, "Type", kind_);
  appendTag(header_, "ReadOnly", flag(readOnly_));
  if (!designInfo_.empty()) appendTag(header_, "DesignInfo", designInfo_);
  patchBlockLength(header_, block);
  notifyDone(eResultOk);
}

void CCmdLoadFile::writeResponseStream(BTI::ITypedWriter& writer) {
  CFilePieces pieces(&writer, size_);
  if (!reader_.isNull()) (void)reader_->read(pieces);
  traceInfo("CCmdLoadFile::CDesignData::serialize: size  <" + std::to_string(pieces.getCount()) + ">");
  if (pieces.getCount() == size_) return;
  // The file shrank since it was measured: the reply keeps the length it
  // announced, so that the host stays in step with the link.
  traceError("CCmdLoadFile::writeResponseStream: <" + leafName_ + "> gave " + std::to_string(pieces.getCount()) +
             " of its " + std::to_string(size_) + " bytes; the rest of the reply is zeros");
  const std::vector<char> zeros(kPiece, '\0');
  for (std::int64_t left = size_ - pieces.getCount(); left > 0; left -= kPiece) {
    (void)writer.writeRaw(zeros.data(), static_cast<std::int32_t>(std::min<std::int64_t>(left, kPiece)));
  }
}

// ---- LoadIcon ----

CCmdLoadIcon::CCmdLoadIcon(BTI::ITypedReader& reader, std::int64_t remaining)
    : CEntryLoadCommand("CCmdLoadIcon", "CCmdLoadIcon: load icon from ") {
  (void)readPath(reader, remaining, [](const std::string& key) { return "Unknown tag in LoadIcon message: " + key; });
}

void CCmdLoadIcon::onChild(const PCC::CCatalogFolder& folder, const PCC::CCatalogNode& child) {
  traceInfo("CCmdLoadIcon::visitFolder <" + folder.getName() + "> - child <" + child.getName() + ">");
}

void CCmdLoadIcon::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!takeEntry(entry)) return;
  if (!entry->hasProperty(kThumbnail)) {
    traceInfo("CCmdLoadIcon::visitEntry: no icon for <" + entry->getName() + ">");
    notifyDone(eResultNoIcon);
    return;
  }
  reply_.clear();
  appendText(reply_, "LoadResult");
  const std::size_t block = reply_.size();
  appendUInt32(reply_, 0);
  appendTag(reply_, "Valid", "true");
  appendTag(reply_, "DesignInfo", byteProperty(*entry, kThumbnail));
  patchBlockLength(reply_, block);
  notifyDone(eResultOk);
}

// ---- LoadObject ----

CCmdLoadObject::CCmdLoadObject(BTI::ITypedReader& reader, std::int64_t remaining) : CStorageCommand("CCmdLoadObject") {
  parsed_ = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "ClassName") {
          objectClass_ = fields.readText(length);
        } else if (key == "ObjectName") {
          objectName_ = fields.readText(length);
        } else if (key == "ObjectId") {
          if (length != 4) {
            setResultCode(eResultBadIntegerField);
            return EField::eRefused;
          }
          objectId_ = fields.readUInt32();
        } else {
          return EField::eUnknown;
        }
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("Invalid ID-tag in LoadObject message: " + key); });
  if (!parsed_) return;
  traceInfo("CCmdLoadObject - DeviceName= <" + objectClass_ + "> ObjectName= <" + objectName_ + "> ObjectId= <" +
            std::to_string(objectId_) + ">");
}

bool CCmdLoadObject::execute() {
  if (!parsed_) return false;
  deviceName_ = objectClass_;
  traceInfo("CCmdLoadObject: looking for object <" + objectClass_ + "> <" + objectName_ + "> <" +
            std::to_string(objectId_) + ">");
  return lookUpDevice();
}

void CCmdLoadObject::onDevice(SDDI::ILogicDevice& device) {
  objectFolderFound_ = false;
  CStorageCommand::onDevice(device);
}

void CCmdLoadObject::onFolder(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdLoadObject: open catalog <" + (folder.isNull() ? std::string() : folder->getName()) + ">");
  CStorageCommand::onFolder(folder);
}

void CCmdLoadObject::onError() {
  traceError("CCmdLoadObject::logicDeviceError <" + objectClass_ + "> <" + objectName_ + ">");
  notifyDone(eResultPathError);
}

void CCmdLoadObject::onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdLoadObject:: device catalog " + (folder.isNull() ? std::string() : folder->getName()) + " changed!");
}

void CCmdLoadObject::onReader(const SDDI::TCatalogReaderPtr&) { traceInfo("CCmdLoadObject::logicDeviceReceiveReader"); }

void CCmdLoadObject::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  // Sub-folders of the object are no part of it.
  if (!parsed_ || writing_) return;
  if (folder.isNull()) {
    notifyDone(eResultObjectNotFound);
    return;
  }
  traceInfo("CCmdLoadObject::visitFolder <" + folder->getName() + "> <" + std::to_string(folder->getObjectId()) + ">");
  if (objectFolderFound_) {
    writeObject(folder);
    return;
  }
  PCC::CCatalogFolder::CCatalogConstIterator children = folder->getChildren(PCC::kPropertyName, false);
  while (folder->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder->nextChild(children);
    if (child.isNull() || (child->getName() != objectName_ && child->getObjectId() != objectId_)) continue;
    if (child->isEntry()) {
      traceError("CCmdLoadObject::visitFolder <" + child->getName() + "> is no object folder");
      notifyDone(eResultObjectNotFound);
      return;
    }
    objectFolderFound_ = true;
    child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
    return;
  }
  traceError("CCmdLoadObject::visitFolder file <" + objectName_ + "> <" + std::to_string(objectId_) + "> not found!");
  notifyDone(eResultObjectNotFound);
}

void CCmdLoadObject::writeObject(const SDDI::TCatalogFolderPtr& folder) {
  writing_ = true;
  objectText_ += "<OBJECT>\r\n<SRC_INFO ID=\"";
  objectText_ += std::to_string(folder->getObjectId());
  objectText_ += "\">\r\n<FolderEntries SIZE=\"0\">\r<Element TYPE=\"CatalogEntry\">\r\n";
  visitChildren(folder, PCC::kPropertyName, false);
  objectText_ += "</Element>\r\n</FolderEntries>\r\n</SRC_INFO>\r\n</OBJECT>\r\n";
  writing_ = false;
  notifyDone(eResultOk);
}

void CCmdLoadObject::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  traceInfo("CCmdLoadObject::visitEntry <" + entry->getName() + ">");
  if (!parsed_ || !writing_) return;
  std::string properties;
  PARI::toXmlString(entry->getProperties(), properties);
  objectText_ += "<DataItem name=\"";
  objectText_ += entry->getName();
  objectText_ += "\">\r\n";
  objectText_ += properties;
  objectText_ += "</DataItem>\r\n";
}

std::string CCmdLoadObject::getResponseHeader() {
  reply_.clear();
  appendText(reply_, "LoadResult");
  const std::size_t block = reply_.size();
  appendUInt32(reply_, 0);
  appendTag(reply_, "Valid", "true");
  patchBlockLength(reply_, block);
  return reply_;
}

void CCmdLoadObject::writeResponseStream(BTI::ITypedWriter& writer) {
  SERI::CStringBufferReader text(objectText_.data(), static_cast<std::int32_t>(objectText_.size()));
  std::array<char, kChunk> chunk{};
  for (;;) {
    const std::int32_t got = text.readRaw(chunk.data(), kChunk);
    if (got <= 0) break;
    (void)writer.writeRaw(chunk.data(), got);
  }
}

}  // namespace ADX
