#pragma once
// Measures text in the fonts the text cache draws with (DejaVu Sans, regular and bold), so that
// UI text can be broken into lines that fit its rect before it is drawn.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/FontTable.h"

namespace engine {

class FontMetrics {
 public:
  FontMetrics();
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  /// Width in pixels of one line of text at `pixelSize` pixels per em; 0 without the font.
  int LineWidth(const std::string& line, int pixelSize, bool bold);
  /// The text with line breaks between words so that no line is wider than `maxWidth` pixels;
  /// a word wider than that on its own keeps a line to itself. Breaks already there are kept.
  std::string Wrap(const std::string& text, int pixelSize, bool bold, float maxWidth);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  std::string WrapParagraph(const std::string& paragraph, TTF_Font* font, float maxWidth);

  bool ready_ = false;
  std::unique_ptr<FontTable> fonts_;  // made at the first measure
};

}  // namespace engine
