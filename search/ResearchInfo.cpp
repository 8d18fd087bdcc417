#include "search/ResearchInfo.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/OwnFileRemoval.h"
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"
#include "platform/ui/MessageBox.h"
#include "search/HeaderFormatCode.h"
#include "search/MdbController.h"
#include "search/PathManager.h"
#include "search/SearchInfo.h"
#include "search/printgen/UnicodeFileGenerator.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

CString RPIException::GetText() const
{
    switch (m_code) {
    case kReadFailed:
        return "再検索情報の読込みに失敗しました。";
    case kWriteFailed:
        return "再検索情報の出力に失敗しました。";
    default:
        return "再検索情報エラーが発生しました。";
    }
}

void RPIException::ShowMessage() const
{
    AfxMessageBox(GetText(), MB_OK | MB_ICONSTOP);
}

// ---- reading the caller's file

namespace {

// The largest re-search information file read: its lines name a print's
// questions, a few kilobytes; the bound ends a file that never ends.
constexpr std::size_t kLargestResearchFile = std::size_t(16) << 20;

// The reader's state belongs to one read.
class Tokenizer {
public:
    explicit Tokenizer(ResearchGroups& groups) : m_groups(groups) {}

    void Feed(char16_t unit)
    {
        if (m_skipNext) {
            m_skipNext = false;
            return;
        }
        switch (unit) {
        case u' ':
        case u',':
            EndToken();
            return;
        case u'\r':
            EndToken();
            m_skipNext = true;
            return;
        case u'[':
            EndToken();
            m_token += '[';
            return;
        case u']':
            m_token += ']';
            EndToken();
            return;
        default:
            if (unit < 0x80)
                m_token += static_cast<char>(unit);
            else
                m_token += CString(Utf16ToAnsi(std::u16string_view(&unit, 1)));
        }
    }
    void End() { EndToken(); }

private:
    void EndToken()
    {
        if (m_token.IsEmpty())
            return;
        if (m_token[0] == '[')
            m_groups.push_back({m_token});
        else if (!m_groups.empty())
            m_groups.back().push_back(m_token);
        m_token.Empty();
    }

    ResearchGroups& m_groups;
    CString m_token;
    bool m_skipNext = false;
};

} // namespace

void CResearchParameterAnalizer::AnalyzeBytes(const std::string& bytes, ResearchGroups& groups)
{
    groups.clear();
    Tokenizer tokenizer(groups);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8));
        tokenizer.Feed(unit);
    }
    tokenizer.End();
}

bool CResearchParameterAnalizer::Analyze(const CString& path, ResearchGroups& groups)
{
    groups.clear();
    const std::optional<std::string> bytes = vako::ReadRegularFile(AnsiToUtf8(path.str()), kLargestResearchFile);
    if (!bytes)
        return false;
    AnalyzeBytes(*bytes, groups);
    return true;
}

// ---- executors

namespace {

// A decimal integer as "%d" reads it; 0 when the text holds none.
int ParseDecimal(const CString& text)
{
    int value = 0;
    return std::sscanf(text, "%d", &value) == 1 ? value : 0;
}

// Up to four hexadecimal digits at the start of the text; 0 when none.
int ParseHex4(const CString& text)
{
    return WDS_DATA_SELECTINDEX_BASE::ReadLevelGroup(text.str());
}

CString Hex4(int value)
{
    CString text;
    text.Format("%04x", value);
    return text;
}

} // namespace

class CRestoreWDSExecutorBase {
public:
    explicit CRestoreWDSExecutorBase(CWizardDataStorageBase* storage) : m_storage(storage) {}
    virtual ~CRestoreWDSExecutorBase() = default;
    virtual void RestoreFromIds() {}
    virtual void RestoreValue(const CString&) {}
    virtual void Finish() {}
    virtual CString Line() { return CString(); }
    CWizardDataStorageBase* GetStorage() const { return m_storage; }

protected:
    CWizardDataStorageBase* m_storage;
};

namespace {

class CRestoreWDSExecutorBook : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    CWDSSelectBook* Book() const { return dynamic_cast<CWDSSelectBook*>(m_storage); }
    void RestoreValue(const CString& token) override
    {
        if (Book())
            Book()->SetBook(ParseHex4(token));
    }
    CString Line() override { return "[0]" + Hex4(Book() ? Book()->GetBook() : 0); }
};

class CRestoreWDSExecutorIndex : public CRestoreWDSExecutorBase {
public:
    CRestoreWDSExecutorIndex(CWizardDataStorageBase* storage, CWDSSelectBook* book)
        : CRestoreWDSExecutorBase(storage), m_book(book)
    {
    }
    CWDSSelectJoken* Conditions() const { return dynamic_cast<CWDSSelectJoken*>(m_storage); }
    // Four-digit groups are levels 1 to 5 under the book of "[0]".
    void RestoreValue(const CString& token) override
    {
        WDS_DATA_SELECTINDEX_BASE entry;
        for (int i = 0; i + 1 < WDS_DATA_SELECTINDEX_BASE::kLevels; ++i) {
            CString group = token.Mid(4 * i, 4);
            if (group.IsEmpty())
                break;
            entry.level[i + 1] = ParseHex4(group);
        }
        entry.selected = 1;
        m_entries.push_back(entry);
    }
    void Finish() override
    {
        CWDSSelectJoken* conditions = Conditions();
        if (!conditions)
            return;
        for (WDS_DATA_SELECTINDEX_BASE& entry : m_entries) {
            entry.level[0] = m_book ? m_book->GetBook() : 0;
            conditions->AddCandidate(entry);
        }
        conditions->Commit();
    }
    CString Line() override
    {
        CString line = "[1]";
        if (CWDSSelectJoken* conditions = Conditions()) {
            for (auto* record : conditions->GetSelected()) {
                auto* entry = dynamic_cast<WDS_DATA_SELECTINDEX_BASE*>(record);
                for (int level = 1; entry && level <= 4; ++level)
                    line += Hex4(entry->level[level]);
                line += ",";
            }
        }
        return line;
    }

private:
    CWDSSelectBook* m_book;
    std::vector<WDS_DATA_SELECTINDEX_BASE> m_entries;
};

class CRestoreWDSExecutorCondition : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    CWDSSelectJoken* Conditions() const { return dynamic_cast<CWDSSelectJoken*>(m_storage); }
    void RestoreValue(const CString& token) override
    {
        CWDSSelectJoken* c = Conditions();
        int value = ParseDecimal(token);
        int index = m_count++;
        if (!c)
            return;
        switch (index) {
        case 0: c->SetRangeMode(value); break;
        case 1: c->SetPageFrom(static_cast<unsigned>(value)); break;
        case 2: c->SetLineFrom(static_cast<unsigned>(value)); break;
        case 3: c->SetPageTo(static_cast<unsigned>(value)); break;
        case 4: c->SetLineTo(static_cast<unsigned>(value)); break;
        case 5: c->SetTargetMask(static_cast<WORD16>(value)); break;
        case 6: c->SetLevelMask(static_cast<WORD16>(value)); break;
        default: break;
        }
    }
    CString Line() override
    {
        CString line;
        if (CWDSSelectJoken* c = Conditions())
            line.Format("[2]%d,%d,%d,%d,%d,%d,%d", c->GetRangeMode(), c->GetPageFrom(), c->GetLineFrom(),
                c->GetPageTo(), c->GetLineTo(), c->GetTargetMask(), c->GetLevelMask());
        return line;
    }

private:
    int m_count = 0;
};

class CRestoreWDSExecutorDaimonManual : public CRestoreWDSExecutorBase {
public:
    CRestoreWDSExecutorDaimonManual(CWizardDataStorageBase* storage, SearchInfoWrapper& info, CMdbControllerBase* db)
        : CRestoreWDSExecutorBase(storage), m_info(info), m_db(db)
    {
    }
    CWDSSelectDaimon* Formats() const { return dynamic_cast<CWDSSelectDaimon*>(m_storage); }
    void RestoreFromIds() override
    {
        CWDSSelectDaimon* formats = Formats();
        std::set<int> restored;  // main questions of one format choose it once
        for (int i = 0; formats && i < m_info.GetIdCount(); ++i) {
            if (m_info.GetIdSequence(i) != 0)
                continue;
            WDS_DATA_SELECTDAIMON record;
            if (!ReadHeaderFormatCode(m_db, m_info.GetIdKey(i), record.code))
                throw RPIException(RPIException::kReadFailed);
            if (restored.insert(record.code).second)
                formats->MoveToOrdered(formats->AddCandidate(record));
        }
    }
    void Finish() override
    {
        if (Formats())
            Formats()->Commit();
    }
    CString Line() override
    {
        CString line = "[3]";
        if (CWDSSelectDaimon* formats = Formats()) {
            for (auto* record : formats->GetSelected()) {
                if (auto* format = dynamic_cast<WDS_DATA_SELECTDAIMON*>(record))
                    line += Hex4(format->code) + ",";
            }
        }
        return line;
    }

private:
    SearchInfoWrapper& m_info;
    CMdbControllerBase* m_db;
};

class CRestoreWDSExecutorOutput : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    CWDSSelectOutput* Output() const { return dynamic_cast<CWDSSelectOutput*>(m_storage); }
    void RestoreValue(const CString& token) override
    {
        int index = m_count++;
        if (!Output())
            return;
        if (index == 0)
            Output()->SetKeepSearchScreen(ParseDecimal(token) == 1 ? 1 : 0);
        else if (index == 1)
            Output()->SetOutputKind(ParseDecimal(token));
    }
    CString Line() override
    {
        CString line;
        if (CWDSSelectOutput* output = Output())
            line.Format("[4]%s,%d", output->GetKeepSearchScreen() ? "1" : "0", output->GetOutputKind());
        return line;
    }

private:
    int m_count = 0;
};

} // namespace

class CRestoreWDSExecutorShomonManual : public CRestoreWDSExecutorBase {
public:
    CRestoreWDSExecutorShomonManual(CWizardDataStorageBase* storage, SearchInfoWrapper& info, CMdbControllerBase* db)
        : CRestoreWDSExecutorBase(storage), m_info(info), m_db(db)
    {
    }
    CWDSSelectShomonManual* Questions() const { return dynamic_cast<CWDSSelectShomonManual*>(m_storage); }

    void RestoreFromIds() override
    {
        CWDSSelectShomonManual* questions = Questions();
        for (int i = 0; questions && i < m_info.GetIdCount(); ++i) {
            if (m_info.GetIdSequence(i) == 0)
                continue;
            WDS_DATA_SELECTQUESTION record;
            record.key = m_info.GetIdKey(i);
            record.sequence = m_info.GetIdSequence(i);
            record.flag = m_info.GetIdFlag(i);
            record.selected = 1;
            if (record.IsInDatabase())
                LoadQuestion(record);
            else
                MarkUnregistered(record);
            questions->AddSelected(record);
        }
    }
    void LoadQuestion(WDS_DATA_SELECTQUESTION& record)
    {
        if (!m_db)
            throw RPIException(RPIException::kReadFailed);
        CString where;
        where.Format("WHERE M30MKEY=%d AND M30MSEQ=%d", record.key, record.sequence);
        _RecordsetPtr rs;
        if (!m_db->OpenTable(rs, where, 30, 0, 1))
            throw RPIException(RPIException::kReadFailed);
        if (rs->GetRecordCount() == 0)
            return;
        record.format = rs->GetCollect("M30MSYU").LowWord();
        record.path = rs->GetCollect("M30PATH").LowWord();
        record.flag = rs->GetCollect("M30MSFLG").LowWord();
    }
    static void MarkUnregistered(WDS_DATA_SELECTQUESTION& record)
    {
        record.level[0] = 999;
        record.format = record.key;
        record.path = 0;
        record.flag = 1;
    }
    void WriteIds(CFile& file, int kind)
    {
        CUnicodeFileGenerator writer;
        for (WDS_DATA_SELECTQUESTION* q : Selected()) {
            writer.WriteCString(file, m_info.FormatIdLine(q->level, q->key, q->sequence, kind));
            writer.WriteNewLine(file);
        }
    }
    void FillResult()
    {
        if (!m_info.IsResearch())
            return;
        m_info.ClearResult();
        for (WDS_DATA_SELECTQUESTION* q : Selected()) {
            int values[10] = {q->level[0], q->level[1], q->level[2], q->level[3], q->level[4], q->level[5], q->key,
                q->sequence, 0, 0};
            m_info.AddResult(values);
        }
        m_info.BuildResultList();
    }

private:
    std::vector<WDS_DATA_SELECTQUESTION*> Selected() const
    {
        std::vector<WDS_DATA_SELECTQUESTION*> list;
        if (CWDSSelectShomonManual* questions = Questions()) {
            for (auto* record : questions->GetSelected()) {
                if (auto* q = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record))
                    list.push_back(q);
            }
        }
        return list;
    }

    SearchInfoWrapper& m_info;
    CMdbControllerBase* m_db;
};

// ---- interpreter

namespace {

enum ExecutorSlot { kBookSlot, kIndexSlot, kConditionSlot, kDaimonSlot, kOutputSlot, kShomonSlot, kNullSlot };

CWizardDataStorageBase* StorageAt(const WizardStorages& storages, size_t page)
{
    return page < storages.size() ? storages[page] : nullptr;
}

} // namespace

CResearchParameterInterpreter::CResearchParameterInterpreter(SearchInfoWrapper& info, CMdbControllerBase* db,
    CString versionText, std::vector<CString> deletableFolders)
    : m_info(info), m_db(db), m_versionText(std::move(versionText)), m_deletableFolders(std::move(deletableFolders))
{
}

std::vector<std::unique_ptr<CRestoreWDSExecutorBase>> CResearchParameterInterpreter::MakeExecutors(
    const WizardStorages& storages)
{
    std::vector<std::unique_ptr<CRestoreWDSExecutorBase>> executors;
    auto* book = dynamic_cast<CWDSSelectBook*>(StorageAt(storages, 0));
    executors.push_back(std::make_unique<CRestoreWDSExecutorBook>(StorageAt(storages, 0)));
    executors.push_back(std::make_unique<CRestoreWDSExecutorIndex>(StorageAt(storages, 1), book));
    executors.push_back(std::make_unique<CRestoreWDSExecutorCondition>(StorageAt(storages, 1)));
    executors.push_back(std::make_unique<CRestoreWDSExecutorDaimonManual>(StorageAt(storages, 5), m_info, m_db));
    executors.push_back(std::make_unique<CRestoreWDSExecutorOutput>(StorageAt(storages, 4)));
    executors.push_back(std::make_unique<CRestoreWDSExecutorShomonManual>(StorageAt(storages, 6), m_info, m_db));
    executors.push_back(std::make_unique<CRestoreWDSExecutorBase>(nullptr));
    return executors;
}

void CResearchParameterInterpreter::Dispatch(const WizardStorages& storages, const ResearchGroups& groups)
{
    auto executors = MakeExecutors(storages);
    for (const std::vector<CString>& group : groups) {
        const CString& tag = group.front();
        ExecutorSlot slot = tag == "[0]"   ? kBookSlot
                            : tag == "[1]" ? kIndexSlot
                            : tag == "[2]" ? kConditionSlot
                            : tag == "[4]" ? kOutputSlot
                                           : kNullSlot;  // "[V]" and "[3]" are read and not used
        for (size_t i = 1; i < group.size(); ++i)
            executors[slot]->RestoreValue(group[i]);
    }
    executors[kDaimonSlot]->RestoreFromIds();
    executors[kDaimonSlot]->Finish();
    executors[kShomonSlot]->RestoreFromIds();
    executors[kIndexSlot]->Finish();
}

void CResearchParameterInterpreter::Read(const WizardStorages& storages, const CString& path)
{
    bool ok = false;
    try {
        ResearchGroups groups;
        if (CResearchParameterAnalizer().Analyze(path, groups)) {
            Dispatch(storages, groups);
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    // The caller's file goes also when it held nothing usable.
    DeleteIfCallersFile(path);
    if (!ok)
        throw RPIException(RPIException::kReadFailed);
}

void CResearchParameterInterpreter::DeleteIfCallersFile(const CString& path) const
{
    std::vector<std::string> folders;
    for (const CString& allowed : m_deletableFolders)
        folders.push_back(AnsiToUtf8(allowed.str()));
    vako::RemoveOwnRegularFile(AnsiToUtf8(path.str()), folders);
}

void CResearchParameterInterpreter::Write(const WizardStorages& storages, CFile& file)
{
    try {
        auto executors = MakeExecutors(storages);
        CUnicodeFileGenerator writer;
        auto line = [&](const CString& text) {
            writer.WriteCString(file, text);
            writer.WriteNewLine(file);
        };
        line(CString("<SearchProgID>") + ProgramId() + "</SearchProgID>");
        line("<SearchInfo>");
        line("[V]" + m_versionText);
        for (ExecutorSlot slot : {kBookSlot, kIndexSlot, kConditionSlot, kDaimonSlot, kOutputSlot})
            line(executors[slot]->Line());
        line("</SearchInfo>");
        auto* questions = static_cast<CRestoreWDSExecutorShomonManual*>(executors[kShomonSlot].get());
        line("<MondaiID>");
        questions->WriteIds(file, 1);
        line("</MondaiID>");
        line("<MondaiID2>");
        questions->WriteIds(file, 2);
        line("</MondaiID2>");
        questions->FillResult();
    } catch (...) {
        throw RPIException(RPIException::kWriteFailed);
    }
}

// ---- processor

CResearchProcessor::CResearchProcessor(SearchInfoWrapper& info)
    : m_info(info), m_db(CMdbController::GetInstance())
{
    CPathManager* paths = CPathManager::GetInstance();
    m_versionText = VersionManager().GetVersionText();
    m_deletableFolders.push_back(paths->GetTempFolder());
    m_deletableFolders.push_back(vako::TemporaryFolderBase().c_str());
}

CResearchProcessor::CResearchProcessor(SearchInfoWrapper& info, CMdbControllerBase* db, CString versionText,
    std::vector<CString> deletableFolders)
    : m_info(info), m_db(db), m_versionText(std::move(versionText)), m_deletableFolders(std::move(deletableFolders))
{
}

std::unique_ptr<CResearchParameterInterpreter> CResearchProcessor::CreateInterpreter()
{
    return std::make_unique<CResearchParameterInterpreter>(m_info, m_db, m_versionText, m_deletableFolders);
}

void CResearchProcessor::RestoreFrom(const WizardStorages& storages, const CString& path)
{
    CreateInterpreter()->Read(storages, path);
}

void CResearchProcessor::WriteTo(const WizardStorages& storages, CFile& file)
{
    CreateInterpreter()->Write(storages, file);
}
