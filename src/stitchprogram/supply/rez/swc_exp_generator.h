// What the machine has just sewn, saved as an embroidery design in the
// expanded stitch format (".exp"), so that a sewn stitch sequence can be
// embroidered later.
//
// The format is a plain sequence of records of signed bytes: a stitch is
// (dx, dy), a jump 0x80 0x02 dx dy, a colour change 0x80 0x01 and four zero
// bytes, the end of the design 0x80 0x81. One output unit is 100 units of
// the stitch data, so one record moves at most 127 output units; longer
// movements are split into equal parts (the remainder of that division is
// dropped). What the unit conversion cuts off is carried to the next record,
// so rounding errors do not add up over a design; output Y points the
// opposite way to the stitch data's Y.
//
// `CSwcExpGenerator` accumulates one design; `exportSewnStitches` walks the
// sewn stitches of the current combination as the sewing controller's stitch
// snapshot holds them, encodes them as a one-colour design and as one with a
// colour change at every segment boundary, and stores them on the storage
// device "MyDesign". It runs on the caller's thread and blocks it while the
// device answers; the caller must not be the storage thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace REZ {

// Stored as an object of its own class, whose content is the design's bytes
// as they are, not a description of attributes.
class CSwcExpGenerator final : public SERI::IComplexType {
 public:
  // The longest movement, in stitch data units, one record may carry in X
  // or in Y.
  static constexpr std::int32_t kMaxStep = 12700;

  // Designs have nothing to read back here.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
  // Every byte of the design, in order, as one 8-bit value each.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  const char* getClassName() const override { return "CSwcExpGenerator"; }
  // No attributes: `write` hands the bytes over itself.
  void describe(SERI::ISerContext& /*context*/) override {}
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Empties the design; the carries stay, as the next design continues the
  // same sewn path.
  void clear() { bytes_.clear(); }
  void addStitch(std::int32_t dx, std::int32_t dy);
  void addJump(std::int32_t dx, std::int32_t dy);
  void addColorChange();
  void addEnd();

  // The file names of the two designs when the stitch data's name is not
  // used.
  static std::string& setMonochromeName(std::string& name);
  static std::string& setMultiColorName(std::string& name);

  // Stores the design as the root entry `fileName` of the device "MyDesign",
  // replacing an entry of that name. A device that is missing or cannot be
  // opened, a name the device refuses and a failed write are traced; the
  // design then stays unwritten.
  void writeDesign(const std::string& fileName);

  const std::vector<std::uint8_t>& getBytes() const noexcept { return bytes_; }
  std::int32_t getCarryX() const noexcept { return carryX_; }
  std::int32_t getCarryY() const noexcept { return carryY_; }

 private:
  // Appends the movement as records, each after the prefix (none or the
  // jump's two bytes).
  void addMovement(std::int32_t dx, std::int32_t dy, bool jump);
  void append(std::int32_t value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

  std::vector<std::uint8_t> bytes_;
  std::int32_t maxStep_ = kMaxStep;
  std::int32_t carryX_ = 0;
  std::int32_t carryY_ = 0;
};

// Exports the sewn stitches of the current combination as the sewer chose
// with `SEW_GENERATE_EXP` (0 none, 1 the one-colour design, 2 the
// multi-colour design when the stitches changed colour and else the
// one-colour one, 3 both); named from the stitch data when
// `nameFromCombination`, else by the fixed names. Without a user callback,
// stitch data or either generator nothing is written.
void exportSewnStitches(CSwcExpGenerator* multiColorGenerator,
                        CSwcExpGenerator* monochromeGenerator,
                        USPI::IUniversalSewingProcessorUserCB* userCallback,
                        bool nameFromCombination);

}  // namespace REZ
