// Opening a print file: the document's question-identity header is read,
// the file's own stylesheet is kept as the question template and run over
// the data, and the XSL-FO result becomes the edit tree under the root
// (PrintFileElementReader, CPrintFileNodeBuilder). The root is then put in
// order: page orientation, arrangement mode, question numbers, identities
// and points labels.
//
// Each entry point answers 1 on success and 0 on failure; parse and
// transform errors show their own message first. A failed import may leave
// the root partly filled: the caller discards it.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"
#include "platform/xml/IXMLDOMNodePtr.h"

#include <string_view>

class CEditPrint;

// Loads the print file at path (code page 932) and imports it; the root
// records the path.
int LoadPrintFile(CEditPrint* root, const char* path);
// The general heap an open of the file at path builds on at its peak (its
// document, the transformed copy and the element tree; the edit nodes come
// from their own pool): a few times the file's size; 0 when it cannot be
// read.
size_t PrintFileOpenHeapBytes(const char* path);
// Imports a print file held as text (a leading byte-order mark is skipped);
// the root records documentPath as its path.
int LoadPrintText(CEditPrint* root, std::u16string_view text, const CString& documentPath);
// The common driver over a loaded document; the document is used up: its
// content is dropped as soon as the next stage has read it, and it is left
// empty.
int ImportPrintDocument(CEditPrint* root, const IXMLDOMDocumentPtr& document);

// What the import and the exports share: takes the stylesheet out of the
// document, transforms the data with it and reloads the document from the
// result, showing the transform and parse errors. FALSE on failure. The
// data's tree is dropped before the result is parsed, once no other handle
// holds the stylesheet or another node of it.
BOOL TransformPrintDocument(const IXMLDOMDocumentPtr& document, IXMLDOMNodePtr stylesheet);
// The arrangement mode of the separate answer sheet that a print element's
// "field-sequence" gives: 1 to 4 as written, 0 for anything else.
LONG ArrangementModeOf(const IXMLDOMNodePtr& print);
// The stylesheet element of a print document; null when it has none.
IXMLDOMNodePtr SelectPrintStylesheet(const IXMLDOMDocumentPtr& document);
