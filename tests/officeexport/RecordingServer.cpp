#include "RecordingServer.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace {

void ReadArgumentFile(RecordingState& state, const std::u16string& name)
{
    if (name.front() != u'/')
        return;
    FILE* file = std::fopen(Utf16ToUtf8(name).c_str(), "rb");
    if (!file)
        return;
    std::string content;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    std::fclose(file);
    state.argumentFiles.push_back(std::move(content));
}

// Ids handed out for looked-up names start here, above every fixed id.
constexpr DISPID kFirstNamedId = 1000;

std::vector<std::string>& IdNames()
{
    static std::vector<std::string> names;
    return names;
}

DISPID IdOf(const std::string& name)
{
    auto& names = IdNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return kFirstNamedId + static_cast<DISPID>(i);
    }
    names.push_back(name);
    return kFirstNamedId + static_cast<DISPID>(names.size() - 1);
}

std::string NameOf(DISPID id)
{
    const auto& names = IdNames();
    if (id >= kFirstNamedId && id - kFirstNamedId < static_cast<DISPID>(names.size()))
        return names[id - kFirstNamedId];
    char text[16];
    std::snprintf(text, sizeof text, "#0x%X", static_cast<unsigned>(id));
    return text;
}

// What an object returned by a member is called in the log.
std::string ReturnedName(const std::string& object, const std::string& member)
{
    if (member == "Add")
        return object == "Documents" ? "Document" : object == "Tables" ? "Table" : "Added";
    if (member == "Item")
        return object == "Rows"           ? "Row"
               : object == "Borders"      ? "Border"
               : object == "InlineShapes" ? "InlineShape"
                                          : "Item";
    if (member == "AddOLEObject")
        return "InlineShape";
    if (member == "GoTo")
        return "Range";
    return member;
}

} // namespace

std::string DescribeVariant(const VARIANT& value)
{
    char text[64];
    switch (value.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I4: return "I4:" + std::to_string(value.lVal);
    case VT_R4: std::snprintf(text, sizeof text, "R4:%g", value.fltVal); return text;
    case VT_R8: std::snprintf(text, sizeof text, "R8:%g", value.dblVal); return text;
    case VT_BOOL: return "BOOL:" + std::to_string(value.boolVal);
    case VT_BSTR: return "BSTR:" + Utf16ToAnsi(value.bstrVal);
    case VT_ERROR: std::snprintf(text, sizeof text, "ERROR:0x%X", static_cast<unsigned>(value.scode)); return text;
    case VT_DISPATCH: return "DISPATCH";
    default: return "VT" + std::to_string(value.vt);
    }
}

std::string RecordedCall::Text() const
{
    std::string text = object + "." + member + " " +
                       (kind == DISPATCH_METHOD        ? "call"
                        : kind == DISPATCH_PROPERTYGET ? "get"
                                                       : "put");
    for (const VARIANT& arg : args)
        text += " " + DescribeVariant(arg);
    return text;
}

std::vector<std::string> RecordingState::Lines(bool withGets) const
{
    std::vector<std::string> lines;
    for (const RecordedCall& call : calls) {
        if (!withGets && call.kind == DISPATCH_PROPERTYGET && call.args.empty() && call.member != "Count")
            continue;
        lines.push_back(call.Text());
    }
    return lines;
}

HRESULT CRecordingDispatch::GetIDsOfNames(const std::u16string& name, LCID locale, DISPID* id)
{
    const std::string text = Utf16ToUtf8(name);
    m_state->lookups.push_back(text + "@" + std::to_string(locale));
    if (m_state->unknownNames.count(text))
        return DISP_E_UNKNOWNNAME;
    *id = IdOf(text);
    return NOERROR;
}

HRESULT CRecordingDispatch::Invoke(DISPID id, LCID, WORD kind, const std::vector<VARIANT>& args, VARIANT* result,
                                   EXCEPINFO* exception)
{
    if (id == DISPID_UNKNOWN)
        return DISP_E_MEMBERNOTFOUND;
    RecordedCall call{m_name, NameOf(id), kind, args};
    m_state->calls.push_back(call);
    if (m_state->failingMembers.count(call.member) || m_state->failingMembers.count(m_name + "." + call.member)) {
        if (exception)
            exception->description = u"recorded failure";
        return DISP_E_EXCEPTION;
    }
    for (const VARIANT& arg : args) {
        if (arg.vt == VT_BSTR && !arg.bstrVal.empty())
            ReadArgumentFile(*m_state, arg.bstrVal);
    }
    if (!result)
        return NOERROR;
    const auto answer = m_state->longAnswers.find(call.member);
    auto sequence = m_state->longAnswerSequences.find(call.member);
    if (sequence != m_state->longAnswerSequences.end() && !sequence->second.empty()) {
        *result = VariantLong(sequence->second.front());
        if (sequence->second.size() > 1)
            sequence->second.erase(sequence->second.begin());
    } else if (answer != m_state->longAnswers.end()) {
        *result = VariantLong(answer->second);
    } else if (call.member == "Count" || call.member == "Information" || call.member == "Move" ||
               call.member == "MoveStart" || call.member == "MoveRight") {
        *result = VariantLong(call.member == "Count" ? 1 : 0);
    } else {
        result->Clear();
        result->vt = VT_DISPATCH;
        result->pdispVal = new CRecordingDispatch(m_state, ReturnedName(m_name, call.member));
    }
    return NOERROR;
}

LPDISPATCH NewRecordingObject(const std::shared_ptr<RecordingState>& state, const std::string& name)
{
    return new CRecordingDispatch(state, name);
}
