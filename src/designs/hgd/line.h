// The lines of a hoop's geometry: one line from a start to an end point, and
// a coloured collection of lines (the outline, the grids, the cross hair).
//
// A collection owns its lines. They are made, while a hoop is read, through
// the hoop's class factory, which the collection keeps; a collection without
// one is an assertion failure.
#pragma once

#include <cstdint>
#include <vector>

#include "designs/hgd/point.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace HGD {

class CLine final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CLine";

  CLine() = default;
  CLine(const CPoint& start, const CPoint& end) : StartPoint(start), EndPoint(end) {}

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  const CPoint& getStartPoint() const noexcept { return StartPoint; }
  const CPoint& getEndPoint() const noexcept { return EndPoint; }

 private:
  CPoint StartPoint;
  CPoint EndPoint;
  std::uint16_t objectId_ = 0;
};

class CLineCollection final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CLineCollection";

  explicit CLineCollection(SERI::IComplexTypeFactory* factory);
  ~CLineCollection() override;
  CLineCollection(const CLineCollection&) = delete;
  CLineCollection& operator=(const CLineCollection&) = delete;

  const char* getClassName() const override { return kClassName; }
  // Reading replaces the lines held before.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // "Color" is 0x00RRGGBB.
  std::uint32_t getColor() const noexcept { return Color; }
  std::uint8_t getRed() const noexcept { return static_cast<std::uint8_t>(Color >> 16); }
  std::uint8_t getGreen() const noexcept { return static_cast<std::uint8_t>(Color >> 8); }
  std::uint8_t getBlue() const noexcept { return static_cast<std::uint8_t>(Color); }
  const std::vector<CLine*>& getLines() const noexcept { return Lines; }

 private:
  void clearLines() noexcept;

  std::uint32_t Color = 0;
  std::vector<CLine*> Lines;
  SERI::IComplexTypeFactory* factory_;
  std::uint16_t objectId_ = 0;
};

}  // namespace HGD
