// What the embroidery screens know of the designs in the hoop: a copy made
// on the control's thread and handed to the window thread, where the
// models read it. It holds everything a window shows (the designs with
// their extents, placing values and stitches, the selection, the stop
// layers with their kind and colour), so that no model ever touches the
// design manager's combined design.
//
// The transformation kinds are the numbers the windows' actions and models
// pass: 0 set and 1 move the horizontal position, 2 and 3 the vertical one,
// 4 moves by both amounts, 5 sets and 6 adds the angle, 7 turns to the next
// multiple of 90°, 8 and 9 set and add the proportional size, 10 and 11 the
// width, 12 and 13 the height, 14 and 15 mirror about the vertical and the
// horizontal axis, 16 the maximum-length switch, 17 the maximum stitch
// length, 18 the density, 19 and 20 set and add the lettering arc, 21 and
// 22 set and add the lettering spacing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "designs/uepi/design_rect.h"

namespace UICEby {

inline constexpr std::int32_t kTransformationKinds = 23;
// The design that basting stitches are kept in.
inline constexpr const char* kBastingDesignName = "$basting_stitches";

// One entry of a layer as the screens draw it, in 0.1 mm, y upwards.
struct SStitchPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  // A jump or a hidden entry: moved to, not sewn.
  bool jump = false;
  bool operator==(const SStitchPoint&) const = default;
};

// A thread colour with the chart entry it came from.
struct SThreadFacts {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::string chartName;
  std::string threadNumber;
  std::string threadName;
  bool operator==(const SThreadFacts&) const = default;
};

// The kinds of stop layer the windows have pictures for: what the module
// does in the layer, as its layer records say it (thread, one of four
// cutting tools, the paint pen, one of four crystal sizes). A basting or an
// empty layer is sewn with thread like any other.
enum EStopLayerKind : std::int32_t {
  eStopLayerThread = 0,
  eStopLayerFirstCuttingTool = 1,
  eStopLayerLastCuttingTool = 4,
  eStopLayerPaintPen = 5,
  eStopLayerFirstCrystal = 6,
  eStopLayerLastCrystal = 9,
};

struct SStopLayerView {
  std::int32_t designId = 0;
  std::int32_t kind = eStopLayerThread;
  SThreadFacts thread;
  std::vector<SStitchPoint> points;
};

struct SDesignView {
  std::int32_t designId = 0;
  std::string name;
  UEPI::CDesignRect extent;
  bool lettering = false;
  // Moved, turned, scaled or mirrored since it was loaded.
  bool transformed = false;
  // Sewn stitches, for the stitching time.
  std::int32_t stitches = 0;
  // The design's value of each transformation kind.
  std::array<double, kTransformationKinds> values{};
  // Indices of its layers in the snapshot's stop layers.
  std::int32_t firstLayer = 0;
  std::int32_t layerCount = 0;

  bool isBasting() const { return name == kBastingDesignName; }
};

struct SDesignSnapshot {
  std::vector<SDesignView> designs;
  // Over all designs, in sewing order.
  std::vector<SStopLayerView> stopLayers;
  // Index into designs, −1 for none.
  std::int32_t selected = -1;
  std::int32_t selectedStopLayer = 0;
  bool stopLayerMode = false;
  bool hoopPosMode = false;
  // A recalculation runs.
  bool busy = false;
  // The reference points by which endless and border embroidery join the
  // next part: where it starts and where this one ends.
  bool referencesSet = false;
  SStitchPoint referenceStart;
  SStitchPoint referenceEnd;
  // The hoop the positions are measured from (0 none).
  std::int32_t hoopType = 0;
  // The hoop centre in design coordinates.
  std::int32_t hoopCentreX = 0;
  std::int32_t hoopCentreY = 0;
  // Counts the window's requests answered, so that the window knows when
  // its last one has come back.
  std::uint64_t answered = 0;

  const SDesignView* selectedDesign() const {
    return selected >= 0 && selected < static_cast<std::int32_t>(designs.size()) ? &designs[selected] : nullptr;
  }
};

// The value a kind has when nothing is to change: the default of the kind
// for the values a design holds, the neutral amount of the kinds that
// change by an amount.
double defaultValueOfKind(std::int32_t kind);
// The whole minutes that so many sewn stitches take at the machine's top
// speed (parameter 2 EBY_MAX_SPEED, 800 a minute while it has no value).
std::int32_t stitchingMinutes(std::int32_t stitches);
// The limits a model of the kind keeps to.
double minimumOfKind(std::int32_t kind);
double maximumOfKind(std::int32_t kind);

}  // namespace UICEby
