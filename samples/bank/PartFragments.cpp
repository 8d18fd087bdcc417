#include "samples/bank/PartFragments.h"

#include "samples/bank/BankWriter.h"

namespace {

// Texts are UTF-8; the sources compile narrow literals to code page 932,
// so the Japanese texts here are u8 literals.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// English runs: ASCII letters, digits and punctuation; a space stays with
// the run it stands in.
bool IsEnglishByte(unsigned char c)
{
    return c < 0x80;
}

} // namespace

PartFragments::PartFragments(Number number)
{
    if (number == Number::None)
        return;
    const char* element = number == Number::Main ? "dno" : "no";
    m_data += std::string("<") + element + "/>";
    m_layout += std::string("<fo:instream-foreign-object><xsl:copy-of select=\"") + element +
                "[1]\"/></fo:instream-foreign-object>";
}

void PartFragments::NewLine()
{
    m_layout += "</fo:block><fo:block>";
}

void PartFragments::Add(const std::string& text, Style style)
{
    if (style == Style::Box) {
        AddRun(text, false, style);
        return;
    }
    // Split where English and Japanese change; a space stays in the run it
    // stands in, and a run takes the script of its first other character.
    std::string run;
    int script = -1;  // -1 not known yet, 1 English, 0 Japanese
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (c != ' ' && !continuation) {
            const int next = IsEnglishByte(byte) ? 1 : 0;
            if (script >= 0 && next != script) {
                AddRun(run, script == 1, style);
                run.clear();
            }
            script = next;
        }
        run += c;
    }
    if (!run.empty())
        AddRun(run, script != 0, style);
}

void PartFragments::AddBlank(const std::string& answer)
{
    // The blank keeps the answer's width: two wide spaces either side give
    // room to write.
    const std::string pad = Utf8(u8"\u3000\u3000");
    const std::string number = std::to_string(++m_blanks);
    m_data += "<cyukai><sp>" + EscapeBankText(pad + answer + pad) + "</sp></cyukai>";
    m_layout += "<fo:inline-container id=\"cyukai001" + number + "\"><fo:block>" +
                InlineOpen(true, Style::Plain) + "<xsl:value-of select=\"cyukai[" + number +
                "]/sp[1]\"/></fo:inline></fo:block></fo:inline-container>";
}

void PartFragments::AddPicture(const std::string& file, int millimetres)
{
    const std::string number = std::to_string(++m_pictures);
    const std::string size = std::to_string(millimetres) + "mm";
    m_data += "<img src=\"" + EscapeBankText(file) + "\"/>";
    m_layout += "<fo:external-graphic src=\"{img[" + number + "]/@src}\" width=\"" + size + "\" height=\"" + size +
                "\"/>";
}

void PartFragments::AddRun(const std::string& text, bool english, Style style)
{
    const std::string number = std::to_string(++m_runs);
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    const std::string preserve = blank ? " xml:space=\"preserve\"" : "";
    m_data += "<sp" + preserve + ">" + EscapeBankText(text) + "</sp>";
    std::string open = InlineOpen(english, style);
    if (blank)
        open.insert(open.size() - 1, preserve);
    m_layout += open + "<xsl:value-of select=\"sp[" + number + "]\"/></fo:inline>";
}

std::string PartFragments::InlineOpen(bool english, Style style)
{
    const bool small = style == Style::Explanation;
    std::string face = english ? "Century" : (style == Style::Instruction ? Utf8(u8"ＭＳ ゴシック") : Utf8(u8"ＭＳ 明朝"));
    std::string open = "<fo:inline font-family=\"" + face + "\" font-size=\"" + (small ? "9pt" : "10.5pt") + "\"";
    switch (style) {
    case Style::Instruction: open += " font-weight=\"bold\""; break;
    case Style::Underlined: open += " text-decoration=\"underline\""; break;
    case Style::Box: open += " border-style=\"solid\""; break;
    case Style::Answer: open += " color=\"Red\""; break;
    default: break;
    }
    return open + ">";
}
