/*
 * Ties a hex widget to its document and to an address field in a tool bar. Cursor moves reach the
 * field as base address plus offset in hexadecimal, and a finished edit of the field moves the
 * cursor. The widget has to exist first, as the document and the connections are built on it.
 */
#include "bineditor.h"

#include "bineditordocument.h"
#include "bineditorwidget.h"

#include <utils/orbassert.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolBar>

namespace BinEditor::Internal {

BinEditor::BinEditor(BinEditorWidget *widget)
{
    setWidget(widget);
    setContext(Core::Context("Core.BinaryEditor", "BinEditor.BinaryEditor"));
    m_document = new BinEditorDocument(widget);

    m_addressEdit = new QLineEdit;
    // Sixteen hex digits are the most that fit into 64 bits. The line edit holds back
    // editingFinished until the validator accepts the text, so jumpToAddress() parses without
    // checking.
    m_addressEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QLatin1String("[0-9a-fA-F]{1,16}")), m_addressEdit));
    auto container = new QWidget;
    auto layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 5, 0);
    layout->addStretch();
    layout->addWidget(m_addressEdit);
    m_toolBar = new QToolBar;
    m_toolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The tool bar takes over the container and with it the address field, so deleting the tool
    // bar deletes both.
    m_toolBar->addWidget(container);

    connect(widget, &BinEditorWidget::cursorPositionChanged,
            this, &BinEditor::updateCursorPosition);
    connect(m_addressEdit, &QLineEdit::editingFinished, this, &BinEditor::jumpToAddress);
    connect(widget, &BinEditorWidget::modificationChanged,
            m_document, &Core::IDocument::changed);
    // The signal reports only later moves, so the starting position is filled in by hand.
    updateCursorPosition(widget->cursorPosition());
}

BinEditor::~BinEditor()
{
    // The editor tool bar hands the tool bar back without a parent.
    delete m_toolBar.data();
    // Takes the document along, which is a child of the widget.
    delete m_widget.data();
}

BinEditorWidget *BinEditor::editorWidget() const
{
    // Null once the widget is gone, so callers test the result before use.
    auto widget = qobject_cast<BinEditorWidget *>(m_widget.data());
    ORB_ASSERT(qobject_cast<BinEditorWidget *>(m_widget.data()), return nullptr);
    return widget;
}

Core::IDocument *BinEditor::document()
{
    return m_document;
}

QWidget *BinEditor::toolBar()
{
    return m_toolBar;
}

Core::IEditor *BinEditor::duplicate()
{
    return nullptr;
}

QByteArray BinEditor::saveState() const
{
    return QByteArray();
}

bool BinEditor::restoreState(const QByteArray &state)
{
    Q_UNUSED(state)
    return true;
}

int BinEditor::currentLine() const
{
    return 0;
}

int BinEditor::currentColumn() const
{
    return 0;
}

void BinEditor::gotoLine(int line, int column, bool centerLine)
{
    Q_UNUSED(line)
    Q_UNUSED(column)
    Q_UNUSED(centerLine)
}

bool BinEditor::isDesignModePreferred() const
{
    return false;
}

void BinEditor::updateCursorPosition(int position)
{
    BinEditorWidget *widget = editorWidget();
    if (!widget)
        return;
    // An empty range has no cursor offset.
    if (position < 0) {
        m_addressEdit->clear();
        return;
    }
    // Base 0x1000 and position 31 show "101f". setText() does not emit editingFinished, so this
    // does not lead back into jumpToAddress().
    m_addressEdit->setText(QString::number(widget->baseAddress() + quint64(position), 16));
}

void BinEditor::jumpToAddress()
{
    BinEditorWidget *widget = editorWidget();
    if (!widget)
        return;
    widget->jumpToAddress(m_addressEdit->text().toULongLong(nullptr, 16));
    // Rewrites the field even if the cursor did not move and no signal came, so that it shows the
    // cursor's actual address and not the typed text.
    updateCursorPosition(widget->cursorPosition());
}

} // namespace BinEditor::Internal
