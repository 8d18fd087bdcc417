#include "elements/ElementPath.h"

#include "platform/WideCrt.h"

#include <string>

int ParseBracketIndex(const CStringW& step)
{
    if (step.IsEmpty())
        return -1;
    const int open = step.Find(u'[');
    const int close = step.Find(u']');
    if (open < 0)
        return close < 0 ? 1 : 0;
    if (close < 0 || close < open + 2)
        return 0;
    const CStringW number = step.Mid(open + 1, close - open - 1);
    return _wtoi(number.GetString());
}

CStringW FormatIndexedName(const CStringW& name, int index)
{
    if (index < 0)
        return CStringW();
    if (index == 0)
        return name;
    std::u16string text(name.View());
    text += u'[';
    for (char c : std::to_string(index))
        text += char16_t(c);
    text += u']';
    return CStringW(std::u16string_view(text));
}

namespace {

void RemoveFirst(std::u16string& text, char16_t c)
{
    const auto pos = text.find(c);
    if (pos != std::u16string::npos)
        text.erase(pos, 1);
}

} // namespace

void SplitXPath(std::vector<CStringW>& steps, CStringW& path)
{
    if (path.IsEmpty())
        return;
    std::u16string text(path.View());
    RemoveFirst(text, u'{');
    RemoveFirst(text, u'}');
    path = CStringW(std::u16string_view(text));
    if (text.empty())
        return;
    steps.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'/', start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            steps.emplace_back(std::u16string_view(text).substr(start, end - start));
        start = end + 1;
    }
}
