#include "outputwindow.h"

#include "actionmanager/actionmanager.h"
#include "context.h"
#include "icore.h"

#include <utils/orbassert.h>
#include <utils/outputformatter.h>
#include <utils/synchronousprocess.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QWheelEvent>

#include <algorithm>

namespace Core {

namespace {

const int kScrollDelayMs = 10;
const int kBurstIntervalMs = 5;
const float kMinimumFontSize = 4;

struct EditAction {
    const char *id;
    void (QPlainTextEdit::*slot)();
    bool enabled;
};

// The global edit commands, bound to the view while it has the focus.
const EditAction editActions[] = {
    {"Vortane.Undo", &QPlainTextEdit::undo, false},
    {"Vortane.Redo", &QPlainTextEdit::redo, false},
    {"Vortane.Cut", &QPlainTextEdit::cut, false},
    {"Vortane.Copy", &QPlainTextEdit::copy, false},
    {"Vortane.Paste", &QPlainTextEdit::paste, true},
    {"Vortane.SelectAll", &QPlainTextEdit::selectAll, true},
};

} // namespace

OutputWindow::OutputWindow(Context context, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setUndoRedoEnabled(false);

    m_outputWindowContext = new IContext;
    m_outputWindowContext->setContext(context);
    m_outputWindowContext->setWidget(this);
    ICore::addContextObject(m_outputWindowContext);

    static_assert(sizeof(editActions) / sizeof(editActions[0]) == kEditActionCount,
                  "one action per edit command");
    for (int i = 0; i < kEditActionCount; ++i) {
        m_editActions[i] = new QAction(this);
        m_editActions[i]->setEnabled(editActions[i].enabled);
        ActionManager::registerAction(m_editActions[i], Id(editActions[i].id), context);
        connect(m_editActions[i], &QAction::triggered, this, editActions[i].slot);
    }
    QAction *undoAction = m_editActions[0];
    QAction *redoAction = m_editActions[1];
    QAction *cutAction = m_editActions[2];
    QAction *copyAction = m_editActions[3];
    connect(this, &QPlainTextEdit::undoAvailable, undoAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::redoAvailable, redoAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::copyAvailable, cutAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::copyAvailable, copyAction, &QAction::setEnabled);

    m_scrollTimer.setSingleShot(true);
    m_scrollTimer.setInterval(kScrollDelayMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &OutputWindow::scrollToBottom);
    m_lastMessage.start();
    m_appendTimer.setSingleShot(true);
    m_appendTimer.setInterval(0);
    connect(&m_appendTimer, &QTimer::timeout, this, &OutputWindow::showAppendedText);

    m_baseFontSize = float(font().pointSizeF());
    m_cursor = QTextCursor(document());
}

OutputWindow::~OutputWindow()
{
    showAppendedText();
    // A later view for the same context registers its own actions.
    if (ActionManager::instance()) {
        for (int i = 0; i < kEditActionCount; ++i)
            ActionManager::unregisterAction(m_editActions[i], Id(editActions[i].id));
    }
    ICore::removeContextObject(m_outputWindowContext);
    delete m_outputWindowContext;
}

void OutputWindow::setFormatter(Utils::OutputFormatter *formatter)
{
    m_formatter = formatter;
    if (m_formatter)
        m_formatter->setPlainTextEdit(this);
}

// A "\r\n" can arrive split across two pieces: a trailing '\r' waits for
// the next piece to tell a line end from a carriage return.
QString OutputWindow::unifyLineEnds(const QString &text)
{
    QString result = text;
    if (m_carriageReturnPending) {
        if (!result.startsWith(QLatin1Char('\n')))
            result.prepend(QLatin1Char('\r'));
        m_carriageReturnPending = false;
    }
    if (result.endsWith(QLatin1Char('\r'))) {
        result.chop(1);
        m_carriageReturnPending = true;
    }
    return Utils::SynchronousProcess::unifyLineEnds(result);
}

// The document never ends in an empty line: a trailing newline is held back
// and written in front of the next piece.
QString OutputWindow::holdNewline(const QString &text)
{
    m_scrollToBottom = true;
    QString result = text;
    if (m_newlinePending) {
        result.prepend(QLatin1Char('\n'));
        m_newlinePending = false;
    }
    if (result.endsWith(QLatin1Char('\n'))) {
        result.chop(1);
        m_newlinePending = true;
    }
    return result;
}

// The document's own block limit walks the cursor over every dropped block,
// laying each out; a jump to the first kept block lays out none.
static void dropOldestBlocks(QTextDocument *document, int maxBlockCount)
{
    const int excess = document->blockCount() - maxBlockCount;
    if (maxBlockCount <= 0 || excess <= 0)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void OutputWindow::appendMessage(const QString &text, Utils::OutputFormat format)
{
    ORB_ASSERT(m_formatter, return);
    // The formatter writes through its own cursor, after what came before.
    showAppendedText();

    const QString out = unifyLineEnds(text);
    // Also switches the undo history off, which would keep every line.
    setMaximumBlockCount(0);
    const bool atBottom = isScrollbarAtBottom() || m_scrollTimer.isActive();

    if (format == Utils::StandardOutputInline || format == Utils::StandardErrorInline)
        appendSameLine(out, format);
    else
        m_formatter->appendMessage(holdNewline(out), format);

    if (atBottom) {
        if (m_lastMessage.elapsed() < kBurstIntervalMs) {
            m_scrollTimer.start();
        } else {
            m_scrollTimer.stop();
            scrollToBottom();
        }
    }

    m_lastMessage.restart();
    dropOldestBlocks(document(), m_maxLineCount);
    document()->setUndoRedoEnabled(true);
}

// Inline formats continue the last line up to their first newline.
void OutputWindow::appendSameLine(const QString &text, Utils::OutputFormat format)
{
    m_scrollToBottom = true;
    const bool wasPending = m_newlinePending;
    m_newlinePending = false;

    QString rest = text;
    if (!wasPending) {
        const int newline = text.indexOf(QLatin1Char('\n'));
        moveCursor(QTextCursor::End);
        if (newline != -1) {
            m_formatter->appendMessage(text.left(newline), format);
            rest = text.mid(newline + 1);
        }
    }

    if (rest.isEmpty()) {
        m_newlinePending = true;
        return;
    }
    if (rest.endsWith(QLatin1Char('\n'))) {
        rest.chop(1);
        m_newlinePending = true;
    }
    m_formatter->appendMessage(QLatin1Char('\n') + rest, format);
}

void OutputWindow::appendText(const QString &text, const QTextCharFormat &format)
{
    const QString out = unifyLineEnds(text);
    if (m_maxLineCount > 0 && document()->blockCount() >= m_maxLineCount)
        return;

    if (!m_appending) {
        m_appending = true;
        m_appendAtBottom = isScrollbarAtBottom();
        m_appendScrollValue = verticalScrollBar()->value();
        // Output is not an edit: recording it would grow the undo stack with
        // every piece of a long stream. Switching undo off also empties it.
        m_appendUndoEnabled = document()->isUndoRedoEnabled();
        document()->setUndoRedoEnabled(false);
        if (!m_cursor.atEnd())
            m_cursor.movePosition(QTextCursor::End);
        // The document takes the text at once; its layout and the scroll bar
        // hear of it when the edit ends.
        m_cursor.beginEditBlock();
    }
    m_cursor.insertText(holdNewline(out), format);

    if (m_maxLineCount > 0 && document()->blockCount() >= m_maxLineCount) {
        QTextCharFormat boldFormat;
        boldFormat.setFontWeight(75);
        m_cursor.insertText(holdNewline(tr("Additional output omitted") + QLatin1Char('\n')),
                            boldFormat);
    }

    // A hidden view lays out nothing, so its edits stay cheap one by one.
    if (!isVisible())
        showAppendedText();
    else if (!m_appendTimer.isActive())
        m_appendTimer.start();
}

void OutputWindow::showAppendedText()
{
    if (!m_appending)
        return;
    m_appending = false;
    m_appendTimer.stop();
    // Whoever lays out a block meanwhile (a cursor moving to the end) gives
    // the scroll bar its new range early: only a moved value means the user
    // scrolled away.
    const bool atBottom = m_appendAtBottom
            && (verticalScrollBar()->value() == m_appendScrollValue || isScrollbarAtBottom());
    m_cursor.endEditBlock();
    document()->setUndoRedoEnabled(m_appendUndoEnabled);
    if (atBottom)
        scrollToBottom();
}

void OutputWindow::grayOutOldContent()
{
    showAppendedText();
    if (!m_cursor.atEnd())
        m_cursor.movePosition(QTextCursor::End);
    const QTextCharFormat endFormat = m_cursor.charFormat();

    m_cursor.select(QTextCursor::Document);
    const QColor base = palette().base().color();
    const QColor text = palette().text().color();
    const auto mix = [](int a, int b) { return int(0.5 * a + 0.5 * b); };
    QTextCharFormat dimmed;
    dimmed.setForeground(QColor(mix(base.red(), text.red()),
                                mix(base.green(), text.green()),
                                mix(base.blue(), text.blue())));
    m_cursor.mergeCharFormat(dimmed);

    m_cursor.movePosition(QTextCursor::End);
    m_cursor.setCharFormat(endFormat);
    m_cursor.insertBlock(QTextBlockFormat());
}

void OutputWindow::clear()
{
    showAppendedText();
    m_newlinePending = false;
    m_carriageReturnPending = false;
    QPlainTextEdit::clear();
}

void OutputWindow::scrollToBottom()
{
    showAppendedText();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
    // The first setting can be lost right after multi-line text was laid out.
    bar->setValue(bar->maximum());
}

bool OutputWindow::isScrollbarAtBottom() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

void OutputWindow::keepSelectionLookWhenInactive()
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void OutputWindow::setMaxLineCount(int count)
{
    m_maxLineCount = count;
    setMaximumBlockCount(m_maxLineCount);
}

void OutputWindow::setFontPointSize(float size)
{
    QFont f = font();
    f.setPointSizeF(std::max(size, kMinimumFontSize));
    QPlainTextEdit::setFont(f);
}

void OutputWindow::setBaseFont(const QFont &newFont)
{
    const float zoom = fontZoom();
    m_baseFontSize = float(newFont.pointSizeF());
    QFont f = newFont;
    f.setPointSizeF(std::max(m_baseFontSize + zoom, kMinimumFontSize));
    QPlainTextEdit::setFont(f);
}

float OutputWindow::fontZoom() const
{
    return float(font().pointSizeF()) - m_baseFontSize;
}

void OutputWindow::setFontZoom(float zoom)
{
    if (float(font().pointSizeF()) != m_baseFontSize + zoom)
        setFontPointSize(m_baseFontSize + zoom);
}

void OutputWindow::setWheelZoomEnabled(bool enabled)
{
    m_wheelZoomEnabled = enabled;
}

void OutputWindow::setWordWrapEnabled(bool wrap)
{
    setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

void OutputWindow::mousePressEvent(QMouseEvent *e)
{
    m_mousePressed = true;
    QPlainTextEdit::mousePressEvent(e);
}

void OutputWindow::mouseReleaseEvent(QMouseEvent *e)
{
    m_mousePressed = false;
    if (m_linksActive && m_formatter)
        m_formatter->handleLink(anchorAt(e->pos()));
    // A finished selection drag must not keep links switched off.
    m_linksActive = true;
    QPlainTextEdit::mouseReleaseEvent(e);
}

void OutputWindow::mouseMoveEvent(QMouseEvent *e)
{
    // The user is selecting text; releasing over a link must not follow it.
    if (m_mousePressed && textCursor().hasSelection())
        m_linksActive = false;

    if (m_linksActive && !anchorAt(e->pos()).isEmpty())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
    QPlainTextEdit::mouseMoveEvent(e);
}

void OutputWindow::keyPressEvent(QKeyEvent *e)
{
    showAppendedText();
    QPlainTextEdit::keyPressEvent(e);

    // The view's own handling moves only the text cursor.
    if (e->matches(QKeySequence::MoveToStartOfDocument))
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    else if (e->matches(QKeySequence::MoveToEndOfDocument))
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputWindow::wheelEvent(QWheelEvent *e)
{
    if (m_wheelZoomEnabled && (e->modifiers() & Qt::ControlModifier)) {
        const float newSize = float(font().pointSizeF()) + e->angleDelta().y() / 120.f;
        // A non-positive point size is not a font.
        if (newSize > 0) {
            QFont f = font();
            f.setPointSizeF(newSize);
            QPlainTextEdit::setFont(f);
        }
        emit wheelZoom();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
    updateMicroFocus();
}

void OutputWindow::resizeEvent(QResizeEvent *e)
{
    showAppendedText();
    const bool atBottom = isScrollbarAtBottom();
    QPlainTextEdit::resizeEvent(e);
    if (atBottom)
        scrollToBottom();
}

void OutputWindow::showEvent(QShowEvent *e)
{
    showAppendedText();
    QPlainTextEdit::showEvent(e);
    if (m_scrollToBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_scrollToBottom = false;
}

// What the user points at must be laid out.
bool OutputWindow::viewportEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        showAppendedText();
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(e);
}

} // namespace Core
