// A lettering design: a text embroidered with the glyphs of an embroidery
// font, laid out glyph after glyph on a straight line or along an arc.
//
// The font is a design file in the expanded format in which every stop layer
// holds the stitches of one character. Which character each layer stands for
// comes separately, as a supported-characters string in the same order as the
// layers (the font file's catalog property 145); it must be handed over
// before the font is read. Reading moves every layer read into the glyph
// layers, so the design holds no stitches until a text is set.
//
// Layout. Only a glyph's steps are used, never its own start position: the
// text layer (the design's one stop layer) starts with two jumps at the
// start position, and each glyph continues from where the one before ended,
// shifted by the spacing. A glyph missing from the font is laid out with the
// space glyph, or skipped when there is none. After a layout only the glyphs
// of the current text (and the space) remain: a later text can use no other
// character. Every transformation applied to the design is kept, and every
// new layout applies it again, so a new text keeps its place, rotation and
// scale.
//
// Positions stay within the range a stitch entry holds exactly
// (±8,388,607): a layout that would leave it ends there, with a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designs/uepexp/design.h"
#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/design.h"
#include "designs/uepi/design_transformation.h"

namespace UEPExp {

class CLetteringDesign final : public CDesign, public UEPI::ILetteringData {
 public:
  static constexpr std::int32_t kLayoutStraight = 0;
  static constexpr std::int32_t kLayoutArc = 1;
  static constexpr std::int32_t kSpace = 0x20;

  explicit CLetteringDesign(oxf::OMThread* recalculationThread = nullptr) : CDesign(recalculationThread) {}
  ~CLetteringDesign() override;

  // The character codes of a text: each byte as 0 to 255, except 0x80 (the
  // euro sign, 0x20AC) and a reference "&#" with one to nine decimal digits
  // and ";", which is one character of that code. The text ends at its first
  // zero byte.
  static std::vector<std::int32_t> decodeText(const std::string& text);

  // Replaces the supported characters by the codes of the text.
  void setSupportedCharacters(const std::string& characters);
  const std::vector<std::int32_t>& getSupportedCharacters() const noexcept { return characters_; }
  // The position of the first equal code in the supported characters, or -1.
  std::int32_t indexOfCharacter(std::int32_t code) const noexcept;
  // The glyph layer of the character, or none.
  CStopLayer* findGlyph(std::int32_t code) const noexcept;
  CStopLayer* getGlyphLayers() const noexcept { return glyphs_; }
  bool isVerticalFont() const noexcept { return vertical_; }
  std::int32_t getLayoutMode() const noexcept { return mode_; }
  float getCurvature() const noexcept { return curvature_; }
  std::int32_t getSpacing() const noexcept { return spacing_; }
  const UEPI::CDesignTransformation& getStoredTransformation() const noexcept { return stored_; }

  // Decodes the font file, keeps only its first design (further ones are
  // deleted, with a warning), moves the layers read into the glyph layers
  // and prepares the font.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;

  // IDesignElement
  // Keeps the colour of the text layer in the first glyph layer first, so
  // that the next layout keeps the colour chosen.
  void clear() override;
  // IDesign
  UEPI::ILetteringData* getLetteringData() override { return this; }
  // Keeps the transformation (a move adds to the kept translation, anything
  // else is multiplied in), then transforms the stitches.
  void transform(const UEPI::CDesignTransformation& transformation) override;

  // ILetteringData
  const std::string& getText() const override { return text_; }
  // Stores both; a curvature other than 0 lays a text that is not empty out
  // on the arc, 0 lays the text out straight again. A curvature that is not
  // a finite number changes nothing (an error line).
  void setArc(std::int32_t mode, float curvature) override;
  // Lays out again with the new spacing (straight or on the arc, by the
  // layout mode); nothing when it is unchanged.
  void setSpacing(std::int32_t spacing) override;
  // Lays the text out straight; nothing when it is the current one.
  void setText(const std::string& text) override;

 private:
  // Why appending a glyph's steps ended before its end.
  enum class EAppend { eDone, eRefused, eOutOfRange };

  // The vertical flag and the space glyph, after a read.
  void prepareFont();
  void layoutStraight(const std::string& text);
  void layoutArc();
  // Deletes every glyph layer whose character the current text does not use
  // (the space stays); the kept codes become the supported characters.
  void removeUnusedGlyphs();
  void deleteGlyphs() noexcept;

  // The position the layout continues from, the text layer's last entry,
  // and the appending of glyph steps.
  struct SPen;
  // Where a layout starts: the first entry of the present text, truncated,
  // or the origin.
  SPen startOfText() const noexcept;
  // Creates the text layer in the first glyph layer's colour with its two
  // start jumps, when there is none yet.
  void startTextLayer(SPen& pen);
  EAppend appendSteps(SPen& pen, CStopLayer& glyph);
  // The glyph of the character, else the space glyph, else none.
  CStopLayer* glyphFor(std::int32_t code) const noexcept;
  // Half the advance of a glyph of the extent on the arc, with the spacing.
  std::int64_t halfAdvance(const UEPI::CDesignRect& extent) const noexcept;
  // Moves the first entry of a later glyph's copy by the difference of the
  // outer and inner arc, turns the copy by the angle and splits its long
  // steps; false when it would leave the range of positions.
  bool bendGlyph(CStopLayer& copy, const UEPI::CDesignRect& extent, double angle, double previousAngle,
                 double radius) const;
  // Applies the kept transformation to the new stitches.
  void applyStoredTransformation();

  std::int32_t mode_ = kLayoutStraight;
  float curvature_ = 0.0f;
  std::int32_t spacing_ = 0;
  bool vertical_ = false;
  std::vector<std::int32_t> characters_;
  std::string text_;
  UEPI::CDesignTransformation stored_;
  CStopLayer* glyphs_ = nullptr;
};

}  // namespace UEPExp
