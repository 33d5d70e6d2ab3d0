/*
 * Holds the document and position of one assist request and lets them change threads. For a
 * threaded request, prepareForAsyncUse() trades the document pointer for plain text and block
 * states, and recreateTextDocument() then builds a new document from these. Text queries read the
 * document directly, so they must not run between the two calls.
 */
#include "assistinterface.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace TextEditor {

QString textAt(QTextCursor tc, int position, int length)
{
    tc.movePosition(QTextCursor::End);
    const int end = tc.position();
    position = qBound(0, position, end);
    // The position is already clamped here: with an end of 10, a position of 8 and a length of 5,
    // the length becomes 2.
    if (position + length > end)
        length = end - position;

    tc.setPosition(position);
    tc.setPosition(position + length, QTextCursor::KeepAnchor);

    // selectedText() gives paragraph separators; callers want plain lines.
    return tc.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

AssistInterface::AssistInterface(QTextDocument *textDocument, int position,
                                 const QString &fileName, AssistReason reason)
    : m_textDocument(textDocument)
    , m_position(position)
    , m_fileName(fileName)
    , m_reason(reason)
{
}

AssistInterface::~AssistInterface()
{
    // Until the hand-over the document is only borrowed. Afterwards the pointer is either null,
    // which delete ignores, or the rebuilt document, which nobody else frees.
    if (m_isAsync)
        delete m_textDocument;
}

int AssistInterface::position() const
{
    return m_position;
}

QChar AssistInterface::characterAt(int position) const
{
    return m_textDocument->characterAt(position);
}

QString AssistInterface::textAt(int position, int length) const
{
    return TextEditor::textAt(QTextCursor(m_textDocument), position, length);
}

QString AssistInterface::fileName() const
{
    return m_fileName;
}

QTextDocument *AssistInterface::textDocument() const
{
    return m_textDocument;
}

void AssistInterface::prepareForAsyncUse()
{
    prepareForAsyncUse(m_textDocument->toPlainText());
}

void AssistInterface::prepareForAsyncUse(const QString &plainText)
{
    m_text = plainText;
    m_blockStates.clear();
    if (m_textDocument) {
        // A position outside the document gives an invalid block that matches no line, so the loop
        // then runs to the end and saves the state of every line.
        const QTextBlock last = m_textDocument->findBlock(m_position);
        for (QTextBlock block = m_textDocument->begin(); block.isValid(); block = block.next()) {
            m_blockStates.append(block.userState());
            if (block == last)
                break;
        }
    }
    m_textDocument = nullptr;
    m_isAsync = true;
}

void AssistInterface::recreateTextDocument()
{
    // A QObject belongs to the thread that creates it, which is why the text is carried over and
    // the document is built anew here.
    m_textDocument = new QTextDocument(m_text);
    m_text.clear();
    QTextBlock block = m_textDocument->begin();
    // States were saved from the first line on, so entry i belongs to block i. Lines after the
    // request's own keep Qt's default state of -1.
    for (int i = 0; i < m_blockStates.size() && block.isValid(); ++i, block = block.next())
        block.setUserState(m_blockStates.at(i));
    m_blockStates.clear();
}

AssistReason AssistInterface::reason() const
{
    return m_reason;
}

} // namespace TextEditor
