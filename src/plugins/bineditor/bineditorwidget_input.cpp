#include "bineditorwidget.h"

namespace BinEditor {

void BinEditorWidget::setCursorPosition(int, MoveMode) {}
void BinEditorWidget::selectAll() {}
void BinEditorWidget::jumpToAddress(quint64) {}
void BinEditorWidget::ensureCursorVisible() {}
void BinEditorWidget::setBlinkingCursorEnabled(bool) {}
void BinEditorWidget::zoomIn(int) {}
void BinEditorWidget::zoomOut(int) {}
int BinEditorWidget::find(const QByteArray &, int, QTextDocument::FindFlags) { return -1; }
QByteArray BinEditorWidget::hexPattern(const QByteArray &) { return {}; }
void BinEditorWidget::highlightSearchResults(const QByteArray &, QTextDocument::FindFlags) {}
void BinEditorWidget::copy(bool) {}
bool BinEditorWidget::event(QEvent *e) { return QAbstractScrollArea::event(e); }
void BinEditorWidget::timerEvent(QTimerEvent *) {}
void BinEditorWidget::mousePressEvent(QMouseEvent *) {}
void BinEditorWidget::mouseReleaseEvent(QMouseEvent *) {}
void BinEditorWidget::mouseMoveEvent(QMouseEvent *) {}
void BinEditorWidget::wheelEvent(QWheelEvent *) {}
void BinEditorWidget::keyPressEvent(QKeyEvent *) {}
void BinEditorWidget::focusInEvent(QFocusEvent *) {}
void BinEditorWidget::focusOutEvent(QFocusEvent *) {}
void BinEditorWidget::contextMenuEvent(QContextMenuEvent *) {}
void BinEditorWidget::scrollContentsBy(int, int) {}
bool BinEditorWidget::handleShortcutKeys(QKeyEvent *) { return false; }
void BinEditorWidget::handleMouseMove(const QPoint &) {}
void BinEditorWidget::handleAutoScrollTick() {}
int BinEditorWidget::searchForward(const QByteArray &, int, bool) { return -1; }
int BinEditorWidget::searchBackward(const QByteArray &, int, bool) { return -1; }
void BinEditorWidget::addJumpEntries(QMenu *, quint64, QList<QAction *> *, QList<QAction *> *, QList<quint64> *) {}

} // namespace BinEditor
