/*
 * Lets the user edit environment changes as text, in a widget or in a modal dialog around it.
 * Items are sorted and written one per line, and reading parses the lines and cleans the result
 * up. The system type given at construction decides whether names are compared without regard to
 * case.
 */
#include "environmentitemswidget.h"

#include <texteditor/snippets/snippeteditor.h>
#include <utils/plaintext.h>

#include <QDialogButtonBox>
#include <QSet>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ProjectExplorer {

EnvironmentItemsWidget::EnvironmentItemsWidget(QWidget *parent, Utils::OsType osType)
    : QWidget(parent), m_editor(new TextEditor::SnippetEditorWidget(this)), m_osType(osType)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
}

void EnvironmentItemsWidget::setEnvironmentItems(const QList<Utils::EnvironmentItem> &items)
{
    // Sorts a copy, so the caller's list keeps its order. The items read back follow the order of
    // the text, not that of the original list.
    QList<Utils::EnvironmentItem> sorted = items;
    Utils::EnvironmentItem::sortByName(&sorted);
    m_editor->setPlainText(Utils::EnvironmentItem::toStringList(sorted).join(QLatin1Char('\n')));
}

QList<Utils::EnvironmentItem> EnvironmentItemsWidget::environmentItems() const
{
    const QStringList lines = Utils::documentLines(m_editor->document());
    return cleanUpItems(Utils::EnvironmentItem::fromStringList(lines), m_osType);
}

// Walks backwards so that the first hit for a name is its last change, and prepends to restore the
// text order. For A=1, B=2, A=3 it keeps A=3, then B=2, and drops A=1, which gives B=2, A=3.
QList<Utils::EnvironmentItem> EnvironmentItemsWidget::cleanUpItems(
    const QList<Utils::EnvironmentItem> &items, Utils::OsType osType)
{
    QList<Utils::EnvironmentItem> result;
    QSet<QString> seen;
    for (int i = items.size() - 1; i >= 0; --i) {
        Utils::EnvironmentItem item = items.at(i);
        // "export " goes first, so that it never ends up in a name.
        const QString trimmed = item.name.trimmed();
        // Skips the seven characters of the prefix: "export PATH" becomes "PATH", and so counts as
        // the same name as a plain "PATH" line.
        if (trimmed.startsWith(QLatin1String("export ")))
            item.name = trimmed.mid(7);
        // Has to happen before the lookup in seen, so that "Path" and "PATH" count as one name.
        // The upper-case form is also what the caller gets.
        if (osType == Utils::OsTypeWindows)
            item.name = item.name.toUpper();
        // Tests a copy, because remove() changes the string it is called on, and the name itself
        // has to keep its spaces.
        if (QString(item.name).remove(QLatin1Char(' ')).isEmpty())
            continue;
        if (seen.contains(item.name))
            continue;
        seen.insert(item.name);
        result.prepend(item);
    }
    return result;
}

EnvironmentItemsDialog::EnvironmentItemsDialog(QWidget *parent, Utils::OsType osType)
    : QDialog(parent)
{
    resize(640, 480);
    m_editor = new EnvironmentItemsWidget(this, osType);
    auto box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                    Qt::Horizontal, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addWidget(box);
    setWindowTitle(tr("Edit Environment"));
}

void EnvironmentItemsDialog::setEnvironmentItems(const QList<Utils::EnvironmentItem> &items)
{
    m_editor->setEnvironmentItems(items);
}

QList<Utils::EnvironmentItem> EnvironmentItemsDialog::environmentItems() const
{
    return m_editor->environmentItems();
}

// Runs its own event loop until the dialog is closed. The items are read while the dialog still
// exists, as it lives on the stack.
QList<Utils::EnvironmentItem> EnvironmentItemsDialog::askForEnvironmentItems(
    QWidget *parent, const QList<Utils::EnvironmentItem> &items, bool *ok, Utils::OsType osType)
{
    EnvironmentItemsDialog dialog(parent, osType);
    dialog.setEnvironmentItems(items);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The caller may pass null, but then can't tell a cancelled dialog from an accepted one
    // without items.
    if (ok)
        *ok = accepted;
    if (accepted)
        return dialog.environmentItems();
    return {};
}

} // namespace ProjectExplorer
