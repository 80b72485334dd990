// fontgen: renders the screen's bitmap font pages from a TrueType font.
//
//   fontgen --cpp OUT [--font TTF]
//       writes the built-in 13- and 16-pixel pages as C++ arrays (the file
//       src/platform/peg/builtin_fonts.cpp is its output);
//   fontgen --file OUT --size PX --height ROWS [--bytes N] [--first C] [--last C] [--font TTF]
//       writes a font file of one page: the magic 0x34 0x12, 144 bytes of
//       header, then the page record (26-byte header, offset table, bitmap
//       size and bitmap), all little-endian;
//   fontgen --file OUT --size PX --height ROWS --codes LIST [--glyphs G] [--font TTF]
//       writes a font file of as many pages as the codes of LIST (decimal
//       numbers separated by white space) need: the sorted codes are cut
//       into runs of at most G (default 4000) codes, and each run makes a
//       page from its first to its last code, in which the codes between
//       that LIST does not name take no room.
//
// Glyphs are rendered in monochrome at the pixel size, character c of the
// page being Unicode c; each takes its advance width, and codes the font has
// no glyph for take none. A page is at most 65535 bit columns wide, what its
// 16-bit offsets can count.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Page {
  int ascent = 0;
  int height = 0;
  int bytesPerLine = 0;
  int first = 0;
  int last = 255;
  std::vector<std::uint16_t> offsets;
  std::vector<std::uint8_t> bitmap;
};

struct PageSpec {
  int pixelSize;
  int height;
  int bytesPerLine;  // 0: as narrow as the glyphs allow
  int first;
  int last;
  // The codes of the page that are rendered; none: every code.
  const std::vector<int>* only = nullptr;
};

// The widest page the 16-bit offsets can measure.
constexpr int kMaxColumns = 0xFFFF;

bool render(FT_Face face, const PageSpec& spec, Page& page, std::string& error) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixelSize))) {
    error = "cannot set the pixel size " + std::to_string(spec.pixelSize);
    return false;
  }
  // The baseline lies at the ascender, raised where the descender would not
  // fit below it.
  const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  const int baseline = std::min(ascender, spec.height - descender);
  struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bits;
  };
  if (spec.last - spec.first + 2 > 0xFFFF) {
    error = "the range " + std::to_string(spec.first) + " to " + std::to_string(spec.last) +
            " needs more offsets than a record counts";
    return false;
  }
  std::vector<Glyph> glyphs;
  int total = 0;
  for (int c = spec.first; c <= spec.last; ++c) {
    Glyph g;
    const bool wanted = spec.only == nullptr || std::binary_search(spec.only->begin(), spec.only->end(), c);
    const FT_UInt index = wanted ? FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) : 0;
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(slot->bitmap.width);
      g.rows = static_cast<int>(slot->bitmap.rows);
      g.pitch = slot->bitmap.pitch;
      const std::size_t size = static_cast<std::size_t>(std::abs(g.pitch)) * g.rows;
      g.bits.assign(slot->bitmap.buffer, slot->bitmap.buffer + size);
    }
    total += g.advance;
    glyphs.push_back(std::move(g));
  }
  page.ascent = spec.height;
  page.height = spec.height;
  page.first = spec.first;
  page.last = spec.last;
  if (total > kMaxColumns) {
    error = "the glyphs of " + std::to_string(spec.first) + " to " + std::to_string(spec.last) + " need " +
            std::to_string(total) + " bit columns, more than 16-bit offsets count";
    return false;
  }
  page.bytesPerLine = spec.bytesPerLine ? spec.bytesPerLine : (total + 7) / 8;
  if (total > page.bytesPerLine * 8) {
    error = "the glyphs need " + std::to_string(total) + " bit columns, more than " +
            std::to_string(page.bytesPerLine) + " bytes a line hold";
    return false;
  }
  page.offsets.clear();
  page.bitmap.assign(static_cast<std::size_t>(page.bytesPerLine) * page.height, 0);
  int x = 0;
  for (const Glyph& g : glyphs) {
    page.offsets.push_back(static_cast<std::uint16_t>(x));
    for (int r = 0; r < g.rows; ++r) {
      const int row = baseline - g.top + r;
      if (row < 0 || row >= page.height) continue;
      for (int col = 0; col < g.width; ++col) {
        const int px = g.left + col;
        if (px < 0 || px >= g.advance) continue;
        if (!((g.bits[static_cast<std::size_t>(r * std::abs(g.pitch) + col / 8)] >> (7 - col % 8)) & 1)) continue;
        const int bx = x + px;
        page.bitmap[static_cast<std::size_t>(row * page.bytesPerLine + bx / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (bx % 8));
      }
    }
    x += g.advance;
  }
  page.offsets.push_back(static_cast<std::uint16_t>(x));
  return true;
}

void writeArray(std::ostream& out, const char* type, const std::string& name,
                const std::vector<unsigned>& values, const std::string& size) {
  out << "constexpr " << type << ' ' << name << '[' << size << "] = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i % 12 == 0 ? "\n    " : " ") << values[i] << (i + 1 < values.size() ? "," : "");
  }
  out << "};\n";
}

std::string cppFile(const Page& p13, const Page& p16) {
  std::ostringstream out;
  out << "// The built-in font pages of the screen: 13 and 16 pixels, characters 0 to 255,\n"
         "// rendered from DejaVu Sans. Written by tools/fontgen (fontgen --cpp); do not\n"
         "// edit by hand.\n"
         "#include <cstdint>\n\n"
         "#include \"platform/peg/peg_font.h\"\n\n"
         "namespace peg {\n\n"
         "namespace {\n\n";
  for (const Page* p : {&p13, &p16}) {
    const std::string n = std::to_string(p->height);
    std::vector<unsigned> offsets(p->offsets.begin(), p->offsets.end());
    std::vector<unsigned> bits(p->bitmap.begin(), p->bitmap.end());
    writeArray(out, "std::uint16_t", "kOffsets" + n, offsets, std::to_string(offsets.size()));
    writeArray(out, "std::uint8_t", "kGlyphs" + n, bits,
               std::to_string(p->height) + " * " + std::to_string(p->bytesPerLine));
    out << "\n";
  }
  for (const Page* p : {&p13, &p16}) {
    const std::string n = std::to_string(p->height);
    out << "PegFont font" << n << "{1, " << p->ascent << ", 0, " << p->height << ", "
        << p->bytesPerLine << ", " << p->first << ", " << p->last << ", kOffsets" << n
        << ", nullptr, kGlyphs" << n << ", " << p->offsets.size() << ", " << p->bitmap.size()
        << "};\n";
  }
  out << "\n}  // namespace\n\n"
         "PegFont* builtinFont13() noexcept { return &font13; }\n"
         "PegFont* builtinFont16() noexcept { return &font16; }\n\n"
         "}  // namespace peg\n";
  return out.str();
}

void put16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::string fontFile(const std::vector<Page>& pages) {
  std::string out;
  out.push_back(static_cast<char>(0x34));
  out.push_back(static_cast<char>(0x12));
  out.append(144, '\0');
  for (const Page& p : pages) {
    out.push_back(1);  // type
    out.push_back(static_cast<char>(p.ascent));
    out.push_back(0);  // descent
    out.push_back(static_cast<char>(p.height));
    put16(out, static_cast<unsigned>(p.bytesPerLine));
    put16(out, static_cast<unsigned>(p.first));
    put16(out, static_cast<unsigned>(p.last));
    out.append(14, '\0');
    put16(out, static_cast<unsigned>(p.offsets.size()));
    for (std::uint16_t o : p.offsets) put16(out, o);
    const auto size = static_cast<unsigned>(p.bitmap.size());
    put16(out, size & 0xFFFF);
    put16(out, size >> 16);
    out.append(p.bitmap.begin(), p.bitmap.end());
  }
  return out;
}

// The codes of a list file, sorted and each once; false when it cannot be
// read or names a code beyond 16 bits.
bool readCodes(const std::string& path, std::vector<int>& codes, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the code list " + path;
    return false;
  }
  long code = 0;
  while (in >> code) {
    if (code < 0 || code > 0xFFFF) {
      error = "the code list names " + std::to_string(code) + ", beyond 16 bits";
      return false;
    }
    codes.push_back(static_cast<int>(code));
  }
  if (!in.eof() || codes.empty()) {
    error = "the code list " + path + " holds no list of decimal codes";
    return false;
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return true;
}

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << content;
  return static_cast<bool>(f);
}

int usage() {
  std::cerr << "usage: fontgen --cpp OUT [--font TTF]\n"
               "       fontgen --file OUT --size PX --height ROWS [--bytes N] [--first C]"
               " [--last C] [--font TTF]\n"
               "       fontgen --file OUT --size PX --height ROWS --codes LIST [--glyphs G] [--font TTF]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cppOut, fileOut, codesPath, fontPath = kDefaultFont;
  PageSpec spec{0, 0, 0, 0, 255};
  int glyphsPerPage = 4000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    if (a == "--cpp") cppOut = v;
    else if (a == "--file") fileOut = v;
    else if (a == "--font") fontPath = v;
    else if (a == "--size") spec.pixelSize = std::atoi(v);
    else if (a == "--height") spec.height = std::atoi(v);
    else if (a == "--bytes") spec.bytesPerLine = std::atoi(v);
    else if (a == "--first") spec.first = std::atoi(v);
    else if (a == "--last") spec.last = std::atoi(v);
    else if (a == "--codes") codesPath = v;
    else if (a == "--glyphs") glyphsPerPage = std::atoi(v);
    else return usage();
  }
  if (cppOut.empty() == fileOut.empty()) return usage();
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
    std::cerr << "fontgen: cannot open the font " << fontPath << "\n";
    return 1;
  }
  std::string error;
  int rc = 0;
  if (!cppOut.empty()) {
    Page p13, p16;
    // The built-in pages: 13 rows of 163 bytes and 16 rows of 213 bytes.
    if (!render(face, {10, 13, 163, 0, 255}, p13, error) ||
        !render(face, {12, 16, 213, 0, 255}, p16, error) || !writeFile(cppOut, cppFile(p13, p16))) {
      rc = 1;
    }
  } else {
    std::vector<Page> pages;
    std::vector<int> codes;
    if (spec.pixelSize <= 0 || spec.height <= 0 || spec.first < 0 || spec.last < spec.first ||
        spec.last > 0xFFFF || glyphsPerPage <= 0) {
      error = "the page needs a pixel size, a height, a range of codes and a positive glyph count";
      rc = 1;
    } else if (codesPath.empty()) {
      pages.emplace_back();
      if (!render(face, spec, pages.back(), error)) rc = 1;
    } else if (!readCodes(codesPath, codes, error)) {
      rc = 1;
    } else {
      spec.only = &codes;
      for (std::size_t i = 0; i < codes.size() && rc == 0; i += static_cast<std::size_t>(glyphsPerPage)) {
        const std::size_t end = std::min(codes.size(), i + static_cast<std::size_t>(glyphsPerPage));
        spec.first = codes[i];
        spec.last = codes[end - 1];
        pages.emplace_back();
        if (!render(face, spec, pages.back(), error)) rc = 1;
      }
    }
    if (rc == 0 && !writeFile(fileOut, fontFile(pages))) rc = 1;
  }
  if (rc != 0) std::cerr << "fontgen: " << (error.empty() ? "cannot write the output" : error) << "\n";
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return rc;
}
