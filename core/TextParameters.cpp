/*
 * Fills one set of text sizes for a class of screen. Each preset first runs Common for the font,
 * the colour and the shared sizes, then sets the four sizes that differ. Together they write every
 * field, so a later preset leaves nothing of an earlier one.
 */
#include "core/TextParameters.h"

namespace hr {
namespace {

// What the three presets share; the caller sets the sizes that differ.
void Common(TextParameters& t, const char* font) {
  t.DefaultFont = font;
  t.DefaultTextColor = Color::White();
  t.ScopeSize = 20;
  t.DownMessageTextSize = 30;
  t.HintTimerSize = 24;
  t.HolderScoreSize = 18;
  t.HolderMultiSize = 16;
  t.DialogStr1Size = 18;
  t.DialogStr2Size = 18;
  t.FirstScreenTextSize = 16;
}

}  // namespace

void TextParameters::initForPC() {
  Common(*this, "NotoSans-Regular");
  WordsTextSize = 15;
  TaskPanelTextSize = 15;
  DialogOkTextSize = 20;
  DialogCancelTextSize = 20;
}

void TextParameters::initForTablets() {
  Common(*this, "Fonts/NotoSans-Regular");
  WordsTextSize = 20;
  TaskPanelTextSize = 20;
  DialogOkTextSize = 20;
  DialogCancelTextSize = 20;
}

void TextParameters::initForPhones() {
  Common(*this, "Fonts/NotoSans-Regular");
  WordsTextSize = 30;
  TaskPanelTextSize = 30;
  DialogOkTextSize = 18;
  DialogCancelTextSize = 18;
}

}  // namespace hr
