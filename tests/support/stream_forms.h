// Test support: an object written in one of the stream forms into a string,
// and read back from such a string, with the reader's final state.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/xml_stream.h"
#include "serialization/seri/xmlenv_stream.h"

namespace vyxtest {

enum class EStreamForm {
  eByteStream,
  eAttributeXml,
  // Framed by "root", as stored files are: read in the compact shape.
  eXmlenv,
};

// The object as a whole (class, id, version, attributes) in the form.
inline std::string writeInForm(EStreamForm form, SERI::IComplexType& object) {
  std::string out = form == EStreamForm::eXmlenv ? "<root>\r\n" : "";
  if (form == EStreamForm::eByteStream) {
    SERI::CBinaryBufferWriter writer(out);
    SERI::CObj2ByteStream(&writer).doWriteObject(object);
  } else {
    SERI::CStringBufferWriter writer(out);
    if (form == EStreamForm::eAttributeXml) {
      SERI::CObj2XMLStreamer(&writer).doWriteObject(object);
    } else {
      SERI::CObj2XMLENVStreamer(&writer).doWriteObject(object);
    }
  }
  if (form == EStreamForm::eXmlenv) out += "</root>\r\n";
  return out;
}

// Reads the object from what `writeInForm` wrote; answers the reader's state
// and, when asked, whether the reader is still good (a value cut short at the
// end of the input leaves the state as it was but the reader not good).
inline int readInForm(EStreamForm form, const std::string& text, SERI::IComplexType& object,
                      bool* good = nullptr) {
  const auto length = static_cast<std::int32_t>(text.size());
  const auto read = [&](SERI::IInputStreamer& streamer) {
    streamer.doReadObject(object);
    if (good != nullptr) *good = streamer.isGood();
    return streamer.getState();
  };
  if (form == EStreamForm::eByteStream) {
    SERI::CBinaryBufferReader reader(text.data(), length);
    SERI::CByteStream2Obj streamer(&reader);
    return read(streamer);
  }
  SERI::CStringBufferReader reader(text.data(), length);
  if (form == EStreamForm::eAttributeXml) {
    SERI::CXML2ObjStreamer streamer(&reader);
    return read(streamer);
  }
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  return read(streamer);
}

}  // namespace vyxtest
