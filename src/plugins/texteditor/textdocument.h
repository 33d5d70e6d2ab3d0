#pragma once

#include "textblockuserdata.h"

#include <core/basetextdocument.h>
#include <core/id.h>

#include <QMap>
#include <QTextCursor>

QT_BEGIN_NAMESPACE
class QTextCodec;
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

class CompletionAssistProvider;
class ExtraEncodingSettings;
class FontSettings;
class Indenter;
class StorageSettings;
class SyntaxHighlighter;
class TabSettings;
class TextDocumentPrivate;
class TextMark;
class TypingSettings;

// The document of every text editor: the QTextDocument the widgets show,
// loaded in chunks, saved with whitespace clean-up and reloaded with its
// marks kept. Several editors may show one document.
class TextDocument : public Core::BaseTextDocument
{
    Q_OBJECT

public:
    explicit TextDocument(Core::Id id = Core::Id());
    ~TextDocument() override;

    // Keyed by file name; documents that are no text documents are skipped.
    static QMap<QString, QString> openedTextDocumentContents();
    static QMap<QString, const QTextCodec *> openedTextDocumentEncodings();

    virtual QString plainText() const;
    // The text as plainText() has it once inserted: CR LF, a lone CR and the
    // paragraph, line and frame marks each one '\n', a no-break space ' '.
    static QString asPlainText(const QString &text);
    // The text a file of the document gets: line ends as plainText() has
    // them, but a no-break space stays one.
    static QString fileText(const QTextDocument *document);
    virtual QString textAt(int pos, int length) const;
    virtual QChar characterAt(int pos) const;

    void setTypingSettings(const TypingSettings &typingSettings);
    void setStorageSettings(const StorageSettings &storageSettings);
    void setExtraEncodingSettings(const ExtraEncodingSettings &extraEncodingSettings);

    const TypingSettings &typingSettings() const;
    const StorageSettings &storageSettings() const;
    const TabSettings &tabSettings() const;
    const ExtraEncodingSettings &extraEncodingSettings() const;
    const FontSettings &fontSettings() const;

    void setIndenter(Indenter *indenter);
    Indenter *indenter() const;
    void autoIndent(const QTextCursor &cursor, QChar typedChar = QChar::Null);
    void autoReindent(const QTextCursor &cursor);
    QTextCursor indent(const QTextCursor &cursor, bool blockSelection = false, int column = 0,
                       int *offset = nullptr);
    QTextCursor unindent(const QTextCursor &cursor, bool blockSelection = false, int column = 0,
                         int *offset = nullptr);

    TextMarks marks() const;
    bool addMark(TextMark *mark);
    void removeMarkFromMarksCache(TextMark *mark);
    void removeMark(TextMark *mark);
    void updateMark(TextMark *mark);
    void moveMark(TextMark *mark, int previousLine);

    // IDocument
    OpenResult open(QString *errorString, const QString &fileName,
                    const QString &realFileName) override;
    bool save(QString *errorString, const QString &fileName = QString(),
              bool autoSave = false) override;
    // The next ordinary save writes substitutes for what the codec cannot
    // encode instead of refusing; for a loss the user has confirmed. False
    // withdraws it when that save did not happen.
    void acceptLossyNextSave(bool accepted = true);
    bool setContents(const QByteArray &contents) override;
    void setFilePath(const Utils::FileName &newName) override;
    bool isFileReadOnly() const override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool shouldAutoSave() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;
    void checkPermissions() override;

    virtual bool reload(QString *errorString);
    bool reload(QString *errorString, const QTextCodec *codec);

    void setDefaultPath(const QString &defaultPath);
    void setSuggestedFileName(const QString &suggestedFileName);

    // False, showing a size message instead, when the text is too large.
    bool setPlainText(const QString &text);
    QTextDocument *document() const;

    void setSyntaxHighlighter(SyntaxHighlighter *highlighter);
    SyntaxHighlighter *syntaxHighlighter() const;

    // Not owned: the language support that made the provider keeps it.
    virtual CompletionAssistProvider *completionAssistProvider() const;
    void setCompletionAssistProvider(CompletionAssistProvider *provider);

    // Applies font changes that setFontSettings only noted.
    virtual void triggerPendingUpdates();

    void cleanWhitespace(const QTextCursor &cursor);

public slots:
    void setTabSettings(const TextEditor::TabSettings &tabSettings);
    void setFontSettings(const TextEditor::FontSettings &fontSettings);

signals:
    void aboutToOpen(const QString &fileName, const QString &realFileName);
    void openFinishedSuccessfully();
    void contentsChanged();
    void contentsChangedWithPosition(int position, int charsRemoved, int charsAdded);
    void tabSettingsChanged();
    void fontSettingsChanged();

protected:
    // Asked as an open starts: whether to keep the text it reads for
    // takeReadText.
    virtual bool keepsReadText() const;
    // The text the last open read, as plainText() has it, while the document
    // has not changed since; null otherwise, and after the first call.
    QString takeReadText();

protected slots:
    virtual void applyFontSettings();

private:
    OpenResult openImpl(QString *errorString, const QString &fileName,
                        const QString &realFileName, bool reload);
    bool reloadFromFile(QString *errorString);
    void cleanWhitespace(QTextCursor &cursor, bool cleanIndentation, bool inEntireDocument);
    void ensureFinalNewLine(QTextCursor &cursor);
    void modificationChanged(bool modified);
    void updateRevisions();
    void resetRevisions();

    TextDocumentPrivate *d;
};

} // namespace TextEditor
