// One embroidery design: its stop layers in sewing order, its id and name,
// its recalculation parameters and the cached extents of its entries. The
// designs of a combined design form a singly linked list; the combined design
// owns them and is their owner, which a design knows only as what it needs
// of the list (`IDesignOwner`). A design owns its layers.
//
// A design is read from the expanded stitch format: a design file carries no
// object header, so the design is a plain serializable object over the raw
// bytes, and reading it runs `decode`. A stream may hold several designs: the
// decoder then starts further designs and links them after this one, and
// reading decodes into each in turn. Variants with another file format
// replace `decode`. Writing goes through the combined design only.
//
// Bytes are outside input. The end of the file ends a stream as its end
// token does (many programs write none), but only after a whole pair that
// completes what came before it. A file that ends inside a pair or after a
// token that takes a pair, or whose designs put no stitch into the fabric,
// is a damaged design: reading
// refuses the stream (bad format, with the reason as its failure text), so
// that the reader it came through answers that it could not read it; the
// design keeps what was decoded and the reason.
//
// Scaling. The design keeps the scale applied since its stitches were last
// recalculated; beyond 0.9 to 1.21 in either axis (or with active
// recalculation parameters) it needs a recalculation. The first scaling
// keeps an unscaled copy of the layers, the source layers, which rotations
// and moves follow and scalings leave alone; a recalculation sends them with
// the scale factors, and its result replaces the stitches.
#pragma once

#include <cstdint>
#include <string>

#include "core/msbi/eby_stitch_data.h"
#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/design.h"
#include "serialization/bti/byte_array.h"
#include "serialization/seri/complex_type.h"

namespace oxf {
class OMThread;
}

namespace UEPExp {

class CDesign;
class CUepRecalculateStitchData;

// What a design needs of the list that owns it: the list's first design, to
// walk every design, and the splitting of long moves over all of them after
// the design's stitches changed.
class IDesignOwner {
 public:
  virtual CDesign* getFirstDesign() const noexcept = 0;
  // Cuts the long moves of all designs into hidden jumps.
  virtual void splitLongMoves() = 0;

 protected:
  IDesignOwner() = default;
  ~IDesignOwner() = default;
  IDesignOwner(const IDesignOwner&) = default;
  IDesignOwner& operator=(const IDesignOwner&) = default;
};

class CDesign : public UEPI::IDesign, public SERI::ISerializable {
 public:
  // Passes a recalculation's progress on to the caller and applies its
  // result to the design before the caller hears that it finished.
  class CRecalculateStitchDataProgressCB final : public UEPI::IUepProgressCB {
   public:
    // The design must not be none (assertion).
    explicit CRecalculateStitchDataProgressCB(CDesign* design);
    void onProgress(std::int32_t percent) override;
    void onFinished(bool success) override;
    void setClient(UEPI::IUepProgressCB* client) noexcept { client_ = client; }
    void setRecalculator(CUepRecalculateStitchData* recalculator) noexcept { recalculator_ = recalculator; }

   private:
    CDesign* design_;
    CUepRecalculateStitchData* recalculator_ = nullptr;
    UEPI::IUepProgressCB* client_ = nullptr;
  };

  static constexpr double kMaximumScale = 1.21;
  static constexpr double kMinimumScale = 0.9;

  // The id comes from a process-wide counter that starts at 1.
  explicit CDesign(oxf::OMThread* recalculationThread = nullptr);
  ~CDesign() override;
  CDesign(const CDesign&) = delete;
  CDesign& operator=(const CDesign&) = delete;

  // The class name the design is streamed under.
  const char* getClassName() const { return "CDesign"; }
  // Decodes the stream into this design, and into each design the decoding
  // starts, from (0, 0); a damaged design refuses the stream.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // What the last read's stream failed on, in words; empty when it read.
  const std::string& getReadFailure() const noexcept { return readFailure_; }
  // Whether the last read took the stream to its end without a failure: a
  // file reader then tells that it could not read on, which is no fault of
  // a design that the end of its file ends.
  bool wasReadToTheEnd() const noexcept { return readToTheEnd_; }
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
  // Active parameters keep the source layers from now on.
  void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override;
  std::int32_t getDesignId() const override { return designId_; }
  const char* getName() const override { return name_.empty() ? nullptr : name_.c_str(); }
  std::int32_t countLeadingMoves() override;
  UEPI::ILetteringData* getLetteringData() override { return nullptr; }
  UEPI::TStopLayerIteratorAccess getStopLayerIterator() override;
  // A scale outside the band, or active parameters.
  bool needsRecalculation() override;
  // Starts the recalculation of the source layers with the scale factors
  // and answers its stop; without need, source layers or thread the client
  // hears `onFinished`(true) at once and none is answered.
  UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* client) override;
  // Moves a later layer of the same thread right behind an earlier one
  // unless it overlaps a layer in between; always true.
  bool mergeSameThreadLayers() override;
  void clearStartMarker() override;
  void setName(const char* name) override;
  // Only designs with an owner are transformed (assertion), by positive
  // scale factors (assertion).
  void transform(const UEPI::CDesignTransformation& transformation) override;

  // A new design with a new id and no owner: copies of the layers and
  // source layers, the same thread, scale, parameters and name; none when
  // it cannot be made.
  virtual CDesign* copy() const;
  // Setting none gives up the recalculator, detached from its caller.
  virtual void setRecalculationThread(oxf::OMThread* thread);

  // Replaces the stitches by the stitch data of a recalculation: the new
  // layers start where the old first entry was. The design must have an
  // owner (assertion). Without stitch data the stitches stay.
  void applyRecalculationResult(const MSBI::TEbyStitchDataPtr& result);
  double getScaleX() const noexcept { return scaleX_; }
  double getScaleY() const noexcept { return scaleY_; }
  CStopLayer* getSourceLayers() const noexcept { return sourceLayers_; }

  const UEPI::CRecalculationParameters& getRecalculationParameters() const noexcept {
    return recalculationParameters_;
  }
  CDesign* getNext() const noexcept { return next_; }
  void setNext(CDesign* next) noexcept { next_ = next; }
  IDesignOwner* getOwner() const noexcept { return owner_; }
  void setOwner(IDesignOwner* owner) noexcept { owner_ = owner; }
  oxf::OMThread* getRecalculationThread() const noexcept { return recalculationThread_; }
  CStopLayer* getFirstLayer() const noexcept { return firstLayer_; }
  // Appends the layer (which the design then owns) behind the last one;
  // the layers linked after it come along.
  void appendLayer(CStopLayer* layer) noexcept;
  // Appends the layers behind the last source layer, when there are source
  // layers; answers whether it did.
  bool appendSourceLayers(CStopLayer* layers) noexcept;
  // Hands the layers, or the source layers, to the caller: the design holds
  // none of them any more.
  CStopLayer* takeLayers() noexcept;
  CStopLayer* takeSourceLayers() noexcept;
  // Empties both extent caches: the next request computes them anew.
  void resetExtents() noexcept;

 protected:
  // A further design of the same stream: same owner and recalculation
  // thread, linked right after this one.
  CDesign* startNextDesign();

 private:
  void deleteLayers(CStopLayer*& first) noexcept;
  // The source layers from the stop layers, without hidden entries, unless
  // they exist.
  void keepSourceLayers();
  void releaseRecalculator() noexcept;
  // Copies of the layer and the layers after it; stops at a refusal.
  static CStopLayer* copyLayers(const CStopLayer* first);

  CDesign* next_ = nullptr;
  IDesignOwner* owner_ = nullptr;
  std::int32_t designId_;
  UEPI::CDesignRect stitchExtent_;
  UEPI::CDesignRect entryExtent_;
  std::string name_;
  std::string readFailure_;
  bool readToTheEnd_ = false;
  UEPI::CRecalculationParameters recalculationParameters_;
  oxf::OMThread* recalculationThread_;
  CStopLayer* firstLayer_ = nullptr;
  CStopLayer* sourceLayers_ = nullptr;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  CRecalculateStitchDataProgressCB* progress_ = nullptr;
  CUepRecalculateStitchData* recalculator_ = nullptr;
};

}  // namespace UEPExp
