#pragma once
// Splits a text at its newlines for drawing and measuring, without copying it.

class CMultiLineText {
public:
    CMultiLineText() = default;
    explicit CMultiLineText(const char* text) { SetText(text); }

    void SetText(const char* text);
    int GetLineCount() const { return m_lineCount; }
    // Start of line `index` past its leading control characters (a newline ends the
    // line instead), with the number of printable characters that follow; null for
    // an index out of range.
    const char* GetLine(int index, int* length) const;

private:
    const char* m_text = nullptr; // not owned
    int m_lineCount = 0;
};
