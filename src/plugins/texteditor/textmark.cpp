#include "textmark.h"

#include <QTextBlock>

namespace TextEditor {

TextMark::TextMark(const QString &fileName, int lineNumber)
    : m_fileName(fileName)
    , m_lineNumber(lineNumber)
{}

TextMark::~TextMark() = default;

void TextMark::updateLineNumber(int lineNumber)
{
    m_lineNumber = lineNumber;
}

void TextMark::updateBlock(const QTextBlock &)
{}

void TextMark::removedFromEditor()
{}

} // namespace TextEditor
