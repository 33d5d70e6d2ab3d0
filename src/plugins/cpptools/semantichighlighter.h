#pragma once

#include <texteditor/highlightingresult.h>

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QTextCharFormat>

#include <functional>

namespace TextEditor { class TextDocument; }

namespace CppTools {

// Paints the results of a semantic highlighting computation into one text
// document while they arrive, as long as the document was not edited since
// the computation started. It knows nothing of C++: its owner gives it the
// runner that starts a computation.
class SemanticHighlighter : public QObject
{
    Q_OBJECT

public:
    using HighlightingRunner = std::function<QFuture<TextEditor::HighlightingResult>()>;

    // The document becomes the parent.
    explicit SemanticHighlighter(TextEditor::TextDocument *baseTextDocument);
    ~SemanticHighlighter() override;

    void setHighlightingRunner(HighlightingRunner highlightingRunner);

    // Starts a fresh computation and drops the running one.
    void run();

    void updateFormatMap();

private slots:
    void onHighlighterResultAvailable(int from, int to);
    void onHighlighterFinished();

private:
    void connectWatcher();
    void disconnectWatcher();
    int documentRevision() const;

    TextEditor::TextDocument *m_baseTextDocument;
    int m_revision = 0;
    QScopedPointer<QFutureWatcher<TextEditor::HighlightingResult>> m_watcher;
    QHash<int, QTextCharFormat> m_formatMap;
    HighlightingRunner m_highlightingRunner;
};

} // namespace CppTools
