#include "printfile/ExportModelBuilder.h"

#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "formula/CEditMath.h"
#include "formula/CEditRuby.h"
#include "formula/MathMLFormula.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditKimeiran.h"
#include "platform/PathParts.h"
#include "model/CEditHaiten.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "elements/CQuestionNode.h"
#include "model/CTovikCntrItem.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/File.h"
#include "platform/ui/MessageBox.h"
#include "printfile/SaveFailure.h"
#include "printfile/ShownPart.h"
#include "printfile/SaveTransaction.h"

#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>

using namespace ElementKind;

namespace {

constexpr LONG kBreakAfterPage = 2;

template <typename Element>
Element& As(CQVXMLNode* element)
{
    return dynamic_cast<Element&>(*element);
}

// The alignment and the rest of the line group of a text or kanbun line
// end go to the block of its line.
void StoreLineEndProperties(const CEditNode& lineEnd, CQVXMLNode* block)
{
    if (const auto* text = dynamic_cast<const CEditCR*>(&lineEnd))
        text->StoreLineProperties(block);
    else if (const auto* kanbun = dynamic_cast<const CEditKanCR*>(&lineEnd))
        static_cast<CBlockLineRelatedProperties&>(As<CFoBlock>(block)) = *kanbun;
}

// One run of the kanbun line: the format of the part's first child, the
// text of its children up to its first line end.
CQVXMLNode* AppendKanbunRun(CQVXMLNode* line, CEditContainer* part)
{
    CQVXMLNode* run = AppendExportElement(line, NewExportElement(FoInline));
    CEditNode* first = part->GetEditChild(0);
    first->StoreElementFormat(run);
    std::u16string text;
    for (int i = 0; i < part->GetChildCount(); ++i) {
        const CEditNode* child = part->GetEditChild(i);
        if (!child || HasKindFlag(child->m_nKind, kKindFlagLineEnd))
            break;
        text += static_cast<const char16_t*>(child->GetText());
    }
    run->SetText(CStringW(text));
    return run;
}

// A label whose points are all below one is not written.
bool HasPoints(const CEditHaiten& label)
{
    return label.m_nHaiP1 >= 1 || label.m_nHaiP3 >= 1;
}

constexpr LONG kShiftSub = 1;
constexpr LONG kShiftSuper = 2;

void SetShift(CQVXMLNode* run, LONG shift)
{
    As<CFoInline>(run).m_nBaselineShift = shift;
}

} // namespace

CQVXMLNode* NewExportElement(DWORD kind)
{
    CQVXMLNode* element = CreateNode(kind);
    if (!element)
        throw std::bad_alloc();
    return element;
}

CQVXMLNode* AppendExportElement(CQVXMLNode* parent, CQVXMLNode* child)
{
    if (!parent || parent->AppendChild(child) < 0) {
        delete child;
        throw std::bad_alloc();
    }
    return child;
}

namespace {

// The file name of a picture's path (its name and extension).
CString PictureFileName(const CString& path)
{
    const PathParts parts = SplitPathParts(path.str());
    return CString(parts.name + parts.extension);
}

} // namespace

struct CExportModelBuilder::PendingRun {
    CEditNode* first = nullptr;
    std::u16string text;
};

CExportModelBuilder::CExportModelBuilder(CEditPrint& root, CSaveTransaction* transaction)
    : m_root(root), m_transaction(transaction)
{
    ReserveMissingPictureNames(root);
    ReserveMissingPictureNames(root.GetNameBox());
}

void CExportModelBuilder::ReserveMissingPictureNames(const CEditNode& node)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kKindEditGraphic) {
            const auto& picture = static_cast<const CEditGraphic&>(*child);
            if (!picture.GetDib() && !picture.GetPath().IsEmpty())
                m_reservedNames.insert(PictureFileName(picture.GetPath()).str());
        }
        ReserveMissingPictureNames(*child);
    }
}

namespace {

bool HasSpacingElement(const CQVXMLNode* child)
{
    return dynamic_cast<const CEditSentence*>(child) &&
           (child->m_nKind == kKindEditSentence || child->m_nKind == kKindEditGai);
}

} // namespace

void CExportModelBuilder::BuildFoRoot(CEditPrint& root, CQVXMLNode* flow, CFoBuildContext* context)
{
    // The reader takes the worksheet's spacing, with which every paragraph
    // is laid out, from the last paragraph it reads: that paragraph carries
    // it, whatever its own copy says (a spacing command changes only the
    // worksheet's; a moved question takes its own copies to the end).
    int spacingCarrier = root.GetChildCount() - 1;
    while (spacingCarrier >= 0 && !HasSpacingElement(root.GetChildAt(spacingCarrier)))
        --spacingCarrier;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CQVXMLNode* child = root.GetChildAt(i);
        if (child->m_nKind == kKindEditKaiPage) {
            auto& container = As<CFoBlockContainer>(AppendExportElement(flow, NewExportElement(FoBlockContainer)));
            container.m_nIdPartType = PART_TYPE_KAIPAGE;
            container.m_nBreakAfter = kBreakAfterPage;
            continue;
        }
        if (!HasSpacingElement(child))
            continue;
        auto* paragraph = dynamic_cast<CEditSentence*>(child);
        CQVXMLNode* container = AppendExportElement(flow, NewExportElement(FoBlockContainer));
        paragraph->StoreContainerProperties(container);
        if (child->m_nKind == kKindEditGai)
            container->m_nIdPartType = PART_TYPE_GAI;
        const bool carriesSpacing = i == spacingCarrier;
        auto& spacing = As<CFoInitialPropertySet>(AppendExportElement(container, NewExportElement(FoInitialPropertySet)));
        spacing.m_nLineSpacing = carriesSpacing ? root.m_nLineSpacing : paragraph->m_nLineSpacing;
        spacing.m_nLetterSpacing = (carriesSpacing ? root.Format() : paragraph->Format()).m_nLetterSpacing;
        CFoBuildContext copy = *context;
        try {
            BuildFoTree(paragraph, container, &copy);
        } catch (const CSaveFailure& failure) {
            throw failure.WithPart(ShownPartOf(root, i));
        } catch (const std::exception& error) {
            throw CSaveFailure("", ShownPartOf(root, i), save_cause::kInternal, error.what());
        }
    }
}

void CExportModelBuilder::FlushRun(PendingRun& run, CQVXMLNode* block)
{
    if (!run.first)
        return;
    CQVXMLNode* inlineElement = AppendExportElement(block, NewExportElement(FoInline));
    run.first->StoreElementFormat(inlineElement);
    inlineElement->SetText(CStringW(run.text));
    run = PendingRun{};
}

void CExportModelBuilder::BuildFoTree(CEditNode* container, CQVXMLNode* target, CFoBuildContext* context)
{
    if (!container || !target)
        return;
    if (container->m_nKind == kKindEditPrint) {
        BuildFoRoot(static_cast<CEditPrint&>(*container), target, context);
        return;
    }
    if (container->m_nKind == kKindEditTable) {
        BuildFoTable(dynamic_cast<CEditTable*>(container), target, context);
        return;
    }
    PendingRun run;
    CQVXMLNode* block = nullptr;
    for (int i = 0; i < container->GetChildCount(); ++i) {
        CEditNode* child = container->GetEditChild(i);
        if (!child)
            continue;
        const DWORD kind = child->m_nKind;
        if (kind == kKindEditFloat) {
            CQVXMLNode* floatElement = AppendExportElement(target, NewExportElement(FoFloat));
            static_cast<CEditFloat*>(child)->StoreFloatProperties(floatElement);
            BuildFoTree(child, floatElement, context);
            continue;
        }
        // A points label without points leaves nothing in the file, so it
        // does not end the run either: the file could not tell where it
        // stood, and the run would be split elsewhere once read back.
        if (kind == kKindEditHaiten && !HasPoints(static_cast<const CEditHaiten&>(*child)))
            continue;
        if (!block)
            block = AppendExportElement(target, NewExportElement(FoBlock));
        const bool character = HasKindFlag(kind, kKindFlagTextLeaf);
        if (character && HasKindFlag(kind, kKindFlagLineEnd)) {
            if (run.first) {
                FlushRun(run, block);
            } else {
                // The text setter marks the empty run blank, so that it is
                // written with xml:space="preserve" like any blank run.
                CQVXMLNode* empty = AppendExportElement(block, NewExportElement(FoInline));
                empty->SetText(CStringW());
                child->StoreElementFormat(empty);
            }
            StoreLineEndProperties(*child, block);
            block = nullptr;
            continue;
        }
        if (character && !HasKindFlag(kind, kKindFlagMath)) {
            if (run.first && !run.first->IsSameFormat(*child))
                FlushRun(run, block);
            if (!run.first)
                run.first = child;
            run.text += static_cast<const char16_t*>(child->GetText());
            continue;
        }
        FlushRun(run, block);
        switch (kind) {
        case kKindEditGraphic:
            AddPicture(child, block);
            break;
        case kKindEditObject:
            AddObject(child, block);
            break;
        case kKindEditTable: {
            CQVXMLNode* holder = AppendExportElement(block, NewExportElement(FoInlineContainer));
            CQVXMLNode* table = AppendExportElement(holder, NewExportElement(FoTableAndCaption));
            BuildFoTable(static_cast<CEditTable*>(child), table, context);
            break;
        }
        case kKindEditHaiten: {
            const auto& label = static_cast<const CEditHaiten&>(*child);
            auto hai = std::unique_ptr<CQVXMLNode>(NewExportElement(Hai));
            static_cast<CHaiProperties&>(As<CHaiNode>(hai.get())) = label;
            AddForeign(block, hai.release());
            break;
        }
        case kKindEditDmonno:
        case kKindEditMonno: {
            const bool main = kind == kKindEditDmonno;
            auto number = std::unique_ptr<CQVXMLNode>(NewExportElement(main ? Dno : No));
            const LONG style = static_cast<const CEditQuestionNumber&>(*child).GetStyle();
            if (main)
                As<CDnoNode>(number.get()).m_nNumberStyle = style;
            else
                As<CNoNode>(number.get()).m_nNumberStyle = style;
            AddForeign(block, number.release());
            break;
        }
        case kKindEditKasen:
        case kKindEditCyukai: {
            CQVXMLNode* holder = AppendExportElement(block, NewExportElement(FoInlineContainer));
            holder->m_nIdPartType = kind == kKindEditKasen ? PART_TYPE_KASEN : PART_TYPE_CYUKAI;
            BuildFoTree(child, holder, context);
            break;
        }
        case kKindEditKan:
            BuildFoKanbun(static_cast<CEditKan*>(child),
                          AppendExportElement(block, NewExportElement(FoInlineContainer)), context);
            break;
        case kKindEditRuby: {
            // The reading first, then the base.
            auto& ruby = static_cast<CEditRuby&>(*child);
            CQVXMLNode* holder = AppendExportElement(block, NewExportElement(FoInlineContainer));
            ruby.StoreElementBorder(holder);
            holder->m_nIdPartType = PART_TYPE_RUBY;
            if (ruby.GetChildCount() >= 2) {
                BuildFoTree(ruby.GetEditChild(1), holder, context);
                BuildFoTree(ruby.GetEditChild(0), holder, context);
            }
            break;
        }
        case kKindEditMath: {
            auto math = std::unique_ptr<CQVXMLNode>(NewExportElement(MathMath));
            if (!WriteFormula(static_cast<CEditMath*>(child), math.get()))
                throw CSaveFailure("", "", save_cause::kFormula, "formula not written");
            AddForeign(block, math.release());
            break;
        }
        default:
            break;
        }
    }
    // Content that does not end in a line end still ends its line: a run
    // left pending is written, not dropped.
    if (block)
        FlushRun(run, block);
}

void CExportModelBuilder::BuildFoKanbun(CEditKan* block, CQVXMLNode* target, CFoBuildContext* context)
{
    if (!block || !target)
        return;
    if (!block->IsWhole())
        throw CSaveFailure("", "", save_cause::kKanbunBlock, "kanbun block not whole");
    CEditRuby::StoreElementBorder(*block, target);
    target->m_nIdPartType = block->IsTypeB() ? PART_TYPE_KAN_B : PART_TYPE_KAN_A;
    BuildFoTree(block->GetRightKanaPart(), AppendExportElement(target, NewExportElement(FoBlock)), context);
    CQVXMLNode* line = AppendExportElement(target, NewExportElement(FoBlock));
    AppendKanbunRun(line, block->GetOpenBracketPart());
    AppendKanbunRun(line, block->GetKanjiPart());
    if (block->IsTypeB()) {
        CQVXMLNode* cell = AppendExportElement(line, NewExportElement(FoInline));
        block->m_cell.StoreElementFormat(cell);
        cell->SetText(block->m_cell.GetText());
        SetShift(cell, kShiftSuper);
    } else {
        SetShift(AppendKanbunRun(line, block->GetPunctuationPart()), kShiftSuper);
    }
    CEditKunten* marks = block->GetReturnMarkPart();
    CQVXMLNode* markRun = AppendKanbunRun(line, marks);
    SetShift(markRun, kShiftSub);
    As<CFoInline>(markRun).m_nLetterSpacing = -marks->m_nWidth;
    if (!block->IsTypeB())
        AppendKanbunRun(line, block->GetCloseBracketPart());
    BuildFoTree(block->GetLeftKanaPart(), AppendExportElement(target, NewExportElement(FoBlock)), context);
}

void CExportModelBuilder::AddForeign(CQVXMLNode* block, CQVXMLNode* content)
{
    std::unique_ptr<CQVXMLNode> owned(content);
    CQVXMLNode* foreign = AppendExportElement(block, NewExportElement(FoInstreamForeignObject));
    AppendExportElement(foreign, owned.release());
}

CString CExportModelBuilder::SideFileName(LONG number, const char* extension) const
{
    CString name;
    name.Format("%s-%02ld.%s", static_cast<const char*>(m_root.GetFileTitle()), static_cast<long>(number), extension);
    return name;
}

CString CExportModelBuilder::StagedPath(const CString& finalPath)
{
    try {
        return m_transaction ? m_transaction->StageSideFile(finalPath) : finalPath;
    } catch (const std::exception& error) {
        // The save names the worksheet; the side file is named in the cause.
        const int cause = errno;
        const std::string what =
            save_cause::SideFileNotWritten("画像や埋め込みオブジェクト", PictureFileName(finalPath).str());
        throw CSaveFailure("", "", save_cause::OfSystemError(what, cause), error.what()).WithSystemError();
    }
}

void CExportModelBuilder::AddPicture(CEditNode* node, CQVXMLNode* block)
{
    auto& picture = static_cast<CEditGraphic&>(*node);
    auto& element = As<CFoExternalGraphic>(AppendExportElement(block, NewExportElement(FoExternalGraphic)));
    const SIZE onPaper = picture.GetSizeOnPaper(IsVerticalWriting());
    element.m_nAreaWidth = onPaper.cx;
    element.m_nAreaHeight = onPaper.cy;
    // A picture whose file was missing when it was read keeps its place,
    // its size and the name of that file.
    if (!picture.GetDib()) {
        if (!picture.GetPath().IsEmpty())
            element.m_strSrc = PictureFileName(picture.GetPath());
        return;
    }
    CString extension;
    picture.GetSaveExtension(extension);
    CString name = SideFileName(++m_nPictures, extension);
    while (m_reservedNames.count(name.str()))
        name = SideFileName(++m_nPictures, extension);
    const CString path = m_root.GetDrive() + m_root.GetDirectory() + name;
    if (!picture.SaveFile(StagedPath(path))) {
        const int cause = errno;
        const CString named =
            m_workCopyOf.empty() ? path : CString((m_workCopyOf + " の画像「" + name.str() + "」").c_str());
        AfxMessageBox(CString("イメージの保存に失敗しました。\n\n") + named, MB_OK);
        throw CSaveFailure("", "", save_cause::OfSystemError(save_cause::SideFileNotWritten("画像", name.str()), cause),
                           "picture not written")
            .WithSystemError();
    }
    m_root.AddSavedSideFile(path);
    element.m_strSrc = name;
}

void CExportModelBuilder::AddObject(CEditNode* node, CQVXMLNode* block)
{
    const auto& object = static_cast<const CEditObject&>(*node);
    auto data = std::unique_ptr<CQVXMLNode>(NewExportElement(ElementKind::Object));
    auto& element = As<CObjectNode>(data.get());
    element.m_nWidth = node->m_nWidth;
    element.m_nHeight = node->m_nHeight;
    const CString name = SideFileName(++m_nObjects, "bin");
    element.m_strData = name;
    AddForeign(block, data.release());
    // An object without data keeps its file, empty: read back, and by the
    // exports, it is drawn as its frame, as it was before the save.
    const CTovikCntrItem* item = object.GetClientItem();
    if (!item)
        return;
    const CString path = m_root.GetDrive() + m_root.GetDirectory() + name;
    CFile file;
    if (!file.Open(StagedPath(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) ||
        !item->SaveToFile(file))
        throw CSaveFailure("", "",
                           save_cause::OfSystemError(save_cause::SideFileNotWritten("埋め込みオブジェクト", name.str()),
                                                     errno),
                           "object not written")
            .WithSystemError();
    file.Close();
    m_root.AddSavedSideFile(path);
}

void CExportModelBuilder::BuildFoTable(CEditTable* table, CQVXMLNode* target, CFoBuildContext* context)
{
    if (!table || !target)
        return;
    CQVXMLNode* tableElement = AppendExportElement(target, NewExportElement(FoTable));
    CQVXMLNode* body = AppendExportElement(tableElement, NewExportElement(FoTableBody));
    for (LONG row = 0; row < table->m_nRows; ++row) {
        CQVXMLNode* rowElement = AppendExportElement(body, NewExportElement(FoTableRow));
        for (LONG column = 0; column < table->m_nColumns; ++column) {
            auto* cell = table->GetEditChild(row * table->m_nColumns + column);
            if (!cell)
                return;
            auto& cellElement = As<CFoTableCell>(AppendExportElement(rowElement, NewExportElement(FoTableCell)));
            cellElement.m_nBorderKind = table->Format().m_nBorderKind;
            cellElement.m_nBorderWidth = table->Format().m_nBorderWidth;
            BuildFoTree(cell, &cellElement, context);
        }
    }
}
