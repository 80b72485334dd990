// Writes the factory's practical stitch patterns, "Practical.zip", the
// archive the XML file device "Practical" lists: six stitch programs stored
// by the stitch program packer, each member an XMLENV document whose "root"
// holds the pattern's catalog properties ("MetaParams") first, for the
// listing, and then the packer's "ElementTreePacker" object.
//
// The programs (actions in millimetres: X the needle's place sideways, Y the
// feed along the seam, FFX the feed across it):
//   1.xml straight stitch          4.xml zigzag of the family "Zigzag"
//   2.xml zigzag                   5.xml sideways (the feed moves across)
//   3.xml three-step zigzag        6.xml triple straight stitch
// Each pattern offers the thread tension, the balance, the mirrors, the
// repeat, the long stitch and the stitch counter; the zigzag comes in three
// sizes and the three-step zigzag in two. Every pattern carries the picture
// of its seam, which its key on the sewing screen shows.
//
// The members are stored without compression and without dates, so that the
// archive depends on nothing but this program.
//
// Usage: gen_stitch_patterns OUT   (writes OUT/Practical.zip)
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/os/system_path.h"
#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/text_file.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"

namespace {

struct SStep {
  float x;
  float y;
  float feedX = 0.0F;
};

struct SProgram {
  const char* member;
  std::int32_t number;    // the pattern's number in the catalog
  const char* id;         // the pattern's id
  const char* title;
  const char* family;     // empty: in no family
  bool sideways;
  bool allowedInCombination;
  std::int32_t sizes;     // 0: one size only; else 2 or 3 sizes to choose from
  std::vector<SStep> steps;
};

// The cycle of stitches, the given number of times.
std::vector<SStep> repeated(const std::vector<SStep>& cycle, int times) {
  std::vector<SStep> steps;
  for (int i = 0; i < times; ++i) steps.insert(steps.end(), cycle.begin(), cycle.end());
  return steps;
}

std::vector<SProgram> programs() {
  return {
      {"1.xml", 1, "P1", "Straight stitch", "", false, true, 0, repeated({{0.0F, 2.5F}}, 4)},
      {"2.xml", 2, "P2", "Zigzag", "", false, true, 3,
       repeated({{-2.0F, 0.5F}, {2.0F, 0.5F}}, 4)},
      {"3.xml", 3, "P3", "Three-step zigzag", "", false, true, 2,
       repeated({{-0.5F, 0.4F}, {0.5F, 0.4F}, {1.5F, 0.4F}, {0.5F, 0.4F}, {-0.5F, 0.4F}, {-1.5F, 0.4F}}, 2)},
      {"4.xml", 4, "P4", "Narrow zigzag", "Zigzag", false, true, 0,
       repeated({{-1.0F, 0.5F}, {1.0F, 0.5F}}, 4)},
      {"5.xml", 5, "P5", "Sideways straight stitch", "", true, false, 0,
       repeated({{0.0F, 0.0F, 2.0F}}, 4)},
      {"6.xml", 6, "P6", "Triple straight stitch", "", false, true, 0,
       repeated({{0.0F, 2.5F}, {0.0F, -2.5F}, {0.0F, 2.5F}}, 2)},
  };
}

// The picture of a pattern on its key of the sewing screen's stitch list:
// the seam its stitches sew, drawn as the screen's pattern view draws a
// stitch line (2 pixels wide, dark red), fitted with its proportions into
// the part of the key below the key's number, on white, which the key
// leaves out. The seam runs down the picture as it runs down the pattern
// view. A 24-bit bitmap file in the tagged block ("bmp" before the file) in
// which the screen keeps its thumbnails.
constexpr int kThumbnailWidth = 72;   // a whole number of 4-byte words a row
constexpr int kThumbnailHeight = 44;
constexpr int kThumbnailMargin = 4;
constexpr std::uint32_t kStitchLine = 0xBF0000;  // 191, 0, 0
constexpr std::uint32_t kPaper = 0xFFFFFF;

struct SPixel {
  int x;
  int y;
};

// The needle's penetrations in the fabric, in millimetres: across the seam
// the needle's place plus the sideways feed so far, along it the feed so far.
std::vector<SPixel> seamOf(const std::vector<SStep>& steps) {
  std::vector<double> across;
  std::vector<double> along;
  double fedAcross = 0.0;
  double fedAlong = 0.0;
  for (const SStep& step : steps) {
    fedAcross += step.feedX;
    fedAlong += step.y;
    across.push_back(step.x + fedAcross);
    along.push_back(fedAlong);
  }
  const auto [minX, maxX] = std::minmax_element(across.begin(), across.end());
  const auto [minY, maxY] = std::minmax_element(along.begin(), along.end());
  const double width = *maxX - *minX;
  const double height = *maxY - *minY;
  const double roomX = kThumbnailWidth - 2 * kThumbnailMargin - 2;
  const double roomY = kThumbnailHeight - 2 * kThumbnailMargin - 2;
  double scale = 1.0;
  if (width > 0.0 && height > 0.0) {
    scale = std::min(roomX / width, roomY / height);
  } else if (width > 0.0) {
    scale = roomX / width;
  } else if (height > 0.0) {
    scale = roomY / height;
  }
  const double middleX = (*minX + *maxX) / 2.0;
  const double middleY = (*minY + *maxY) / 2.0;
  std::vector<SPixel> seam;
  for (std::size_t i = 0; i < across.size(); ++i) {
    seam.push_back({static_cast<int>(std::lround((across[i] - middleX) * scale + (kThumbnailWidth - 2) / 2.0)),
                    static_cast<int>(std::lround((along[i] - middleY) * scale + (kThumbnailHeight - 2) / 2.0))});
  }
  return seam;
}

// The seam's stitches from one penetration to the next, a 2 x 2 pen moved a
// pixel at a time along each.
std::vector<std::uint32_t> drawnSeam(const std::vector<SPixel>& seam) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kThumbnailWidth * kThumbnailHeight), kPaper);
  const auto pen = [&pixels](int x, int y) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const int px = x + dx;
        const int py = y + dy;
        if (px < 0 || py < 0 || px >= kThumbnailWidth || py >= kThumbnailHeight) continue;
        pixels[static_cast<std::size_t>(py * kThumbnailWidth + px)] = kStitchLine;
      }
    }
  };
  for (std::size_t i = 0; i < seam.size(); ++i) {
    const SPixel from = seam[i == 0 ? 0 : i - 1];
    const SPixel to = seam[i];
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    SPixel at = from;
    while (true) {
      pen(at.x, at.y);
      if (at.x == to.x && at.y == to.y) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        at.x += stepX;
      }
      if (twice <= dx) {
        error += dx;
        at.y += stepY;
      }
    }
  }
  return pixels;
}

BTI::CByteArray* thumbnail(const SProgram& program) {
  constexpr int kRow = kThumbnailWidth * 3;
  static_assert(kRow % 4 == 0, "bitmap rows take no padding");
  const std::vector<std::uint32_t> pixels = drawnSeam(seamOf(program.steps));
  std::string bytes;
  auto put = [&bytes](std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  bytes += "bmpBM";
  put(54 + kRow * kThumbnailHeight, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(kThumbnailWidth, 4);
  put(kThumbnailHeight, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(kRow * kThumbnailHeight, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  // The file's rows run from the bottom up.
  for (int y = kThumbnailHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kThumbnailWidth; ++x) put(pixels[static_cast<std::size_t>(y * kThumbnailWidth + x)], 3);
  }
  return new BTI::CByteArray(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
}

void add(PARI::CRwParamSet& set, std::int32_t id, PARI::CVariant* value) {
  set.addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(id, value)));
}

// The catalog properties of the program, in the order the listing reads them.
void fillMetaParams(const SProgram& program, PARI::CRwParamSet& set) {
  add(set, PARI::SEW_COMBINATION_NUMBER, new PARI::CVariant(program.number));
  add(set, PARI::VYX_PERSISTENT_OBJECT_ID, new PARI::CVariant(program.number));
  add(set, PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::int32_t{0}));
  add(set, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(program.allowedInCombination));
  add(set, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(program.sideways));
  add(set, PARI::SEW_PATTERN_ID, new PARI::CVariant(program.id));
  if (program.family[0] != '\0') add(set, PARI::SEW_PATTERN_FAMILY, new PARI::CVariant(program.family));
  add(set, PARI::VYX_THUMBNAIL, new PARI::CVariant(thumbnail(program)));
}

// A segment's or pattern's own number with its limits.
struct SElementValue {
  std::int32_t id;
  float value;
  float minimum;
  float maximum;
};

constexpr SElementValue kSegmentValues[] = {
    {PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_SEGMENT_OFFSET_X, 0.0F, -1.0F, 1.0F},
};

// The pattern's offset and scales, unchanged, as a pattern sewn in a
// combination carries them.
constexpr SElementValue kPatternValues[] = {
    {PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F},
};

// The settings every stored pattern offers the sewer, at the stitch
// program's built-in defaults and limits: the thread tension, the balance
// along the seam and the repeat count as numbers, the long stitch (the
// stitches skipped) as a whole number, the two mirrors and the stitch
// counter as switches.
constexpr SElementValue kPatternSettings[] = {
    {PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_BALANCE_Y, 0.0F, -0.5F, 0.5F},
};
constexpr std::int32_t kRepeatCountLimit = 10;
constexpr std::int32_t kSkipStitchesLimit = 99999;

void setValues(const REZ::TElementPtr& element, std::span<const SElementValue> values) {
  for (const SElementValue& value : values) {
    element->setProperty(PARI::TParameterPtr(new PARI::CParameter(value.id, new PARI::CVariant(value.value),
                                                                  new PARI::CVariant(value.minimum),
                                                                  new PARI::CVariant(value.maximum))));
  }
}

void setWhole(const REZ::TElementPtr& element, std::int32_t id, std::int32_t value, std::int32_t minimum,
              std::int32_t maximum) {
  element->setProperty(PARI::TParameterPtr(new PARI::CParameter(
      id, new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum))));
}

void setSwitch(const REZ::TElementPtr& element, std::int32_t id) {
  element->setProperty(PARI::TParameterPtr(new PARI::CParameter(
      id, new PARI::CVariant(false), new PARI::CVariant(false), new PARI::CVariant(true))));
}

void setPatternSettings(const SProgram& program, const REZ::TElementPtr& pattern) {
  setValues(pattern, kPatternSettings);
  setWhole(pattern, PARI::SEW_PATTERN_REPEAT_COUNT, 0, 0, kRepeatCountLimit);
  setWhole(pattern, PARI::SEW_SKIP_STITCHES_COUNT, 0, 0, kSkipStitchesLimit);
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_STITCH_COUNTER_IS_ACTIVE}) {
    setSwitch(pattern, id);
  }
  // The size chosen, counted from 0: the first of two or three.
  if (program.sizes > 1) setWhole(pattern, PARI::SEW_PATTERN_SIBLING_INDEX, 0, 0, program.sizes - 1);
}

REZ::TElementPtr combinationOf(const SProgram& program) {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle(program.title);
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->setTitle(program.title);
  // The stitch supply inserts into a combination only a pattern that says
  // it may be sewn there.
  pattern->setProperty(PARI::TParameterPtr(new PARI::CParameter(
      PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, new PARI::CVariant(program.allowedInCombination))));
  setValues(pattern, kPatternValues);
  setPatternSettings(program, pattern);
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  // The segment's own offset and scales, unchanged, as every stored
  // segment carries them: the sewing processor links the user's offset,
  // width and length settings to them. Their limits leave the width and
  // the length to the machine's range.
  setValues(segment, kSegmentValues);
  for (const SStep& step : program.steps) {
    const REZ::TElementPtr action(new REZ::CAction(step.x, step.y, 0));
    action->setFFX(step.feedX);
    segment->addChild(action);
  }
  pattern->addChild(segment);
  combination->addChild(pattern);
  return combination;
}

// The member's document, written through the system's XMLENV file form.
bool writeMember(const SProgram& program, const std::filesystem::path& folder, std::string& text) {
  PARI::CRwParamSet meta;
  fillMetaParams(program, meta);
  REZ::CElementTreePacker* const packer = REZ::CElementTreePacker::getInstance();
  packer->clear();
  packer->setCombination(combinationOf(program));
  packer->setObjectId(static_cast<std::uint16_t>(program.number));
  {
    SERI::CTextFileOutput output(program.member, SERI::eFormatByName);
    if (!output.isGood()) return false;
    SERI::CComplexAttribute metaParams("MetaParams", &meta);
    output.doWriteComplexAttribute(metaParams);
    output.doWriteObject(*packer);
    std::string failure;
    if (!output.complete(failure)) {
      std::fprintf(stderr, "gen_stitch_patterns: %s\n", failure.c_str());
      return false;
    }
  }
  packer->clear();
  const std::filesystem::path file = folder / program.member;
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(file);
  return !text.empty();
}

void put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct SMember {
  std::string name;
  std::string data;
};

// A ZIP archive of stored members, without dates.
std::string zipOf(const std::vector<SMember>& members) {
  std::string out;
  std::string central;
  for (const SMember& member : members) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(member.data.data()), static_cast<uInt>(member.data.size())));
    const auto size = static_cast<std::uint32_t>(member.data.size());
    const auto nameLength = static_cast<std::uint32_t>(member.name.size());
    const auto offset = static_cast<std::uint32_t>(out.size());
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, 0, 2);   // flags
    put(out, 0, 2);   // stored
    put(out, 0, 2);   // time
    put(out, 0x21, 2);  // 1980-01-01
    put(out, crc, 4);
    put(out, size, 4);
    put(out, size, 4);
    put(out, nameLength, 2);
    put(out, 0, 2);
    out += member.name;
    out += member.data;

    put(central, 0x02014b50, 4);
    put(central, 20, 2);
    put(central, 20, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0x21, 2);
    put(central, crc, 4);
    put(central, size, 4);
    put(central, size, 4);
    put(central, nameLength, 2);
    put(central, 0, 2);  // extra
    put(central, 0, 2);  // comment
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    put(central, 0, 4);  // external attributes
    put(central, offset, 4);
    central += member.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, static_cast<std::uint32_t>(members.size()), 2);
  put(out, static_cast<std::uint32_t>(members.size()), 2);
  put(out, static_cast<std::uint32_t>(central.size()), 4);
  put(out, centralOffset, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_stitch_patterns OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code failed;
  std::filesystem::create_directories(out, failed);
  const std::filesystem::path work = out / ".gen_stitch_patterns";
  std::filesystem::create_directories(work, failed);
  if (failed) {
    std::fprintf(stderr, "gen_stitch_patterns: cannot make %s\n", work.string().c_str());
    return 1;
  }
  osl::setDataRoot(work.string());
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  REZ::CRezManager::instance();

  std::vector<SMember> members;
  bool good = true;
  for (const SProgram& program : programs()) {
    std::string text;
    if (!writeMember(program, work, text)) {
      std::fprintf(stderr, "gen_stitch_patterns: %s was not written\n", program.member);
      good = false;
      break;
    }
    members.push_back({program.member, text});
  }

  REZ::CRezManager::destroyInstance();
  FSAI::deleteFileAccessFactory();
  osl::setDataRoot("");
  std::filesystem::remove_all(work, failed);
  if (!good) return 1;
  const std::string archive = zipOf(members);
  std::ofstream file(out / "Practical.zip", std::ios::binary);
  file.write(archive.data(), static_cast<std::streamsize>(archive.size()));
  return file.good() ? 0 : 1;
}
