// A failure of the preview: 0 the preview library could not be loaded,
// 1 no picture could be made.
#pragma once

class QvpViewerException {
public:
    explicit QvpViewerException(int code) : m_code(code) {}
    int GetCode() const { return m_code; }
    // The message of the code.
    const char* GetMessage() const;
    // Shows the message in a plain message box.
    void ReportError() const;

private:
    int m_code;
};
