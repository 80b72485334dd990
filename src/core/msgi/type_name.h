// The name of a C++ type as senders, receivers and their traces print it: the
// word "class", a blank, then the qualified name ("class ASL::CASL").
#pragma once

#include <string>
#include <typeinfo>

namespace MSGI {

// The printed name of the type; nested classes keep their "::" path.
std::string getTypeName(const std::type_info& type);

}  // namespace MSGI
