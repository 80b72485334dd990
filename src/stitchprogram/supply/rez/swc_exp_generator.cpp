/*
 * Encodes the sewn stitches as two embroidery designs and stores those that the published export
 * mode asks for. `exportSewnStitches` empties both generators, takes a stitch snapshot and sends
 * it through `CSewnStitchWalk`, which gives both the same movements but colour changes to the
 * multi-colour one alone. The walk runs one stitch behind and holds a pending movement, so
 * `finish` must follow `walk` to write the last movement and the end marks. `addMovement` splits
 * and scales the movements and keeps the rounding remainders between calls. The bytes reach the
 * storage device only after that, through `writeDesign`.
 */
#include "stitchprogram/supply/rez/swc_exp_generator.h"
#include "parameters/pari/param_messages.h"

#include <algorithm>
#include <cstdlib>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "storage/sddi/synchronous_catalog.h"

namespace REZ {
namespace {

// Together with the step limit of 12700 this divisor keeps a record in range: 12700 plus the
// largest carry of 99 is 12799, and 12799 / 100 is still 127.
constexpr std::int32_t kOutputUnit = 100;
constexpr const char* kDesignDevice = "MyDesign";

// The number of records a movement along one axis needs.
std::int32_t partsOf(std::int32_t d, std::int32_t maxStep) {
  // Rounds the quotient up and ignores the sign: 30000 with a step of 12700 gives 2 + 1 = 3,
  // -12700 gives 1 and 0 gives 0.
  return std::abs(d / maxStep) + (d % maxStep != 0 ? 1 : 0);
}

// The value of the combination's own parameter as a long, raised to 1.
std::int32_t repeatsOf(const TElementPtr& combination, std::int32_t id) {
  // A missing combination or a parameter without a value counts as one repeat.
  if (combination.isNull()) return 1;
  const PARI::TParameterConstPtr parameter = combination->getConstProperty(id);
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return 1;
  return std::max<std::int32_t>(1, parameter->getValue(PARI::TEMP, true)->getLong());
}

// One movement to both designs; the multi-colour one first.
struct SDesigns {
  // References, so the copy that the walk keeps still fills the caller's generators.
  CSwcExpGenerator& multiColor;
  CSwcExpGenerator& monochrome;

  void emit(std::int32_t x, std::int32_t y, bool jump) {
    for (CSwcExpGenerator* generator : {&multiColor, &monochrome}) {
      if (jump) {
        generator->addJump(x, y);
      } else {
        generator->addStitch(x, y);
      }
    }
  }
};

// Walks the sewn stitches: each stitch's movement is written when the next
// stitch is reached, so the first movement of a segment joins the link from
// the segment before, and the colour change of a new segment follows its
// first written movement.
class CSewnStitchWalk {
 public:
  CSewnStitchWalk(SDesigns designs, const MSBI::CSewCombinationStitches& stitches)
      : designs_(designs) {
    // This start value lasts only until the first stitch, which sets the pending movement to 0;
    // without a single stitch it is what `finish` writes.
    stitches.getOrigin(pendingX_, pendingY_);
  }

  void walk(const MSBI::CSewCombinationStitches& stitches, std::int32_t combinationRepeats,
            std::int32_t patternRepeats) {
    std::int32_t patternCount = 0;
    MSBI::TSewPatternPtr pattern;
    for (auto it = stitches.getFirstPattern(); stitches.nextPattern(it, pattern);) ++patternCount;

    // Patterns are repeated in place, the whole list once per pass: A and B with two pattern
    // repeats and two combination repeats give A A B B A A B B.
    for (std::int32_t pass = combinationRepeats; pass > 0; --pass) {
      // Earlier passes keep a closing connecting stitch, because there it leads to the first
      // pattern of the next pass.
      const bool lastPass = pass == 1;
      std::int32_t patternIndex = 0;
      for (auto it = stitches.getFirstPattern(); stitches.nextPattern(it, pattern);) {
        if (pattern.isNull()) continue;
        ++patternIndex;
        const std::int32_t type = pattern->getParameterValue();
        // A connecting stitch at the very end leads nowhere.
        if (lastPass && patternIndex >= patternCount && type == Csew_pattern_type::CONNECTING_STITCH) break;
        for (std::int32_t r = 0; r < patternRepeats; ++r) {
          walkPattern(*pattern, type == Csew_pattern_type::CONNECTING_STITCH);
          atSegmentStart_ = true;
          colourPending_ = true;
        }
      }
    }
  }

  // The movement still pending, joined with the first one of the last
  // segment, closes the design.
  void finish() {
    // Written as a stitch in any case: the jump flag noted for this movement is not used.
    designs_.emit(pendingX_ + segmentFirstX_, pendingY_ + segmentFirstY_, false);
    designs_.multiColor.addEnd();
    designs_.monochrome.addEnd();
  }

  bool hadColourChange() const noexcept { return hadColourChange_; }

 private:
  void walkPattern(const MSBI::CSewPatternStitches& pattern, bool connecting) {
    MSBI::TSewSegmentPtr segment;
    for (auto it = pattern.getFirstSegment(); pattern.nextSegment(it, segment);) {
      // A missing segment gets 0 repetitions, which also keeps the loop from dereferencing it.
      const std::int32_t repetitions = segment.isNull() ? 0 : segment->getRepetitions();
      for (std::int32_t n = repetitions; n > 0; --n) {
        walkSegment(*segment, connecting);
        // A repetition is linked like a new segment, but the colour change is requested only after
        // the last one, so a segment sewn three times stays in one colour.
        atSegmentStart_ = true;
      }
      atSegmentStart_ = true;
      colourPending_ = true;
    }
  }

  // Traced on a first segment a0, a1, a2 and a second one b0, b1: a0 sets the pending movement to
  // 0, a1 writes (0, 0), a2 writes a1, b0 adds itself to a2, and b1 writes a2 + b0 followed by the
  // colour change; `finish` then writes b1 + b0. A segment of one stitch writes nothing itself, as
  // its movement goes into the link to the next segment.
  void walkSegment(const MSBI::CSewSegmentStitches& segment, bool connecting) {
    const std::int32_t count = segment.getStitchCount();
    std::int32_t i = 0;
    auto it = segment.getFirstStitch();
    while (const MSBI::CSewStitch* stitch = segment.nextStitch(it)) {
      if (atSegmentStart_) {
        // The link into a segment is a jump only for a connecting stitch; the skip mark of the
        // first stitch is not looked at.
        jumpNext_ = connecting;
        segmentFirstX_ = stitch->relativeX;
        segmentFirstY_ = stitch->relativeY;
        atSegmentStart_ = false;
        i = 0;
        if (veryFirst_) {
          // The first stitch of the design is its starting point, so the movement that led to it
          // is dropped.
          veryFirst_ = false;
          pendingX_ = 0;
          pendingY_ = 0;
        } else {
          pendingX_ += segmentFirstX_;
          pendingY_ += segmentFirstY_;
        }
      } else {
        // Must come before the assignments below: `jumpNext_` and the pending values still belong
        // to the previous stitch here.
        designs_.emit(pendingX_, pendingY_, jumpNext_);
        // The last stitch of a segment is sewn even when marked to skip:
        // it is where the next segment starts.
        jumpNext_ = (stitch->skip && i != count - 1) || connecting;
        // The flag is cleared only once a movement has been written, so several segments in a row
        // that write none share a single colour change.
        if (colourPending_) {
          designs_.multiColor.addColorChange();
          colourPending_ = false;
          hadColourChange_ = true;
        }
        pendingX_ = stitch->relativeX;
        pendingY_ = stitch->relativeY;
      }
      ++i;
    }
  }

  SDesigns designs_;
  std::int32_t pendingX_ = 0;
  std::int32_t pendingY_ = 0;
  std::int32_t segmentFirstX_ = 0;
  std::int32_t segmentFirstY_ = 0;
  bool atSegmentStart_ = true;
  bool colourPending_ = false;
  bool veryFirst_ = true;
  bool hadColourChange_ = false;
  bool jumpNext_ = false;
};

// The file name of a design: the fixed name, or one made of the stitch
// data's name, which loses its first two characters (or, when that would
// leave nothing, is doubled around two underscores).
std::string designName(std::string& fixedName, const std::string& dataName,
                       bool nameFromCombination) {
  // The fixed name is used as it stands, without an extension.
  if (!nameFromCombination) return fixedName;
  // "ab123" becomes "123.exp", while "ab" has nothing behind its first two characters and becomes
  // "ab__ab.exp".
  std::string name = dataName.size() > 2 ? dataName.substr(2) : dataName + "_" + "_" + dataName;
  return name + ".exp";
}

}  // namespace

SERI::IOutputStreamer& CSwcExpGenerator::write(SERI::IOutputStreamer& streamer) {
  // No length goes ahead of the bytes; the mark from `addEnd` is what closes the design.
  for (const std::uint8_t byte : bytes_) streamer.writeUChar(byte);
  return streamer;
}

void CSwcExpGenerator::addStitch(std::int32_t dx, std::int32_t dy) { addMovement(dx, dy, false); }

void CSwcExpGenerator::addJump(std::int32_t dx, std::int32_t dy) { addMovement(dx, dy, true); }

void CSwcExpGenerator::addColorChange() {
  // The carries are left alone, so rounding continues across the colour change.
  for (const std::int32_t byte : {0x80, 0x01, 0x00, 0x00, 0x00, 0x00}) append(byte);
}

void CSwcExpGenerator::addEnd() {
  append(0x80);
  append(0x81);
}

std::string& CSwcExpGenerator::setMonochromeName(std::string& name) {
  name = "Sew-Stitch-Monochrome";
  return name;
}

std::string& CSwcExpGenerator::setMultiColorName(std::string& name) {
  name = "Sew-Stitch-Multi-Color";
  return name;
}

void CSwcExpGenerator::addMovement(std::int32_t dx, std::int32_t dy, bool jump) {
  std::int32_t parts = 1;
  // One axis over the limit splits both by the same count, which keeps the direction: (30000, 600)
  // becomes three parts of (10000, 200), each written as (100, -2) when nothing was carried in.
  if (std::abs(dx) > maxStep_ || std::abs(dy) > maxStep_) {
    parts = std::max({partsOf(dx, maxStep_), partsOf(dy, maxStep_), std::int32_t{1}});
    dx /= parts;
    dy /= parts;
  }
  for (std::int32_t part = 0; part < parts; ++part) {
    // Division truncates towards zero, so the carry takes the sign of the sum and stays within -99
    // to 99. With dx 150 twice, the first record gets 1 and carries 50, and the second gets 200 /
    // 100 = 2.
    std::int32_t x = dx + carryX_;
    carryX_ = x % kOutputUnit;
    x /= kOutputUnit;
    // The carry is already kept in output direction, so only the new movement is negated: dy 150
    // gives -150, written as -1 with -50 carried.
    std::int32_t y = carryY_ - dy;
    carryY_ = y % kOutputUnit;
    y /= kOutputUnit;
    // The prefix is repeated for each part, so a long jump becomes a row of jumps.
    if (jump) {
      append(0x80);
      append(0x02);
    }
    // The values lie within -127 to 127 and `append` keeps their low eight bits: -1 becomes 0xFF
    // and -127 becomes 0x81. A movement byte is therefore never 0x80, which leaves that value free
    // to introduce a jump, a colour change or the end.
    append(x);
    append(y);
  }
}

void CSwcExpGenerator::writeDesign(const std::string& fileName) {
  SDDI::CSynchronousStorageDeviceCatalog catalog(kDesignDevice);
  const SDDI::TCatalogFolderPtr root = catalog.getRootFolder();
  if (root.isNull()) {
    traceLine(2, "CSwcExpGenerator::writeDesign()  the device " + std::string(kDesignDevice) +
                     " cannot be opened: " + fileName + " is not written");
    return;
  }
  SDDI::TPropertiesPtr properties(new PARI::CSharedReadParamSet);
  properties->addParameterPtr(PARI::TParameterPtr(
      new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));

  // An entry of the same name has to go before the new one is created. A folder of that name is
  // left alone, and the `isEntry` test is what makes the cast below valid.
  const MMU::CRcPtr<PCC::CCatalogNode> old = root->findChild(fileName);
  if (!old.isNull() && old->isEntry()) {
    (void)catalog.deleteCatalogEntry(
        SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(old.get())));
  }
  const SDDI::TCatalogEntryPtr entry = catalog.createCatalogEntry(root, fileName, properties);
  if (entry.isNull()) {
    traceLine(2, "CSwcExpGenerator::writeDesign()  the device refused the entry " + fileName);
    return;
  }
  const SDDI::TCatalogWriterPtr writer = catalog.openCatalogEntryWriter(entry);
  if (writer.isNull() || !writer->write(*this)) {
    traceLine(2, "CSwcExpGenerator::writeDesign()  writing " + fileName + " failed");
  }
}

void exportSewnStitches(CSwcExpGenerator* multiColorGenerator,
                        CSwcExpGenerator* monochromeGenerator,
                        USPI::IUniversalSewingProcessorUserCB* userCallback,
                        bool nameFromCombination) {
  // Without a published setting the mode is 0, and the generators then keep what they held.
  const std::int32_t mode = PARI::getLastPublishedLong(PARI::SEW_GENERATE_EXP).value_or(0);
  if (mode == 0 || multiColorGenerator == nullptr || monochromeGenerator == nullptr) return;
  // Emptied ahead of the remaining checks, so an export that ends early leaves no earlier design
  // behind.
  multiColorGenerator->clear();
  monochromeGenerator->clear();

  std::int32_t combinationRepeats = 1;
  std::int32_t patternRepeats = 1;
  // Without a processor both counts stay 1 and the export goes on.
  if (IProcessor* processor = CRezManager::findSupplyProcessor(); processor != nullptr) {
    const TElementPtr combination = processor->getCombination();
    combinationRepeats = repeatsOf(combination, PARI::SEW_COMBINATION_REPEAT_COUNT);
    patternRepeats = repeatsOf(combination, PARI::SEW_PATTERN_REPEAT_COUNT);
  }
  if (userCallback == nullptr) return;
  const MSBI::TSewCombinationPtr stitches = userCallback->getStitchSnapShot(true);
  if (stitches.isNull()) return;

  // Both designs are filled whatever the mode, since mode 2 can choose only when the walk has
  // shown whether a colour change was written.
  CSewnStitchWalk walk({*multiColorGenerator, *monochromeGenerator}, *stitches);
  walk.walk(*stitches, combinationRepeats, patternRepeats);
  walk.finish();

  std::string monochromeName;
  std::string multiColorName;
  monochromeName = designName(CSwcExpGenerator::setMonochromeName(monochromeName),
                              stitches->getName(), nameFromCombination);
  multiColorName = designName(CSwcExpGenerator::setMultiColorName(multiColorName),
                              stitches->getName(), nameFromCombination);
  const bool multiColor = walk.hadColourChange();
  switch (mode) {
    case 1:
      monochromeGenerator->writeDesign(monochromeName);
      break;
    case 2:
      if (multiColor) {
        multiColorGenerator->writeDesign(multiColorName);
      } else {
        monochromeGenerator->writeDesign(monochromeName);
      }
      break;
    case 3:
      if (multiColor) multiColorGenerator->writeDesign(multiColorName);
      monochromeGenerator->writeDesign(monochromeName);
      break;
    // With an unknown mode the generators are filled but nothing is stored.
    default:
      break;
  }
}

}  // namespace REZ
