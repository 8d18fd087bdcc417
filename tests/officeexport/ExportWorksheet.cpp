#include "ExportWorksheet.h"

#include "formula/CEditFrac.h"
#include "formula/CEditKan.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditRuby.h"
#include "model/CDrawingResources.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditGai.h"
#include "model/CEditGraphic.h"
#include "model/CEditKaiPage.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/GlobalMemory.h"
#include "platform/qt/QtDevices.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr LONG kTextHeight = -371;

void AddText(CEditContainer& container, std::u16string_view text)
{
    LOGFONTA font = GetDefaultTextFont(FALSE);
    font.lfHeight = kTextHeight;
    for (char16_t c : text) {
        CEditNode* node = c == u'\n' ? static_cast<CEditNode*>(new CEditCR) : new CEditChar(static_cast<WCHAR>(c));
        if (c != u'\n')
            node->ChangeFormat()->m_logFont = font;
        container.InsertChildAt(container.GetChildCount() - 1, node);
    }
}

CEditSentence* AddParagraph(CEditPrint& root, std::u16string_view text)
{
    auto* paragraph = new CEditSentence;
    paragraph->InitContent();
    AddText(*paragraph, text);
    root.AppendChild(paragraph);
    return paragraph;
}

void AddMath(CEditMathContainer& construct, int argument, std::u16string_view text)
{
    for (char16_t c : text) {
        auto* ch = new CEditMathChar(static_cast<WCHAR>(c));
        ch->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
        construct.AppendToArgument(argument, ch);
    }
}

} // namespace

void BuildExportWorksheet(CEditPrint& root)
{
    CEditSentence* first = AddParagraph(root, u"Question one: ");
    // Ruby over two kanji.
    auto* ruby = new CEditRuby;
    auto* base = new CEditRubyBase;
    auto* guide = new CEditRubyText;
    base->AppendChild(new CEditCR);
    guide->AppendChild(new CEditCR);
    AddText(*base, u"漢字");
    AddText(*guide, u"かんじ");
    for (int i = 0; i < guide->GetChildCount() - 1; ++i)
        static_cast<CEditNode*>(guide->GetChildAt(i))->ChangeFormat()->m_logFont.lfHeight = -176;
    ruby->AppendChild(base);
    ruby->AppendChild(guide);
    first->InsertChildAt(first->GetChildCount() - 1, ruby);
    AddText(*first, u" then ");
    // A formula: one half plus x.
    auto* math = new CEditMath;
    math->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    math->CreateDefaultLine(FALSE);
    auto* half = new CEditFrac;
    half->ChangeFormat()->m_logFont.lfHeight = kTextHeight;
    half->CreateDefaultLines();
    AddMath(*half, 0, u"1");
    AddMath(*half, 1, u"2");
    math->AppendToArgument(0, half);
    AddMath(*math, 0, u"+x");
    first->InsertChildAt(first->GetChildCount() - 1, math);
    AddText(*first, u" answer ");
    auto* note = new CEditCyukai;
    note->InitContent();
    AddText(*note, u"ANSWER35");
    first->InsertChildAt(first->GetChildCount() - 1, note);
    AddText(*first, u"\nTable below\n");
    auto* table = new CEditTable;
    table->CreateCells(2, 2);
    const char16_t* cells[] = {u"cellA", u"cellB", u"cellC", u"cellD"};
    for (int i = 0; i < 4; ++i)
        AddText(*table->GetCell(i / 2, i % 2), cells[i]);
    first->InsertChildAt(first->GetChildCount() - 1, table);
    AddText(*first, u"\nAfter table");
    // A kanbun block of its own line.
    CEditSentence* second = AddParagraph(root, u"Kanbun ");
    auto* block = new CEditKan;
    block->CreatePartsFromText(CStringW(u"学"), FALSE, nullptr);
    block->SetReturnMarkText(CStringW(u"レ"), nullptr);
    block->ApplyKanjiSize(nullptr);
    second->InsertChildAt(second->GetChildCount() - 1, block);
    AddText(*second, u" done");
    auto* pageBreak = new CEditKaiPage;
    pageBreak->InitContent();
    root.AppendChild(pageBreak);
    AddParagraph(root, u"Second page text");
}

void BuildTwoPageWorksheet(CEditPrint& root)
{
    AddParagraph(root, u"a");
    auto* pageBreak = new CEditKaiPage;
    pageBreak->InitContent();
    root.AppendChild(pageBreak);
    AddParagraph(root, u"b");
    LayOutExportWorksheet(root);
}

void BuildAlignedLines(CEditPrint& root, const std::vector<AlignedLine>& lines)
{
    std::u16string text;
    for (const AlignedLine& line : lines)
        text += line.text + (&line == &lines.back() ? u"" : u"\n");
    CEditSentence* paragraph = AddParagraph(root, text);
    auto* instruction = new CEditGai;
    instruction->InitContent();
    AddText(*instruction, u"g");
    root.AppendChild(instruction);
    size_t line = 0;
    for (int i = 0; i < paragraph->GetChildCount(); ++i) {
        if (auto* end = dynamic_cast<CEditCR*>(paragraph->GetChildAt(i)))
            end->m_nTextAlign = lines[line++].align;
    }
    static_cast<CEditCR*>(instruction->GetChildAt(instruction->GetChildCount() - 1))->m_nTextAlign = 1;
}

void BuildRubyOverPicture(CEditPrint& root)
{
    CEditSentence* paragraph = AddParagraph(root, u"Word: ");
    auto* ruby = new CEditRuby;
    auto* base = new CEditRubyBase;
    auto* guide = new CEditRubyText;
    base->AppendChild(new CEditCR);
    guide->AppendChild(new CEditCR);
    AddText(*base, u"英単語");
    auto picture = std::make_unique<CEditGraphic>();
    const std::vector<BYTE> dib = MakeGreyDib(24, 16, 0x60);
    CEditMapper screen;
    if (picture->AttachDib(GlobalAllocCopy(dib.data(), dib.size()), 75, 24, &screen))
        base->InsertChildAt(1, picture.release());
    AddText(*guide, u"えいたんご");
    for (int i = 0; i < guide->GetChildCount() - 1; ++i)
        static_cast<CEditNode*>(guide->GetChildAt(i))->ChangeFormat()->m_logFont.lfHeight = -176;
    ruby->AppendChild(base);
    ruby->AppendChild(guide);
    paragraph->InsertChildAt(paragraph->GetChildCount() - 1, ruby);
    AddText(*paragraph, u" end");
    LayOutExportWorksheet(root);
}

std::vector<BYTE> MakeGreyDib(int width, int height, BYTE grey)
{
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> dib(40 + stride * static_cast<size_t>(height), grey);
    std::fill(dib.begin(), dib.begin() + 40, 0);
    dib[0] = 40;
    dib[4] = static_cast<BYTE>(width);
    dib[5] = static_cast<BYTE>(width >> 8);
    dib[8] = static_cast<BYTE>(height);
    dib[9] = static_cast<BYTE>(height >> 8);
    dib[12] = 1;
    dib[14] = 24;
    return dib;
}

bool ShellCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}


void LayOutExportWorksheet(CEditPrint& root)
{
    CDC dc;
    HDC screen = GetDC(nullptr);
    dc.CreateCompatibleDC(CDC::FromHandle(screen));
    ReleaseDC(nullptr, screen);
    CEditMapper mapper;
    mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
    // In the writing direction of the worksheet read last, as the view does.
    mapper.SetVertical(IsVerticalWriting());
    LayoutWorksheet(root, &dc, &mapper);
}

std::string ReadPackageEntry(const std::string& package, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return std::string();
    std::string text;
    if (zip_file_t* file = zip_fopen(archive, name, 0)) {
        char buffer[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        zip_fclose(file);
    }
    zip_close(archive);
    return text;
}
