// Test support: an object written in one of the stream forms into a string,
// and read back from such a string, with the reader's final state.
//
// Both are compiled once, in stream_forms.cpp (the test-support library
// vyx_test_runtime): the streamers' headers stay out of the test files.
#pragma once

#include <string>

#include "serialization/seri/streamer.h"

namespace SERI {
class IComplexType;
}

namespace vyxtest {

enum class EStreamForm {
  eByteStream,
  eAttributeXml,
  // Framed by "root", as stored files are: read in the compact shape.
  eXmlenv,
};

// The object as a whole (class, id, version, attributes) in the form.
std::string writeInForm(EStreamForm form, SERI::IComplexType& object);

// Reads the object from what `writeInForm` wrote; answers the reader's state
// (SERI::eStateOk and the others of streamer.h) and, when asked, whether the
// reader is still good (a value cut short at the end of the input leaves the
// state as it was but the reader not good).
int readInForm(EStreamForm form, const std::string& text, SERI::IComplexType& object,
               bool* good = nullptr);

}  // namespace vyxtest
