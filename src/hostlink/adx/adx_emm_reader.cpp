#include "hostlink/adx/adx_emm_reader.h"

#include "serialization/seri/buffered_file.h"

namespace ADX {

CAdxEmmReader::CAdxEmmReader(IAdxEmmReaderDoneCallback* done, const std::shared_ptr<CRequestBody>& body)
    : done_(done),
      input_(std::make_unique<SERI::CTextFileInput>(
          SERI::CTextFileInput::TReaderPtr(new CRequestBodyReader(body)), SERI::eFormatBinary)) {}

CAdxEmmReader::~CAdxEmmReader() {
  if (IAdxEmmReaderDoneCallback* done = done_.exchange(nullptr)) done->onCancel();
  input_.reset();
}

bool CAdxEmmReader::read(SERI::ISerializable& object) {
  object.read(*input_);
  if (IAdxEmmReaderDoneCallback* done = done_.exchange(nullptr)) done->onReadDone();
  return true;
}

}  // namespace ADX
