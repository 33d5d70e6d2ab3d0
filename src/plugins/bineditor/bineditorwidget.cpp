#include "bineditorwidget.h"

#include <texteditor/texteditorsettings.h>

namespace BinEditor {

BinEditorWidget::BinEditorWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    qRegisterMetaType<Markup>("BinEditor::Markup");
    qRegisterMetaType<QList<Markup>>("QList<BinEditor::Markup>");
    m_zeroBlock = QByteArray(m_blockSize, '\0');
}

BinEditorWidget::~BinEditorWidget() = default;

void BinEditorWidget::setSizes(quint64, int, int) {}
void BinEditorWidget::addData(quint64, const QByteArray &) {}
void BinEditorWidget::updateContents() {}
void BinEditorWidget::clear() {}
bool BinEditorWidget::save(QString *, const QString &, const QString &) { return false; }
void BinEditorWidget::undo() {}
void BinEditorWidget::redo() {}
bool BinEditorWidget::isModified() const { return false; }
void BinEditorWidget::setModified(bool) {}
void BinEditorWidget::setReadOnly(bool readOnly) { m_readOnly = readOnly; }
bool BinEditorWidget::requestBlock(int) { return false; }
QByteArray BinEditorWidget::blockData(int, bool) const { return m_zeroBlock; }
char BinEditorWidget::byteAt(int, bool) const { return 0; }
QByteArray BinEditorWidget::bytesAt(int, int, bool) const { return {}; }
void BinEditorWidget::readIntegers(int, int, quint64 *, quint64 *, bool) const {}
float BinEditorWidget::readFloat(int, bool) const { return 0; }
double BinEditorWidget::readDouble(int, bool) const { return 0; }
void BinEditorWidget::setFontSettings(const TextEditor::FontSettings &) {}
void BinEditorWidget::setMarkup(const QList<Markup> &markup) { m_markups = markup; }
void BinEditorWidget::setNewWindowRequestAllowed(bool c) { m_newWindowRequestAllowed = c; }
void BinEditorWidget::changeByte(int, uchar, bool) {}
void BinEditorWidget::storeByte(int, uchar) {}
void BinEditorWidget::pushUndo(const EditCommand &) {}
void BinEditorWidget::rekeyBlocks(BlockMap &, quint64, int) const {}

} // namespace BinEditor
