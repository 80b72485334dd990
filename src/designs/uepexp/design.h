// One embroidery design: its stop layers in sewing order, its id and name,
// its recalculation parameters and the cached extents of its entries. The
// designs of a combined design form a singly linked list; the combined design
// owns them and is their owner. A design owns its layers.
//
// A design is read from the expanded stitch format: a design file carries no
// object header, so the design is a plain serializable object over the raw
// bytes, and reading it runs `decode`. A stream may hold several designs: the
// decoder then starts further designs and links them after this one, and
// reading decodes into each in turn. Variants with another file format
// replace `decode`. Writing goes through the combined design only.
#pragma once

#include <cstdint>
#include <string>

#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/design.h"
#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_type.h"

namespace oxf {
class OMThread;
}

namespace UEPExp {

class CCombinedDesign;

class CDesign : public UEPI::IDesign, public SERI::ISerializable {
 public:
  // The id comes from a process-wide counter that starts at 1.
  explicit CDesign(oxf::OMThread* recalculationThread = nullptr);
  ~CDesign() override;
  CDesign(const CDesign&) = delete;
  CDesign& operator=(const CDesign&) = delete;

  // The class name the design is streamed under.
  const char* getClassName() const { return "CDesign"; }
  // Decodes the stream into this design, and into each design the decoding
  // starts, from (0, 0).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // A single design is never written on its own (assertion).
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

  // Decodes the expanded stitch format from the position (x, y), which it
  // leaves at the position reached. Answers the next design of the stream
  // (already linked after this one) to decode into from there, or none.
  virtual CDesign* decode(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y);

  // Applies thread colour data to the stop layers of this design and of the
  // designs linked after it: record i colours the i-th layer.
  void setupThreadDataFromINFData(const BTI::CByteArray& data);

  // IDesignElement
  // Deletes every layer and source layer, empties the extent caches and
  // resets the scale factors.
  void clear() override;
  // From the cache, computed when it is empty.
  UEPI::CDesignRect getExtent(bool stitchesOnly) override;
  UEPI::TStitchIteratorAccess getStitchIterator() override;
  // IDesign
  void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override {
    recalculationParameters_ = parameters;
  }
  std::int32_t getDesignId() const override { return designId_; }
  const char* getName() const override { return name_.empty() ? nullptr : name_.c_str(); }
  std::int32_t countLeadingMoves() override;
  UEPI::ILetteringData* getLetteringData() override { return nullptr; }
  UEPI::TStopLayerIteratorAccess getStopLayerIterator() override;
  bool needsRecalculation() override { return false; }
  UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB*) override { return nullptr; }
  bool mergeSameThreadLayers() override { return false; }
  void clearStartMarker() override;
  void setName(const char* name) override;
  void transform(const UEPI::CDesignTransformation&) override {}

  const UEPI::CRecalculationParameters& getRecalculationParameters() const noexcept {
    return recalculationParameters_;
  }
  CDesign* getNext() const noexcept { return next_; }
  void setNext(CDesign* next) noexcept { next_ = next; }
  CCombinedDesign* getOwner() const noexcept { return owner_; }
  void setOwner(CCombinedDesign* owner) noexcept { owner_ = owner; }
  oxf::OMThread* getRecalculationThread() const noexcept { return recalculationThread_; }
  void setRecalculationThread(oxf::OMThread* thread) noexcept { recalculationThread_ = thread; }
  CStopLayer* getFirstLayer() const noexcept { return firstLayer_; }
  // Appends the layer (which the design then owns) behind the last one.
  void appendLayer(CStopLayer* layer) noexcept;
  // Empties both extent caches: the next request computes them anew.
  void resetExtents() noexcept;

 protected:
  // A further design of the same stream: same owner and recalculation
  // thread, linked right after this one.
  CDesign* startNextDesign();

 private:
  void deleteLayers(CStopLayer*& first) noexcept;

  CDesign* next_ = nullptr;
  CCombinedDesign* owner_ = nullptr;
  std::int32_t designId_;
  UEPI::CDesignRect stitchExtent_;
  UEPI::CDesignRect entryExtent_;
  std::string name_;
  UEPI::CRecalculationParameters recalculationParameters_;
  oxf::OMThread* recalculationThread_;
  CStopLayer* firstLayer_ = nullptr;
  CStopLayer* sourceLayers_ = nullptr;
};

}  // namespace UEPExp
