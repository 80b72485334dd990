// The archive of the XML file device is whatever a user or a broken copy
// left: whatever its bytes, the device lists it without a crash, every entry
// names a member the archive holds under a name a device accepts (a design
// by its own name, anything else as "Practical.zip|member"), the head of a
// member gives its entry properties or none, and a listing read again after
// a release is the same. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/osswin32/os_service_mgr.h"
#include "fuzz_target.h"
#include "storage/pla/xml_file_device.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/sddi/node_name.h"
#include "fuzz_data_root.h"

namespace xml_device_listing_fuzz {

namespace {

using vyxfuzz::check;

PLA::CZIPFileHandler* gZip = nullptr;

std::vector<std::string> listing(PCC::IChildNodeFactory& factory) {
  std::vector<std::string> names;
  const BTI::CMutexGuard guard(factory.getMutex());
  for (const PCC::CCatalogNode* node : factory.getChildren()) {
    names.push_back(node->getName());
    (void)node->getProperties().size();
  }
  return names;
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  vyxfuzz::makeDataRoot("vyx-xml-device-fuzz");
  // Kept for the run: the statics it uses go before any exit handler of
  // this target could delete it.
  gZip = new PLA::CZIPFileHandler();
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  PLA::CZIPFileHandler::releaseContainer("");
  std::ofstream(vyxfuzz::dataRootPath() + "/Practical.zip", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const MMU::CRcPtr<PCC::CCatalogFolder> root(
      new PCC::CCatalogFolder("Practical", nullptr, new PLA::CXMLFileNodeFactory("Practical")));
  PCC::IChildNodeFactory& factory = *root->getChildNodeFactory();
  const std::vector<std::string> first = listing(factory);
  const auto archive = SERI::IFileContainer::CFactory::getInstance().openContainer("Practical.zip");
  for (const std::string& name : first) {
    const std::size_t bar = name.find('|');
    const std::string member = bar == std::string::npos ? name : name.substr(bar + 1);
    if (bar != std::string::npos) check(name.substr(0, bar) == "Practical.zip");
    check(SDDI::checkNodeName(member) == nullptr);
    check(!archive.isNull() && archive->getEnumerator(member).isNull() == false);
  }
  factory.unloadChildren();
  check(listing(factory) == first);
  // No archive file stays open between inputs (nor at the end of the run).
  PLA::CZIPFileHandler::releaseContainer("");
  return 0;
}

VYX_FUZZ_TARGET(xml_device_listing_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace xml_device_listing_fuzz
