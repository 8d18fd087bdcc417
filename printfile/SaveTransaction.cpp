#include "printfile/SaveTransaction.h"

#include "platform/CodePage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr char kJournalMark[] = "vako-save 1";

// A side file being replaced: its target, the new file's temporary name
// and identity, and where the file it replaces is kept (empty when there
// was none).
struct Side {
    std::string target;
    std::string temporary;
    std::string kept;
    std::string identity;
};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string JournalPath(const std::string& printFile)
{
    const size_t slash = printFile.rfind('/');
    const std::string name = slash == std::string::npos ? printFile : printFile.substr(slash + 1);
    const std::string folder = FolderOf(printFile);
    return (folder == "/" ? std::string() : folder) + "/." + name + ".vako-save";
}

// The device and inode of a file, as text; empty when it is not there.
std::string IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string JournalText(const std::string& printFile, const std::string& printTemporary,
                        const std::string& printIdentity, const std::vector<Side>& sides)
{
    std::string text;
    auto field = [&text](const std::string& value) {
        text += value;
        text += '\0';
    };
    field(kJournalMark);
    field(printFile);
    field(printTemporary);
    field(printIdentity);
    for (const Side& side : sides) {
        field(side.target);
        field(side.temporary);
        field(side.kept);
        field(side.identity);
    }
    return text;
}

bool WriteJournal(const std::string& path, const std::string& text, const std::string& printFile)
{
    vako::CStagedFile journal(path, printFile);
    if (!journal.IsValid())
        return false;
    std::ofstream out(journal.TempPathUtf8(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    return out.good() && journal.Commit();
}

// Puts a kept file back over its target; without a kept file, removes the
// target when it is the new file.
void PutBack(const Side& side)
{
    if (!side.kept.empty())
        std::rename(side.kept.c_str(), side.target.c_str());
    else if (!side.identity.empty() && IdentityOf(side.target) == side.identity)
        ::unlink(side.target.c_str());
}

} // namespace

struct CSaveTransaction::Replaced : Side {};

CSaveTransaction::CSaveTransaction(const CString& printFile) : m_document(AnsiToUtf8(static_cast<const char*>(printFile)))
{
}

std::unique_ptr<vako::CStagedFile> CSaveTransaction::NewStagedFile(const CString& target, CString& temporary) const
{
    const std::string targetUtf8 = AnsiToUtf8(static_cast<const char*>(target));
    auto file = std::make_unique<vako::CStagedFile>(targetUtf8, Document(targetUtf8));
    if (!file->IsValid())
        throw std::runtime_error("no temporary file beside the target");
    temporary = CString(Utf8ToAnsiPath(file->TempPathUtf8()).c_str());
    return file;
}

CString CSaveTransaction::StageSideFile(const CString& target)
{
    CString temporary;
    m_sideFiles.push_back(NewStagedFile(target, temporary));
    return temporary;
}

CString CSaveTransaction::StagePrintFile(const CString& target)
{
    RecoverInterruptedSave(AnsiToUtf8(static_cast<const char*>(target)));
    CString temporary;
    m_printFile = NewStagedFile(target, temporary);
    return temporary;
}

BOOL CSaveTransaction::Commit()
{
    std::vector<Replaced> replaced;
    std::string journal;
    try {
        for (auto& file : m_sideFiles) {
            Replaced side;
            side.target = file->TargetUtf8();
            side.temporary = file->TempPathUtf8();
            side.identity = IdentityOf(side.temporary);
            replaced.push_back(side);
            m_keptLocks.emplace_back();
            // The file it replaces is kept under a temporary name of this
            // save, locked until the save is over.
            replaced.back().kept = vako::KeepUnderStagedName(side.target, Document(side.target), m_keptLocks.back());
        }
        if (m_printFile) {
            std::vector<Side> sides(replaced.begin(), replaced.end());
            journal = JournalPath(m_printFile->TargetUtf8());
            const std::string& temporary = m_printFile->TempPathUtf8();
            if (!WriteJournal(journal, JournalText(m_printFile->TargetUtf8(), temporary, IdentityOf(temporary), sides),
                              m_printFile->TargetUtf8()))
                throw std::runtime_error("no journal");
        }
    } catch (const std::exception&) {
        RollBack(replaced, 0);
        return FALSE;
    }
    size_t placed = 0;
    for (auto& file : m_sideFiles) {
        if (!file->Commit()) {
            RollBack(replaced, placed);
            return FALSE;
        }
        ++placed;
    }
    if (m_printFile && !m_printFile->Commit()) {
        RollBack(replaced, placed);
        return FALSE;
    }
    // The print file is in place: the journal goes first, then the files
    // it kept.
    if (!journal.empty())
        ::unlink(journal.c_str());
    for (const Replaced& side : replaced)
        if (!side.kept.empty())
            ::unlink(side.kept.c_str());
    m_keptLocks.clear();
    m_sideFiles.clear();
    m_printFile.reset();
    return TRUE;
}

void CSaveTransaction::RollBack(std::vector<Replaced>& replaced, size_t placed)
{
    // The old files first; the journal goes only when every one is back.
    for (size_t i = 0; i < replaced.size(); ++i) {
        if (i < placed)
            PutBack(replaced[i]);
        else if (!replaced[i].kept.empty())
            ::unlink(replaced[i].kept.c_str());
    }
    if (m_printFile)
        ::unlink(JournalPath(m_printFile->TargetUtf8()).c_str());
    m_keptLocks.clear();
    Discard();
}

void CSaveTransaction::Discard()
{
    for (auto& file : m_sideFiles)
        file->Discard();
    m_sideFiles.clear();
    if (m_printFile)
        m_printFile->Discard();
    m_printFile.reset();
}

void RecoverInterruptedSave(const std::string& printFileUtf8)
{
    const std::string journal = JournalPath(printFileUtf8);
    std::ifstream in(journal, std::ios::binary);
    if (!in)
        return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::vector<std::string> fields;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\0', start);
        if (end == std::string::npos)
            return; // not written whole: no save went past it
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 4 || fields[0] != kJournalMark || fields[1] != printFileUtf8 || (fields.size() - 4) % 4 != 0)
        return;
    // A save that is still putting its files in place (another editor's,
    // this very moment) holds its print file's temporary file: it is left
    // to finish.
    if (vako::IsHeldBySave(fields[2]))
        return;
    // The new print file in place means the save got through: the kept
    // files go. Otherwise every side file is put back.
    const bool completed = !fields[3].empty() && IdentityOf(printFileUtf8) == fields[3];
    for (size_t i = 4; i + 3 < fields.size(); i += 4) {
        const Side side{fields[i], fields[i + 1], fields[i + 2], fields[i + 3]};
        if (completed) {
            if (!side.kept.empty())
                ::unlink(side.kept.c_str());
        } else {
            PutBack(side);
            ::unlink(side.temporary.c_str());
        }
    }
    if (!completed)
        ::unlink(fields[2].c_str());
    ::unlink(journal.c_str());
}
