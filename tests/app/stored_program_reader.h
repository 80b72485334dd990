// Test support of the in-process runs: a catalogue entry of the storage
// devices that hands its stitch program to the element tree packer it is
// asked to fill, as the sewing screens' load of a combination reads one.
#pragma once

#include <cstdint>
#include <utility>

#include "stitchprogram/model/rez/element_tree_packer.h"
#include "storage/sddi/device_catalog_io.h"

namespace apptest {

class CStoredProgramReader final : public SDDI::CDeviceCatalogReader {
 public:
  CStoredProgramReader(REZ::TElementPtr program, std::uint16_t id) : program_(std::move(program)), id_(id) {}
  bool read(SERI::ISerializable& object) override {
    auto* packer = dynamic_cast<REZ::IElementTreePacker*>(&object);
    if (packer == nullptr) return false;
    packer->setCombination(program_);
    packer->setObjectId(id_);
    return true;
  }

 private:
  REZ::TElementPtr program_;
  std::uint16_t id_;
};

}  // namespace apptest
