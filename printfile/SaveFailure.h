// Why a save failed, for the teacher and for standard error: the file that
// could not be written, the part of the worksheet that was being written
// (as the teacher sees it, "大問 [2] の問題", ShownPart.h; empty when the
// file as a whole failed, as it does wherever the system refused a file),
// the cause as a sentence a teacher understands (what happened and what to
// try), and the program's own words for it, which only standard error
// shows. Texts are in code page 932, as the paths are.
#pragma once

#include "platform/xml/ComError.h"

#include <stdexcept>
#include <string>

class CSaveFailure : public std::runtime_error {
public:
    CSaveFailure(std::string file, std::string part, const std::string& cause, std::string detail = {});

    const std::string& File() const { return m_file; }
    const std::string& Part() const { return m_part; }
    const std::string& Cause() const { return m_cause; }
    const std::string& Detail() const { return m_detail; }

    // The same failure with the file or the part filled in where it had
    // none.
    CSaveFailure WithFile(const std::string& file) const;
    CSaveFailure WithPart(const std::string& part) const;
    // The same failure marked as a file the system would not write (its
    // cause then tells the place's trouble).
    CSaveFailure WithSystemError() const;
    // A failure met while writing the work copy of a document in the
    // temporary folder, as the teacher reads it: it names the document
    // asked for, and a file the system would not write is told as the
    // temporary folder's trouble, never as the document's place.
    CSaveFailure AsWorkCopyOf(const std::string& document) const;

    // "ファイル: …", "部分: …" (when a part failed, or "プリント全体" when a
    // cause that names the part was met outside every part) and "原因: …"
    // on lines of their own.
    std::string Describe() const;
    // The same, and "詳細: …" with the program's own words when there are
    // any: for standard error.
    std::string DescribeWithDetail() const;

private:
    std::string m_file;
    std::string m_part;
    std::string m_cause;
    std::string m_detail;
    bool m_systemError = false;
};

// The causes a teacher reads, each saying what happened and what to try.
namespace save_cause {
// Something the program itself could not bring into the file's form.
extern const char* const kInternal;
extern const char* const kNoMainQuestion;
extern const char* const kNameBox;
extern const char* const kTable;
extern const char* const kFormula;
extern const char* const kKanbunBlock;
extern const char* const kCharacterXmlCannotHold;
extern const char* const kTempFolderNotWritten;
// No work folder could be made in the temporary folder (UTF-8 path), even
// after a $TMPDIR that cannot be used was passed over: the folder named,
// and what to try.
std::string TempFolderNotMade(const std::string& folderUtf8);
// A file that could not be written (what), followed by what the system's
// error number (errno) tells about the place and what to try there.
std::string OfSystemError(const char* what, int error);
std::string OfSystemError(const std::string& what, int error);
// What of a side file (a picture, an embedded object: kind) named name
// could not be written.
std::string SideFileNotWritten(const char* kind, const std::string& name);
// The error number (errno) behind the code of a file the XML library could
// not write, as far as the code tells it (0: not told).
int ErrorNumberOfWriteError(HRESULT code);
} // namespace save_cause
