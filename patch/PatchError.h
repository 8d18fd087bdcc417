// The updater's errors: a code with its message for the user, and the
// system's reason for standard error where the message does not give it.
#pragma once

#include "platform/AnsiString.h"

#include <string>

enum PatchError {
    kPatchNotInstalled = 0,
    kPatchNoVersion = 1,
    kPatchVersionTooOld = 2,
    kPatchResourceMissing = 3,
    kPatchResourceUnreadable = 4,
    kPatchCreateFailed = 5,
    kPatchWriteFailed = 6,
    kPatchOtherFailure = 7,
};

// What the updater throws.
struct PatchFailure {
    PatchError code;
    std::string reason;  // UTF-8; empty when the message says it all
};

// The message of a code (code page 932), its "%.2f" filled with the lowest
// version the patch is for.
CString PatchErrorMessage(PatchError code);

// "<what>: <the system's text for errno>" (UTF-8).
std::string SystemReason(const std::string& what, int error);
