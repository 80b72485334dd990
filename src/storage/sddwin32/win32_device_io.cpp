#include "storage/sddwin32/win32_device_io.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/sddi/node_name.h"
#include "storage/sddwin32/sddwin32_trace.h"

namespace SDDWin32 {
namespace {

// Every format is chosen by the file name.
constexpr std::int32_t kFormatByName = 0;

}  // namespace

std::string entryFileName(const std::string& deviceName, const PCC::CCatalogEntry* entry) {
  if (entry == nullptr) return {};
  if (!SDDI::acceptNodeName(traceSource(), "CWin32FsDevice", entry->getName())) return {};
  for (MMU::CRcPtrConst<PCC::CCatalogFolder> folder = entry->getParent(); !folder.isNull();
       folder = folder->getParent()) {
    if (folder->getParent().isNull()) {
      if (folder->getName() == "\\") break;
      traceLine(TCSI::eTraceError, "CWin32FsDevice: \"" + entry->getName() +
                                       "\" does not lie below a root of the device");
      return {};
    }
    if (!SDDI::acceptNodeName(traceSource(), "CWin32FsDevice", folder->getName())) return {};
  }
  std::string folderPath;
  entry->getFolderPath(folderPath);
  return deviceName + "\\" + folderPath + "\\" + entry->getName();
}

void CWin32DeviceReader::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CWin32DeviceReader::read(SERI::ISerializable& object) {
  if (fileName_.empty()) return false;
  SERI::CTextFileInput input(fileName_, kFormatByName);
  if (!input.isGood()) return false;
  if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object)) {
    input.doReadObject(*complex);
  } else {
    object.read(input);
  }
  return input.isGood();
}

void CWin32DeviceWriter::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CWin32DeviceWriter::write(SERI::ISerializable& object) {
  if (fileName_.empty()) return false;
  SERI::CTextFileOutput output(fileName_, kFormatByName);
  if (!output.isGood()) return false;
  if (auto* complex = dynamic_cast<SERI::IComplexType*>(&object)) {
    output.doWriteObject(*complex);
  } else {
    object.write(output);
  }
  output.flush();
  return output.isGood();
}

}  // namespace SDDWin32
