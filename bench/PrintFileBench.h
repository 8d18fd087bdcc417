// What the open and save benchmarks share: a screen device context on the
// installed fonts, the saving and the opening of a print file timed stage by
// stage, the file's stylesheet extracted into a file of its own, and outside
// commands timed as floors.
#pragma once

#include <string>
#include <vector>

class CDC;
class CEditMapper;
class CEditPrint;

// The screen device context and a 96-dpi mapper, as the page benchmark
// sets them up.
void SetUpScreen(CDC& dc, CEditMapper& mapper);

struct OpenTimes {
    double load = 0, transform = 0, elements = 0, nodes = 0, layout = 0;
    double import = 0; // the import driver and layout in one
    // The import driver and the layout a window showing the first pages
    // makes: it stops below them, the rest laid out when read.
    double importToWindow = 0;
    // The open's own way from the loaded document to the element tree (the
    // transform and elements stages write the result's text and parse it
    // again, as the exports do): the fast transform building the tree as it
    // goes; libxslt and the element reading for other stylesheets.
    double transformToElements = 0;
    int paragraphs = 0;
    long pages = 0;
    bool ok = false;
    double Stages() const { return load + transform + elements + nodes + layout; }
};

// Lays root out as the editor's window showing pages 1 to lastPage does:
// the layout stops below them, and whatever reads past the stop later has
// the rest laid out first (the resumer stays set; clear it before root goes).
void LayoutAsWindowShowing(CEditPrint& root, CDC& dc, CEditMapper& mapper, long lastPage);

// Opens the print file at path (UTF-8) once stage by stage and once through
// the import driver, each followed by a layout.
OpenTimes TimeOpen(const std::string& path, CDC& dc, CEditMapper& mapper);

struct SaveTimes {
    double model = 0, dom = 0, file = 0; // the export model, the document built, the file written
    bool ok = false;
};

// Saves root as a print file at path (UTF-8) as the editor does, stage by
// stage.
SaveTimes TimeSave(CEditPrint& root, const std::string& path);

// Writes the stylesheet element of the print file at path into a file of
// its own; false when it has none.
bool ExtractStylesheet(const std::string& path, const std::string& stylesheetPath);

// Runs a shell command; its wall time in milliseconds, or -1 when it failed.
double TimeCommand(const std::string& command);

// The median of a few values.
double MedianOf(std::vector<double> values);
