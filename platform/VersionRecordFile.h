// Finds the version record text of a file on disk. A look-up reads only
// bounded pieces from known places, never the whole file: our binaries
// carry the record in a section of its own (VAKO_VERSION_RECORD_SECTION),
// found through the ELF section table; binaries built before that carry it
// among their read-only data; other files (fakes, copies with a record
// appended) are searched near their start and end. Each file is read once
// per run: the answer is kept until the file's size, times or inode change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The lines between the record's marks, or nothing when the path names no
// readable regular file or the file carries no record. Path in UTF-8.
std::optional<std::string> ReadVersionRecordText(const std::string& utf8Path);

// The first well-formed record in bytes (a start mark, no zero byte before
// the end mark, at least one "name=value" line).
std::optional<std::string> FindVersionRecord(std::string_view bytes);
