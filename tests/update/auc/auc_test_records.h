// Test support of the update package: setting the data version through a
// version record, and records of any content in the shape of a backup entry
// (for the damaged ones a program of this system never writes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xml_stream.h"
#include "parameters/pari/parameter_set.h"
#include "update/auc/auc_version.h"

namespace auctest {

// The record text of a data version, as the stick holds it.
inline std::string versionRecord(std::uint32_t version, bool withApplication = true) {
  std::string text = "<AUCVersion ID=\"1 \"  VERSION=\"0 \">\n  <AucVersion>" + std::to_string(version) +
                     " </AucVersion>\n";
  if (withApplication) text += "  <ApplicationVersion>\"Other_V01.02.03\"</ApplicationVersion>\n";
  return text + "</AUCVersion>\n";
}

// Reads the record into the version; answers the streamer's state.
inline int readVersionRecord(AUC::CAUCVersion& record, const std::string& text) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  streamer.doReadObject(record);
  return streamer.getState();
}

// An element of any class and content.
class CFreeObject final : public SERI::IComplexType {
 public:
  explicit CFreeObject(std::string className) : className_(std::move(className)) {}
  const char* getClassName() const override { return className_.c_str(); }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<BTI::CByteArray> data("Data", &data_);
    context.addSimple(data);
  }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  BTI::CByteArray data_;

 private:
  std::string className_;
};

// A chunk of that many bytes, or an element of another class.
inline CFreeObject* chunk(std::int32_t size, const std::string& className = "AUCByteArray") {
  auto* object = new CFreeObject(className);
  object->data_.allocate(static_cast<std::uint16_t>(size));
  for (std::int32_t i = 0; i < size; ++i) object->data_.getData()[i] = static_cast<std::uint8_t>(i * 7);
  return object;
}

// An entry record as written, with its data held freely.
class CFreeEntry final : public SERI::IComplexType {
 public:
  class CData final : public SERI::IComplexType {
   public:
    ~CData() override {
      for (auto* element : elements_) delete element;
    }
    const char* getClassName() const override { return "AUCElementTreePackerData"; }
    void describe(SERI::ISerContext& context) override {
      SERI::CSimpleAttribute<std::uint16_t> id("RawDataObjectId", &rawId_);
      context.addSimple(id);
      SERI::CSimpleAttribute<std::uint32_t> version("RawDataVersion", &rawVersion_);
      context.addSimple(version);
      SERI::CComplexCollection<CFreeObject> data("Data", &elements_, nullptr);
      context.addCollection(data);
    }
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    std::uint16_t rawId_ = 1;
    std::uint32_t rawVersion_ = 1;
    std::vector<CFreeObject*> elements_;
  };

  explicit CFreeEntry(std::string name) : name_(std::move(name)) {}
  const char* getClassName() const override { return "AUCEntry"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> name("EntryName", &name_);
    context.addSimple(name);
    SERI::CComplexAttribute properties("PropertySet", &properties_);
    context.addComplex(properties);
    SERI::CComplexAttribute data("EntryData", &data_);
    context.addComplex(data);
  }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

  std::string name_;
  PARI::CReadParamSet properties_;
  CData data_;
};

}  // namespace auctest
