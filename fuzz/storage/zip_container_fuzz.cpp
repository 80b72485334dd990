// A ZIP archive is whatever a user, a tool or a broken copy left: whatever
// its bytes, the container opens it or refuses it without a crash, lists
// only members it holds, and every member reads, streamed or from any
// position and in any step, no more bytes than its size, the same bytes
// every way. A listed member that does not open is allowed only when the
// container tells why, in an error line naming that member and its reason.
// Any broken rule aborts, which the fuzzer reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "storage/pla/zip_file_container.h"
#include "system/tcsi/trace_source.h"
#include "fuzz_data_root.h"

namespace zip_container_fuzz {

namespace {

using vyxfuzz::check;

// The member read in steps of the given size, from where the reader stands
// up to its end: at most `left` bytes of a member of `size` bytes.
std::string readSteps(FSAI::IReader& reader, std::int32_t step, std::int32_t left,
                      std::int32_t size) {
  std::string out;
  std::vector<char> buffer(static_cast<std::size_t>(step));
  for (;;) {
    const std::int32_t n = reader.read(buffer.data(), step);
    check(n >= 0 && n <= step);
    out.append(buffer.data(), static_cast<std::size_t>(n));
    check(static_cast<std::int32_t>(out.size()) <= left);
    check(reader.tell() <= size);
    if (n < step) break;
  }
  return out;
}

// Whether the lines traced since the last call name the member and a reason
// ("CZIPFileContainer: member <name> of <archive>: <reason>"). No trace
// control runs here, so the lines wait in the early store, which this empties.
bool refusalTraced(const std::string& member) {
  const TCSI::CEarlyTrace early = TCSI::takeEarlyTrace();
  const std::string about = "CZIPFileContainer: member " + member + " of ";
  return std::any_of(early.lines.begin(), early.lines.end(), [&](const TCSI::CEarlyTraceLine& line) {
    const std::size_t at = line.text.find(about);
    if (at == std::string::npos) return false;
    const std::size_t reason = line.text.find(": ", at + about.size());
    return reason != std::string::npos && line.text.find_first_not_of(" \n", reason + 2) != std::string::npos;
  });
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  vyxfuzz::makeDataRoot("vyx-zip-fuzz");
  std::filesystem::create_directories(vyxfuzz::dataRootPath() + "/in");
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(vyxfuzz::dataRootPath() + "/in/f.zip", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A name with a folder: nothing is imported.
  PLA::CZIPFileContainer container("in\\f.zip");
  if (!container.open()) {
    check(container.getMemberCount() == 0);
    check(container.getEnumerator("*").isNull());
    return 0;
  }
  const auto members = container.getEnumerator("*");
  if (members.isNull()) {
    check(container.getMemberCount() == 0);
    return 0;
  }
  std::int32_t listed = 0;
  while (members->hasNext()) {
    const FSAI::CFileEnumEntry entry = members->getNext();
    ++listed;
    const std::int32_t memberSize = container.getFileSize(entry.fileName);
    check(memberSize >= 0);
    TCSI::takeEarlyTrace();
    auto streamed = container.openFile(entry.fileName);
    if (streamed.isNull()) {
      check(refusalTraced(entry.fileName));
      continue;
    }
    const std::string whole = readSteps(*streamed, 777, memberSize, memberSize);
    // Byte by byte, the same bytes (small members only, for speed).
    if (memberSize <= 4096) {
      auto bytewise = container.openFile(entry.fileName);
      check(!bytewise.isNull());
      check(readSteps(*bytewise, 1, memberSize, memberSize) == whole);
    }
    // From the middle on, the same bytes as streamed.
    auto random = container.openFile(entry.fileName);
    check(!random.isNull());
    const std::int32_t middle = memberSize / 2;
    check(random->seek(middle, FSAI::eSeekStart));
    const std::string tail = readSteps(*random, 4096, memberSize - middle, memberSize);
    if (static_cast<std::int32_t>(whole.size()) == memberSize) {
      check(tail == whole.substr(static_cast<std::size_t>(middle)));
    }
  }
  check(listed == container.getMemberCount());
  return 0;
}

VYX_FUZZ_TARGET(zip_container_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace zip_container_fuzz
