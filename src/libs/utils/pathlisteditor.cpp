#include "pathlisteditor.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace Utils {

// Splits pasted or dropped search paths into one path per line.
class PathListPlainTextEdit : public QPlainTextEdit
{
public:
    explicit PathListPlainTextEdit(QWidget *parent = nullptr)
        : QPlainTextEdit(parent)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setLineWrapMode(QPlainTextEdit::NoWrap);
    }

protected:
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString text = source->text().trimmed();
        text.replace(QDir::listSeparator(), QLatin1Char('\n'));
        QMimeData fixed;
        fixed.setText(text);
        QPlainTextEdit::insertFromMimeData(&fixed);
    }
};

class PathListEditorPrivate
{
public:
    PathListEditorPrivate();

    QHBoxLayout *layout;
    QVBoxLayout *buttonLayout;
    QPlainTextEdit *edit;
    QString fileDialogTitle;
};

PathListEditorPrivate::PathListEditorPrivate()
    : layout(new QHBoxLayout)
    , buttonLayout(new QVBoxLayout)
    , edit(new PathListPlainTextEdit)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addLayout(buttonLayout);
    // Keeps the buttons at the top.
    buttonLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored,
                                          QSizePolicy::MinimumExpanding));
}

PathListEditor::PathListEditor(QWidget *parent)
    : QWidget(parent)
    , d(new PathListEditorPrivate)
{
    setLayout(d->layout);
    addButton(tr("Insert..."), this, [this] { insertChosenDirectory(); });
    addButton(tr("Delete Line"), this, [this] { deleteCurrentLine(); });
    addButton(tr("Clear"), this, [this] { clear(); });
}

PathListEditor::~PathListEditor()
{
    delete d;
}

QPushButton *PathListEditor::insertButton(int index, const QString &text, QObject *receiver,
                                          const std::function<void()> &slot)
{
    auto button = new QPushButton(text, this);
    // Acts on press, before the mouse button is released.
    connect(button, &QPushButton::pressed, receiver, slot);
    d->buttonLayout->insertWidget(index, button);
    return button;
}

QPushButton *PathListEditor::addButton(const QString &text, QObject *receiver,
                                       const std::function<void()> &slot)
{
    return insertButton(d->buttonLayout->count() - 1, text, receiver, slot);
}

QString PathListEditor::fileDialogTitle() const
{
    return d->fileDialogTitle;
}

void PathListEditor::setFileDialogTitle(const QString &l)
{
    d->fileDialogTitle = l;
}

QStringList PathListEditor::pathList() const
{
    const QString text = d->edit->toPlainText().trimmed();
    if (text.isEmpty())
        return QStringList();
    QStringList rc = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &path : rc)
        path = path.trimmed();
    return rc;
}

void PathListEditor::setPathList(const QStringList &l)
{
    d->edit->setPlainText(l.join(QLatin1Char('\n')));
}

void PathListEditor::insertChosenDirectory()
{
    const QString dir = QFileDialog::getExistingDirectory(this, d->fileDialogTitle, QString(),
                                                          QFileDialog::ShowDirsOnly);
    if (!dir.isEmpty())
        insertPath(QDir::toNativeSeparators(dir));
}

void PathListEditor::insertPath(const QString &path)
{
    QTextCursor cursor = d->edit->textCursor();
    if (cursor.block().text().isEmpty()) {
        cursor.insertText(path);
        return;
    }
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::MoveAnchor);
    cursor.insertText(QLatin1String("\n"));
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor);
    cursor.insertText(path);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::MoveAnchor);
    d->edit->setTextCursor(cursor);
}

void PathListEditor::deleteCurrentLine()
{
    QTextCursor cursor = d->edit->textCursor();
    const QTextBlock block = cursor.block();
    if (!block.isValid())
        return;
    cursor.movePosition(QTextCursor::StartOfBlock);
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor))
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    d->edit->setTextCursor(cursor);
}

void PathListEditor::clear()
{
    d->edit->clear();
}

} // namespace Utils
