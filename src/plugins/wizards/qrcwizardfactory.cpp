/*
 * Creates an empty .qrc file and offers it to the project folder the dialog was opened from.
 * create() stores the folder node in the dialog, generateFiles() turns the page's entries into one
 * file in memory, and postGenerateFiles() hands that file to the node. The dialog carries the
 * state between these steps, so all three must see the same wizard.
 */
#include "qrcwizardfactory.h"

#include "qrcwizarddialog.h"
#include "wizardfiles.h"

#include <utils/filewizardpage.h>

namespace Wizards {

QrcWizardFactory::QrcWizardFactory()
{
    setId("QrcWizardFactory");
    setWizardKind(FileWizard);
    setDisplayName(QLatin1String("Qt Resource File"));
    setDescription(QLatin1String("Creates a Qt Resource file (.qrc)."));
    setCategory(QLatin1String("R.Qt"));
    setDisplayCategory(QLatin1String("Qt"));
    setFlags(PlatformIndependent);
}

Core::BaseFileWizard *QrcWizardFactory::create(QWidget *parent,
                                               const Core::WizardDialogParameters &parameters) const
{
    auto wizard = new QrcWizardDialog(this, parent);
    wizard->setPreferredFolderNode(Internal::preferredFolderNode(parameters.extraValues()));
    wizard->fileWizardPage()->setPath(parameters.defaultPath());
    return wizard;
}

// With path "/home/me" and name "icons" the result is "/home/me/icons.qrc"; a name that already
// ends in ".qrc" is kept as it is.
Core::GeneratedFiles QrcWizardFactory::generateFiles(const QWizard *w, QString *errorMessage) const
{
    Q_UNUSED(errorMessage)
    auto wizard = qobject_cast<const QrcWizardDialog *>(w);
    QString path = QString::fromLatin1("%1/%2").arg(wizard->fileWizardPage()->path(),
                                                    wizard->fileWizardPage()->fileName());
    // Case-sensitive: "x.QRC" becomes "x.QRC.qrc".
    if (!path.endsWith(QLatin1String(".qrc")))
        path += QLatin1String(".qrc");

    Core::GeneratedFile file(path);
    file.setContents(QLatin1String("<RCC>\n"
                                   "    <qresource>\n"
                                   "    </qresource>\n"
                                   "</RCC>\n"));
    file.setAttributes(Core::GeneratedFile::OpenEditorAttribute);
    const Core::GeneratedFiles files = {file};
    // Must happen before the file is written: afterwards its path exists in either case, and a
    // refused new file could not be told from an overwritten one.
    wizard->setExistedBefore(Internal::existingPaths(files));
    return files;
}

bool QrcWizardFactory::postGenerateFiles(const QWizard *w, const Core::GeneratedFiles &files,
                                         QString *errorMessage) const
{
    auto wizard = qobject_cast<const QrcWizardDialog *>(w);
    // The check keeps first() from being called on an empty list.
    const QStringList paths = files.isEmpty() ? QStringList() : QStringList(files.first().path());
    return Internal::addToNodeAndOpen(wizard->preferredFolderNode(), paths, files,
                                      wizard->existedBefore(),
                                      QLatin1String("cannot add file to project node"),
                                      errorMessage);
}

} // namespace Wizards
