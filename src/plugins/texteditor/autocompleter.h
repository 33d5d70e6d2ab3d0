#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace TextEditor {

class TabSettings;

// What the editor inserts or removes on its own while the user types. The
// base does the language-free work (surrounding, bracket balance, Backspace
// and Enter); its context hooks answer no, so it adds no closers by itself.
class AutoCompleter
{
public:
    AutoCompleter();
    virtual ~AutoCompleter();

    void setAutoInsertBracketsEnabled(bool enabled) { m_autoInsertBrackets = enabled; }
    void setSurroundWithBracketsEnabled(bool enabled) { m_surroundSelectedText = enabled; }
    bool isAutoInsertBracketsEnabled() const { return m_autoInsertBrackets; }
    bool isSurroundWithBracketsEnabled() const { return m_surroundSelectedText; }

    // The text to insert behind the typed text; may select characters after
    // the cursor that the typed text replaces.
    virtual QString autoComplete(QTextCursor &cursor, const QString &text);

    // True when the completer deleted what was needed itself.
    virtual bool handleBackspace(QTextCursor &cursor);

    // Called on Enter before the widget's own line break; returns the number
    // of blocks inserted. The cursor ends where it was.
    virtual int prepareParagraphSeparator(QTextCursor &cursor, const TabSettings &tabSettings);

    virtual bool contextAllowsAutoBrackets(const QTextCursor &cursor,
                                           const QString &textToInsert = QString()) const;
    virtual bool contextAllowsElectricChars(const QTextCursor &cursor) const;
    virtual bool isInComment(const QTextCursor &cursor) const;
    virtual bool isInString(const QTextCursor &cursor) const;

    // The closing text for the typed text; writes through skippedChars how
    // many characters after the cursor the typed text replaces.
    virtual QString matchingBracketText(const QTextCursor &cursor, const QString &text,
                                        QChar lookAhead, int *skippedChars) const;

    // What goes on the line that the Enter rule inserts.
    virtual QString textAfterParagraphSeparator(const QTextCursor &cursor) const;

private:
    Q_DISABLE_COPY(AutoCompleter)

    bool m_blockEndSkippable = false;
    bool m_surroundSelectedText = true;
    bool m_autoInsertBrackets = true;
};

} // namespace TextEditor
