// Print packages (".qvb"): a cabinet holding the print file first and then
// the side files of its pictures and objects. Paths are in the program's
// code page (932).
#pragma once

#include <string>

// Packs the files of entries, in order, into the cabinet folder + name: one
// MSZIP folder, each file under its bare name (in code page 932), with its
// modification time as a local DOS date and time and its read-only state,
// set id 12345. An entry "+" (which asked for a new folder) is passed over.
// The cabinet is written beside the target under a temporary name and put
// in its place only when complete, so a failure leaves an existing target
// as it was. Returns 1 when the cabinet was written, else 0.
int PackCabinet(int count, const char* const* entries, const char* cabinetFolder, const char* cabinetName);

// Unpacks every file of the cabinet into the destination folder (given with
// or without a trailing separator), all or nothing: the files are extracted
// into a private temporary folder first and moved into the destination only
// when every one came out; a stored name that is empty, "." or "..", or that
// holds a separator ("\" or "/") or a control character fails the whole
// unpack. Each file gets its stored time (a local DOS date and time) and,
// when stored read-only, loses its write permissions. Returns 1 when every
// file was extracted, else 0 with nothing left in the destination.
int UnpackCabinet(const char* cabinetPath, const char* destinationFolder);

// The path of the first file of the last successful unpack (the print
// file of a package), in the program's code page and as UTF-8; empty after
// a failed one.
const std::string& GetUnpackedFirstFile();
const std::string& GetUnpackedFirstFileUtf8();
