#pragma once

#include <core/context.h>

#include <utils/outputformat.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Utils { class OutputFormatter; }

namespace Core {

class IContext;

// The text view of output panes: takes text in pieces as tools produce it,
// stays at the bottom while output streams in and bounds the lines it keeps.
class OutputWindow : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputWindow(Context context, QWidget *parent = nullptr);
    ~OutputWindow() override;

    // Not owned; the formatter writes into this view.
    void setFormatter(Utils::OutputFormatter *formatter);

    void appendMessage(const QString &text, Utils::OutputFormat format);
    void appendText(const QString &text, const QTextCharFormat &format = QTextCharFormat());

    void grayOutOldContent();
    void clear();

    // While the view is shown, appended text goes in as one edit per
    // event-loop turn: laid out and scrolled once, not once per piece. The
    // document holds the text at once; this ends the edit now.
    void showAppendedText();

    void scrollToBottom();
    bool isScrollbarAtBottom() const;

    void setMaxLineCount(int count);
    // A selection, and the find highlight, look the same without the focus.
    void keepSelectionLookWhenInactive();

    // Zoom is measured against the base font; set the font only through these.
    void setBaseFont(const QFont &newFont);
    float fontZoom() const;
    void setFontZoom(float zoom);
    void setWheelZoomEnabled(bool enabled);

public slots:
    void setWordWrapEnabled(bool wrap);

signals:
    void wheelZoom();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    using QPlainTextEdit::setFont;

    QString unifyLineEnds(const QString &text);
    QString holdNewline(const QString &text);
    void appendSameLine(const QString &text, Utils::OutputFormat format);
    void setFontPointSize(float size);

    static constexpr int kEditActionCount = 6;
    QAction *m_editActions[kEditActionCount] = {};
    QTimer m_scrollTimer;
    QTimer m_appendTimer;
    QElapsedTimer m_lastMessage;
    IContext *m_outputWindowContext = nullptr;
    QPointer<Utils::OutputFormatter> m_formatter;
    bool m_newlinePending = false;
    bool m_carriageReturnPending = false;
    bool m_scrollToBottom = false;
    bool m_linksActive = true;
    bool m_mousePressed = false;
    bool m_wheelZoomEnabled = false;
    bool m_appending = false;
    bool m_appendAtBottom = false;
    int m_appendScrollValue = 0;
    bool m_appendUndoEnabled = false;
    float m_baseFontSize = 0;
    int m_maxLineCount = 100000;
    QTextCursor m_cursor;
};

} // namespace Core
