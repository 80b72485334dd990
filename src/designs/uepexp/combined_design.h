// The combined design: every design placed in the hoop, as one ordered list
// (the sewing order). It owns its designs and is their owner. It loads
// designs from storage, and writes itself back as one expanded-format stream
// with the thread colour data of all its stop layers beside it.
//
// As a serializable object it is the byte stream of the expanded format under
// the class name "CDesign", without an object header: writing produces the
// stream, reading one is a programming error (designs are read one by one).
//
// Encoding relies on every move between consecutive entries being at most
// 127 in each axis. When one is longer (a long jump of a freshly read
// design), writing first splits the long moves of all designs into hidden
// jumps, which the designs keep.
//
// Recalculation. All designs whose scale needs it are recalculated in one
// bus request; the caller hears one progress over all of them and one
// `onFinished` when the last has finished, on the thread that ran the
// recalculations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "designs/uepexp/design.h"
#include "designs/uepi/design.h"
#include "serialization/seri/complex_type.h"

namespace UEPExp {

class CCombinedDesign final : public UEPI::ICombinedDesign,
                              public SERI::ISerializable,
                              public UEPI::IUepStopWorkCB,
                              public IDesignOwner {
 public:
  // The progress of one recalculation over several designs: each design's
  // share counts equally. Deletes itself when the last design finished.
  class CRecalculateStitchDataProgressCB final : public UEPI::IUepProgressCB {
   public:
    // The count must be above 0 (assertion).
    CRecalculateStitchDataProgressCB(std::int32_t count, UEPI::IUepProgressCB* client);
    void onProgress(std::int32_t percent) override;
    // The last one tells the client, waits 500 ms and deletes this object.
    void onFinished(bool success) override;

   private:
    bool success_ = true;
    std::int32_t remaining_;
    std::int32_t total_;
    UEPI::IUepProgressCB* client_;
  };

  CCombinedDesign() = default;
  ~CCombinedDesign() override;
  CCombinedDesign(const CCombinedDesign&) = delete;
  CCombinedDesign& operator=(const CCombinedDesign&) = delete;

  const char* getClassName() const { return "CDesign"; }
  // A combined design is never read (assertion).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // The expanded stitch stream of all designs, byte by byte.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

  // IDesignElement
  // Deletes every design.
  void clear() override;
  // The union of the designs' extents; empty without designs.
  UEPI::CDesignRect getExtent(bool stitchesOnly) override;
  // Over all designs in order.
  UEPI::TStitchIteratorAccess getStitchIterator() override;
  // IDesign
  void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override;
  std::int32_t getDesignId() const override { return 0; }
  const char* getName() const override { return nullptr; }
  // The first design's; 0 without designs.
  std::int32_t countLeadingMoves() override;
  UEPI::ILetteringData* getLetteringData() override { return nullptr; }
  UEPI::TStopLayerIteratorAccess getStopLayerIterator() override;
  bool needsRecalculation() override { return true; }
  // Recalculates every design that needs it in one bus request; answers
  // this object as the stop, or none (the client has heard `onFinished`
  // (true)) when no design needs it.
  UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* client) override;
  // Sews the layers of one thread one after the other where their stitches
  // allow it, in one design; false when nothing can be joined.
  bool mergeSameThreadLayers() override;
  void clearStartMarker() override {}
  void setName(const char*) override {}
  // Passed to every design.
  void transform(const UEPI::CDesignTransformation& transformation) override;
  // ICombinedDesign
  // A design of one default layer holding the coordinates; none (and no
  // design) when an entry is refused.
  UEPI::IDesign* addDesignFromStitches(UEPI::TStitchIteratorAccess stitches, std::int32_t afterDesignId) override;
  // A copy of the design with the id, or (id 0 or below) one design with
  // copies of the layers of all designs; none when there is nothing to copy.
  UEPI::IDesign* copyDesign(std::int32_t designId, std::int32_t afterDesignId) override;
  // Unlinks and deletes the design with the id (nothing when there is none),
  // then splits the moves again, as the removed design's neighbours meet.
  void removeDesign(std::int32_t designId) override;
  // A new parameter 79 with the colour data of every stop layer; none when
  // the data would exceed 65535 bytes.
  TParameterPtr getColourInformation() override;
  UEPI::TDesignIteratorAccess getDesignIterator() override;
  // Always an expanded-format design, read from the streamer and coloured
  // from the set's parameter 79.
  UEPI::IDesign* loadAndAddDesign(SERI::IInputStreamer& input, PARI::IParameterSet* properties,
                                  std::int32_t afterDesignId) override;
  // A DST design when the entry's name ends in ".dst" (any case), else an
  // expanded-format one, read through the reader and coloured from the
  // entry's property 79.
  UEPI::IDesign* loadAndAddDesign(const TCatalogReaderPtr& reader, const TCatalogEntryPtr& entry,
                                  std::int32_t afterDesignId) override;
  // A lettering design whose font is read from the streamer, with the
  // supported characters from the set's parameter 145 (else an error line).
  UEPI::IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer& input, PARI::IParameterSet* properties,
                                           std::int32_t afterDesignId) override;
  // The same through the reader, with the entry's property 145.
  UEPI::IDesign* loadAndAddLetteringDesign(const TCatalogReaderPtr& reader, const TCatalogEntryPtr& entry,
                                           std::int32_t afterDesignId) override;
  std::string getLoadFailure() const override { return loadFailure_; }
  bool didLoadFailForMemory() const override { return loadFailedForMemory_; }
  // Moves the layers of the second design behind those of the first, which
  // must have layers, and removes the second.
  bool mergeDesigns(std::int32_t designId, std::int32_t otherDesignId) override;
  // A picture of the hoop outline and the stitches, y upwards, in 0.1 mm.
  void exportSvg(FSAI::IWriter& writer, UEPI::TStitchIteratorAccess outline) override;
  // The expanded stitch stream through the streamer.
  void writeTo(SERI::IOutputStreamer& output) override;
  // The same stream through the storage writer.
  void writeTo(const TCatalogWriterPtr& writer) override;
  // IUepStopWorkCB
  // Stops the recalculations started last.
  void stopWork() override;

  // Puts the design, which may head a chain of designs, into the list: first
  // (afterDesignId below 0, or an empty list), last (0), or right after the
  // design with that id (last when there is none). The list owns them.
  void insertDesign(CDesign* design, std::int32_t afterDesignId);
  // Stores the thread and hands it to every design.
  void setRecalculationThread(oxf::OMThread* thread);
  // IDesignOwner
  CDesign* getFirstDesign() const noexcept override { return first_; }
  // Cuts the long moves of all designs into hidden jumps, with one at each
  // layer start.
  void splitLongMoves() override;
  // Marks the automatic stops over all designs.
  void markTrims();

 private:
  // Reads the design, applies the colour property when it holds colour
  // data (else a warning), inserts it and marks automatic stops. A design
  // that cannot be read is deleted (an error line) and none is answered.
  UEPI::IDesign* readAndAdd(CDesign* design, const std::function<bool(CDesign&)>& readDesign,
                            const std::string& name, const PARI::CParameter* colours, std::int32_t afterDesignId);
  // Reads the lettering design's font with the supported characters of the
  // property (else an error line) and inserts it; a font that cannot be
  // read is deleted (an error line) and none is answered.
  UEPI::IDesign* readAndAddLettering(const std::function<bool(CDesign&)>& readDesign, const std::string& name,
                                     const PARI::CParameter* characters, std::int32_t afterDesignId);
  // Has the design read; when that fails, deletes it with the designs the
  // reading started, writes the error line of `who` naming the `what`
  // ("design", "font") with its file's name (when there is one) and why it
  // was refused (when the design said why), keeps that as the load's
  // failure and answers false.
  bool readOrDelete(CDesign* design, const std::function<bool(CDesign&)>& readDesign, const char* who,
                    const char* what, const std::string& name);
  // Whether some move between consecutive entries exceeds 127.
  bool hasLongMoves() const;

  oxf::OMThread* recalculationThread_ = nullptr;
  CDesign* designWithId(std::int32_t designId) const noexcept;

  CDesign* first_ = nullptr;
  std::vector<UEPI::IUepStopWorkCB*> stopWork_;
  std::string loadFailure_;
  bool loadFailedForMemory_ = false;
};

}  // namespace UEPExp
