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
  const bool read = input_->getState() == SERI::eStateOk;
  if (IAdxEmmReaderDoneCallback* done = done_.exchange(nullptr)) {
    done->onReadDone(read ? std::string() : input_->getFailureText());
  }
  return read;
}

}  // namespace ADX
