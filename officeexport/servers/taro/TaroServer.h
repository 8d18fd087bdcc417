// The in-process Ichitaro automation server: an application object
// registered under the ProgID "JXW.Application" whose "TaroLibrary" object
// answers the members the Ichitaro export calls, on a page model of lines
// and half-width columns (TaroDocument), and writes OpenDocument Text
// (.odt) on SaveDocument.
//
// Pictures are copied from their file while the insert call runs; objects
// of the sibling editors (InsertOLEObject with their fragment file) and
// pasted objects are drawn as pictures.
#pragma once

#include "platform/OleDispatch.h"

namespace taroserver {

constexpr const char* kTaroProgId = "JXW.Application";

// A new application object (the caller owns its reference).
LPDISPATCH CreateTaroApplication();
// Registers the server under kTaroProgId.
void RegisterTaroServer();

} // namespace taroserver
