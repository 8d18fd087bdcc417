// Fonts that draw a face's vertical forms into documents with their
// characters known. A face's character map names no character for the
// glyphs of its vertical forms, and the toolkit's PDF writer reads a glyph's
// character from that map alone: a form drawn with the face itself loses
// its character from the document's text (search and copy in the PDF miss
// every full stop, comma and bracket of a vertical line). The font of a face
// here (CharacterMappedFont) maps each character that takes a vertical form
// to the form's glyph, and is registered with the toolkit once, under a
// family of its own, so that its glyphs go to documents as the face's do:
// embedded, at the face's size, made bold or slanted as the face is.
#pragma once

#include <QRawFont>
#include <QString>

class VerticalGlyphForms;

namespace vako::qt {

class QtVerticalFormFonts {
public:
    // The font drawing the vertical forms of face's glyphs (forms, read
    // from face) with their characters, at face's size, weight and style;
    // an invalid font when none can be made of the face.
    static QRawFont Of(const QRawFont& face, const VerticalGlyphForms& forms);
    // Whether a family is one of these fonts, which no list of faces shows.
    static bool IsOwnFamily(const QString& family);
};

} // namespace vako::qt
