#include "hostlink/adx/cmd_base.h"

#include <cctype>
#include <utility>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/pcc/catalog_node.h"

namespace ADX {

void CCmdBase::notifyDone(std::uint32_t code) {
  if (done_.exchange(true)) return;
  closeRequest();
  if (code != eResultOk) setResultCode(code);
  if (doneCallback_) doneCallback_->commandDone(code == eResultOk);
}

void CCmdBase::skipToRequestEnd() {
  if (requestBody_) requestBody_->cut(static_cast<std::int32_t>(requestSize_));
}

void CCmdBase::closeRequest() {
  if (requestBody_) requestBody_->close();
}

void CCmdBase::buildStatusReply(std::string& reply, bool ok) const { reply = makeStatusReply(ok, getResultCode()); }

std::string CCmdBase::makeStatusReply(bool ok, std::uint32_t code) {
  std::string reply;
  appendText(reply, "Status");
  const std::size_t block = reply.size();
  appendUInt32(reply, 0);
  appendTag(reply, "Result", ok ? "true" : "false");
  appendUInt32Tag(reply, "Message", code);
  patchBlockLength(reply, block);
  return reply;
}

std::string CCmdBase::normalizePath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  for (std::size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

namespace {
bool keepsCase(const std::string& component) {
  return component == "MyDesign" || component == "EbyAlphabets" || component == "Motifs";
}
}  // namespace

std::string CCmdBase::upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string CCmdBase::adjustPath(std::string path) {
  traceInfo("CCmdBase::adjustPath orig <" + path + ">");
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) {
    if (!keepsCase(path)) path = upperCase(path);
  } else {
    std::string first = path.substr(0, slash);
    if (!keepsCase(first)) first = upperCase(first);
    path = first + "/" + upperCase(path.substr(slash + 1));
  }
  traceInfo("CCmdBase::adjustPath new  <" + path + ">");
  return path;
}

bool CCmdBase::entryExists(const std::string& deviceName, const PCC::CCatalogFolder* folder, const std::string& name) {
  if (deviceName != "EmbroideryUserDesigns") {
    traceWarning("CCmdBase::entryExists: returning always false.");
    return false;
  }
  traceInfo("CCmdBase::entryExists: check if already exists <" + name + ">");
  if (folder == nullptr) {
    traceError("CCmdBase::entryExists: error accessing file system.");
    return false;
  }
  PCC::CCatalogFolder::CCatalogConstIterator children = folder->getChildren(PCC::kAllProperties, true);
  while (folder->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder->nextChild(children);
    if (!child.isNull() && upperCase(child->getName()) == name) return true;
  }
  return false;
}

std::string CCmdBase::getEntryKind(const PCC::CCatalogNode& entry) {
  constexpr std::int32_t kIsFontFile = 46;
  constexpr std::int32_t kDesignColorInformation = 79;
  constexpr std::int32_t kDesignVersion = 168;
  constexpr std::int32_t kCombinationNumber = 43;
  const auto font = entry.getProperty(kIsFontFile);
  if (!font.isNull()) {
    const PARI::CVariant* value = font->getValue(PARI::TEMP, true);
    if (value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool()) return "alphabet";
  }
  const std::string name = upperCase(entry.getName());
  const bool exp = name.size() >= 4 && name.compare(name.size() - 4, 4, ".EXP") == 0;
  if (!entry.getProperty(kDesignColorInformation).isNull() || exp) return "design";
  if (!entry.getProperty(kDesignVersion).isNull() || !entry.getProperty(kCombinationNumber).isNull()) return "stiches";
  return "unknown";
}

CCmdHostAcknowledge::CCmdHostAcknowledge(BTI::ITypedReader& reader, std::int64_t remaining) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    if (key == "Result") {
      const std::string value = fields.readText(length);
      if (value == "true") {
        result_ = true;
      } else if (value == "false") {
        result_ = false;
      } else {
        traceWarning("Invalid flag in Result-tag in HostAcknowledge message: " + value);
      }
    } else {
      traceWarning("Invalid ID-tag in HostAcknowledge message: " + key);
      fields.skip(length);
    }
  }
}

}  // namespace ADX
