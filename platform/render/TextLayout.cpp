/*
 * Breaks styled text into lines and gives each line runs of one font and colour with their pixel
 * positions. Builder first settles a font for each character, cuts the text into tokens and places
 * them greedily, measuring with SDL_ttf; Build then makes a TextLine from each range and stacks
 * them. Ranges are half-open indices into the characters, and these match the colours one for one.
 * Lines() has to run before brokeWord() is read, as it sets that flag.
 */
#include "platform/render/TextLayout.h"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/render/Utf8.h"

namespace hr {
namespace {

// The no-break space (0xA0) is not among these, so it holds its neighbours together as one word.
bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

// Scripts written without spaces: a line may break before or after any of these.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

enum class Kind { Word, Space, Newline };

struct Token {
  Kind kind;
  size_t begin, end;
};

class Builder {
 public:
  Builder(const StyledText& text, TextLayout::Fonts fonts, float maxWidth)
      : text_(text), fonts_(fonts), maxWidth_(maxWidth) {
    chars_ = text.chars;
    // Replaced one for one and never expanded, so that indices still fit text_.colors.
    for (char32_t& c : chars_)
      if (c == '\t') c = ' ';
    // 0 is the primary font, 1 the fallback. A character that neither has stays with the primary.
    fontOf_.resize(chars_.size(), 0);
    if (fonts.fallback) {
      for (size_t i = 0; i < chars_.size(); ++i)
        if (!TTF_GlyphIsProvided32(fonts.primary, chars_[i]) &&
            TTF_GlyphIsProvided32(fonts.fallback, chars_[i]))
          fontOf_[i] = 1;
    }
  }

  // Character ranges of each line, trailing and wrap-leading spaces already left out.
  std::vector<std::pair<size_t, size_t>> Lines() {
    std::vector<Token> tokens = Tokens();
    lineBegin_ = lineEnd_ = 0;
    lineWidth_ = 0;
    bool fresh = true;  // nothing but possibly spaces on this line yet
    for (size_t t = 0; t < tokens.size(); ++t) {
      const Token& tok = tokens[t];
      if (tok.kind == Kind::Newline) {
        // The next line starts after the '\n', so two in a row give an empty line, and one at the
        // end of the text gives an empty last line.
        EndLine(tok.begin + 1);
        fresh = true;
        continue;
      }
      int w = Width(tok.begin, tok.end);
      // lineEnd_ stays behind, which leaves trailing spaces out of the range. Spaces that open a
      // paragraph lie after lineBegin_ and are kept.
      if (tok.kind == Kind::Space) {  // counts only if a word follows on this line
        lineWidth_ += w;
        continue;
      }
      bool fits = maxWidth_ <= 0 || lineWidth_ + w <= maxWidth_;
      // With a limit of 100, a word of 60, a space of 5 and a word of 40 make 105, so the second
      // word starts a new line. It is then tested alone, as it may be too wide even there.
      if (!fits && !fresh) {
        EndLine(tok.begin);
        fits = w <= maxWidth_;
      }
      if (!fits) {
        Cut(tok);
      } else {
        lineWidth_ += w;
        lineEnd_ = tok.end;
      }
      fresh = false;
    }
    // Added even when empty, so there is at least one line, which Build relies on.
    lines_.push_back({lineBegin_, std::max(lineEnd_, lineBegin_)});
    return lines_;
  }

  bool brokeWord() const { return brokeWord_; }

  // Runs of one font and colour over [begin, end).
  TextLine MakeLine(size_t begin, size_t end) const {
    TextLine line;
    int x = 0;
    int ascent = TTF_FontAscent(fonts_.primary);
    for (size_t i = begin; i < end;) {
      size_t j = i + 1;
      while (j < end && fontOf_[j] == fontOf_[i] && text_.colors[j] == text_.colors[i]) ++j;
      TextRun run;
      run.font = FontOf(i);
      run.utf8 = Utf8::Encode(std::u32string_view(chars_).substr(i, j - i));
      run.color = text_.colors[i];
      run.x = x;
      // Puts both fonts on one baseline: ascents of 20 and 24 give the taller run y -4.
      run.y = ascent - TTF_FontAscent(run.font);
      int h = 0;
      TTF_SizeUTF8(run.font, run.utf8.c_str(), &run.width, &h);
      x += run.width;
      line.runs.push_back(std::move(run));
      i = j;
    }
    line.width = x;
    return line;
  }

 private:
  TTF_Font* FontOf(size_t i) const { return fontOf_[i] ? fonts_.fallback : fonts_.primary; }

  std::vector<Token> Tokens() const {
    std::vector<Token> out;
    for (size_t i = 0; i < chars_.size();) {
      char32_t c = chars_[i];
      if (c == '\n') {
        out.push_back({Kind::Newline, i, i + 1});
        ++i;
        continue;
      }
      Kind kind = IsSpace(c) ? Kind::Space : Kind::Word;
      size_t j = i + 1;
      // A CJK character is a token of its own, which is what allows a break on either side of it.
      if (!IsCjk(c))
        while (j < chars_.size() && chars_[j] != '\n' && !IsCjk(chars_[j]) &&
               IsSpace(chars_[j]) == (kind == Kind::Space))
          ++j;
      out.push_back({kind, i, j});
      i = j;
    }
    return out;
  }

  // Measures in stretches of one font. MakeLine also splits at colours, so its sum may differ
  // slightly where kerning would cross a colour change.
  int Width(size_t begin, size_t end) const {
    int total = 0;
    for (size_t i = begin; i < end;) {
      size_t j = i + 1;
      while (j < end && fontOf_[j] == fontOf_[i]) ++j;
      std::string s = Utf8::Encode(std::u32string_view(chars_).substr(i, j - i));
      int w = 0, h = 0;
      TTF_SizeUTF8(FontOf(i), s.c_str(), &w, &h);
      total += w;
      i = j;
    }
    return total;
  }

  void EndLine(size_t nextBegin) {
    lines_.push_back({lineBegin_, std::max(lineEnd_, lineBegin_)});
    lineBegin_ = lineEnd_ = nextBegin;
    lineWidth_ = 0;
  }

  // Places a word wider than the limit, as many characters per line as fit (at least one).
  void Cut(const Token& tok) {
    brokeWord_ = true;
    size_t i = tok.begin;
    while (i < tok.end) {
      // Closes the line before each further piece. The last piece stays open, so the words after
      // it can join its line.
      if (lineEnd_ > lineBegin_) EndLine(i);
      // Starting at i + 1 without measuring it guarantees progress when not even one character
      // fits. mid rounds up, since otherwise lo = mid could repeat forever with two candidates
      // left.
      size_t lo = i + 1, hi = tok.end;  // the longest piece that fits, found by halving
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (Width(i, mid) <= maxWidth_)
          lo = mid;
        else
          hi = mid - 1;
      }
      size_t j = lo;
      lineWidth_ = Width(i, j);
      lineEnd_ = j;
      i = j;
    }
  }

  const StyledText& text_;
  TextLayout::Fonts fonts_;
  float maxWidth_;
  std::u32string chars_;
  std::vector<uint8_t> fontOf_;
  std::vector<std::pair<size_t, size_t>> lines_;
  size_t lineBegin_ = 0, lineEnd_ = 0;
  int lineWidth_ = 0;
  bool brokeWord_ = false;
};

}  // namespace

LaidOutText TextLayout::Build(const StyledText& text, Fonts fonts, float maxWidth,
                              float lineSpacing) {
  LaidOutText out;
  if (!fonts.primary || text.chars.empty()) return out;
  Builder builder(text, fonts, maxWidth);
  out.fontHeight = TTF_FontHeight(fonts.primary);
  float advance = float(TTF_FontLineSkip(fonts.primary)) * lineSpacing;
  for (auto [begin, end] : builder.Lines()) {
    TextLine line = builder.MakeLine(begin, end);
    // Rounded from the line's index, so errors do not add up: an advance of 20.4 gives 0, 20, 41,
    // 61.
    line.top = std::round(float(out.lines.size()) * advance);
    out.width = std::max(out.width, line.width);
    out.lines.push_back(std::move(line));
  }
  out.brokeWord = builder.brokeWord();
  out.height = out.lines.back().top + float(out.fontHeight);
  return out;
}

}  // namespace hr
