// The C run-time's multi-byte string calls for the program's code page 932.
#pragma once

#include <string>

// Nonzero when the byte is a lead byte of a double-byte character.
int _ismbblead(unsigned int c);

// Gathers character messages, one byte each, into whole characters: a lead
// byte is kept in leadByte (pending set) until its trail byte comes. True,
// with the character's one or two bytes in bytes, when a character is whole.
bool TakeCharByte(unsigned int code, int& pending, unsigned char& leadByte, std::string& bytes);

// Compares two Shift-JIS strings character by character, a double-byte
// character by its 16-bit code (lead byte high), as _mbscmp does; returns
// a negative, zero or positive value.
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbscmp(const char* a, const char* b);
