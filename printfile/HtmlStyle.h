// How the FO attributes of a worksheet read as CSS in the HTML export, so
// that a browser draws the page as the print does: faces with the family
// the editor draws them in and their generic family, borders at the
// print's line widths, the alignment of a line, and the blanks that stand
// for hidden answers.
#pragma once

#include <string>
#include <string_view>

// "name:value; ", the form of one entry of a style text.
std::u16string StyleEntry(std::u16string_view name, std::u16string_view value);

// A CSS font-family value for a face name the print file carries: the face
// (quoted, so that "@ＭＳ 明朝" stays one name), the installed family the
// editor draws it in, and its generic family, "'ＭＳ 明朝', IPAMincho, serif".
std::u16string CssFontFamily(std::u16string_view face);

// The style entry of one FO attribute of a run or a table cell: faces as
// CssFontFamily gives them, a "thick" border at the print's thick line;
// every other attribute as it stands.
std::u16string RunStyleEntry(const std::u16string& name, const std::u16string& value);

// The width the print draws a border of normal width at; a style text that
// names a border style and no width takes it.
constexpr char16_t kThinBorderWidth[] = u"0.5pt";
void AddBorderWidth(std::u16string& style);

// The style of a line (fo:block): its alignment; "" when it has none.
std::u16string_view LineAlignmentStyle(const std::u16string& name, const std::u16string& value);

// Text of a hidden answer: each character a blank of its width (a no-break
// space for a half-width one, so that the browser keeps it, an ideographic
// space for any other), as the print keeps the answer's room empty.
std::u16string BlankedText(std::u16string_view text);
