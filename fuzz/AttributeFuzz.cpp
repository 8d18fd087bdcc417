// Fuzz target: the attribute text of a print file's elements. The first
// line names the element ("fo:block"), every further line is one attribute
// as name=value (UTF-8). The element is made by the element factory, the
// attributes are read into its fields in order, and the element is copied
// through its archive form.
#include "elements/CQVXMLNode.h"
#include "platform/CStringW.h"
#include "elements/ElementAttributeReader.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

CStringW Wide(std::string_view utf8)
{
    return CStringW(std::u16string(utf8.begin(), utf8.end()).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nameEnd = input.find('\n');
    const CStringW name = Wide(input.substr(0, nameEnd));
    const DWORD kind = ElementNameToKind(name.GetString());
    std::unique_ptr<CQVXMLNode> element(CreateNode(kind));
    if (!element || nameEnd == std::string_view::npos)
        return 0;
    for (std::string_view rest = input.substr(nameEnd + 1); !rest.empty();) {
        const size_t lineEnd = rest.find('\n');
        const std::string_view line = rest.substr(0, lineEnd);
        rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        SetElementAttribute(element.get(), Wide(line.substr(0, equals)), Wide(line.substr(equals + 1)));
    }
    CQVXMLNode copy(element->m_nKind);
    element->CopyTo(&copy);
    return 0;
}
