#include "printfile/CHtmlExporter.h"

#include "model/CEditGraphic.h"
#include "model/CEditPrint.h"
#include "model/CEditTable.h"
#include "model/CTovikCntrItem.h"
#include "model/ProgramFlags.h"
#include "elements/ElementVocabulary.h"
#include "elements/PropertyGroups.h"
#include "elements/Units.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/GdiObject.h"
#include "platform/PathParts.h"
#include "platform/RegularFile.h"
#include "platform/SlashPaths.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/xml/IXMLDOMNamedNodeMapPtr.h"
#include "platform/xml/IXMLDOMNodeListPtr.h"
#include "printfile/FoTextRules.h"
#include "printfile/FormulaPicture.h"
#include "printfile/HtmlStyle.h"
#include "printfile/PictureSize.h"
#include "printfile/PrintFileMessages.h"
#include "printfile/SaveFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

constexpr char16_t kHorizontalSkeleton[] = u"<?xml version='1.0' encoding='UTF-16'?><html/>";
// Vertical writing in a CSS declaration the browsers understand.
constexpr char16_t kVerticalSkeleton[] =
    u"<?xml version='1.0' encoding='UTF-16'?><html><div style='writing-mode:tb-rl'/></html>";
// The faces and the size the print draws question numbers in, which a
// span without them would show in the browser's default face and larger
// size.
constexpr char16_t kVerticalNumberFace[] = u"@ＭＳ 明朝";
constexpr char16_t kHorizontalNumberFace[] = u"ＭＳ Ｐゴシック";
constexpr int kNumberPoints = 10;
constexpr int kNumberTenths = 5;
constexpr char16_t kNumberSize[] = u"font-size:10.5pt;";
constexpr char kPageNotWritten[] = "HTMLファイルを書き込めませんでした。";
// Part kinds of the flow parts.
constexpr LONG kQuestionText = 1;
constexpr LONG kAnswerField = 2;
constexpr LONG kExplanation = 4;
// A number the print hides still takes its room on the line there.
constexpr char16_t kHiddenNumberStyle[] = u" visibility:hidden;";
// An inline container (an in-sentence answer, a numbered underline, a
// table in a line) is one unit standing in its line: its blocks are the
// unit's own lines and must not break the line around it.
constexpr char16_t kInlineUnitStyle[] = u"display:inline-block;";
// The print draws the text of in-sentence answers in red, whatever colour
// their runs carry.
constexpr char16_t kAnswerColour[] = u" color:red;";
// The static content that holds a page's name box.
constexpr char16_t kNameBoxRegion[] = u"kimei-region";
// A word of the name box (テスト, ／１００) stays whole on its line, as the
// print keeps it: where the page is narrower than the box, the blanks
// around the words give way instead.
constexpr char16_t kWholeWordStyle[] = u"white-space:nowrap;";
// Elements the browsers' HTML parser takes as complete without an end tag;
// any other element written as "<span/>" would stay open there and carry
// its style over the text after it.
constexpr const char16_t* kEmptyHtmlElements = u"//*[not(node())][not(self::img)]";

bool AttributeContains(const IXMLDOMNodePtr& element, const char16_t* name, const char16_t* part)
{
    const std::optional<std::u16string> value = element.getAttribute(name);
    return value && value->find(part) != std::u16string::npos;
}

bool IsHidden(const IXMLDOMNodePtr& element)
{
    return element.getAttribute(u"visibility") == u"collapse";
}

// A length in hundredths of a millimetre as CSS millimetres: "12mm",
// "12.70mm".
std::u16string MillimetresText(LONG units)
{
    char text[32];
    if (units % 100 == 0)
        std::snprintf(text, sizeof text, "%ldmm", static_cast<long>(units / 100));
    else
        std::snprintf(text, sizeof text, "%ld.%02ldmm", static_cast<long>(units / 100), static_cast<long>(units % 100));
    return Utf8ToUtf16(text);
}

// A relative reference to a file of the page's picture folder: the
// characters a browser reads as the end of a path or as an escape are
// escaped, so that a name with "#", "?" or "%" still finds its file.
std::u16string RelativeUrl(std::u16string_view path)
{
    std::u16string url;
    for (char16_t c : path) {
        if (c == u'%')
            url += u"%25";
        else if (c == u'#')
            url += u"%23";
        else if (c == u'?')
            url += u"%3F";
        else
            url += c;
    }
    return url;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\u3000' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The picture name of an object side file: its name up to the last "."
// (a dot in first place is no extension) and "o.png".
std::u16string ObjectPictureName(const std::u16string& data)
{
    const size_t dot = data.rfind(u'.');
    const std::u16string stem = (dot == std::u16string::npos || dot == 0) ? data : data.substr(0, dot);
    return stem + u"o.png";
}

// Why the picture folder's name is not used: what stands there.
const char* FolderRefusal(vako::OwnFolder taken)
{
    switch (taken) {
    case vako::OwnFolder::Link: return "リンクです";
    case vako::OwnFolder::NotAFolder: return "フォルダーではありません";
    default: return "ほかのユーザーのフォルダーです";
    }
}

constexpr char kFolderRefusedAdvice[] =
    "HTMLファイルに別の名前を付けるか、別のフォルダーを選んで保存してください。";

constexpr char kPictureFailure[] = "PNGファイルを保存できませんでした。";

} // namespace

CHtmlExporter::CHtmlExporter() : m_pHtml(IXMLDOMDocumentPtr::Create())
{
    MakeScratchRoot();
    HDC screen = GetDC(nullptr);
    m_mapper.Attach(screen);
    if (screen)
        ReleaseDC(nullptr, screen);
}

CHtmlExporter::~CHtmlExporter()
{
    FreeScratchRoot();
}

int CHtmlExporter::Export(const char* path, int deleteFlag)
{
    if (!BeginExport(path, deleteFlag))
        return 0;
    m_bFailed = false;
    m_strOutPath = path;
    const PathParts parts = SplitPathParts(path);
    m_strOutDrive = parts.drive;
    m_strOutDir = parts.directory;
    m_strOutFName = parts.name;
    m_strOutExt = parts.extension;
    m_strFolder = parts.drive + parts.directory + parts.name + ".files";

    m_bFolderMade = false;
    m_folder = vako::CHeldFolder();
    m_pictures.clear();
    m_copies.clear();
    m_partsLeftOut.clear();
    m_hangings.clear();
    int result = 0;
    try {
        if (!m_pHtml.loadXML(IsVertical() ? kVerticalSkeleton : kHorizontalSkeleton)) {
            ShowParseError(kXmlParsingError, m_pHtml.parseError());
        } else {
            m_pHtml.setProperty(u"SelectionLanguage", u"XPath");
            const IXMLDOMNodePtr source = m_pDom.documentElement();
            const IXMLDOMNodePtr target =
                IsVertical() ? m_pHtml.selectSingleNode(u"//div") : m_pHtml.documentElement();
            if (source && target) {
                m_nPicture = 1;
                ConvertElement(source, target);
                if (m_bFailed) {
                    ReportFirstFailure();
                } else {
                    errno = 0;
                    vako::CStagedFile staged(AnsiToUtf8(path));
                    bool saved = staged.IsValid();
                    if (saved) {
                        WriteEndTagsOfEmptyElements();
                        m_pHtml.save(Utf8ToUtf16(staged.WritePathUtf8()));
                        // The picture folder that lost its name to another's
                        // entry would leave the page pointing at that entry.
                        if (m_folder.IsOpen() && !m_folder.IsStillNamed())
                            FailToWrite(kPageNotWritten, path, vako::kNameTakenOver);
                        saved = !m_bFailed && CommitPictures();
                        saved = saved && staged.Commit();
                        if (!saved && !m_bFailed)
                            FailToWrite(kPageNotWritten, path, errno);
                    }
                    if (saved)
                        result = 1;
                    else if (!m_bFailed)
                        ReportWriteFailure(kPageNotWritten, path, errno);
                    else
                        ReportFirstFailure();
                }
            }
        }
    } catch (const ComError& error) {
        if (!result)
            ReportWriteFailure(kPageNotWritten, path, save_cause::ErrorNumberOfWriteError(error.Error()));
    } catch (...) {
    }
    if (!result)
        RemovePartialOutput();
    DeleteLoadedFile();
    return result;
}

void CHtmlExporter::WriteEndTagsOfEmptyElements()
{
    // An empty text node makes the element be written with its end tag.
    for (const IXMLDOMNodePtr& element : m_pHtml.selectNodes(kEmptyHtmlElements))
        element.appendChild(m_pHtml.createTextNode(u""));
}

void CHtmlExporter::RemovePartialOutput()
{
    // A failed export leaves nothing of its own behind: the pictures it
    // wrote, those it put where none stood, and the picture folder it made.
    // All goes through the folder held: a name swapped meanwhile is not
    // followed.
    m_pictures.clear();
    for (const std::string& name : m_copies)
        ::unlinkat(m_folder.Descriptor(), name.c_str(), 0);
    if (m_bFolderMade && m_folder.IsStillNamed())
        ::rmdir(m_folder.PathUtf8().c_str());
    m_bFolderMade = false;
    m_folder = vako::CHeldFolder();
    m_copies.clear();
}

bool CHtmlExporter::StagePicture(const std::string& name, const std::function<bool(const std::string&)>& write,
                                 const std::string& failure, const std::string& failurePath, int error)
{
    const std::string shown = PartOfPage("画像", m_strOutFName.str() + ".files/" + Utf8ToAnsiPath(name));
    struct stat standing {};
    if (::fstatat(m_folder.Descriptor(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(standing.st_mode)) {
        Fail("画像と同じ名前のフォルダーがあるため、保存しませんでした。",
             shown + "\n" + "そのフォルダーの名前を変えるか、HTMLファイルに別の名前を付けて保存してください。");
        return false;
    }
    errno = 0;
    auto staged = std::make_unique<vako::CStagedFile>(m_folder, name);
    if (!staged->IsValid() || !write(staged->WritePathUtf8())) {
        FailToWrite(failure, failurePath, error < 0 ? errno : error);
        return false;
    }
    m_pictures.push_back(std::move(staged));
    return true;
}

bool CHtmlExporter::CommitPictures()
{
    for (const auto& picture : m_pictures) {
        const std::string name = vako::BaseNameOfPath(picture->TargetUtf8());
        struct stat standing {};
        const bool replacing = ::fstatat(m_folder.Descriptor(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0;
        errno = 0;
        if (!picture->Commit()) {
            FailToWrite("画像を保存できませんでした。",
                        PartOfPage("画像", m_strOutFName.str() + ".files/" + Utf8ToAnsiPath(name)), errno);
            return false;
        }
        if (!replacing)
            m_copies.push_back(name);
    }
    m_pictures.clear();
    return true;
}

void CHtmlExporter::Fail(const std::string& what, const std::string& ansiPath)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    m_strFirstFailure = what;
    m_strFailurePath = ansiPath;
    m_failureError.reset();
}

void CHtmlExporter::FailToWrite(const std::string& what, const std::string& ansiPath, int error)
{
    if (m_bFailed)
        return;
    Fail(what, ansiPath);
    m_failureError = error;
}

void CHtmlExporter::ReportFirstFailure()
{
    if (m_failureError)
        ReportWriteFailure(m_strFirstFailure, m_strFailurePath, *m_failureError);
    else
        ReportFailure(m_strFirstFailure, m_strFailurePath);
}

IXMLDOMNodePtr CHtmlExporter::AppendElement(const IXMLDOMNodePtr& parent, const char16_t* name,
                                            const std::u16string& style)
{
    const IXMLDOMNodePtr element = parent.appendChild(m_pHtml.createElement(name));
    if (!style.empty())
        element.setAttribute(u"style", style);
    return element;
}

int CHtmlExporter::ConvertChildren(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent)
{
    try {
        for (const IXMLDOMNodePtr& child : node.childNodes()) {
            const DOMNodeType type = child.nodeType();
            if (type == NODE_ELEMENT) {
                ConvertElement(child, parent);
            } else if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
                // As a text node either way: a browser reading the page as
                // HTML drops a CDATA section with its text.
                const std::u16string value = child.nodeValue();
                const std::u16string text = HidesAnswerText() ? BlankedText(value) : value;
                if (m_bInNameBoxCell)
                    AppendWholeWords(parent, text);
                else
                    parent.appendChild(m_pHtml.createTextNode(text));
            }
        }
    } catch (const ComError&) {
        return 0;
    }
    return 1;
}

int CHtmlExporter::ConvertElement(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent)
{
    const DWORD kind = ElementNameToKind(node.nodeName().c_str());
    const bool flowPart = kind == ElementKind::FoBlockContainer && IsFlowChild(node);
    if (flowPart)
        EnterFlowPart();
    int result = 1;
    try {
        bool hidden = false;
        std::u16string baseline, style, floatStyle, lineStyle;
        ForEachAttribute(node, [&](const std::u16string& name, const std::u16string& value) {
            floatStyle += StyleEntry(name, value);
            if (name == u"id")
                return;
            if (name == u"visibility" && value == u"collapse")
                hidden = true;
            else if (name == u"baseline-shift" && (value == u"sub" || value == u"super"))
                baseline = value == u"sub" ? u"sub" : u"sup";
            else if (!(name == u"color" && m_nAnswerDepth > 0)) // an answer's text is in its colour
                style += RunStyleEntry(name, value);
            lineStyle += LineAlignmentStyle(name, value);
        });
        AddBorderWidth(style);
        if (!hidden) {
            switch (kind) {
            case ElementKind::FoBlockContainer: {
                const std::u16string outer = m_lineSpacing;
                m_lineSpacing = LineSpacingOf(node);
                const IXMLDOMNodePtr outerPart = m_partDiv;
                const IXMLDOMNodePtr div = AppendElement(parent, u"div", flowPart ? InheritedIndent() : u"");
                if (flowPart)
                    m_partDiv = div;
                ConvertChildren(node, div);
                m_partDiv = outerPart;
                m_lineSpacing = outer;
                break;
            }
            case ElementKind::FoBlock:
                if (!m_lineSpacing.empty() && IsLineOfContainer(node))
                    lineStyle += StyleEntry(u"padding-block", m_lineSpacing);
                ConvertChildren(node, AppendElement(parent, u"div", lineStyle));
                break;
            case ElementKind::FoFloat: {
                const IXMLDOMNodePtr div = AppendElement(parent, u"div", floatStyle);
                if (const std::optional<std::u16string> side = node.getAttribute(u"float"))
                    div.setAttribute(u"align", *side);
                ConvertChildren(node, div);
                break;
            }
            case ElementKind::FoInlineContainer:
                ConvertInlineContainer(node, parent);
                break;
            case ElementKind::FoInline: {
                ConvertChildren(node, AppendElement(parent, baseline.empty() ? u"span" : baseline.c_str(), style));
                break;
            }
            case ElementKind::FoInstreamForeignObject:
                ConvertForeignObject(node, parent);
                break;
            case ElementKind::FoExternalGraphic:
                ConvertGraphic(node, parent);
                break;
            // A table stays a table in vertical writing too: the browser
            // turns it with the page, its rows standing as columns.
            case ElementKind::FoTable:
                ConvertChildren(node, AppendElement(parent, u"table", u"border-collapse:collapse;"));
                break;
            case ElementKind::FoTableRow:
                ConvertChildren(node, AppendElement(parent, u"tr"));
                break;
            case ElementKind::FoTableCell: {
                const bool outerCell = m_bInNameBoxCell;
                m_bInNameBoxCell = m_bInNameBox;
                // The words keep the room inside the frame the print keeps.
                ConvertChildren(node, AppendElement(parent, u"td",
                                                    style + StyleEntry(u"padding-inline",
                                                                       MillimetresText(CEditCell::kInnerRoom))));
                m_bInNameBoxCell = outerCell;
                break;
            }
            case ElementKind::FoStaticContent: {
                const bool outer = m_bInNameBox;
                m_bInNameBox = node.getAttribute(u"flow-name") == kNameBoxRegion;
                ConvertChildren(node, parent);
                m_bInNameBox = outer;
                break;
            }
            default: // fo:flow and every other element: its content only
                ConvertChildren(node, parent);
                break;
            }
        }
    } catch (const ComError&) {
        result = 0;
    }
    if (flowPart)
        LeaveFlowPart();
    return result;
}

LONG CHtmlExporter::NumberWidth(const CStringW& text, const char16_t* face) const
{
    // Measured as the layout measures: in hundredths of a millimetre at the
    // screen's resolution.
    HDC screen = GetDC(nullptr);
    CDC dc;
    const BOOL made = screen && dc.CreateCompatibleDC(screen);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!made)
        return 0;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2540, 2540);
    dc.SetViewportExt(m_mapper.GetDpiX(), m_mapper.GetDpiY());
    LOGFONTA logFont {};
    logFont.lfHeight = -PointsToUnits(kNumberPoints, kNumberTenths);
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    CopyFaceName(logFont.lfFaceName, LF_FACESIZE, Utf16ToAnsi(face).c_str());
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return 0;
    CFont* previous = dc.SelectObject(&font);
    SIZE extent {};
    dc.GetTextExtentPoint32W(text.View().data(), static_cast<int>(text.View().size()), &extent);
    dc.SelectObject(previous);
    return extent.cx;
}

// The print spaces the lines of a part apart: each line has the part's
// line spacing above and below it. "" when the part has none.
std::u16string CHtmlExporter::LineSpacingOf(const IXMLDOMNodePtr& container)
{
    for (const IXMLDOMNodePtr& child : container.childNodes()) {
        if (child.nodeType() == NODE_ELEMENT &&
            ElementNameToKind(child.nodeName().c_str()) == ElementKind::FoInitialPropertySet)
            return child.getAttribute(u"line-height.optimum").value_or(u"");
    }
    return u"";
}

std::u16string CHtmlExporter::InheritedIndent() const
{
    const LONG kind = CurrentPartKind();
    if (kind < kAnswerField || kind > kExplanation)
        return u"";
    const auto hanging = m_hangings.find({CurrentMainNumber(), CurrentSubNumber()});
    return hanging == m_hangings.end() ? u"" : StyleEntry(u"padding-inline-start", MillimetresText(hanging->second));
}

bool CHtmlExporter::IsLineOfContainer(const IXMLDOMNodePtr& block)
{
    const IXMLDOMNodePtr container = block.parentNode();
    return container && ElementNameToKind(container.nodeName().c_str()) == ElementKind::FoBlockContainer;
}

void CHtmlExporter::ConvertInlineContainer(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent)
{
    const IXMLDOMNodeListPtr children = node.childNodes();
    if (AttributeContains(node, u"id", u"ruby")) {
        // The FO lists the reading first, HTML the base.
        const IXMLDOMNodePtr ruby = AppendElement(parent, u"ruby");
        if (children.length() >= 2) {
            const IXMLDOMNodePtr base = AppendElement(ruby, u"rb");
            if (children.item(1).nodeType() == NODE_ELEMENT)
                ConvertChildren(children.item(1), base);
            const IXMLDOMNodePtr reading = AppendElement(ruby, u"rt");
            if (children.item(0).nodeType() == NODE_ELEMENT)
                ConvertChildren(children.item(0), reading);
        }
    } else if (AttributeContains(node, u"id", u"kan")) {
        if (children.length() >= 3)
            ConvertKanbun(children.item(0), children.item(1), children.item(2), parent);
    } else if (AttributeContains(node, u"id", u"cyukai")) {
        std::u16string style = kInlineUnitStyle;
        if (IsNoteDisplayOn())
            style += kAnswerColour;
        ++m_nAnswerDepth;
        ConvertChildren(node, AppendElement(parent, u"span", style));
        --m_nAnswerDepth;
    } else {
        ConvertChildren(node, AppendElement(parent, u"span", kInlineUnitStyle));
    }
}

void CHtmlExporter::ConvertLineContent(const IXMLDOMNodePtr& block, const IXMLDOMNodePtr& parent)
{
    for (const IXMLDOMNodePtr& child : block.childNodes()) {
        if (child.nodeType() == NODE_ELEMENT && ElementNameToKind(child.nodeName().c_str()) == ElementKind::FoBlock)
            ConvertLineContent(child, parent);
        else if (child.nodeType() == NODE_ELEMENT)
            ConvertElement(child, parent);
    }
}

void CHtmlExporter::AppendWholeWords(const IXMLDOMNodePtr& parent, std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        const bool blank = IsBlank(text[at]);
        size_t end = at;
        while (end < text.size() && IsBlank(text[end]) == blank)
            ++end;
        const IXMLDOMNodePtr words = blank ? parent : AppendElement(parent, u"span", kWholeWordStyle);
        words.appendChild(m_pHtml.createTextNode(text.substr(at, end - at)));
        at = end;
    }
}

// A kanbun block is the kanji with their kunten (okurigana and the
// return marks, which stand beside the kanji as raised or lowered small
// text) and the kana read to their right and left: the kana become ruby
// over the line (right in vertical writing) and under it (left).
void CHtmlExporter::ConvertKanbun(const IXMLDOMNodePtr& kanaRight, const IXMLDOMNodePtr& line,
                                  const IXMLDOMNodePtr& kanaLeft, const IXMLDOMNodePtr& parent)
{
    const auto hasText = [](const IXMLDOMNodePtr& block) {
        return block.nodeType() == NODE_ELEMENT && !block.text().empty();
    };
    IXMLDOMNodePtr base = parent;
    if (hasText(kanaLeft)) {
        const IXMLDOMNodePtr ruby = AppendElement(parent, u"ruby", u"ruby-position:under;");
        base = AppendElement(ruby, u"rb");
        ConvertLineContent(kanaLeft, AppendElement(ruby, u"rt"));
    }
    if (hasText(kanaRight)) {
        // Over the line, also inside a ruby that puts its own reading under.
        const IXMLDOMNodePtr ruby = AppendElement(base, u"ruby", u"ruby-position:over;");
        base = AppendElement(ruby, u"rb");
        ConvertLineContent(kanaRight, AppendElement(ruby, u"rt"));
    }
    if (line.nodeType() == NODE_ELEMENT)
        ConvertLineContent(line, base);
}

// The print hangs the lines of a question text after its number, and
// starts every line of its answer field, answer and explanation there: the
// part is indented by the number's width, which the number itself takes
// back on its line.
void CHtmlExporter::AppendNumberSpan(const IXMLDOMNodePtr& parent, const CStringW& text)
{
    const char16_t* face = IsVertical() ? kVerticalNumberFace : kHorizontalNumberFace;
    std::u16string style = StyleEntry(u"font-family", CssFontFamily(face)) + kNumberSize;
    if (!CurrentPartShowsNumbers())
        style += kHiddenNumberStyle;
    const LONG width = CurrentPartKind() == kQuestionText && m_partDiv ? NumberWidth(text, face) : 0;
    if (width > 0) {
        m_hangings[{CurrentMainNumber(), CurrentSubNumber()}] = width;
        m_partDiv.setAttribute(u"style", StyleEntry(u"padding-inline-start", MillimetresText(width)));
        style += u" " + StyleEntry(u"display", u"inline-block") + StyleEntry(u"inline-size", MillimetresText(width)) +
                 StyleEntry(u"margin-inline-start", u"-" + MillimetresText(width));
    }
    const IXMLDOMNodePtr span = AppendElement(parent, u"span", style);
    span.appendChild(m_pHtml.createTextNode(text.View()));
}

void CHtmlExporter::ConvertForeignObject(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent)
{
    for (const IXMLDOMNodePtr& child : node.childNodes()) {
        if (child.nodeType() == NODE_ELEMENT && IsHidden(child))
            return; // a hidden child ends the whole object
        if (child.nodeType() != NODE_ELEMENT)
            continue;
        const std::u16string name = child.nodeName();
        if (name == u"dno") {
            AppendNumberSpan(parent, MainNumberText());
        } else if (name == u"no") {
            AppendNumberSpan(parent, SubNumberText());
        } else if (name == u"hai") {
            const IXMLDOMNodePtr span = AppendElement(parent, u"span");
            const CStringW text = PointsText(child);
            if (text.GetLength() > 0)
                span.appendChild(m_pHtml.createTextNode(text.View()));
        } else if (name == u"object") {
            ConvertObject(child, parent);
        } else if (name == u"math") {
            ConvertFormula(child, parent);
        }
    }
}

bool CHtmlExporter::EnsureFolder()
{
    if (m_folder.IsOpen())
        return true;
    const vako::OwnFolder taken = vako::TakeOwnFolder(AnsiToUtf8(m_strFolder.str()), m_folder);
    const int error = errno;
    const std::string folder = PartOfPage("画像のフォルダー", m_strOutFName.str() + ".files");
    switch (taken) {
    case vako::OwnFolder::Made:
        m_bFolderMade = true;
        return true;
    case vako::OwnFolder::Found:
        return true;
    case vako::OwnFolder::NotMade:
        FailToWrite("画像のフォルダを作成できませんでした。", folder, error);
        return false;
    default:
        // Another user's folder, or a link another user may have put there,
        // would take the pictures wherever that user chose: the page is not
        // written, and nothing goes into it.
        Fail(std::string("画像のフォルダーを使えないため、保存しませんでした（") + FolderRefusal(taken) + "）。",
             folder + "\n" + kFolderRefusedAdvice);
        return false;
    }
}

std::string CHtmlExporter::PartOfPage(const char* kind, const std::string& name) const
{
    return m_strOutPath.str() + " の" + kind + "「" + name + "」";
}

bool CHtmlExporter::CheckSideFileName(const std::u16string& name)
{
    if (IsBareFileName(name))
        return true;
    Fail("画像のファイル名が正しくありません。", Utf16ToAnsiPath(name));
    return false;
}

// Points the img at the picture's copy in the picture folder and copies
// the print file's side file there (unless it already is the copy); false
// when the export failed on it.
bool CHtmlExporter::CopyPicture(const std::u16string& name, const IXMLDOMNodePtr& img)
{
    if (!CheckSideFileName(name) || !EnsureFolder())
        return false;
    img.setAttribute(u"src", RelativeUrl(AnsiToUtf16(m_strOutFName.str()) + u".files/" + name));
    const std::string source = AnsiToUtf8(m_strDrive.str() + m_strDir.str()) + Utf16ToUtf8(name);
    const std::string copy = AnsiToUtf8(m_strFolder.str()) + "/" + Utf16ToUtf8(name);
    if (source == copy)
        return true;
    // A missing picture never comes here (it keeps an empty place): a
    // failure is the copy's.
    const auto copyInto = [&](const std::string& staged) {
        const int out = ::open(staged.c_str(), O_WRONLY | O_CLOEXEC);
        const bool copied = out >= 0 && vako::CopyDocumentPartInto(source, out);
        const int cause = errno;
        if (out >= 0)
            ::close(out);
        errno = cause;
        return copied;
    };
    if (!StagePicture(Utf16ToUtf8(name), copyInto, "画像をコピーできませんでした。",
                      PartOfPage("画像", m_strOutFName.str() + ".files/" + Utf16ToAnsiPath(name)), -1))
        return false;
    if (m_bDelete)
        std::remove(source.c_str());
    return true;
}

bool CHtmlExporter::IsMissingPicture(const std::u16string& name) const
{
    if (name.empty())
        return true;
    if (!IsBareFileName(name))
        return false;
    // A picture reached through a link another user may change is left out
    // as a missing one: that user chose where the link leads, so nothing is
    // opened there, not even to look.
    const std::string source = AnsiToUtf8(m_strDrive.str() + m_strDir.str()) + Utf16ToUtf8(name);
    bool refusedLink = false;
    const int part = vako::OpenDocumentPart(source, &refusedLink);
    if (part >= 0) {
        ::close(part);
        return false;
    }
    return refusedLink || errno == ENOENT;
}

void CHtmlExporter::NotePictureLeftOut(const std::u16string& name)
{
    // The reader's rule: a name that stands in the folder (whatever it
    // leads to, nothing followed) could not be read; any other is missing.
    struct stat standing {};
    const std::string source = AnsiToUtf8(m_strDrive.str() + m_strDir.str()) + Utf16ToUtf8(name);
    const bool there = !name.empty() && ::lstat(source.c_str(), &standing) == 0;
    NoteLeftOut(MissingPictureMessageText(CString(Utf16ToAnsiPath(name).c_str()), there));
}

void CHtmlExporter::NoteLeftOut(const CString& told)
{
    for (const CString& known : m_partsLeftOut)
        if (known == told)
            return;
    m_partsLeftOut.push_back(told);
}

SIZE CHtmlExporter::PixelSize(const std::u16string& name) const
{
    CEditGraphic picture;
    if (!IsBareFileName(name))
        return SIZE{0, 0};
    // A null mapper: 96 dpi at 100 %, as the print file's reader takes it.
    const std::string path = m_strDrive.str() + m_strDir.str() + Utf16ToAnsiPath(name);
    if (!picture.LoadFile(path.c_str(), nullptr))
        return SIZE{0, 0};
    return SIZE{picture.m_nWidth, picture.m_nHeight};
}

void CHtmlExporter::ConvertGraphic(const IXMLDOMNodePtr& node, const IXMLDOMNodePtr& parent)
{
    std::u16string source;
    SIZE stored{0, 0};
    ForEachAttribute(node, [&](const std::u16string& name, const std::u16string& value) {
        if (name == u"src")
            source = value;
        else if (name == u"width")
            stored.cx = ParseLength(CStringW(value));
        else if (name == u"height")
            stored.cy = ParseLength(CStringW(value));
    });
    // A picture whose file is missing keeps its place empty, as the page
    // shows it: a box of its size and no picture.
    const bool missing = IsMissingPicture(source);
    if (missing)
        NotePictureLeftOut(source);
    // The size the print gives the picture, read before the copy may take
    // the picture's file away.
    const SIZE size = PictureSizeOnPaper(missing ? SIZE{0, 0} : PixelSize(source), stored);
    const auto length = [&](const std::u16string& name, const std::u16string& value) {
        if (name == u"width" && stored.cx > 0)
            return MillimetresText(size.cx);
        if (name == u"height" && stored.cy > 0)
            return MillimetresText(size.cy);
        return value;
    };
    const IXMLDOMNodePtr img = AppendElement(parent, missing ? u"span" : u"img");
    std::u16string style = missing ? StyleEntry(u"display", u"inline-block") : u"";
    bool stopped = false;
    ForEachAttribute(node, [&](const std::u16string& name, const std::u16string& value) {
        if (stopped)
            return;
        if (name == u"src") {
            if (!missing)
                stopped = !CopyPicture(value, img);
        } else if (!IsVertical() || name == u"width" || name == u"height") {
            // The print file keeps the picture's size on paper, upright
            // in either writing direction, as the page's width and height
            // are.
            style += StyleEntry(name, length(name, value));
        }
    });
    if (!stopped && !style.empty())
        img.setAttribute(u"style", style);
}

void CHtmlExporter::ConvertObject(const IXMLDOMNodePtr& object, const IXMLDOMNodePtr& parent)
{
    const IXMLDOMNodePtr img = AppendElement(parent, u"img");
    std::u16string style, pictureName, data;
    SIZE size {};
    bool stopped = false;
    ForEachAttribute(object, [&](const std::u16string& name, const std::u16string& value) {
        if (stopped)
            return;
        if (name == u"data") {
            stopped = !CheckSideFileName(value) || !EnsureFolder();
            data = value;
            pictureName = ObjectPictureName(value);
            img.setAttribute(u"src", RelativeUrl(AnsiToUtf16(m_strOutFName.str()) + u".files/" + pictureName));
            return;
        }
        if (name == u"width")
            size.cx = ParseLength(CStringW(value));
        else if (name == u"height")
            size.cy = ParseLength(CStringW(value));
        style += StyleEntry(name, value);
    });
    if (stopped)
        return;
    if (!style.empty())
        img.setAttribute(u"style", style);
    if (pictureName.empty())
        return;

    const std::string source = AnsiToUtf8(m_strDrive.str() + m_strDir.str()) + Utf16ToUtf8(data);
    const std::string picture = AnsiToUtf8(m_strFolder.str()) + "/" + Utf16ToUtf8(pictureName);
    // The exporter's own copy of a worksheet is no place the teacher knows:
    // a failure names the object as the page has it.
    const std::string named = m_bDelete ? PartOfPage("埋め込みオブジェクト", Utf16ToAnsiPath(data))
                                        : Utf8ToAnsiPath(source);
    CFile file;
    CTovikCntrItem item;
    errno = 0;
    if (!file.OpenUtf8(source, CFile::modeRead | CFile::typeBinary | CFile::typeDocumentPart)) {
        // Said as the worksheet's reader says it: the file's own trouble.
        const CFileException error(CFileException::CauseFromErrno(errno), errno, named);
        const CString told = FileErrorMessageText(error, CString(named.c_str()));
        if (!file.RefusedALink()) {
            Fail("埋め込みオブジェクトを読み込めませんでした。", told.str());
            return;
        }
        // Behind a link another user could change lies whatever that user
        // chose: the object is left out as the reader leaves it out, its
        // place kept empty as a missing picture's, and the page written.
        parent.removeChild(img);
        AppendElement(parent, u"span", StyleEntry(u"display", u"inline-block") + style);
        NoteLeftOut(told);
        ShowFileErrorMessage(error, CString(named.c_str()));
        return;
    }
    if (!item.LoadFromFile(file)) {
        Fail("埋め込みオブジェクトを読み込めませんでした。", named);
        return;
    }
    file.Close();
    m_mapper.LSizeToDSize(&size);
    HDC screen = GetDC(nullptr);
    CDC dc;
    CBitmap bitmap;
    const BOOL made = screen && dc.CreateCompatibleDC(screen) && size.cx > 0 && size.cy > 0 &&
                      bitmap.CreateCompatibleBitmap(screen, size.cx, size.cy);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!made) {
        Fail("埋め込みオブジェクトの画像を作成できませんでした。", named);
        return;
    }
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
    const RECT rect {0, 0, size.cx, size.cy};
    item.Draw(&dc, rect, item.GetDrawAspect());
    dc.SelectObject(previous);
    // The picture library tells no error number: the advice names every
    // trouble of the place.
    if (!StagePicture(Utf16ToUtf8(pictureName),
                      [&](const std::string& staged) { return vako::qt::SaveBitmapAsPng(bitmap, staged); },
                      kPictureFailure, Utf8ToAnsiPath(picture), 0))
        return;
    if (m_bDelete)
        std::remove(source.c_str());
}

void CHtmlExporter::ConvertFormula(const IXMLDOMNodePtr& math, const IXMLDOMNodePtr& parent)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02dm.png", m_nPicture++);
    const std::string name = m_strOutFName.str() + number;
    const IXMLDOMNodePtr img = AppendElement(parent, u"img");
    img.setAttribute(u"src", RelativeUrl(AnsiToUtf16(m_strOutFName.str() + ".files/" + name)));
    img.setAttribute(u"style", u"vertical-align:middle;");
    if (!EnsureFolder())
        return;
    const std::string picture = AnsiToUtf8(m_strFolder.str() + "/" + name);
    CBitmap bitmap;
    if (!RenderFormulaBitmap(math, bitmap, IsVertical())) {
        Fail("数式の画像を作成できませんでした。", name);
        return;
    }
    // No error number told, as above.
    StagePicture(AnsiToUtf8(name), [&](const std::string& staged) { return vako::qt::SaveBitmapAsPng(bitmap, staged); },
                 kPictureFailure, Utf8ToAnsiPath(picture), 0);
}
