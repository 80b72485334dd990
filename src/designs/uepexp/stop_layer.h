// A stop layer: the stitch entries sewn with one thread, with the thread's
// colour and names. The layers of a design form a singly linked list in
// sewing order. A layer owns its entries and gives them back to the pool
// when it is cleared or deleted.
#pragma once

#include <cstdint>
#include <string>

#include "designs/uepexp/stitch_coord.h"
#include "designs/uepi/design.h"

namespace UEPExp {

class CStopLayer final : public UEPI::IStopLayer, public UEPI::IThreadData {
 public:
  CStopLayer() = default;
  ~CStopLayer() override;
  CStopLayer(const CStopLayer&) = delete;
  CStopLayer& operator=(const CStopLayer&) = delete;

  // A new layer with the same thread and a copy of every entry. When an
  // entry is refused the copy ends there, holding what was copied so far.
  CStopLayer* copy() const;

  // Whether the other layer carries the same thread (the thread name does
  // not count).
  bool hasSameThread(const CStopLayer& other) const noexcept;
  // Takes the other layer's colour and its three texts.
  void takeThreadOf(const CStopLayer& other);

  // IDesignElement
  void clear() override;
  UEPI::CDesignRect getExtent(bool stitchesOnly) override;
  // The entries of this layer only.
  UEPI::TStitchIteratorAccess getStitchIterator() override;
  // IStopLayer
  UEPI::IThreadData* getThreadData() override { return this; }
  // IThreadData
  std::uint8_t getBlue() const override { return blue_; }
  std::uint8_t getGreen() const override { return green_; }
  std::uint8_t getRed() const override { return red_; }
  const std::string& getChartName() const override { return chartName_; }
  const std::string& getThreadNumber() const override { return threadNumber_; }
  const std::string& getThreadName() const override { return threadName_; }
  void setBlue(std::uint8_t blue) override { blue_ = blue; }
  void setGreen(std::uint8_t green) override { green_ = green; }
  void setRed(std::uint8_t red) override { red_ = red; }
  void setChartName(const std::string& name) override { chartName_ = name; }
  void setThreadNumber(const std::string& number) override { threadNumber_ = number; }
  void setThreadName(const std::string& name) override { threadName_ = name; }

  CStopLayer* getNext() const noexcept { return next_; }
  void setNext(CStopLayer* next) noexcept { next_ = next; }
  CStitchCoord* getFirstEntry() const noexcept { return first_; }
  // The layer takes the chain that starts there; it does not free the chain
  // it held.
  void setFirstEntry(CStitchCoord* first) noexcept { first_ = first; }

 private:
  CStopLayer* next_ = nullptr;
  std::uint8_t blue_ = 0;
  std::uint8_t green_ = 0;
  std::uint8_t red_ = 0;
  std::string chartName_ = "Default";
  std::string threadNumber_;
  std::string threadName_;
  CStitchCoord* first_ = nullptr;
};

}  // namespace UEPExp
