// The check of an object archive file from outside (a backup's copy of an
// archive) before it takes the place of the machine's own: it is read as
// the next start would read it, and nothing of it is written, renamed or
// deleted.
#pragma once

#include <string>

#include "storage/pla/class_class.h"

namespace PLA {

// Whether the file (a path of the file access) holds a flash file archive
// that reads whole: no header that opens no whole record, no record cut
// short at the end, and every object of a class that the catalog keeps in
// the named archive reads as its load would (`checkStoredObject`). An empty
// or missing file holds no object and passes; objects of classes that the
// catalog does not keep there are never loaded, and are only listed. False,
// with the reason (the first fault found), otherwise.
bool checkArchiveFile(const std::string& file, const std::string& archiveName,
                      const IClassClass::TCatalog& catalog, std::string& why);

}  // namespace PLA
