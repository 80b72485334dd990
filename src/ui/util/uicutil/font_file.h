// The screen's bitmap fonts read from font files of the data root.
//
// A font file is little-endian: the magic bytes 0x34 0x12, 144 header bytes
// that are not read, then page records to the end of the file. A record is a
// 26-byte header (type, ascent, descent, height, bytes per line, first and
// last code, 14 unread bytes, the offset count N), N 16-bit offsets, the
// bitmap size S and S bitmap bytes. A record with S = 0 ends the font.
//
// N and S are taken as stored, not checked against the page's range and
// height. A record that declares more offsets than the file still holds, or
// a bitmap larger than both the rest of the file and the page's own height
// times bytes per line, is refused with a trace line before anything is
// allocated for it; a bitmap the file ends inside stays, its missing bytes
// zero, and reading ends there.
//
// Ownership: the pages, offset tables and bitmaps stay in a process-wide
// store until the process ends; the fonts hand out pointers into it.
//
// Threads: the screen window thread only.
#pragma once

#include <string>

#include "platform/peg/peg_font.h"

namespace UICUtil {

// The first page of the font's chain, or null when no page could be read.
// The name is relative to the data root.
peg::PegFont* loadFontFile(const std::string& fileName);

namespace detail {
// Frees every page loaded so far: for a program that loads untrusted files
// over and over (the fuzz target), never while a font is in use.
void releaseLoadedFonts() noexcept;
}  // namespace detail

}  // namespace UICUtil
