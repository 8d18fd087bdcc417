// The XSL-FO element classes: plain data holders that add typed fields and
// property groups to CQVXMLNode. The layout records that nothing in the
// program fills (drawing boxes, line and run box arrays, size pairs, reserved
// integers) are left out; none of them is part of the archive form.
#pragma once

#include "elements/CXslNode.h"
#include "elements/PropertyGroups.h"
#include "platform/AnsiString.h"

// Base of the XSL-FO classes.
class CFoNode : public CXslNode {
public:
    explicit CFoNode(DWORD kind) : CXslNode(kind) {}
    ~CFoNode() override = default;
};

// Page size and columns of a page master or a region (lengths in hundredths
// of a millimetre; the default is an A4 portrait page with one column).
class CFoPageGeometry {
public:
    LONG m_nPageHeight = 29700;
    LONG m_nPageWidth = 21000;
    LONG m_nColumnCount = 1;
    LONG m_nColumnGap = 500;
    LONG m_nGeometryReserved1 = 0;
    LONG m_nGeometryReserved2 = 0;
};

class CFoRoot : public CFoNode {
public:
    CFoRoot() : CFoNode(ElementKind::FoRoot) {}
};

class CFoLayoutMasterSet : public CFoNode {
public:
    CFoLayoutMasterSet() : CFoNode(ElementKind::FoLayoutMasterSet) {}
};

// fo:simple-page-master: page margins and geometry.
class CFoSimplePageMaster : public CFoNode, public CBlockMarginProperties, public CFoPageGeometry {
public:
    CFoSimplePageMaster() : CFoNode(ElementKind::FoSimplePageMaster) {}

    CStringW m_strMasterName; // not filled by the attribute reader
};

// The regions: border and background, margins and geometry (the column
// count of the body is its column-count).
class CFoRegion : public CFoNode,
                  public CBorderPaddingBackgroundProperties,
                  public CBlockMarginProperties,
                  public CFoPageGeometry {
public:
    explicit CFoRegion(DWORD kind) : CFoNode(kind) {}
};

class CFoRegionBody : public CFoRegion {
public:
    CFoRegionBody() : CFoRegion(ElementKind::FoRegionBody) {}
};

class CFoRegionBefore : public CFoRegion {
public:
    CFoRegionBefore() : CFoRegion(ElementKind::FoRegionBefore) {}
};

class CFoRegionAfter : public CFoRegion {
public:
    CFoRegionAfter() : CFoRegion(ElementKind::FoRegionAfter) {}
};

class CFoPageSequenceMaster : public CFoNode {
public:
    CFoPageSequenceMaster() : CFoNode(ElementKind::FoPageSequenceMaster) {}

    CStringW m_strMasterName; // not filled by the attribute reader
};

class CFoSinglePageMasterReference : public CFoNode {
public:
    CFoSinglePageMasterReference() : CFoNode(ElementKind::FoSinglePageMasterReference) {}

    CStringW m_strMasterReference;
};

class CFoPageSequence : public CFoNode {
public:
    CFoPageSequence() : CFoNode(ElementKind::FoPageSequence) {}

    CStringW m_strMasterReference;
};

class CFoStaticContent : public CFoNode {
public:
    CFoStaticContent() : CFoNode(ElementKind::FoStaticContent) {}

    CStringW m_strFlowName;
};

class CFoFlow : public CFoNode {
public:
    CFoFlow() : CFoNode(ElementKind::FoFlow), m_strFlowName(u"xsl-region-body") {}

    CStringW m_strFlowName;
};

// fo:block-container: a paragraph's box.
class CFoBlockContainer : public CFoNode,
                          public CBlockMarginProperties,
                          public CBorderPaddingBackgroundProperties,
                          public CBlockLineRelatedProperties {
public:
    CFoBlockContainer() : CFoNode(ElementKind::FoBlockContainer) {}

    CBlockMarginProperties m_secondMargin; // a second set of margins
    LONG m_nBreakAfter = 0;                // 2: a page break follows
    LONG m_nVisibility = 0;                // 2: collapsed (hidden)
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
};

class CFoBlock : public CFoNode,
                 public CFontProperties,
                 public CColorRelatedProperties,
                 public CBorderPaddingBackgroundProperties,
                 public CBlockMarginProperties,
                 public CBlockLineRelatedProperties,
                 public CCharacterProperties {
public:
    CFoBlock() : CFoNode(ElementKind::FoBlock) {}
};

class CFoFloat : public CFoNode {
public:
    CFoFloat() : CFoNode(ElementKind::FoFloat) {}

    LONG m_nFloatSide = 0; // 1 left, 2 right, 0 none
};

class CFoInlineContainer : public CFoNode,
                           public CBorderPaddingBackgroundProperties,
                           public CInlineMarginProperties,
                           public CKasenRenbanProperties {
public:
    CFoInlineContainer() : CFoNode(ElementKind::FoInlineContainer) {}
};

class CFoInline : public CFoNode,
                  public CFontProperties,
                  public CColorRelatedProperties,
                  public CBorderPaddingBackgroundProperties,
                  public CInlineMarginProperties,
                  public CAreaAlignmentProperties,
                  public CCharacterProperties,
                  public CKasenRenbanProperties {
public:
    CFoInline() : CFoNode(ElementKind::FoInline) {}
};

class CFoInstreamForeignObject : public CFoNode {
public:
    CFoInstreamForeignObject() : CFoNode(ElementKind::FoInstreamForeignObject) {}

    LONG m_nWidth = 0; // not read from attributes
    LONG m_nHeight = 0;
};

class CFoExternalGraphic : public CFoNode, public CAreaDimensionProperties {
public:
    CFoExternalGraphic() : CFoNode(ElementKind::FoExternalGraphic) {}

    CString m_strSrc; // the picture's file name
};

// fo:initial-property-set: its line spacing and letter spacing carry the
// set's line height and letter spacing.
class CFoInitialPropertySet : public CFoNode,
                              public CBlockLineRelatedProperties,
                              public CCharacterProperties {
public:
    CFoInitialPropertySet() : CFoNode(ElementKind::FoInitialPropertySet) {}
};

// The table elements: each carries a border and background group.
class CFoTablePart : public CFoNode, public CBorderPaddingBackgroundProperties {
public:
    explicit CFoTablePart(DWORD kind) : CFoNode(kind) {}
};

class CFoTableAndCaption : public CFoTablePart {
public:
    CFoTableAndCaption() : CFoTablePart(ElementKind::FoTableAndCaption) {}
};

class CFoTable : public CFoTablePart {
public:
    CFoTable() : CFoTablePart(ElementKind::FoTable) {}
};

class CFoTableCaption : public CFoTablePart {
public:
    CFoTableCaption() : CFoTablePart(ElementKind::FoTableCaption) {}
};

class CFoTableHeader : public CFoTablePart {
public:
    CFoTableHeader() : CFoTablePart(ElementKind::FoTableHeader) {}
};

class CFoTableFooter : public CFoTablePart {
public:
    CFoTableFooter() : CFoTablePart(ElementKind::FoTableFooter) {}
};

class CFoTableBody : public CFoTablePart {
public:
    CFoTableBody() : CFoTablePart(ElementKind::FoTableBody) {}
};

class CFoTableRow : public CFoTablePart {
public:
    CFoTableRow() : CFoTablePart(ElementKind::FoTableRow) {}
};

// fo:table-cell: its border kind and width are the cell's border.
class CFoTableCell : public CFoTablePart {
public:
    CFoTableCell() : CFoTablePart(ElementKind::FoTableCell) {}
};
