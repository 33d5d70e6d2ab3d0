/*
 * Edits environment changes as plain text in a modal dialog: setChangeLines() fills the editor
 * before the dialog runs and changeLines() reads it afterwards. The lines are not checked here.
 */
#include "environmentchangesdialog.h"

#include <utils/plaintext.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Core::Internal {

EnvironmentChangesDialog::EnvironmentChangesDialog(QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
{
    setWindowTitle(tr("Edit Environment Changes"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    auto layout = new QVBoxLayout(this);
    auto label = new QLabel(this);
    label->setText(tr("Change system environment by assigning one environment variable per line:"));
    layout->addWidget(label);
    layout->addWidget(m_editor);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_editor->setPlaceholderText(tr("PATH=C:\\dev\\bin;${PATH}"));
}

// Returns the editor's text whatever the dialog's result was, so the caller has to check for
// acceptance first.
QStringList EnvironmentChangesDialog::changeLines() const
{
    return Utils::documentLines(m_editor->document());
}

// Replaces the whole text; an empty list leaves the editor empty, and the placeholder example
// shows.
void EnvironmentChangesDialog::setChangeLines(const QStringList &lines)
{
    m_editor->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace Core::Internal
