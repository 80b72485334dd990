// What the rest of the system sees of an embroidery design: designs, the
// combined design (every design placed in the hoop), stop layers (the
// stitches of one thread), thread data, and the callbacks of a stitch-data
// recalculation. The user interface reads, places, transforms and exports
// designs only through these interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "designs/uepi/design_rect.h"
#include "designs/uepi/design_transformation.h"
#include "designs/uepi/iterators.h"
#include "designs/uepi/recalculation_parameters.h"

namespace PARI {
class CParameter;
class IParameterSet;
}  // namespace PARI
namespace PCC {
class CCatalogEntry;
}
namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
}  // namespace SDDI
namespace SERI {
class IInputStreamer;
class IOutputStreamer;
}  // namespace SERI
namespace FSAI {
class IWriter;
}

namespace UEPI {

using TStitchIteratorAccess = CIteratorAccess<IStitchIterator*>;
using TStopLayerIteratorAccess = CIteratorAccess<IStopLayerIterator*>;
using TDesignIteratorAccess = CIteratorAccess<IDesignIterator*>;

// The colour and name of a thread. Two layers carry the same thread when
// red, green, blue, chart name and thread number are equal.
class IThreadData {
 public:
  virtual ~IThreadData() = default;
  virtual std::uint8_t getBlue() const = 0;
  virtual std::uint8_t getGreen() const = 0;
  virtual std::uint8_t getRed() const = 0;
  virtual const std::string& getChartName() const = 0;
  virtual const std::string& getThreadNumber() const = 0;
  virtual const std::string& getThreadName() const = 0;
  virtual void setBlue(std::uint8_t blue) = 0;
  virtual void setGreen(std::uint8_t green) = 0;
  virtual void setRed(std::uint8_t red) = 0;
  virtual void setChartName(const std::string& name) = 0;
  virtual void setThreadNumber(const std::string& number) = 0;
  virtual void setThreadName(const std::string& name) = 0;
};

// What designs and stop layers have in common.
class IDesignElement {
 public:
  virtual ~IDesignElement() = default;
  // Deletes all content.
  virtual void clear() = 0;
  // With stitchesOnly, only visible plain stitches count.
  virtual CDesignRect getExtent(bool stitchesOnly) = 0;
  virtual TStitchIteratorAccess getStitchIterator() = 0;
};

class IStopLayer : public IDesignElement {
 public:
  virtual IThreadData* getThreadData() = 0;
};

// Progress of a recalculation, told to its caller.
class IUepProgressCB {
 public:
  virtual ~IUepProgressCB() = default;
  virtual void onProgress(std::int32_t /*percent*/) {}
  virtual void onFinished(bool /*success*/) {}
};

// Stops running recalculations.
class IUepStopWorkCB {
 public:
  virtual ~IUepStopWorkCB() = default;
  virtual void stopWork() = 0;
};

// The text and layout of a lettering design.
class ILetteringData {
 public:
  virtual ~ILetteringData() = default;
  virtual const std::string& getText() const = 0;
  virtual void setArc(std::int32_t mode, float curvature) = 0;
  virtual void setSpacing(std::int32_t spacing) = 0;
  virtual void setText(const std::string& text) = 0;
};

class IDesign : public IDesignElement {
 public:
  virtual void setRecalculationParameters(const CRecalculationParameters& parameters) = 0;
  virtual std::int32_t getDesignId() const = 0;
  // The name, or none.
  virtual const char* getName() const = 0;
  // The number of entries before the first plain stitch.
  virtual std::int32_t countLeadingMoves() = 0;
  // Only a lettering design has lettering data.
  virtual ILetteringData* getLetteringData() = 0;
  virtual TStopLayerIteratorAccess getStopLayerIterator() = 0;
  virtual bool needsRecalculation() = 0;
  // The handle that stops the recalculation started, or none.
  virtual IUepStopWorkCB* recalculateStitchData(IUepProgressCB* progress) = 0;
  virtual bool mergeSameThreadLayers() = 0;
  virtual void clearStartMarker() {}
  virtual void setName(const char* name) = 0;
  virtual void transform(const CDesignTransformation& transformation) = 0;
};

// Every design placed in the hoop, as one design.
class ICombinedDesign : public IDesign {
 public:
  using TCatalogReaderPtr = MMU::CRcPtr<SDDI::CDeviceCatalogReader>;
  using TCatalogWriterPtr = MMU::CRcPtr<SDDI::CDeviceCatalogWriter>;
  using TCatalogEntryPtr = MMU::CRcPtr<PCC::CCatalogEntry>;
  using TParameterPtr = MMU::CRcPtr<PARI::CParameter>;

  virtual IDesign* addDesignFromStitches(TStitchIteratorAccess stitches, std::int32_t afterDesignId) = 0;
  virtual IDesign* copyDesign(std::int32_t designId, std::int32_t afterDesignId) = 0;
  virtual void removeDesign(std::int32_t designId) = 0;
  // A new parameter with the thread colour data of all stop layers.
  virtual TParameterPtr getColourInformation() = 0;
  // The first design with the id, or none.
  virtual IDesign* findDesign(std::int32_t designId);
  virtual TDesignIteratorAccess getDesignIterator() = 0;
  // The design at the index counted from 0, or none.
  virtual IDesign* getDesignAt(std::int16_t index);
  // The stop layer at the index counted from 0 over all designs, or none.
  virtual IStopLayer* getStopLayerAt(std::int16_t index);
  virtual IDesign* loadAndAddDesign(SERI::IInputStreamer& input, PARI::IParameterSet* properties,
                                    std::int32_t afterDesignId) = 0;
  virtual IDesign* loadAndAddDesign(const TCatalogReaderPtr& reader, const TCatalogEntryPtr& entry,
                                    std::int32_t afterDesignId) = 0;
  virtual IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer& input,
                                             PARI::IParameterSet* properties,
                                             std::int32_t afterDesignId) = 0;
  virtual IDesign* loadAndAddLetteringDesign(const TCatalogReaderPtr& reader,
                                             const TCatalogEntryPtr& entry,
                                             std::int32_t afterDesignId) = 0;
  // Why the last load answered none, in words: empty when it loaded or
  // nothing was said. Default: empty.
  virtual std::string getLoadFailure() const;
  // Whether the last load answered none because the design does not fit
  // into the room left for designs. Default: false.
  virtual bool didLoadFailForMemory() const;
  // Nothing to merge by default.
  virtual bool mergeDesigns(std::int32_t designId, std::int32_t otherDesignId);
  virtual void exportSvg(FSAI::IWriter& writer, TStitchIteratorAccess outline) = 0;
  virtual void writeTo(SERI::IOutputStreamer& output) = 0;
  virtual void writeTo(const TCatalogWriterPtr& writer) = 0;
};

}  // namespace UEPI
