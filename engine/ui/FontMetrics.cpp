/*
 * Measures text with SDL_ttf and breaks it into lines. LineWidth and Wrap both get their font from
 * Font, which makes the table at first use and caps the size at TextCache::kMaxPixelSize; sizes
 * past the cap are worked out in proportion from the capped font. If the library did not start,
 * there is no font: widths are 0 and Wrap hands its text back unbroken.
 */
#include "engine/ui/FontMetrics.h"

#include <algorithm>
#include <sstream>

#include "engine/render/TextCache.h"

namespace engine {
namespace {

int Width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

}  // namespace

// The font library counts its users, so this and the text cache can each start and stop it.
FontMetrics::FontMetrics() : ready_(TTF_Init() == 0) {}

// The table is released by hand because members are destroyed after this body, which would be
// after TTF_Quit.
FontMetrics::~FontMetrics() {
  fonts_.reset();
  if (ready_) TTF_Quit();
}

TTF_Font* FontMetrics::Font(int pixelSize, bool bold) {
  if (!ready_) return nullptr;
  if (!fonts_) fonts_ = std::make_unique<FontTable>();
  std::string error;
  return fonts_->Get(std::clamp(pixelSize, 1, TextCache::kMaxPixelSize), bold, error);
}

int FontMetrics::LineWidth(const std::string& line, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return 0;
  // Past the largest rasterised size the text cache scales the picture up; so does the width.
  int drawn = std::clamp(pixelSize, 1, TextCache::kMaxPixelSize);
  return Width(font, line) * pixelSize / drawn;
}

std::string FontMetrics::Wrap(const std::string& text, int pixelSize, bool bold, float maxWidth) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return text;
  float drawn = float(std::clamp(pixelSize, 1, TextCache::kMaxPixelSize));
  // The limit is brought down to the capped font's pixels: with a cap of 100, size 200 and
  // maxWidth 300 give 150.
  float limit = maxWidth * drawn / float(std::max(pixelSize, 1));
  std::string out, paragraph;
  std::istringstream lines(text);
  bool first = true;
  while (std::getline(lines, paragraph)) {
    out += (first ? "" : "\n") + WrapParagraph(paragraph, font, limit);
    first = false;
  }
  // getline does not report the empty line after a final newline, so it is put back here.
  if (text.back() == '\n') out += '\n';
  return out;
}

std::string FontMetrics::WrapParagraph(const std::string& paragraph, TTF_Font* font,
                                       float maxWidth) {
  std::istringstream words(paragraph);
  std::string word, line, out;
  // Extraction splits on any whitespace, so runs of spaces become one and leading spaces go, even
  // in a paragraph that already fits.
  while (words >> word) {
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && float(Width(font, longer)) > maxWidth) {
      out += line + "\n";
      line = word;
    } else {
      line = std::move(longer);
    }
  }
  return out + line;
}

}  // namespace engine
