#include "officeexport/servers/taro/TaroServer.h"

#include "officeexport/servers/ServerObject.h"
#include "officeexport/servers/taro/OdtWriter.h"
#include "officeexport/servers/taro/TaroDocument.h"
#include "officeexport/servers/word/WordPictures.h"
#include "platform/CodePage.h"
#include "platform/PictureCodec.h"
#include "platform/RegularFile.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace taroserver {

namespace {

using namespace officeserver;
using DocumentPtr = std::shared_ptr<TaroDocument>;

constexpr long kMaxZoom = 100000;

bool EndsWith(const std::u16string& text, const std::u16string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::u16string Upper(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// The paper of a name such as "A4 単票・縦方向" in millimetres, upright.
bool PaperSize(const std::u16string& name, double& width, double& height)
{
    if (name.rfind(u"A4", 0) == 0) {
        width = 210;
        height = 297;
    } else if (name.rfind(u"B4", 0) == 0) {
        width = 257;
        height = 364;
    } else if (name.rfind(u"B5", 0) == 0) {
        width = 182;
        height = 257;
    } else {
        return false;
    }
    return true;
}

// A picture file read whole, with its size at 96 dots per inch.
bool FrameFromFile(const std::string& path, Frame& frame)
{
    const std::optional<std::string> bytes = vako::ReadRegularFile(path, kMaxPictureFileBytes);
    if (!bytes || bytes->empty())
        return false;
    frame.bytes.assign(bytes->begin(), bytes->end());
    PictureFileData picture;
    if (!GetPictureCodec().Decode(frame.bytes.data(), frame.bytes.size(), picture) || picture.dib.size() < 12)
        return false;
    const auto read = [&](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, picture.dib.data() + at, 4);
        return value;
    };
    const int32_t width = read(4);
    const int32_t height = read(8);
    frame.mime = picture.format == PictureFormat::Png ? "image/png" : "image/jpeg";
    frame.width = std::abs(width) * 72.0 / 96.0;
    frame.height = std::abs(height) * 72.0 / 96.0;
    return true;
}

Frame FrameFromPicture(const wordserver::Picture& picture)
{
    Frame frame;
    frame.bytes = picture.png;
    frame.mime = "image/png";
    frame.width = picture.width;
    frame.height = picture.height;
    return frame;
}

class COptionEnvironment : public CServerObject {
public:
    explicit COptionEnvironment(std::shared_ptr<std::map<std::u16string, VARIANT>> options)
        : m_options(std::move(options))
    {
    }

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Item"};
        return names;
    }
    bool Call(const std::string&, WORD kind, const Args& args, VARIANT& result) override
    {
        const std::u16string name = StringArg(args, 0);
        if ((kind & DISPATCH_PROPERTYPUT) && args.size() == 2) {
            (*m_options)[name] = args[1];
            return true;
        }
        const auto found = m_options->find(name);
        result = found == m_options->end() ? VariantLong(1) : found->second;
        return true;
    }

private:
    std::shared_ptr<std::map<std::u16string, VARIANT>> m_options;
};

class CLibrary : public CServerObject {
public:
    explicit CLibrary(std::shared_ptr<std::map<std::u16string, VARIANT>> options) : m_options(std::move(options)) { }

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"CancelMode",
                                                       "CancelSelectFrame",
                                                       "CancelSelectRange",
                                                       "CharacterAttribute",
                                                       "CharacterSize",
                                                       "Columns",
                                                       "CursorDown",
                                                       "CursorLeft",
                                                       "CursorRight",
                                                       "DocumentStyleDoubleLeaf",
                                                       "DocumentStyleFont",
                                                       "DocumentStyleLayout",
                                                       "DocumentStyleMargin",
                                                       "DocumentStylePage",
                                                       "DocumentStylePageDecoration",
                                                       "DocumentStylePaper",
                                                       "DocumentStyleRoman",
                                                       "FormatCenter",
                                                       "FormatLeft",
                                                       "FormatRight",
                                                       "GetColumn",
                                                       "GetLineType",
                                                       "GetOptionEnvironment",
                                                       "GetPage",
                                                       "GetRow",
                                                       "Indent",
                                                       "InputBold",
                                                       "InputCharacterSize",
                                                       "InputDecoration",
                                                       "InputFont",
                                                       "InputItalic",
                                                       "InputSizePoint",
                                                       "Insert",
                                                       "InsertOLEObject",
                                                       "InsertPage",
                                                       "InsertPicture",
                                                       "InsertReturn",
                                                       "Jump",
                                                       "Keisen",
                                                       "KeisenEnd",
                                                       "KeisenMode",
                                                       "KeisenStart",
                                                       "NewDocument",
                                                       "OptionEnvironment",
                                                       "PasteOLEObject",
                                                       "RightCell",
                                                       "Ruby",
                                                       "SaveDocument",
                                                       "SelectFrameID",
                                                       "SelectRangeStart",
                                                       "SetDocumentStyle",
                                                       "WarningMode",
                                                       "ZoomFrame",
                                                       "ZoomFrameMode"};
        return names;
    }

    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (!(kind & DISPATCH_METHOD))
            return false;
        result = VariantLong(0);
        if (member == "NewDocument") {
            m_document = std::make_shared<TaroDocument>();
            return true;
        }
        if (member == "WarningMode" || member == "OptionEnvironment")
            return true;
        if (member == "GetOptionEnvironment") {
            result = Object(new COptionEnvironment(m_options));
            return true;
        }
        TaroDocument& document = Document();
        if (CallStyle(document, member, args) || CallCursor(document, member, args, result) ||
            CallTyping(document, member, args, result) || CallSelection(document, member, args))
            return true;
        if (member == "SaveDocument") {
            const std::string error = WriteOdt(document, Utf16ToUtf8(StringArg(args, 0)));
            if (!error.empty())
                throw ServerError {u"文書を保存できません。" + Utf8ToUtf16(error)};
            result = VariantLong(1);
            return true;
        }
        // Modes, frames and selections without anything to keep.
        return true;
    }

private:
    TaroDocument& Document()
    {
        if (!m_document)
            throw ServerError {u"文書がありません。"};
        return *m_document;
    }

    bool CallStyle(TaroDocument& document, const std::string& member, const Args& args)
    {
        PageStyle& style = document.style;
        if (member == "DocumentStyleLayout") {
            style.charactersPerLine = LongArg(args, 0);
            style.linesPerPage = std::max<long>(LongArg(args, 1), 1L);
            style.characterPitch = DoubleArg(args, 2);
            style.linePitch = DoubleArg(args, 3);
            style.vertical = LongArg(args, 5) == 2;
        } else if (member == "DocumentStylePaper") {
            const std::u16string name = StringArg(args, 0);
            double width = 0, height = 0;
            if (!PaperSize(name, width, height))
                throw ServerError {u"用紙が見つかりません。"};
            // The name tells the page as it stands, in either writing
            // direction: "横方向" lies on its side.
            const bool upright = name.find(u"縦方向") != std::u16string::npos;
            style.paperWidth = upright ? width : height;
            style.paperHeight = upright ? height : width;
        } else if (member == "DocumentStyleMargin") {
            style.marginTop = LongArg(args, 0);
            style.marginBottom = LongArg(args, 1);
            style.marginLeft = LongArg(args, 2);
            style.marginRight = LongArg(args, 3);
        } else if (member == "Columns") {
            style.columns = std::clamp<long>(LongArg(args, 0), 1L, 4L);
        } else if (member == "DocumentStyleFont") {
            // Japanese face, its style, Western face, its style, ..., size.
            style.asianFace = StringArg(args, 0);
            style.westernFace = StringArg(args, 2);
            if (!IsMissing(args, 5))
                style.fontSize = std::clamp(DoubleArg(args, 5), 1.0, 1000.0);
        } else if (member == "DocumentStylePage") {
            // The fourth argument is the number's form.
            style.pageNumber = IsMissing(args, 3) ? std::u16string() : StringArg(args, 3);
        } else if (member.rfind("DocumentStyle", 0) == 0 || member == "SetDocumentStyle") {
            // Roman-letter, double-leaf and decoration settings keep the
            // defaults.
        } else {
            return false;
        }
        return true;
    }

    bool CallCursor(TaroDocument& document, const std::string& member, const Args& args, VARIANT& result)
    {
        // Counting the pages and lines up to the cursor walks the document:
        // only the calls that answer with them pay for it.
        if (member == "GetPage")
            result = VariantLong(document.GetPosition().page);
        else if (member == "GetRow")
            result = VariantLong(document.GetPosition().line);
        else if (member == "GetColumn")
            result = VariantLong(document.GetPosition().column);
        else if (member == "GetLineType")
            result = VariantLong(document.LineType());
        else if (member == "Jump")
            document.Jump(LongArg(args, 0), LongArg(args, 1), LongArg(args, 2));
        else if (member == "CursorDown")
            document.CursorDown(IsMissing(args, 0) ? 1 : LongArg(args, 0));
        else if (member == "CursorLeft")
            document.CursorHorizontal(-(IsMissing(args, 0) ? 1 : LongArg(args, 0)));
        else if (member == "CursorRight")
            document.CursorHorizontal(IsMissing(args, 0) ? 1 : LongArg(args, 0));
        else if (member == "RightCell")
            document.RightCell(IsMissing(args, 0) ? 1 : LongArg(args, 0));
        else
            return false;
        return true;
    }

    bool CallTyping(TaroDocument& document, const std::string& member, const Args& args, VARIANT& result)
    {
        RunFormat& input = document.input;
        if (member == "Insert") {
            document.Insert(StringArg(args, 0));
        } else if (member == "InsertReturn") {
            document.InsertReturn(std::clamp<long>(LongArg(args, 0), 1L, 10000L));
        } else if (member == "InsertPage") {
            document.InsertPage();
        } else if (member == "Indent") {
            // The fourth argument: the first line's start from the indent.
            const bool on = LongArg(args, 0) != 0;
            document.SetIndent(on ? LongArg(args, 1) : 0, on && args.size() > 3 ? LongArg(args, 3) : 0);
        } else if (member == "InputBold") {
            input.bold = LongArg(args, 0) != 0;
        } else if (member == "InputItalic") {
            input.italic = LongArg(args, 0) != 0;
        } else if (member == "InputDecoration") {
            input.colour = StringArg(args, 0);
            input.underline = IsMissing(args, 2) ? 0 : LongArg(args, 2);
            input.strike = IsMissing(args, 3) ? 0 : LongArg(args, 3);
            input.box = !IsMissing(args, 5) && LongArg(args, 5) == 1;
        } else if (member == "InputFont") {
            input.face = StringArg(args, 0);
        } else if (member == "InputSizePoint") {
            input.size = std::clamp(DoubleArg(args, 0), 1.0, 1000.0);
        } else if (member == "InputCharacterSize") {
            input.size = 10.5;
        } else if (member == "InsertPicture") {
            Frame frame;
            if (!FrameFromFile(Utf16ToUtf8(StringArg(args, 0)), frame))
                throw ServerError {u"画像を読み込めません。"};
            result = VariantLong(document.InsertFrame(std::move(frame)));
        } else if (member == "InsertOLEObject") {
            const std::u16string path = StringArg(args, 1);
            const std::u16string type = EndsWith(Upper(path), u".QVI") ? u"Nirra.Document" : u"Halvo.Document";
            wordserver::Picture picture;
            if (!wordserver::PictureFromFragment(type, Utf16ToUtf8(path), document.style.vertical, picture))
                throw ServerError {u"オブジェクトを挿入できません。"};
            Frame frame = FrameFromPicture(picture);
            // A formula goes in as a formula object the reader can edit,
            // its picture standing in for it.
            if (type == u"Nirra.Document")
                frame.mathml = wordserver::FormulaMathML(Utf16ToUtf8(path));
            result = VariantLong(document.InsertFrame(std::move(frame)));
        } else if (member == "PasteOLEObject") {
            const std::vector<BYTE>* dib = CAutomationClipboard::GetData(CF_DIB);
            wordserver::Picture picture;
            if (!dib || !wordserver::PictureFromDib(*dib, picture))
                throw ServerError {u"貼り付けるものがありません。"};
            result = VariantLong(document.InsertFrame(FrameFromPicture(picture)));
        } else if (member == "SelectFrameID") {
            m_frame = LongArg(args, 0);
        } else if (member == "ZoomFrame") {
            if (m_frame >= 1 && m_frame <= static_cast<LONG>(document.frames.size())) {
                Frame& frame = document.frames[static_cast<size_t>(m_frame - 1)];
                // A tiny source shown large needs more than ten times its
                // size; only a zoom no page could hold is refused.
                frame.zoomX = std::clamp<long>(LongArg(args, 0), 1L, kMaxZoom);
                frame.zoomY = std::clamp<long>(LongArg(args, 1), 1L, kMaxZoom);
            }
        } else if (member == "CancelSelectFrame") {
            m_frame = 0;
        } else {
            return false;
        }
        return true;
    }

    // The attributes the writers set on a selection: a box (the 9th and
    // the 20th argument 1) and the character position (the 11th argument:
    // 0 on the line, 1 lowered, 2 raised).
    static void ApplyCharacterAttribute(TaroDocument& document, const Args& args)
    {
        if (!IsMissing(args, 8) && LongArg(args, 8) == 1)
            document.SetBoxAroundSelection();
        if (!IsMissing(args, 10)) {
            const long position = LongArg(args, 10);
            document.SetPositionOfSelection(position == 1 || position == 2 ? position : 0);
        }
    }

    bool CallSelection(TaroDocument& document, const std::string& member, const Args& args)
    {
        if (member == "SelectRangeStart")
            document.StartSelection();
        else if (member == "CancelSelectRange")
            document.CancelSelection();
        else if (member == "FormatLeft")
            document.Align(0);
        else if (member == "FormatCenter")
            document.Align(1);
        else if (member == "FormatRight")
            document.Align(2);
        else if (member == "CharacterAttribute")
            ApplyCharacterAttribute(document, args);
        else if (member == "CharacterSize")
            document.SetSizeOfSelection(std::clamp(static_cast<double>(LongArg(args, 0)), 1.0, 1000.0));
        else if (member == "Ruby")
            document.SetRubyOverSelection(StringArg(args, 1));
        else if (member == "KeisenStart")
            document.StartBox();
        else if (member == "KeisenEnd")
            document.EndBox();
        else if (member == "Keisen")
            document.DrawBox();
        else
            return false;
        return true;
    }

    std::shared_ptr<std::map<std::u16string, VARIANT>> m_options;
    DocumentPtr m_document;
    LONG m_frame = 0;
};

class CApplication : public CServerObject {
protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"TaroLibrary", "Visible", "WindowState", "Quit"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "TaroLibrary") {
            if (!m_library)
                m_library = new CLibrary(m_options);
            m_library->AddRef();
            result = Object(m_library);
        } else if (member == "Visible") {
            if (IsPut(kind, args))
                m_visible = LongArg(args, 0) != 0;
            else
                result = VariantBool(m_visible);
        } else if (member == "WindowState") {
            if (!IsPut(kind, args))
                return false;
            m_windowState = LongArg(args, 0);
        }
        return true;
    }

public:
    ~CApplication() override
    {
        if (m_library)
            m_library->Release();
    }

private:
    std::shared_ptr<std::map<std::u16string, VARIANT>> m_options =
        std::make_shared<std::map<std::u16string, VARIANT>>();
    CLibrary* m_library = nullptr;
    bool m_visible = false;
    LONG m_windowState = 0;
};

} // namespace

LPDISPATCH CreateTaroApplication() { return new CApplication; }

void RegisterTaroServer()
{
    RegisterAutomationServer(kTaroProgId, [] { return CreateTaroApplication(); });
}

} // namespace taroserver
