// A collection attribute of the backup records: a vector of owned objects
// of one class, created through a factory. Records come from the memory
// stick, so an element that does not come out as an object of that class
// fails the read (the streamer's state and failure text say which element)
// instead of being left out: a restore must not go on with part of a
// record.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace AUC {

template <class T>
class TStrictCollection final : public SERI::ICollectionAttribute {
 public:
  TStrictCollection(const char* name, std::vector<T*>* elements, SERI::IComplexTypeFactory* factory)
      : ICollectionAttribute(name, static_cast<std::int32_t>(elements->size())),
        elements_(elements),
        factory_(factory) {}

  // Reads into the empty vector (else an assertion failure); what was read
  // before a failure stays in it, for its owner to delete.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    TCSI::assertThat(elements_->empty(), "auc/defaultconfig/tstrictcollection");
    for (std::int32_t index = 0; index < getSize() && SERI::canContinue(streamer); ++index) {
      SERI::ISerContext& context = streamer.getContext();
      SERI::IComplexType* slot = nullptr;
      SERI::CComplexAttribute element("Element", &slot, factory_);
      context.addComplex(element);
      streamer.releaseContext();
      if (T* typed = dynamic_cast<T*>(slot)) {
        elements_->push_back(typed);
        continue;
      }
      delete slot;
      streamer.refuseInput(std::string("\"") + getName() + "\": element " + std::to_string(index) +
                           " is no " + elementClassName());
      break;
    }
    setSize(static_cast<std::int32_t>(elements_->size()));
    return streamer;
  }

  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    for (T* object : *elements_) {
      SERI::ISerContext& context = streamer.getContext();
      SERI::CComplexAttribute element("Element", object);
      context.addComplex(element);
      streamer.releaseContext();
    }
    return streamer;
  }

 private:
  static std::string elementClassName() {
    if constexpr (std::is_default_constructible_v<T>) {
      return T().getClassName();
    } else {
      return T::kClassName;
    }
  }

  std::vector<T*>* elements_;
  SERI::IComplexTypeFactory* factory_;
};

}  // namespace AUC
