#include "printfile/PrintFileNodeBuilder.h"

#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "formula/CEditMath.h"
#include "formula/CEditRuby.h"
#include "formula/MathMLFormula.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditFloat.h"
#include "model/CEditGai.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "model/CEditKasen.h"
#include "model/CEditKimeiran.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "elements/CFoNode.h"
#include "elements/CQuestionNode.h"
#include "model/CTovikCntrItem.h"
#include "model/EditKinds.h"
#include "elements/ElementVocabulary.h"
#include "elements/NodePartCast.h"
#include "model/ProgramFlags.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Utf16Characters.h"
#include "printfile/PictureSize.h"
#include "printfile/PrintFileMessages.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include <sys/stat.h>

using namespace ElementKind;

namespace {

// Numbering-style defaults of the question numbers by writing direction.
constexpr LONG kDmonnoDefault = 0;
constexpr LONG kDmonnoDefaultVertical = 2;
constexpr LONG kMonnoDefault = 1;
constexpr LONG kMonnoDefaultVertical = 3;

template <typename Node>
std::unique_ptr<Node> MakeNode()
{
    return std::make_unique<Node>();
}

// Appends an owned node and hands back the raw pointer, now held by parent.
template <typename Node>
Node* Append(CEditNode* parent, std::unique_ptr<Node> node)
{
    Node* raw = node.get();
    AppendBuiltNode(parent, node.release());
    return raw;
}

// One character node per character of text (a surrogate pair is one, as
// typing and pasting make it), in the format of element. The format is
// worked out for the first and shared by the rest: a run of text is one
// format, and working it out (the installed face looked up, the record
// interned) per character was most of the cost of building them.
template <typename Character>
void AppendCharacters(CEditNode& target, const CStringW& text, const CQVXMLNode* element)
{
    const Character* first = nullptr;
    ForEachCharacter(text.View(), [&](std::u16string_view one) {
        auto character = MakeNode<Character>();
        if (first)
            character->ShareFormatOf(*first);
        else
            character->ApplyElementFormat(element);
        if (one.size() == 1)
            character->SetCharCode(one[0]);
        else
            character->SetText(CStringW(one));
        Character* appended = Append(&target, std::move(character));
        if (!first)
            first = appended;
    });
}

const CStringW& MasterReferenceOf(const CQVXMLNode* element)
{
    static const CStringW none;
    const auto* reference = dynamic_cast<const CFoSinglePageMasterReference*>(element);
    return reference ? reference->m_strMasterReference : none;
}

BOOL IsNameBoxMaster(const CStringW& name)
{
    return name == u"KimeiBodyPage" || name == u"KimeiBodyFooterPage";
}

// Copies the master name box into every page name box through one
// in-memory archive, so that each page holds an equal copy.
void CopyNameBoxToPages(CEditPrint& root)
{
    CMemFile file(4096);
    {
        CArchive store(&file, CArchive::store);
        root.GetNameBox().Serialize(store);
        store.Close();
    }
    CEditNode& layer = root.GetNameBoxLayer();
    for (int i = 0; i < layer.GetChildCount(); ++i) {
        CQVXMLNode* page = layer.GetChildAt(i);
        page->DeleteAllChildren();
        file.SeekToBegin();
        CArchive load(&file, CArchive::load);
        page->Serialize(load);
        load.Close();
    }
}

LONG NumberStyleOf(const CQVXMLNode* element, LONG horizontalDefault, LONG verticalDefault)
{
    LONG style = -1;
    if (const auto* dno = dynamic_cast<const CDnoNode*>(element))
        style = dno->m_nNumberStyle;
    else if (const auto* no = dynamic_cast<const CNoNode*>(element))
        style = no->m_nNumberStyle;
    if (style >= 0)
        return style;
    return IsVerticalWriting() ? verticalDefault : horizontalDefault;
}

} // namespace

void AppendBuiltNode(CEditNode* parent, CEditNode* node)
{
    if (!parent || parent->AppendChild(node) < 0) {
        delete node;
        throw std::bad_alloc();
    }
}

BOOL CPrintFileNodeBuilder::IsBareSideFileName(const CString& name)
{
    const std::u16string wide = AnsiToUtf16(static_cast<const char*>(name));
    if (wide.empty() || wide == u"." || wide == u"..")
        return FALSE;
    return wide.find_first_of(u"/\\:") == std::u16string::npos;
}

CString CPrintFileNodeBuilder::SideFilePath(const CString& name) const
{
    if (!IsBareSideFileName(name))
        return CString();
    return m_root.GetDrive() + m_root.GetDirectory() + name;
}

void CPrintFileNodeBuilder::BuildBlockNodes(const CQVXMLNode* element, CEditNode* target)
{
    if (!element || !target)
        return;
    const bool underRoot = target == &m_root;
    switch (element->m_nKind) {
    case FoRoot:
        for (int i = 0; i < element->GetChildCount(); ++i) {
            const CQVXMLNode* child = element->GetChildAt(i);
            if (child->m_nKind == FoLayoutMasterSet || child->m_nKind == FoPageSequence)
                BuildBlockNodes(child, target);
        }
        return;
    case FoLayoutMasterSet:
    case FoPageSequence:
        for (int i = 0; i < element->GetChildCount(); ++i)
            BuildBlockNodes(element->GetChildAt(i), target);
        return;
    case FoSimplePageMaster:
        BuildPageMaster(element, target);
        return;
    case FoRegionBody:
        if (underRoot)
            m_root.m_nColumnCount = dynamic_cast<const CFoPageGeometry&>(*element).m_nColumnCount;
        return;
    case FoPageSequenceMaster:
        if (underRoot)
            BuildPageSequenceMaster(element);
        return;
    case FoStaticContent:
        if (underRoot)
            BuildNameBox(element);
        return;
    case FoFlow:
        BuildFlow(element, target);
        return;
    case FoBlockContainer:
    case FoFloat:
    case FoInlineContainer:
    case FoTableCell:
        BuildContainerContent(element, target);
        return;
    default:
        return;
    }
}

void CPrintFileNodeBuilder::BuildPageMaster(const CQVXMLNode* element, CEditNode* target)
{
    if (target != &m_root)
        return;
    const auto& margins = dynamic_cast<const CBlockMarginProperties&>(*element);
    const auto& geometry = dynamic_cast<const CFoPageGeometry&>(*element);
    m_root.SetMargins(margins.m_nMarginLeft, margins.m_nMarginTop, margins.m_nMarginRight, margins.m_nMarginBottom);
    m_root.SetPageSize(geometry.m_nPageWidth, geometry.m_nPageHeight);
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        if (child->m_nKind == FoRegionBody)
            BuildBlockNodes(child, target);
    }
}

void CPrintFileNodeBuilder::BuildPageSequenceMaster(const CQVXMLNode* element)
{
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        if (child->m_nKind != FoSinglePageMasterReference || !IsNameBoxMaster(MasterReferenceOf(child)))
            continue;
        // A page past the page table carries no name box: flagging it
        // fails, and no box is added that no page would show.
        if (!m_root.SetPageNameBoxFlag(i + 1, TRUE))
            continue;
        Append(&m_root.GetNameBoxLayer(), MakeNode<CEditKimeiran>());
    }
}

void CPrintFileNodeBuilder::BuildNameBox(const CQVXMLNode* element)
{
    const auto& content = dynamic_cast<const CFoStaticContent&>(*element);
    const CQVXMLNode* first = element->GetFirstChild();
    if (!(content.m_strFlowName == u"kimei-region") || !first || first->m_nKind != FoBlockContainer)
        return;
    CEditKimeiran& nameBox = m_root.GetNameBox();
    nameBox.LoadContainerProperties(first);
    nameBox.DeleteAllChildren();
    BuildBlockNodes(first, &nameBox);
    CopyNameBoxToPages(m_root);
}

void CPrintFileNodeBuilder::BuildFlow(const CQVXMLNode* flow, CEditNode* target)
{
    for (int i = 0; i < flow->GetChildCount(); ++i) {
        const CQVXMLNode* container = flow->GetChildAt(i);
        if (container->m_nKind != FoBlockContainer)
            continue;
        CEditSentence* paragraph = nullptr;
        switch (container->m_nIdPartType) {
        case PART_TYPE_GAI:
            paragraph = Append(target, MakeNode<CEditGai>());
            paragraph->LoadContainerProperties(container);
            BuildBlockNodes(container, paragraph);
            break;
        case PART_TYPE_KAIPAGE: {
            auto pageBreak = MakeNode<CEditKaiPage>();
            pageBreak->InitContent();
            paragraph = Append(target, std::move(pageBreak));
            break;
        }
        default:
            paragraph = Append(target, MakeNode<CEditSentence>());
            paragraph->LoadContainerProperties(container);
            BuildBlockNodes(container, paragraph);
            break;
        }
        const CQVXMLNode* last = paragraph->GetLastChild();
        if (last && !HasKindFlag(last->m_nKind, kKindFlagLineEnd))
            Append(paragraph, MakeNode<CEditCR>());
        // Built whole: the room its array doubled into is left for the next
        // paragraph's nodes.
        paragraph->ReleaseSpareChildRoom();
    }
    target->ReleaseSpareChildRoom();
}

void CPrintFileNodeBuilder::BuildContainerContent(const CQVXMLNode* element, CEditNode* target)
{
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* child = element->GetChildAt(i);
        switch (child->m_nKind) {
        case FoBlock:
            BuildInlineNodes(child, target);
            break;
        case FoFloat:
            BuildFloat(child, target);
            break;
        case FoInitialPropertySet:
            TakeSpacing(child, target);
            break;
        case FoTableAndCaption:
            BuildTable(child, target);
            break;
        default:
            break; // nested block containers, bare inlines: skipped
        }
    }
}

void CPrintFileNodeBuilder::BuildFloat(const CQVXMLNode* element, CEditNode* target)
{
    auto block = MakeNode<CEditFloat>();
    block->LoadFloatProperties(element);
    CEditFloat* appended = Append(target, std::move(block));
    BuildBlockNodes(element, appended);
    if (appended->GetChildCount() <= 1)
        appended->DetachAndDelete();
}

void CPrintFileNodeBuilder::TakeSpacing(const CQVXMLNode* element, CEditNode* target)
{
    const auto* lines = NodePartCast<CBlockLineRelatedProperties>(element);
    const auto* characters = NodePartCast<CCharacterProperties>(element);
    if (!lines || !characters)
        throw std::bad_cast();
    auto apply = [&](CEditNode* node) {
        if (auto* container = NodePartCast<CBlockLineRelatedProperties>(node))
            container->m_nLineSpacing = lines->m_nLineSpacing;
        node->ChangeFormat()->m_nLetterSpacing = characters->m_nLetterSpacing;
    };
    apply(target);
    if (target->GetParent() == &m_root)
        apply(&m_root);
}

void CPrintFileNodeBuilder::BuildTable(const CQVXMLNode* element, CEditNode* target)
{
    auto table = MakeNode<CEditTable>();
    // A table of another shape is skipped whole rather than left half read.
    if (!BuildTableNodes(element, table.get()))
        return;
    Append(target, std::move(table));
}

BOOL CPrintFileNodeBuilder::BuildTableNodes(const CQVXMLNode* element, CEditTable* table)
{
    const CQVXMLNode* tableElement = element ? element->GetFirstChild() : nullptr;
    if (!tableElement || (tableElement->m_nKind != FoTableCaption && tableElement->m_nKind != FoTable))
        return FALSE;
    const CQVXMLNode* body = tableElement->GetFirstChild();
    if (!body || (body->m_nKind != FoTableHeader && body->m_nKind != FoTableFooter && body->m_nKind != FoTableBody))
        return FALSE;
    table->m_nRows = body->GetChildCount();
    for (int r = 0; r < body->GetChildCount(); ++r) {
        const CQVXMLNode* row = body->GetChildAt(r);
        table->m_nColumns = row->GetChildCount();
        for (int c = 0; c < row->GetChildCount(); ++c) {
            const CQVXMLNode* cellElement = row->GetChildAt(c);
            CEditCell* cell = Append(table, MakeNode<CEditCell>());
            if (const auto* border = dynamic_cast<const CBorderPaddingBackgroundProperties*>(cellElement)) {
                for (CEditNode* node : {static_cast<CEditNode*>(cell), static_cast<CEditNode*>(table)}) {
                    EditFormat format = node->Format();
                    format.m_nBorderKind = border->m_nBorderKind;
                    format.m_nBorderWidth = border->m_nBorderWidth;
                    node->SetFormat(format);
                }
            }
            BuildBlockNodes(cellElement, cell);
        }
    }
    return TRUE;
}

void CPrintFileNodeBuilder::BuildInlineNodes(const CQVXMLNode* block, CEditNode* target)
{
    for (int i = 0; i < block->GetChildCount(); ++i) {
        const CQVXMLNode* child = block->GetChildAt(i);
        switch (child->m_nKind) {
        case FoInline:
            AppendCharacters<CEditChar>(*target, child->GetText(), child);
            break;
        case FoInlineContainer:
            BuildInlineContainer(child, target);
            break;
        case FoInstreamForeignObject:
            BuildForeignObject(child, target);
            break;
        case FoExternalGraphic:
            BuildPicture(child, target);
            break;
        case FoTableAndCaption:
            BuildTable(child, target);
            break;
        default:
            break;
        }
    }
    auto lineEnd = MakeNode<CEditCR>();
    // A line with no text before its end was written as one empty run in
    // the line end's own font (a ruby's reading is half size): the line end
    // takes that font back, so that the line is as high as it was.
    const int count = block->GetChildCount();
    const CQVXMLNode* last = count > 0 ? block->GetChildAt(count - 1) : nullptr;
    if (last && last->m_nKind == FoInline && last->GetText().IsEmpty()) {
        CEditCR written;
        written.ApplyElementFormat(last);
        lineEnd->ChangeFormat()->m_logFont = written.Format().m_logFont;
    }
    lineEnd->LoadLineProperties(block);
    Append(target, std::move(lineEnd));
}

void CPrintFileNodeBuilder::BuildInlineContainer(const CQVXMLNode* element, CEditNode* target)
{
    if (element->GetChildCount() == 0)
        return;
    switch (element->m_nIdPartType) {
    case PART_TYPE_RUBY: {
        // The reading comes first in the file, the base first in the ruby.
        CEditRuby* ruby = Append(target, MakeNode<CEditRuby>());
        ruby->ApplyElementBorder(element);
        CEditRubyBase* base = Append(ruby, MakeNode<CEditRubyBase>());
        CEditRubyText* text = Append(ruby, MakeNode<CEditRubyText>());
        if (element->GetChildCount() >= 2) {
            BuildInlineNodes(element->GetChildAt(0), text);
            BuildInlineNodes(element->GetChildAt(1), base);
        }
        return;
    }
    case PART_TYPE_CYUKAI:
        BuildBlockNodes(element, Append(target, MakeNode<CEditCyukai>()));
        return;
    case PART_TYPE_KAN_A:
    case PART_TYPE_KAN_B: {
        auto block = MakeNode<CEditKan>();
        block->m_nKanType = element->m_nIdPartType == PART_TYPE_KAN_B ? 1 : 0;
        BuildKanbunNodes(element, block.get());
        block->LockParts(TRUE);
        Append(target, std::move(block));
        return;
    }
    case PART_TYPE_KASEN:
        BuildBlockNodes(element, Append(target, MakeNode<CEditKasen>()));
        return;
    default:
        BuildBlockNodes(element, target);
        return;
    }
}

namespace {

// The text elements of the kanbun line, in order.
enum KanbunLineText { kOpenBracketText, kKanjiText, kPunctuationText, kReturnMarkText, kCloseBracketText };
constexpr int kKanbunLineTextsA = 5;
// Type B writes four: its third is the cell beside the kanji.
constexpr int kKanbunLineTextsB = 4;

[[noreturn]] void RefuseKanbun(const char* why)
{
    throw std::runtime_error(why);
}

bool AllChildrenOfKind(const CQVXMLNode& element, DWORD kind)
{
    for (int i = 0; i < element.GetChildCount(); ++i) {
        if (element.GetChildAt(i)->m_nKind != kind)
            return false;
    }
    return true;
}

// The shape the writer gives a kanbun block: three fo:block children, the
// kana ones holding lines of runs (at least one line), the middle one runs
// only, as many as the type reads (type B may carry the fifth it ignores).
void CheckKanbunShape(const CQVXMLNode& element, BOOL typeB)
{
    if (element.GetChildCount() != 3 || !AllChildrenOfKind(element, FoBlock))
        RefuseKanbun("kanbun block of another shape");
    for (int side : {0, 2}) {
        const CQVXMLNode& kana = *element.GetChildAt(side);
        if (kana.GetChildCount() == 0 || !AllChildrenOfKind(kana, FoBlock))
            RefuseKanbun("kanbun kana of another shape");
        for (int i = 0; i < kana.GetChildCount(); ++i) {
            if (!AllChildrenOfKind(*kana.GetChildAt(i), FoInline))
                RefuseKanbun("kanbun kana of another shape");
        }
    }
    const CQVXMLNode& line = *element.GetChildAt(1);
    const int texts = line.GetChildCount();
    const bool counted = typeB ? texts == kKanbunLineTextsB || texts == kKanbunLineTextsA : texts == kKanbunLineTextsA;
    if (!counted || !AllChildrenOfKind(line, FoInline))
        RefuseKanbun("kanbun line of another shape");
}

// One kanbun character per character of text, in format.
void AppendKanbunText(CEditContainer& part, const CStringW& text, const CQVXMLNode* format)
{
    AppendCharacters<CEditKanChar>(part, text, format);
}

CEditKanCR* AppendKanbunLineEnd(CEditContainer& part, const CQVXMLNode* format)
{
    auto lineEnd = MakeNode<CEditKanCR>();
    lineEnd->ApplyElementFormat(format);
    return Append(&part, std::move(lineEnd));
}

// A text element of the kanbun line into its part; marks stand on the
// baseline in the part, whatever shift the file gives them.
void BuildKanbunText(const CQVXMLNode* text, CEditContainer& part, bool onBaseline)
{
    AppendKanbunText(part, text->GetText(), text);
    AppendKanbunLineEnd(part, text);
    if (!onBaseline)
        return;
    for (int i = 0; i < part.GetChildCount(); ++i)
        part.GetEditChild(i)->ChangeFormat()->m_nBaselineShift = 0;
}

// The writer spaces the return marks back by their part's width as last
// laid out. Until the part is laid out (one in a hidden paragraph never
// is) it keeps the width its spacing gives, so a save writes back the
// spacing it read.
void TakeReturnMarkWidth(const CQVXMLNode* text, CEditContainer& marks)
{
    if (const auto* characters = NodePartCast<CCharacterProperties>(text))
        marks.m_nWidth = std::max<LONG>(0, -characters->m_nLetterSpacing);
}

} // namespace

void CPrintFileNodeBuilder::BuildKanbunNodes(const CQVXMLNode* element, CEditKan* block)
{
    const BOOL typeB = block->IsTypeB();
    CheckKanbunShape(*element, typeB);
    CEditRuby::ApplyElementBorder(*block, element);
    // The parts come as the editor builds a block of the type (their mark
    // kinds, capacities, packing and sizes, which the file does not carry);
    // their content then comes from the file.
    if (!block->CreateEmptyParts(typeB))
        throw std::bad_alloc();
    auto emptied = [block](int index) {
        CEditContainer* part = dynamic_cast<CEditContainer*>(block->GetEditChild(index));
        if (!part)
            throw std::bad_alloc();
        part->DeleteAllChildren();
        return part;
    };
    CEditContainer* open = emptied(0);
    CEditContainer* kanji = emptied(1);
    CEditContainer* right = emptied(2);
    CEditContainer* left = emptied(3);
    CEditContainer* punctuation = typeB ? nullptr : emptied(4);
    CEditContainer* marks = emptied(typeB ? 4 : 5);
    CEditContainer* close = typeB ? nullptr : emptied(6);

    BuildKanaPart(element->GetChildAt(0), right);
    BuildKanaPart(element->GetChildAt(2), left);
    const CQVXMLNode* line = element->GetChildAt(1);
    BuildKanbunText(line->GetChildAt(kOpenBracketText), *open, false);
    BuildKanbunText(line->GetChildAt(kKanjiText), *kanji, false);
    if (typeB)
        block->m_cell.ApplyElementFormat(line->GetChildAt(kPunctuationText));
    else
        BuildKanbunText(line->GetChildAt(kPunctuationText), *punctuation, true);
    BuildKanbunText(line->GetChildAt(kReturnMarkText), *marks, true);
    TakeReturnMarkWidth(line->GetChildAt(kReturnMarkText), *marks);
    if (!typeB)
        BuildKanbunText(line->GetChildAt(kCloseBracketText), *close, false);
    block->MarkLayoutChanged();
}

void CPrintFileNodeBuilder::BuildKanaPart(const CQVXMLNode* element, CEditContainer* part)
{
    for (int i = 0; i < element->GetChildCount(); ++i) {
        const CQVXMLNode* line = element->GetChildAt(i);
        for (int k = 0; k < line->GetChildCount(); ++k) {
            const CQVXMLNode* run = line->GetChildAt(k);
            AppendKanbunText(*part, run->GetText(), run);
        }
        AppendKanbunLineEnd(*part, line->GetChildCount() > 0 ? line->GetLastChild() : line);
    }
}

void CPrintFileNodeBuilder::BuildForeignObject(const CQVXMLNode* element, CEditNode* target)
{
    const CQVXMLNode* first = element->GetFirstChild();
    if (!first)
        return;
    switch (first->m_nKind) {
    case Object:
        BuildObject(first, target);
        return;
    case Dno:
        Append(target, std::make_unique<CEditDmonno>(NumberStyleOf(first, kDmonnoDefault, kDmonnoDefaultVertical)));
        return;
    case No:
        Append(target, std::make_unique<CEditMonno>(NumberStyleOf(first, kMonnoDefault, kMonnoDefaultVertical)));
        return;
    case Hai: {
        const auto& record = dynamic_cast<const CHaiProperties&>(*first);
        if (target->m_nKind == kKindEditSentence)
            if (auto* paragraph = dynamic_cast<CEditSentence*>(target))
                paragraph->SetPointsRecord(record);
        auto label = MakeNode<CEditHaiten>();
        static_cast<CHaiProperties&>(*label) = record;
        label->ShowByVisibility();
        Append(target, std::move(label));
        return;
    }
    case MathMath:
        // A formula that cannot be read whole throws and refuses the file.
        if (std::unique_ptr<CEditMath> formula = ReadFormula(first))
            Append(target, std::move(formula));
        return;
    default:
        return; // others mean nothing here
    }
}

void CPrintFileNodeBuilder::BuildObject(const CQVXMLNode* element, CEditNode* target)
{
    const auto& data = dynamic_cast<const CObjectNode&>(*element);
    const CString path = SideFilePath(data.m_strData);
    CFile file;
    auto item = std::make_unique<CTovikCntrItem>();
    CFileException error(CFileException::badPath, 0, static_cast<const char*>(data.m_strData));
    bool read = false;
    if (!path.IsEmpty()) {
        errno = 0;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary | CFile::typeDocumentPart))
            error = CFileException(CFileException::CauseFromErrno(errno), errno, static_cast<const char*>(path));
        else if (!item->LoadFromFile(file))
            error = CFileException(CFileException::hardIO, 0, static_cast<const char*>(path));
        else
            read = true;
    }
    if (!read) {
        // The object cannot be had: a line end stands in its place.
        Append(target, MakeNode<CEditCR>());
        m_root.CountObjectLeftOut();
        ShowFileErrorMessage(error, path.IsEmpty() ? data.m_strData : path);
        return;
    }
    m_root.AddLoadedTempFile(path);
    auto object = MakeNode<CEditObject>();
    object->SetClientItem(item.release());
    object->m_strSourcePath = path;
    object->m_nWidth = data.m_nWidth;
    object->m_nHeight = data.m_nHeight;
    object->SetBoxRect(RECT{0, 0, data.m_nWidth, data.m_nHeight});
    Append(target, std::move(object));
}

void CPrintFileNodeBuilder::RecordPictureLeftOut(const CString& name, const CString& path)
{
    // A name that stands in the folder could not be read, whatever it is;
    // a link there is not followed even to look (it may be another user's).
    struct stat info {};
    const bool there = !path.IsEmpty() && ::lstat(AnsiToUtf8(path.str()).c_str(), &info) == 0;
    m_root.AddPictureLeftOut(name, there);
}

void CPrintFileNodeBuilder::BuildPicture(const CQVXMLNode* element, CEditNode* target)
{
    const auto& graphic = dynamic_cast<const CFoExternalGraphic&>(*element);
    CEditGraphic* picture = Append(target, MakeNode<CEditGraphic>());
    const CString path = SideFilePath(graphic.m_strSrc);
    // Sizes from pixels are taken at 96 dpi and 100 %, whatever the view
    // shows: a null mapper is the default screen mapper.
    SIZE fromPixels{0, 0};
    if (!path.IsEmpty() && picture->LoadFile(path, nullptr)) {
        m_root.AddLoadedTempFile(path);
        fromPixels = SIZE{picture->m_nWidth, picture->m_nHeight};
    } else {
        picture->KeepMissingPath(path);
        RecordPictureLeftOut(graphic.m_strSrc, path);
    }
    // The file keeps the size on paper; a vertical line runs down the
    // paper, so the picture stands upright across it.
    const SIZE size = PictureSizeOnPaper(fromPixels, SIZE{graphic.m_nAreaWidth, graphic.m_nAreaHeight});
    picture->SetSizeOnPaper(size, IsVerticalWriting());
}
