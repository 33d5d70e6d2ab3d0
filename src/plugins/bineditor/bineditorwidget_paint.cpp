#include "bineditorwidget.h"

namespace BinEditor {

void BinEditorWidget::init() {}
QRect BinEditorWidget::cursorRect() const { return {}; }
int BinEditorWidget::posAt(const QPoint &) const { return 0; }
bool BinEditorWidget::inTextArea(const QPoint &) const { return false; }
void BinEditorWidget::updateLines() {}
void BinEditorWidget::updateLines(int, int) {}
void BinEditorWidget::drawItems(QPainter *, int, int, const QString &) {}
void BinEditorWidget::drawChanged(QPainter *, int, int) {}
QString BinEditorWidget::charString(int, bool) const { return {}; }
QChar BinEditorWidget::displayChar(uchar) const { return {}; }
int BinEditorWidget::nextMatch(const QByteArray &, const QByteArray &, int, int *) const { return -1; }
QString BinEditorWidget::toolTipText(const QPoint &) const { return {}; }
QString BinEditorWidget::addressString(quint64) { return {}; }
void BinEditorWidget::paintEvent(QPaintEvent *) {}
void BinEditorWidget::resizeEvent(QResizeEvent *) {}
void BinEditorWidget::changeEvent(QEvent *e) { QAbstractScrollArea::changeEvent(e); }

} // namespace BinEditor
