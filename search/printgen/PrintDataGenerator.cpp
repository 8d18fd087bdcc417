#include "search/printgen/PrintDataGenerator.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/SlashPaths.h"
#include "platform/TempFiles.h"
#include "platform/ui/MessageBox.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/printgen/QvpFormatManager.h"
#include "search/printgen/QvpReflector.h"

#include <filesystem>
#include <set>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char16_t* const kOpenTags[4] = {u"<dai>\r\n", u"<ran>\r\n", u"<kai>\r\n", u"<setsu>\r\n"};
const char16_t* const kCloseTags[4] = {u"</dai>\r\n", u"</ran>\r\n", u"</kai>\r\n", u"</setsu>\r\n"};
const char* const kPartNames[4] = {"dai", "ran", "kai", "setsu"};

constexpr int kAnswerField = 1;

// The number blocks: [hidden][isHeader], then the hidden block without number.
const char16_t* const kNumberBlocks[2][2] = {
    {u"<fo:block-container><fo:block><fo:instream-foreign-object><xsl:copy-of select=\"no[1]\"/>"
     u"</fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
     u"<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n",
        u"<fo:block-container><fo:block><fo:instream-foreign-object><xsl:copy-of select=\"dno[1]\"/>"
        u"</fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
        u"<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n"},
    {u"<fo:block-container visibility=\"collapse\"><fo:block><fo:instream-foreign-object>"
     u"<xsl:copy-of select=\"no[1]\"/></fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
     u"font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n",
        u"<fo:block-container visibility=\"collapse\"><fo:block><fo:instream-foreign-object>"
        u"<xsl:copy-of select=\"dno[1]\"/></fo:instream-foreign-object><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
        u"font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n"}};
const char16_t kHiddenEmptyBlock[] =
    u"<fo:block-container visibility=\"collapse\"><fo:block><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
    u"font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>\r\n";

const char kLayoutMasterSet[] =
    "<fo:layout-master-set>\r\n<fo:simple-page-master page-height=\"%dmm\" page-width=\"%dmm\" margin-top=\"%dmm\" "
    "margin-bottom=\"%dmm\" margin-left=\"%dmm\" margin-right=\"%dmm\" master-name=\"PageMaster\">\r\n"
    "<fo:region-body column-count=\"1\" margin-top=\"0mm\" margin-bottom=\"0mm\" margin-left=\"0mm\" "
    "margin-right=\"0mm\" reference-orientation=\"0\"/>\r\n</fo:simple-page-master>\r\n"
    "<fo:page-sequence-master master-name=\"SequenceMaster\">\r\n"
    "<fo:single-page-master-reference master-reference=\"BodyPage\"/>\r\n</fo:page-sequence-master>\r\n"
    "</fo:layout-master-set>\r\n";
const char16_t kPageSequenceHead[] =
    u"<fo:page-sequence master-reference=\"SequenceMaster\">\r\n<fo:static-content flow-name=\"kimei-region\"/>\r\n"
    u"<fo:static-content flow-name=\"xsl-region-before\"/>\r\n<fo:static-content flow-name=\"xsl-region-after\"/>\r\n"
    u"<fo:flow flow-name=\"xsl-region-body\">\r\n";
const char16_t kStylesheetHead[] =
    u"<xsl:stylesheet id=\"style1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
    u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\">\r\n";

const char* const kSideFileExtensions[4] = {"bin", "jpg", "bmp", "png"};

// The part's template match or apply line for a row: "/print/dmon[m]/mon/p"
// or "/print/dmon[m]/smon[s]/p" in the given frame.
CString PartLine(const char* head, int dai, int sub, int part, bool isHeader, const char* tail)
{
    CString line;
    if (isHeader)
        line.Format("%s/print/dmon[%d]/mon/%s%s", head, dai, kPartNames[part], tail);
    else
        line.Format("%s/print/dmon[%d]/smon[%d]/%s%s", head, dai, sub, kPartNames[part], tail);
    return line;
}

std::u16string TextOf(const _variant_t& value, bool& isString)
{
    isString = value.vt() == VT_BSTR;
    return isString ? value.ToText() : std::u16string();
}

std::string Utf8Path(const CString& path) { return AnsiToUtf8(path.str()); }

void OpenOrThrow(CFile& file, const CString& path, UINT flags)
{
    if (!file.Open(path, flags | CFile::typeBinary))
        throw CFileException(CFileException::CauseFromErrno(errno), errno, Utf8Path(path));
}

} // namespace

BOOL CPrintDataGeneratorBase::Generate(CString& outPath)
{
    m_copiedFiles.clear();
    CFile f1, f2, f3;
    OpenPartFiles(f1, f2, f3);
    WriteRootTemplateHead(f1, f2, f3);
    if (!WriteQuestions(f1, f2, f3))
        return FALSE;
    WriteRootTemplateTail(f1, f2, f3);
    ClosePartFiles(f1, f2, f3);
    WriteSearchInfoFile();
    AssemblePrintFile(outPath);
    if (IsPreviewMode())
        return TRUE;
    if (!CarryOverPreviousPrint(outPath) || !WriteFormat(outPath)) {
        DiscardPrintFile(outPath);
        return FALSE;
    }
    return TRUE;
}

BOOL CPrintDataGeneratorBase::WriteQuestions(CFile& f1, CFile& f2, CFile& f3)
{
    int dai = 0, sub = 0;
    bool mainOpen = false;
    for (SSG_SELECT_QUESTION_SQL* entry : GetQuestionList()) {
        if (entry->IsPathTenOrMore() && !EnsureDataDisc(entry->path)) {
            ClosePartFiles(f1, f2, f3);
            return FALSE;
        }
        if (entry->IsHeader()) {
            if (mainOpen)
                CloseMainQuestion(f1);
            ++dai;
            sub = 0;
            OpenMainQuestion(f1);
            mainOpen = true;
        } else {
            ++sub;
        }
        if (!WriteQuestion(dai, sub, *entry, f1, f2, f3))
            return FALSE;
        CopySideFiles(entry->key, entry->sequence, entry->IsPathTenOrMore());
        OnEntryWritten(entry->key, entry->sequence);
    }
    if (mainOpen)
        CloseMainQuestion(f1);
    return TRUE;
}

int CPrintDataGeneratorBase::SetPaperSize(int code)
{
    m_paperSize = code >= 0 && code <= 2 ? code : 1;
    return m_paperSize;
}

void CPrintDataGeneratorBase::OpenPartFiles(CFile& f1, CFile& f2, CFile& f3)
{
    m_dataFile = MakeTempFileName();
    m_templateFile = MakeTempFileName();
    m_rootFile = MakeTempFileName();
    OpenOrThrow(f1, m_dataFile, CFile::modeWrite);
    OpenOrThrow(f2, m_templateFile, CFile::modeWrite);
    OpenOrThrow(f3, m_rootFile, CFile::modeWrite);
}

void CPrintDataGeneratorBase::WriteRootTemplateHead(CFile& f1, CFile& f2, CFile& f3)
{
    WriteBOM(f1);
    WriteBOM(f2);
    WriteBOM(f3);
    WriteWide(f3, u"<xsl:template match=\"/\">\r\n<fo:root>\r\n");
    int size = GetPaperSize();
    int margin = GetPageMargin();
    CString masters;
    masters.Format(kLayoutMasterSet, kPaperHeight[size], kPaperWidth[size], margin, margin, margin, margin);
    WriteCString(f3, masters);
    WriteWide(f3, kPageSequenceHead);
}

BOOL CPrintDataGeneratorBase::WriteQuestion(
    int dai, int sub, const SSG_SELECT_QUESTION_SQL& entry, CFile& f1, CFile& f2, CFile& f3)
{
    _RecordsetPtr rs;
    bool table40 = entry.IsPathZeroOrSpecial();
    if (!OpenQuestionRecord(rs, entry.clause, table40, entry.IsPathTenOrMore()))
        return FALSE;
    int table = table40 ? 40 : 50;
    bool isHeader = entry.IsHeader();
    WriteWide(f1, isHeader ? u"<mon>\r\n" : u"<smon>\r\n");
    for (int part = 0; part < 4; ++part) {
        bool isString = false;
        std::u16string data = TextOf(GetPartData(rs, part, table), isString);
        WritePartData(f1, part, isString ? &data : nullptr, isHeader);
        CString matchTag = PartLine("<xsl:template match=\"", dai, sub, part, isHeader, "\">\r\n");
        std::u16string style = TextOf(GetPartTemplate(rs, part, table), isString);
        WritePartTemplate(f2, part, isString ? &style : nullptr, matchTag, isHeader, entry.IsInDatabase());
        if (!(IsPreviewMode() && part == kAnswerField))
            WriteCString(f3, PartLine("<xsl:apply-templates select=\"", dai, sub, part, isHeader, "\"/>\r\n"));
    }
    WriteWide(f1, isHeader ? u"</mon>\r\n" : u"</smon>\r\n");
    return TRUE;
}

void CPrintDataGeneratorBase::WritePartData(CFile& file, int part, const std::u16string* text, bool isHeader)
{
    WriteWide(file, kOpenTags[part]);
    if (text && text->empty())
        WriteNumberPlaceholder(file, isHeader);
    else if (text)
        WritePartDataText(file, part, *text, isHeader);
    WriteWide(file, kCloseTags[part]);
}

void CPrintDataGeneratorBase::WritePartTemplate(CFile& file, int part, const std::u16string* text,
    const CString& matchTag, bool isHeader, bool isRegistered)
{
    WriteCString(file, matchTag);
    if (text && text->empty())
        WriteNumberBlock(file, isHeader, isRegistered);
    else if (text)
        WritePartTemplateText(file, part, *text, isHeader);
    WriteWide(file, u"</xsl:template>\r\n");
}

void CPrintDataGeneratorBase::WritePartDataText(CFile& file, int, const std::u16string& text, bool)
{
    WriteWide(file, text);
}

void CPrintDataGeneratorBase::WritePartTemplateText(CFile& file, int, const std::u16string& text, bool)
{
    WriteWide(file, text);
}

void CPrintDataGeneratorBase::WriteEmptySp(CFile& file)
{
    WriteWide(file, u"<sp></sp>\r\n");
}

void CPrintDataGeneratorBase::WriteHiddenEmptyBlock(CFile& file)
{
    WriteWide(file, kHiddenEmptyBlock);
}

void CPrintDataGeneratorBase::WriteNumberPlaceholder(CFile& file, bool isHeader)
{
    WriteWide(file, isHeader ? u"<dno/><sp></sp>\r\n" : u"<no/><sp></sp>\r\n");
}

void CPrintDataGeneratorBase::WriteNumberBlock(CFile& file, bool isHeader, bool hidden)
{
    WriteWide(file, kNumberBlocks[hidden ? 1 : 0][isHeader ? 1 : 0]);
}

BOOL CPrintDataGeneratorBase::CopySideFiles(int key, int sequence, BOOL onDisc)
{
    std::string from = Utf8Path(GetPictureFolder(onDisc));
    std::string to = Utf8Path(GetWorkFolder());
    for (const char* extension : kSideFileExtensions) {
        for (int n = 1;; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "%d-%d-%02d.%s", key, sequence, n, extension);
            // The bank's folder may be a shared one: a link there that another
            // user could have put is not followed. Such a file is passed
            // over; the numbers end where no file stands, the files after
            // it are the question's all the same.
            if (!vako::CopyDocumentPartContents(from + name, to + name)) {
                struct stat standing {};
                if (::lstat((from + name).c_str(), &standing) != 0)
                    break;
                continue;
            }
            m_copiedFiles.push_back(name);
            if (IsPreviewMode() || IsConversionMode()) {
                CString copy(Utf8ToAnsiPath(to + name).c_str());
                RegisterTempFile(copy);
            }
        }
    }
    return TRUE;
}

void CPrintDataGeneratorBase::OpenMainQuestion(CFile& file)
{
    WriteWide(file, u"<dmon>\r\n");
}

void CPrintDataGeneratorBase::CloseMainQuestion(CFile& file)
{
    WriteWide(file, u"</dmon>\r\n");
}

void CPrintDataGeneratorBase::WriteRootTemplateTail(CFile&, CFile&, CFile& f3)
{
    WriteWide(f3, u"</fo:flow>\r\n</fo:page-sequence>\r\n");
    WriteWide(f3, u"</fo:root>\r\n</xsl:template>\r\n");
}

void CPrintDataGeneratorBase::ClosePartFiles(CFile& f1, CFile& f2, CFile& f3)
{
    f1.Close();
    f2.Close();
    f3.Close();
}

void CPrintDataGeneratorBase::WriteSearchInfoFile()
{
    m_searchInfoFile = MakeTempFileName();
    CFile file;
    OpenOrThrow(file, m_searchInfoFile, CFile::modeCreate | CFile::modeWrite);
    WriteBOM(file);
    WriteSearchInfo(file);
    file.Close();
}

void CPrintDataGeneratorBase::AssemblePrintFile(CString& outPath)
{
    CFile out;
    if (!IsPreviewMode() && !IsConversionMode()) {
        outPath = MakeOutputFileName();
        OpenOrThrow(out, outPath, CFile::modeCreate | CFile::modeWrite);
    } else {
        outPath = MakeTempFileName();
        OpenOrThrow(out, outPath, CFile::modeWrite);
    }
    CFile searchInfo, data, style, root;
    OpenOrThrow(searchInfo, m_searchInfoFile, CFile::modeRead);
    OpenOrThrow(data, m_dataFile, CFile::modeRead);
    OpenOrThrow(style, m_templateFile, CFile::modeRead);
    OpenOrThrow(root, m_rootFile, CFile::modeRead);
    WriteBOM(out);
    WriteWide(out, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<print>\r\n");
    AppendFileBody(searchInfo, out);
    AppendFileBody(data, out);
    WriteWide(out, kStylesheetHead);
    AppendFileBody(root, out);
    AppendFileBody(style, out);
    WriteWide(out, u"</xsl:stylesheet>\r\n");
    WriteWide(out, u"</print>\r\n");
    out.Close();
    searchInfo.Close();
    data.Close();
    style.Close();
    root.Close();
}

BOOL CPrintDataGeneratorBase::EnsureDataDisc(int pathNumber)
{
    if (GetDataDiscDrive().IsEmpty()) {
        AfxMessageBox("CD-ROMドライブが検出できません。", MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }
    _RecordsetPtr rs;
    if (!OpenTitleRecord(rs, pathNumber))
        return FALSE;
    CString title(rs->GetCollect("M05TITLE").ToAnsi().c_str());
    return RequestDataDisc(pathNumber, title);
}

void CPrintDataGeneratorBase::DiscardPrintFile(const CString& printPath)
{
    std::error_code ignored;
    fs::remove(Utf8Path(printPath), ignored);
}

CPrintDataGenerator* CPrintDataGenerator::s_instance = nullptr;

CPrintDataGenerator* CPrintDataGenerator::GetInstance()
{
    if (!s_instance)
        s_instance = new CPrintDataGenerator;
    return s_instance;
}

void CPrintDataGenerator::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

BOOL CPrintDataGenerator::Generate(CString& outPath)
{
    m_answerFieldData.clear();
    m_answerFieldTemplate.clear();
    m_handOverFolder.Empty();
    m_ownFolder = false;
    BOOL done = FALSE;
    try {
        done = CPrintDataGeneratorBase::Generate(outPath);
    } catch (...) {
        if (m_ownFolder)
            DiscardPrintFile(CString());
        throw;
    }
    if (!done && m_ownFolder)
        DiscardPrintFile(CString());
    return done;
}

CString CPrintDataGenerator::HandOverFolder()
{
    if (!m_handOverFolder.IsEmpty())
        return m_handOverFolder;
    // Beside the call's own temporary folder, not in it: the print stays
    // for the editor after the call has ended and its folder has gone.
    std::string pattern = vako::PathInFolder(vako::TemporaryFolderBase(), "qvpXXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw CFileException(CFileException::CauseFromErrno(errno), errno, pattern);
    m_ownFolder = true;
    m_handOverFolder = Utf8ToAnsiPath(std::string(name.data()) + "/").c_str();
    return m_handOverFolder;
}

CString CPrintDataGenerator::MakeTempFileName()
{
    return CPathManager::GetInstance()->CreateTempFile(true);
}

CString CPrintDataGenerator::MakeOutputFileName()
{
    std::string pattern = Utf8Path(HandOverFolder()) + "qvpXXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        throw CFileException(CFileException::CauseFromErrno(errno), errno, pattern);
    close(fd);
    return Utf8ToAnsiPath(name.data()).c_str();
}

CString CPrintDataGenerator::GetDataDiscDrive()
{
    return CPathManager::GetInstance()->GetCdDrive();
}

CPrintDataGeneratorBase::QuestionList& CPrintDataGenerator::GetQuestionList()
{
    return CSQLStatementProcessor::GetInstance()->BuildQuestionStatements(IsPreviewMode());
}

void CPrintDataGenerator::RegisterTempFile(const CString& path)
{
    CPathManager::GetInstance()->RegisterTempFile(path);
}

CString CPrintDataGenerator::GetWorkFolder()
{
    if (IsPreviewMode() || IsConversionMode())
        return CPathManager::GetInstance()->GetTempFolder();
    return HandOverFolder();
}

CString CPrintDataGenerator::GetPictureFolder(BOOL onDisc)
{
    CPathManager* paths = CPathManager::GetInstance();
    return onDisc ? paths->GetDiscImageFolder() : paths->GetImageFolder();
}

void CPrintDataGenerator::WritePartData(CFile& file, int part, const std::u16string* text, bool isHeader)
{
    if (part == kAnswerField && isHeader)
        m_answerFieldData.clear();
    WriteWide(file, kOpenTags[part]);
    if (text && text->empty() && part != kAnswerField)
        WriteNumberPlaceholder(file, isHeader);
    else if (text)
        WritePartDataText(file, part, *text, isHeader);
    WriteWide(file, kCloseTags[part]);
}

void CPrintDataGenerator::WritePartDataText(CFile& file, int part, const std::u16string& text, bool isHeader)
{
    if (part != kAnswerField) {
        WriteWide(file, text);
    } else if (isHeader) {
        m_answerFieldData = text;
        WriteWide(file, u"<dno/><sp></sp>\r\n");
    } else if (m_answerFieldData.empty()) {
        WriteEmptySp(file);
    } else {
        WriteWide(file, m_answerFieldData);
    }
}

void CPrintDataGenerator::WritePartTemplate(CFile& file, int part, const std::u16string* text,
    const CString& matchTag, bool isHeader, bool isRegistered)
{
    if (part == kAnswerField && isHeader)
        m_answerFieldTemplate.clear();
    WriteCString(file, matchTag);
    WritePartTemplateBody(file, part, text, isHeader, isRegistered);
    WriteWide(file, u"</xsl:template>\r\n");
}

void CPrintDataGenerator::WritePartTemplateBody(
    CFile& file, int part, const std::u16string* text, bool isHeader, bool isRegistered)
{
    if (!text)
        return;
    if (text->empty() && part != kAnswerField) {
        WriteNumberBlock(file, isHeader, isRegistered);
    } else if (part != kAnswerField) {
        WriteWide(file, *text);
    } else if (isHeader) {
        m_answerFieldTemplate = *text;
        WriteNumberBlock(file, isHeader, isRegistered);
    } else if (m_answerFieldTemplate.empty()) {
        WriteHiddenEmptyBlock(file);
    } else {
        WriteWide(file, m_answerFieldTemplate);
    }
}

_variant_t CPrintDataGenerator::GetPartData(_RecordsetPtr& rs, int part, int table)
{
    return CMdbController::GetInstance()->GetPartData(rs, part, table);
}

_variant_t CPrintDataGenerator::GetPartTemplate(_RecordsetPtr& rs, int part, int table)
{
    return CMdbController::GetInstance()->GetPartTemplate(rs, part, table);
}

void CPrintDataGenerator::WriteSearchInfo(CFile& file)
{
    if (!IsPreviewMode() && m_searchInfoWriter)
        m_searchInfoWriter(file);
}

BOOL CPrintDataGenerator::OpenQuestionRecord(_RecordsetPtr& rs, const CString& condition, BOOL table40, BOOL onDisc)
{
    return CMdbController::GetInstance()->OpenTable(rs, condition, table40 ? 40 : 50, onDisc ? 1 : 0, 1) != 0;
}

BOOL CPrintDataGenerator::OpenTitleRecord(_RecordsetPtr& rs, int pathNumber)
{
    CString where;
    where.Format("WHERE M05PATH=%d", pathNumber);
    return CMdbController::GetInstance()->OpenTable(rs, where, 5, 0, 1) != 0;
}

BOOL CPrintDataGenerator::RequestDataDisc(int pathNumber, const CString& title)
{
    return CPathManager::GetInstance()->FindDataDisc(pathNumber, title) != 0;
}

BOOL CPrintDataGenerator::CarryOverPreviousPrint(const CString& printPath)
{
    QvpReflector reflector;
    const std::vector<std::string>& copied = CopiedSideFiles();
    reflector.Eraser().SetCopiedFiles(std::set<std::string>(copied.begin(), copied.end()));
    if (reflector.Reflect(m_previousPrint, printPath) == 0)
        return FALSE;
    return m_previousPrint.IsEmpty() || CopyCarriedSideFiles(printPath);
}

BOOL CPrintDataGenerator::CopyCarriedSideFiles(const CString& printPath)
{
    QvpParser parser;
    QvpForeignFileEraser references;
    IXMLDOMDocumentPtr document;
    std::set<std::string> names;
    const std::string print = Utf8Path(printPath);
    if (!parser.LoadFile(document, print.c_str()) || !references.CollectReferencedFiles(print.c_str(), document, names))
        return FALSE;
    parser.ReleaseDocument(document);
    const fs::path from = fs::path(Utf8Path(m_previousPrint)).parent_path();
    const fs::path to = fs::path(print).parent_path();
    for (const std::string& name : names) {
        std::error_code error;
        if (!QvpForeignFileEraser::IsBareName(name) || fs::exists(fs::symlink_status(to / name, error)))
            continue;
        // Only a regular file of the previous print's own folder comes
        // along; a link there is not followed.
        if (!fs::is_regular_file(fs::symlink_status(from / name, error)))
            continue;
        if (!vako::CopyDocumentPartContents((from / name).string(), (to / name).string()))
            return FALSE;
        AddCopiedSideFile(name);
    }
    return TRUE;
}

BOOL CPrintDataGenerator::WriteFormat(const CString& printPath)
{
    return QvpFormatManager::GetInstance()->WriteFormatToFile(printPath) != 0;
}

void CPrintDataGenerator::DiscardPrintFile(const CString& printPath)
{
    std::error_code ignored;
    if (m_ownFolder)
        fs::remove_all(Utf8Path(m_handOverFolder), ignored);
    else if (!printPath.IsEmpty())
        fs::remove(Utf8Path(printPath), ignored);
}
