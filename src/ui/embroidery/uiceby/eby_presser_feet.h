// The presser feet the embroidery screens offer: their names as one
// comma-separated text, each foot shown as the picture "presser_foot_" +
// name and chosen by writing its name to VYX_PRESSER_FOOT_NAME.
//
// Factory data, a stored object ("EBY_UIPresserFeet", object 1) that the
// persistence manager reads, its text "Names". Without the object a warning
// says so and the list is empty.
//
// Threads: each user loads its own copy on its own thread and reads it
// there; nothing is shared.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"

namespace UICEby {

class CUICEbyPresserFeet final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EBY_UIPresserFeet";

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Reads the stored object through the persistence manager; false, with
  // a warning and no names, when there is none or it does not read.
  bool load();

  // The names, comma-separated.
  const std::string& getNames() const noexcept { return names_; }

 private:
  std::string names_;
};

}  // namespace UICEby
