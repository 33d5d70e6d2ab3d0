#pragma once

#include "assistenums.h"

#include <QString>
#include <QVector>

QT_BEGIN_NAMESPACE
class QTextCursor;
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

// The text of [position, position + length) of the cursor's document, clamped
// to the document, with paragraph separators as line feeds. Moves the cursor.
QString textAt(QTextCursor tc, int position, int length);

// The snapshot one assist request works on. The processor's perform destroys
// it; for a threaded request it carries the text over to the worker thread and
// owns the document it rebuilds there.
class AssistInterface
{
public:
    AssistInterface(QTextDocument *textDocument, int position, const QString &fileName,
                    AssistReason reason);
    virtual ~AssistInterface();

    virtual int position() const;
    virtual QChar characterAt(int position) const;
    virtual QString textAt(int position, int length) const;
    virtual QString fileName() const;
    // Null between prepareForAsyncUse and recreateTextDocument.
    virtual QTextDocument *textDocument() const;
    // On the GUI thread, before the hand-over.
    virtual void prepareForAsyncUse();
    // The same, with the document's plain text already at hand.
    void prepareForAsyncUse(const QString &plainText);
    // On the worker thread.
    virtual void recreateTextDocument();
    virtual AssistReason reason() const;

private:
    Q_DISABLE_COPY(AssistInterface)

    QTextDocument *m_textDocument;
    bool m_isAsync = false;
    int m_position;
    QString m_fileName;
    AssistReason m_reason;
    QString m_text;
    // The lexer states of the lines up to the request's own: a processor
    // reads them to tell comments and strings from code.
    QVector<int> m_blockStates;
};

} // namespace TextEditor
