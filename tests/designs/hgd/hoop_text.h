// Test support: hoops in their stored form (the compact XML the persistence
// store imports), written from a few numbers, and read into hoop objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "designs/hgd/hoop.h"
#include "support/stream_forms.h"

namespace hgdtest {

struct SXY {
  std::int32_t x;
  std::int32_t y;
};

struct SSegment {
  SXY start;
  SXY end;
};

// The lines from each corner to the next, the last back to the first.
inline std::vector<SSegment> closed(const std::vector<SXY>& corners) {
  std::vector<SSegment> segments;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    segments.push_back({corners[i], corners[(i + 1) % corners.size()]});
  }
  return segments;
}

// The rectangle's outline, clockwise from its lower left corner.
inline std::vector<SSegment> rectangle(SXY low, SXY high) {
  return closed({low, {low.x, high.y}, high, {high.x, low.y}});
}

inline std::string pointText(const char* name, SXY p) {
  return std::string("<") + name + " v=\"CPoint\">\n<X>" + std::to_string(p.x) + " </X>\n<Y>" +
         std::to_string(p.y) + " </Y>\n</" + name + ">\n";
}

inline std::string linesText(const char* name, std::uint32_t color, const std::vector<SSegment>& lines,
                             const char* lineClass = "CLine") {
  std::string text = std::string("<") + name + " v=\"CLineCollection\">\n<Color>" +
                     std::to_string(color) + " </Color>\n<Lines>\n";
  for (const SSegment& s : lines) {
    text += std::string("<Element v=\"") + lineClass + "\">\n" + pointText("StartPoint", s.start) +
            pointText("EndPoint", s.end) + "</Element>\n";
  }
  return text + "</Lines>\n</" + name + ">\n";
}

// A hoop's attributes: centre and start point in the middle of the size.
struct SHoopValues {
  SXY size;
  std::vector<SSegment> outline;
  std::int32_t verticalOffset = 0;
  const char* lineClass = "CLine";
  // The bobbin change's place; none: the middle, as the start point and
  // the centre.
  std::optional<SXY> bobbinChange{};
};

inline std::string attributesText(const SHoopValues& v) {
  const SXY middle{v.size.x / 2, v.size.y / 2};
  return pointText("Size", v.size) + "<VerticalOffset>" + std::to_string(v.verticalOffset) +
         " </VerticalOffset>\n" + pointText("StartPoint", middle) + pointText("BobbinChange", v.bobbinChange.value_or(middle)) +
         pointText("HoopCentre", middle) + linesText("Outline", 0, v.outline, v.lineClass) +
         linesText("GridVertical", 0xC0C0C0, {}) + linesText("GridHorizontal", 0xC0C0C0, {}) +
         linesText("CrossHair", 0xFF0000, {});
}

// The stored "HoopData" object of the type.
inline std::string hoopText(std::uint16_t type, const SHoopValues& v) {
  return "<root>\n<HoopData ID=\"" + std::to_string(type) + "\">\n" + attributesText(v) +
         "</HoopData>\n</root>\n";
}

// The stored "VastrimData" object of the type with its three positions.
inline std::string vastrimText(std::uint16_t type, const SHoopValues& whole, const SHoopValues& lower,
                               const SHoopValues& middle, const SHoopValues& upper) {
  const auto nested = [](const char* name, const SHoopValues& v) {
    return std::string("<") + name + " v=\"HoopData\">\n" + attributesText(v) + "</" + name + ">\n";
  };
  return "<root>\n<VastrimData ID=\"" + std::to_string(type) + "\">\n" + attributesText(whole) +
         nested("MiddleHoop", middle) + nested("UpperHoop", upper) + nested("LowerHoop", lower) +
         "</VastrimData>\n</root>\n";
}

// The hoop read from its stored form, its edges built as after a load.
inline void load(HGD::CHoop& hoop, const std::string& text) {
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, hoop), SERI::eStateOk) << text;
  hoop.rebuildEdges();
}

}  // namespace hgdtest
