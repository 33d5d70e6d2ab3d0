#pragma once

#include <cplusplus/document.h>
#include <cpptools/cppsemanticinfo.h>
#include <cpptools/projectpart.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QScopedPointer>
#include <QTextEdit>
#include <QTimer>

namespace CppTools {
class BaseEditorDocumentProcessor;
class CppCompletionAssistProvider;
} // namespace CppTools

namespace Utils { class FileName; }

namespace CppEditor {
namespace Internal {

class CppEditorDocumentHandleImpl;

// The document of a C++ editor, shared by its splits: the text plus the code
// model's processor for it, reparsed 150 ms after the last change. Results
// reach the widgets through this document's signals; those for a revision
// that is no longer current are dropped here.
class CppEditorDocument : public TextEditor::TextDocument
{
    Q_OBJECT

public:
    explicit CppEditorDocument();
    ~CppEditorDocument() override;

    bool isObjCEnabled() const;
    TextEditor::CompletionAssistProvider *completionAssistProvider() const override;
    // Kept in step with the edits once gathered, so a big file's text is not
    // gathered anew for each request.
    QString plainText() const override;

    // Any thread: the UTF-8 text as of revision(), kept current by the GUI
    // thread before each processing run, so workers never touch the text.
    QByteArray contentsText() const;
    // The QTextDocument revision of contentsText(); 0 while nothing is cached.
    unsigned contentsRevision() const;
    // The two of them as one pair.
    QByteArray contentsText(unsigned *revision) const;

    CppTools::SemanticInfo recalculateSemanticInfo();
    void recalculateSemanticInfoDetached();

    void setPreprocessorSettings(const CppTools::ProjectPart::Ptr &projectPart,
                                 const QByteArray &defines);
    void updatePreprocessorSettings();

    // Created when missing.
    CppTools::BaseEditorDocumentProcessor *processor();
    void resetProcessor();

signals:
    void codeWarningsUpdated(uint contentsRevision,
                             const QList<QTextEdit::ExtraSelection> selections);
    void ifdefedOutBlocksUpdated(uint contentsRevision,
                                 const QList<TextEditor::BlockRange> ifdefedOutBlocks);
    void cppDocumentUpdated(const CPlusPlus::Document::Ptr document);
    void semanticInfoUpdated(const CppTools::SemanticInfo semanticInfo);
    void preprocessorSettingsChanged(bool customSettings);

public slots:
    void scheduleProcessDocument();

protected:
    void applyFontSettings() override;
    // The code model's processor for this document; virtual so that a test
    // can count the runs.
    virtual CppTools::BaseEditorDocumentProcessor *createProcessor();

private slots:
    void invalidateFormatterCache();
    void onFilePathChanged(const Utils::FileName &oldPath, const Utils::FileName &newPath);
    void onMimeTypeChanged();
    void onAboutToReload();
    void onReloadFinished();
    void processDocument();

private:
    // GUI thread only.
    void updateContentsCache();
    void followContentsChange(int position, int charsRemoved, int charsAdded);
    unsigned currentRevision() const;
    bool keepsReadText() const override;
    QByteArray convertedContents() const;

    bool m_fileIsBeingReloaded = false;
    bool m_isObjCEnabled = false;

    mutable QMutex m_cachedContentsLock;
    // The text to convert at the first read, on the reader's thread; null
    // once converted.
    mutable QString m_cachedText;
    mutable QByteArray m_cachedContents;
    int m_cachedContentsRevision = -1;
    // The plain text kept in step with each change, so that a large file is
    // not gathered from the text document again for every conversion.
    QString m_plainText;
    bool m_plainTextValid = false;

    unsigned m_processorRevision = 0;
    QTimer m_processorTimer;
    QScopedPointer<CppTools::BaseEditorDocumentProcessor> m_processor;

    CppTools::CppCompletionAssistProvider *m_completionAssistProvider = nullptr;

    QScopedPointer<CppEditorDocumentHandleImpl> m_editorDocumentHandle;
};

} // namespace Internal
} // namespace CppEditor
