#include "hostlink/adx/cmd_store_object.h"

#include <array>

#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xml_stream.h"

namespace ADX {
namespace {

constexpr std::int32_t kChunk = 2048;

std::string nameOf(const SDDI::TCatalogFolderPtr& folder) { return folder.isNull() ? std::string() : folder->getName(); }

}  // namespace

CCmdStoreObject::CCmdStoreObject(BTI::ITypedReader& reader, std::int64_t remaining) : CStorageCommand("CCmdStoreObject") {
  const bool read = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "ClassName") {
          objectClass_ = fields.readText(length);
        } else if (key == "ObjectName") {
          objectName_ = fields.readText(length);
        } else {
          return EField::eUnknown;
        }
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("Invalid ID-tag in StoreObject message: " + key); });
  if (!read) return;
  traceInfo("CCmdStoreObject: DeviceName= <" + objectClass_ + "> ObjectName= <" + objectName_ + ">");
  std::array<char, kChunk> chunk{};
  while (reader.isGood()) {
    const std::int32_t got = reader.readRaw(chunk.data(), kChunk);
    if (got <= 0) break;
    data_.append(chunk.data(), static_cast<std::size_t>(got));
  }
  parsed_ = true;
}

bool CCmdStoreObject::execute() {
  if (!parsed_) return false;
  deviceName_ = objectClass_;
  traceInfo("CCmdStoreObject: looking for object <" + objectClass_ + "> <" + objectName_ + ">");
  return lookUpDevice();
}

void CCmdStoreObject::onDevice(SDDI::ILogicDevice& device) {
  folderFound_ = false;
  CStorageCommand::onDevice(device);
}

void CCmdStoreObject::onFolder(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdStoreObject: open catalog <" + nameOf(folder) + ">");
  CStorageCommand::onFolder(folder);
}

void CCmdStoreObject::onEntry(const SDDI::TCatalogEntryPtr& entry) {
  traceInfo("CCmdStoreObject::visitEntry <" + (entry.isNull() ? std::string() : entry->getName()) + ">");
}

void CCmdStoreObject::onError() {
  traceError("CCmdStoreObject::logicDeviceError <" + objectClass_ + "> <" + objectName_ + ">");
  notifyDone(eResultPathError);
}

void CCmdStoreObject::onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdStoreObject:: device catalog " + nameOf(folder) + " changed!");
}

void CCmdStoreObject::onReader(const SDDI::TCatalogReaderPtr&) { traceInfo("CCmdStoreObject::logicDeviceReceiveReader"); }

void CCmdStoreObject::onWriter(const SDDI::TCatalogWriterPtr&) { traceInfo("CCmdStoreObject::logicDeviceReceiveWriter"); }

void CCmdStoreObject::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!folder.isNull()) {
    traceInfo("CCmdStoreObject::visitFolder <" + folder->getName() + "> <" + std::to_string(folder->getObjectId()) + ">");
  }
  if (!parsed_) return;
  if (folder.isNull()) {
    notifyDone(eResultObjectNotFound);
    return;
  }
  PCC::CCatalogFolder::CCatalogConstIterator children = folder->getChildren(PCC::kPropertyName, false);
  if (!folderFound_) {
    // The device's root: the object's folder, by its exact name.
    while (folder->hasNextChild(children)) {
      const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder->nextChild(children);
      if (child.isNull() || child->getName() != objectName_) continue;
      folderFound_ = true;
      child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
      break;
    }
  } else {
    while (folder->hasNextChild(children)) {
      const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder->nextChild(children);
      changing_ = false;
      if (!child.isNull()) child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
    }
  }
  if (folderFound_) {
    succeed();
    return;
  }
  traceError("CCmdStoreObject::visitFolder file <" + objectName_ + "> not found!");
  notifyDone(eResultObjectNotFound);
}

void CCmdStoreObject::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  const std::string& name = entry->getName();
  traceInfo("CCmdStoreObject::visitEntry <" + name + ">");
  if (changing_ || !parsed_) return;
  const SDDI::TPropertiesPtr properties = propertiesOf(name);
  if (properties.isNull()) return;
  changing_ = true;
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.changeCatalogEntry(entry, properties, false, this); })) {
    notifyDone(eResultPathError);
    return;
  }
  traceInfo("CCmdStoreObject::visitEntry - changeCatalogEntry called for <" + name + ">");
}

SDDI::TPropertiesPtr CCmdStoreObject::propertiesOf(const std::string& name) const {
  const std::string startTag = "<DataItem name=\"" + name + "\">";
  const std::size_t start = data_.find(startTag);
  if (start == std::string::npos) {
    traceError("CCmdStoreObject::visitEntry - data for <" + name + "> : parse start tag!");
    return {};
  }
  const std::size_t itemStart = start + startTag.size();
  const std::size_t end = data_.find("</DataItem>", itemStart);
  if (end == std::string::npos) {
    traceError("CCmdStoreObject::visitEntry - data for <" + name + "> : parse error end tag!");
    return {};
  }
  const std::string_view item = std::string_view(data_).substr(itemStart, end - itemStart);
  const std::size_t content = item.find("<Content");
  const std::size_t setEnd = item.rfind("</ParameterSet>");
  if (content == std::string_view::npos || setEnd == std::string_view::npos || setEnd < content) {
    traceError("CCmdStoreObject::visitEntry - cannot load new parameters <" + name + ">");
    return {};
  }
  // Up to and with the "<" of the set's end tag.
  const std::string text(item.substr(content, setEnd + 1 - content));
  traceInfo("CCmdStoreObject::visitEntry - data for <" + name + "> : <" + text + ">");
  PARI::CReadParamSet read;
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  read.read(streamer);
  // A set read only in part would change the entry by a guess.
  if (streamer.getState() != SERI::eStateOk) {
    traceError("CCmdStoreObject::visitEntry - cannot load new parameters <" + name + ">");
    return {};
  }
  return SDDI::TPropertiesPtr(PARI::CSharedReadParamSet::initSharedParamSetCopy(read));
}

}  // namespace ADX
