#include "hostlink/adx/cmd_store.h"

#include <memory>
#include <new>

#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"

namespace ADX {
namespace {

constexpr std::int32_t kThumbnail = 44;
constexpr std::int32_t kReadOnly = 78;
constexpr std::int32_t kDesignColorInformation = 79;

// A byte field's value, unless it is longer than a property holds: then it
// is skipped and its key kept as the oversized one.
void takeBytes(CRequestFields& fields, const std::string& key, std::uint32_t length, std::string& value,
               std::string& oversized) {
  if (length > kMaxPropertyBytes) {
    fields.skip(length);
    if (oversized.empty()) oversized = key;
    return;
  }
  value = fields.readText(length);
}

// Refuses the command when a byte field was oversized: "false" with 4.
bool refuseOversized(CCmdBase& command, const std::string& oversized) {
  if (oversized.empty()) return false;
  traceError(command.getName() + ": the field <" + oversized + "> is longer than " +
             std::to_string(kMaxPropertyBytes) + " bytes; nothing is stored.");
  command.setResultCode(eResultUploadInvalid);
  return true;
}

PARI::TParameterPtr bytesProperty(std::int32_t id, const std::string& bytes) {
  return PARI::TParameterPtr(new PARI::CParameter(
      id, new PARI::CVariant(new BTI::CByteArray(bytes.data(), static_cast<std::uint16_t>(bytes.size())))));
}

PARI::TParameterPtr readOnlyProperty() { return PARI::TParameterPtr(new PARI::CParameter(kReadOnly, new PARI::CVariant(false))); }

std::string nameOf(const SDDI::TCatalogFolderPtr& folder) { return folder.isNull() ? std::string() : folder->getName(); }

}  // namespace

// ---- StoreFolder ----

CCmdStoreFolder::CCmdStoreFolder(BTI::ITypedReader& reader, std::int64_t remaining)
    : CStorageCommand("CCmdStoreFolder") {
  const bool read = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "Path") {
          path_ = fields.readText(length);
          pathGiven_ = true;
          traceInfo("CCmdStoreFolder - Path      <" + path_ + ">");
        } else if (key == "Bitmap") {
          takeBytes(fields, key, length, bitmap_, oversized_);
          traceInfo("CCmdStoreFolder - Bitmap <" + shortText(bitmap_) + ">");
        } else {
          return EField::eUnknown;
        }
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("Invalid ID-tag in StoreFolder message: " + key); });
  if (!read) pathGiven_ = false;
}

bool CCmdStoreFolder::execute() {
  if (!pathGiven_) return false;
  splitPath(true);
  traceInfo("CCmdStoreFolder::execute: <" + deviceName_ + "> <" + path_ + "> <" + leafName_ + ">");
  if (!hasDeviceName()) return false;
  if (deviceName_ != "EBY_PC_CARD") {
    traceInfo("Creating a folder on device <" + deviceName_ + "> is not allowed!");
    setResultCode(eResultNotAllowed);
    return false;
  }
  if (refuseOversized(*this, oversized_) || !acceptNames()) return false;
  return lookUpDevice();
}

void CCmdStoreFolder::onRequestDone(int kind) {
  traceError("CCmdStoreFolder::result");
  CStorageCommand::onRequestDone(kind);
}

void CCmdStoreFolder::onReadDone(const std::string&) {
  traceError("CCmdStoreFolder::onReadDone");
  succeed();
}

void CCmdStoreFolder::onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdStoreFolder::logicDeviceDatalogChanged: " + nameOf(folder));
}

void CCmdStoreFolder::onWriter(const SDDI::TCatalogWriterPtr&) { traceError("CCmdStoreFolder::logicDeviceReceiveWriter"); }

void CCmdStoreFolder::onFolder(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCdmStoreFolder::logicDeviceReceiveFolder: <" + nameOf(folder) + ">.");
  CStorageCommand::onFolder(folder);
}

void CCmdStoreFolder::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!pathGiven_) return;
  if (!isWalkVisit()) {
    visitCandidate(folder);
    return;
  }
  if (!arriveAt(folder, eResultPathError) || creating_) return;
  const SDDI::TCatalogFolderPtr parent = current_;
  if (entryExists(deviceName_, parent.get(), leafName_)) {
    traceInfo("CCdmStoreFolder::visitFolder: <" + leafName_ + "> already exists.");
    notifyDone(eResultFolderExists);
    return;
  }
  visitChildren(parent, PCC::kPropertyName, false);
  if (!pathGiven_) return;
  // Also when a folder of the name answered already: its answer then
  // changes nothing.
  creating_ = true;
  traceInfo("CCdmStoreFolder::visitFolder: <" + leafName_ + "> creating.");
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.createCatalogFolder(leafName_.c_str(), parent, this); })) {
    notifyDone(eResultPathError);
  }
}

void CCmdStoreFolder::visitCandidate(const SDDI::TCatalogFolderPtr& folder) {
  if (folder.isNull()) return;
  traceInfo("CCmdStoreFolder::visitFolder " + folder->getName());
  if (folder->getName() != leafName_ || isDone()) return;
  if (!bitmap_.empty()) {
    traceInfo("CCmdStoreFolder::visitFolder - set properties - Bitmap <" + shortText(bitmap_) + ">");
    folder->setProperty(bytesProperty(kThumbnail, bitmap_));
  }
  folder->setProperty(readOnlyProperty());
  traceInfo("CCmdStoreFolder::visitFolder - set properties - TODO.");
  succeed();
}

// ---- StoreFile ----

CCmdStoreFile::CCmdStoreFile(BTI::ITypedReader& reader, std::int64_t remaining, CADXMsgBusClient* busClient)
    : CStorageCommand("CCmdStoreFile"), busClient_(busClient) {
  const bool read = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "Path") {
          path_ = fields.readText(length);
          pathGiven_ = true;
          traceInfo("CCmdStoreFile - Path      <" + path_ + ">");
        } else if (key == "DesignInfo") {
          takeBytes(fields, key, length, designInfo_, oversized_);
          traceInfo("CCmdStoreFile - DesignInfo: <" + shortText(designInfo_) + ">");
        } else if (key == "Bitmap") {
          takeBytes(fields, key, length, bitmap_, oversized_);
          traceInfo("CCmdStoreFile - Bitmap: <" + shortText(bitmap_) + ">");
        } else if (key == "Action") {
          action_ = fields.readText(length);
          traceInfo("CCmdStoreFile - Action    <" + action_ + ">");
        } else {
          return EField::eUnknown;
        }
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("CCmdStoreFile - Invalid ID-tag in StoreFile message <" + key + ">"); });
  if (!read) {
    pathGiven_ = false;
    return;
  }
  keepRequestReader(reader);
}

bool CCmdStoreFile::execute() {
  if (!pathGiven_ || refuseOversized(*this, oversized_)) return false;
  if (action_ == "stitchout") return stitchOut();
  splitPath(true);
  traceInfo("CCmdStoreFile::execute: <" + deviceName_ + "> <" + path_ + "> <" + leafName_ + ">");
  if (!hasDeviceName()) return false;
  if (!acceptNames()) return false;
  return lookUpDevice();
}

bool CCmdStoreFile::stitchOut() {
  splitPath(false);
  // No device takes the design: a bare name ("rose.dst") is the design's
  // own, which chooses its reader.
  if (leafName_.empty()) leafName_ = deviceName_;
  traceInfo("CCmdStoreFile::execute: stitchout");
  const SDDI::TCatalogEntryPtr entry(new PCC::CCatalogEntry(leafName_, nullptr));
  entry->setProperty(bytesProperty(kDesignColorInformation, designInfo_));
  // Held until the reader tells how it ended.
  expectAnswer();
  const SDDI::TCatalogReaderPtr reader(new CAdxEmmReader(this, requestBody_));
  if (busClient_ != nullptr) busClient_->stitchOut(reader, entry);
  return true;
}

void CCmdStoreFile::onReadDone(const std::string& refusal) {
  const std::shared_ptr<CCmdBase> keep = answered();
  // A time-out cut the request: the design was not read whole.
  if (requestBody_->wasCut()) {
    traceError("CCmdStoreFile::onReadDone: the request was cut by its time-out.");
    notifyDone(eResultNotAllowed);
    return;
  }
  if (!refusal.empty()) {
    traceError("CCmdStoreFile::onReadDone: the design <" + leafName_ + "> to stitch out is damaged: " + refusal);
    notifyDone(eResultUploadInvalid);
    return;
  }
  succeed();
  traceInfo("CCmdStoreFile::onReadDone: stitchout DONE.");
}

void CCmdStoreFile::onCancel() {
  const std::shared_ptr<CCmdBase> keep = answered();
  skipToRequestEnd();
  notifyDone(eResultNotAllowed);
  traceInfo("CCmdStoreFile::onCancel: stitchout aborted.");
}

void CCmdStoreFile::onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdStoreFile::logicDeviceCatalogChanged <" + nameOf(folder) + ">");
}

void CCmdStoreFile::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!pathGiven_) return;
  traceInfo("CCmdStoreFile::visitFolder: we are in <" + nameOf(folder) + ">");
  if (!isWalkVisit() || !arriveAt(folder, eResultPathError)) return;
  const SDDI::TCatalogFolderPtr target = current_;
  if (entryExists(deviceName_, target.get(), leafName_)) {
    traceInfo("CCmdStoreFile::visitFolder: file <" + leafName_ + "> already exists.");
    notifyDone(eResultExists);
    return;
  }
  visitChildren(target, PCC::kPropertyName, false);
  if (!pathGiven_) return;
  const SDDI::TPropertiesPtr properties = newProperties();
  expectingNewEntry_ = true;
  if (!askDevice([&](SDDI::ILogicDevice& d) {
        return d.createCatalogEntry(leafName_.c_str(), properties, target, this);
      })) {
    notifyDone(eResultPathError);
    return;
  }
  traceInfo("CCmdStoreFile::visitFolder: createCatalogEntry called for <" + leafName_ + ">");
}

SDDI::TPropertiesPtr CCmdStoreFile::newProperties() const {
  const SDDI::TPropertiesPtr properties(PARI::CSharedReadParamSet::initSharedParamSet());
  if (!bitmap_.empty()) {
    properties->add(bytesProperty(kThumbnail, bitmap_));
    traceInfo("CCmdStoreFile::visitFolder: bitmap created for <" + leafName_ + ">, size <" +
              std::to_string(bitmap_.size()) + ">");
  }
  if (!designInfo_.empty()) {
    properties->add(bytesProperty(kDesignColorInformation, designInfo_));
    traceInfo("CCmdStoreFile::visitFolder: color info created for <" + leafName_ + ">, size <" +
              std::to_string(designInfo_.size()) + ">");
  }
  properties->add(readOnlyProperty());
  traceInfo("CCmdStoreFile::visitFolder: read only created for <" + leafName_ + ">, value <0>");
  return properties;
}

void CCmdStoreFile::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!pathGiven_ || !path_.empty() || entry.isNull()) return;
  if (upperCase(entry->getName()) != leafName_) return;
  if (!expectingNewEntry_) {
    traceError("Catalog entry already there: source <" + leafName_ + ">, target <" + entry->getName() + ">");
    pathGiven_ = false;
    notifyDone(eResultExists);
    return;
  }
  if (writerRequested_ || isDone()) return;
  writerRequested_ = true;
  traceInfo("CCmdStoreFile::visitEntry: openCatalogEntryWriter called for <" + leafName_ + ">");
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.openCatalogEntryWriter(entry, this); })) {
    notifyDone(eResultPathError);
  }
}

void CCmdStoreFile::onWriter(const SDDI::TCatalogWriterPtr& writer) {
  if (isDone()) return;
  if (writer.isNull()) {
    notifyDone(eResultPathError);
    return;
  }
  std::unique_ptr<CDesignData> data(new (std::nothrow) CDesignData);
  if (data == nullptr) {
    traceError("CCmdStoreFile::logicDeviceReceiveWriter: can't create design data");
    notifyDone(eResultNoDesignData);
    return;
  }
  traceInfo("CCmdStoreFile::logicDeviceReceiveWriter");
  int state = SERI::eStateOk;
  // An empty upload is an empty file: an input over no bytes at all would
  // report that it has nothing to read from.
  if (requestBody_->isOpen() && CRequestBodyReader(requestBody_).getRemaining() > 0) {
    SERI::CTextFileInput input(SERI::CTextFileInput::TReaderPtr(new CRequestBodyReader(requestBody_)),
                               SERI::eFormatBinary);
    data->read(input);
    state = input.getState();
  } else if (!requestBody_->isOpen()) {
    state = SERI::eStateReadWriteError;
  }
  store(writer, *data, state);
}

void CCmdStoreFile::store(const SDDI::TCatalogWriterPtr& writer, CDesignData& data, int inputState) {
  // Cut by the time-out while it was read: what came is not the file.
  if (requestBody_->wasCut()) {
    traceError("CCmdStoreFile::logicDeviceReceiveWriter: the request was cut by its time-out; nothing is written.");
    notifyDone(eResultWriteFailed);
    return;
  }
  const SUploadVerdict verdict = judgeUploadInput(inputState);
  if (verdict.code != eResultOk) {
    traceError(verdict.trace);
    notifyDone(verdict.code);
  } else if (writer->write(data)) {
    succeed();
  } else {
    traceError(std::string("CCmdStoreFile::logicDeviceReceiveWriter: error writing <") + CDesignData::kClassName + ">");
    notifyDone(eResultWriteFailed);
  }
}

SUploadVerdict judgeUploadInput(int inputState) {
  const std::string className = CCmdStoreFile::CDesignData::kClassName;
  switch (inputState) {
    case SERI::eStateOk:
      return {eResultOk, {}};
    case SERI::eStateReadWriteError:
      return {eResultWriteFailed, "Error writing object instance of <" + className + ">"};
    case SERI::eStateBadFormat:
      return {eResultUploadNotXml, "XML parse error on object instance of <" + className + ">"};
    default:
      return {eResultUploadInvalid, "Unknown error in CTextFileInput while parsing object of type <" + className + ">"};
  }
}

}  // namespace ADX
