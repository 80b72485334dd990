#include "support/stream_forms.h"

#include <cstdint>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/xml_stream.h"
#include "serialization/seri/xmlenv_stream.h"

namespace vyxtest {

std::string writeInForm(EStreamForm form, SERI::IComplexType& object) {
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

int readInForm(EStreamForm form, const std::string& text, SERI::IComplexType& object, bool* good) {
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
