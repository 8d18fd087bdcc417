// The C run-time's multi-byte string calls for the program's code page 932.
#pragma once

// Nonzero when the byte is a lead byte of a double-byte character.
int _ismbblead(unsigned int c);

// Compares two Shift-JIS strings character by character, a double-byte
// character by its 16-bit code (lead byte high), as _mbscmp does; returns
// a negative, zero or positive value.
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbscmp(const char* a, const char* b);
