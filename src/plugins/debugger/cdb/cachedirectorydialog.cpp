/*
 * Lets the user pick a folder and validates the choice when OK is pressed. The constructor wires
 * OK to the overridden accept(), which reads the path back from the chooser and closes the dialog
 * once the path is empty, is a folder or has been made into one. Cancel goes straight to
 * QDialog::reject() and checks nothing.
 */
#include "cachedirectorydialog.h"

#include <core/asynchronousmessagebox.h>
#include <utils/pathchooser.h>
#include <utils/plaintext.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QVBoxLayout>

namespace Debugger::Internal {

CacheDirectoryDialog::CacheDirectoryDialog(QWidget *parent)
    : QDialog(parent)
    , m_chooser(new Utils::PathChooser)
{
    setWindowTitle(tr("Select Local Cache Folder"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_chooser->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    m_chooser->setHistoryCompleter(QLatin1String("Debugger.CdbCacheDir.History"));
    m_chooser->setMinimumWidth(400);

    auto formLayout = new QFormLayout;
    formLayout->addRow(tr("Path:"), m_chooser);
    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CacheDirectoryDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The chooser and the buttons were created without a parent; joining the layout installed on
    // the dialog makes the dialog their owner.
    auto mainLayout = new QVBoxLayout(this);
    mainLayout->addLayout(formLayout);
    mainLayout->addWidget(buttonBox);
}

void CacheDirectoryDialog::setPath(const QString &path)
{
    m_chooser->setPath(path);
}

QString CacheDirectoryDialog::path() const
{
    return m_chooser->path();
}

void CacheDirectoryDialog::accept()
{
    const QString cache = path();
    // An empty path is a valid answer and skips the checks on disk.
    if (cache.isEmpty()) {
        QDialog::accept();
        return;
    }
    const QFileInfo fi(cache);
    if (fi.isDir()) {
        QDialog::accept();
        return;
    }
    // The path is the user's: the boxes show it as typed, never as markup.
    const QString nativePath = QDir::toNativeSeparators(cache);
    // Folders were accepted above, so what exists here is something else, such as a file.
    if (fi.exists()) {
        Core::AsynchronousMessageBox::warning(
            tr("Already Exists"),
            Utils::plainTextToolTip(tr("A file named \"%1\" already exists.").arg(nativePath)));
        return;
    }
    // mkpath() also creates missing parents: for C:/a/b with no C:/a it makes both.
    if (!QDir::root().mkpath(cache)) {
        Core::AsynchronousMessageBox::warning(
            tr("Cannot Create"),
            Utils::plainTextToolTip(
                tr("The folder \"%1\" could not be created.").arg(nativePath)));
        return;
    }
    QDialog::accept();
}

} // namespace Debugger::Internal
