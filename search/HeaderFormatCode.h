// The format of a main question the caller names by its key. A bank may key
// its main questions apart from their format codes, so the format is read
// from the question's header row (sequence 0); the key stands in only where
// the bank has no such row (a bank that keys its main questions by their
// formats, or a question the bank does not hold).
#pragma once

class CMdbControllerBase;

// False when the bank cannot be read; code is then left alone. Without a
// bank (null) the key stands in.
bool ReadHeaderFormatCode(CMdbControllerBase* db, int key, int& code);
