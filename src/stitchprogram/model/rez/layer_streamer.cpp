#include "stitchprogram/model/rez/layer_streamer.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

constexpr const char* kEntryName = "dummy";

// The walk over the elements that have an entry: levels 1 to 3, depth
// first from the root.
class CEntryWalk {
 public:
  explicit CEntryWalk(AElement* root) : pointer_(root, false) {
    element_ = pointer_.goToRoot();
    skipActions();
  }
  AElement* get() const noexcept { return element_; }
  void next() {
    if (element_->getLevel() == 3) {
      // Past the segment's actions at once: the next segment, else the
      // next pattern, else the end.
      AElement* sibling = pointer_.goToNextSibling();
      if (sibling == nullptr && pointer_.goToParent() != nullptr) {
        sibling = pointer_.goToNextSibling();
      }
      element_ = sibling;
      return;
    }
    element_ = pointer_.goToNext();
    skipActions();
  }

 private:
  void skipActions() {
    while (element_ != nullptr && element_->getLevel() >= 4) element_ = pointer_.goToNext();
  }

  CElementPointer pointer_;
  AElement* element_ = nullptr;
};

// One entry through the streamer's context, in either direction.
template <class TStreamer>
void streamEntry(TStreamer& streamer, PARI::CRwParamSet& set, std::int32_t layer) {
  SERI::ISerContext& context = streamer.getContext();
  PARI::CParameterSetValueStreamer entry(kEntryName, set, layer);
  context.addCollection(entry);
  streamer.releaseContext();
}

// A stored repeat count is where the last run stopped; a program read anew
// starts counting from the beginning.
void restartRepeatCount(const AElement& element) {
  const PARI::TParameterPtr count = element.getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT);
  if (!count.isNull()) count->setTempLong(0);
}

}  // namespace

// ---- CPropertyLayerStreamer ----

CPropertyLayerStreamer::CPropertyLayerStreamer(const char* name, const TElementPtr& root,
                                               std::int32_t layer)
    : ICollectionAttribute(name, countEntries(root.get())), root_(root), layer_(layer) {
  TCSI::assertThat(!root_.isNull(), kAssertSource);
}

CPropertyLayerStreamer::~CPropertyLayerStreamer() = default;

std::int32_t CPropertyLayerStreamer::countEntries(AElement* root) {
  std::int32_t count = 0;
  if (root == nullptr) return count;
  for (CEntryWalk walk(root); walk.get() != nullptr; walk.next()) ++count;
  return count;
}

void CPropertyLayerStreamer::setRoot(const TElementPtr& root) {
  TCSI::assertThat(!root.isNull(), kAssertSource);
  root_ = root;
  setSize(countEntries(root_.get()));
}

SERI::IOutputStreamer& CPropertyLayerStreamer::write(SERI::IOutputStreamer& streamer) {
  std::int32_t written = 0;
  for (CEntryWalk walk(root_.get());
       walk.get() != nullptr && written < getSize() && SERI::canContinue(streamer); walk.next()) {
    PARI::CRwParamSet* set = walk.get()->getProperties();
    PARI::CRwParamSet empty;
    streamEntry(streamer, set != nullptr ? *set : empty, layer_);
    ++written;
  }
  return streamer;
}

SERI::IInputStreamer& CPropertyLayerStreamer::read(SERI::IInputStreamer& streamer) {
  std::int32_t left = getSize();
  for (CEntryWalk walk(root_.get());
       walk.get() != nullptr && left > 0 && SERI::canContinue(streamer); walk.next(), --left) {
    AElement& element = *walk.get();
    PARI::CRwParamSet* set = element.getProperties();
    PARI::CRwParamSet scratch;
    streamEntry(streamer, set != nullptr ? *set : scratch, layer_);
    restartRepeatCount(element);
  }
  for (; left > 0 && SERI::canContinue(streamer); --left) {
    PARI::CRwParamSet surplus;
    streamEntry(streamer, surplus, layer_);
  }
  return streamer;
}

// ---- CCombinationLayerStreamer ----

CCombinationLayerStreamer::CCombinationLayerStreamer(std::int32_t takenOutId)
    : ICollectionAttribute("Properties", 0), takenOutId_(takenOutId) {}

CCombinationLayerStreamer::~CCombinationLayerStreamer() { deleteSets(); }

void CCombinationLayerStreamer::deleteSets() {
  for (PARI::CRwParamSet* set : sets_) delete set;
  sets_.clear();
}

SERI::IInputStreamer& CCombinationLayerStreamer::read(SERI::IInputStreamer& streamer) {
  deleteSets();
  for (std::int32_t left = getSize(); left > 0 && SERI::canContinue(streamer); --left) {
    sets_.push_back(new PARI::CRwParamSet);
    streamEntry(streamer, *sets_.back(), PARI::DEFAULT);
  }
  setSize(static_cast<std::int32_t>(sets_.size()));
  return streamer;
}

SERI::IOutputStreamer& CCombinationLayerStreamer::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertThat(getSize() == static_cast<std::int32_t>(sets_.size()), kAssertSource);
  for (PARI::CRwParamSet* set : sets_) {
    TCSI::assertThat(set != nullptr, kAssertSource);
    set->removeParameter(takenOutId_);
    streamEntry(streamer, *set, PARI::DEFAULT);
  }
  return streamer;
}

}  // namespace REZ
