/*
 * Supplies the factory's side of a file wizard: creating the window, checking the generated files
 * against the disk, writing them and opening editors. The steps communicate through file
 * attributes. promptOverwrite() marks the files to keep, writeFiles() skips them, and
 * postGenerateOpenEditors() opens those flagged for an editor. promptOverwrite() therefore has to
 * run before writeFiles().
 */
#include "basefilewizardfactory.h"

#include "basefilewizard.h"
#include "dialogs/promptoverwritedialog.h"

#include <core/editormanager/editormanager.h>

#include <utils/orbassert.h>
#include <utils/stringutils.h>

#include <QDir>
#include <QFileInfo>

namespace Core {

Utils::Wizard *BaseFileWizardFactory::runWizardImpl(const QString &path, QWidget *parent,
                                                    const QString &platform,
                                                    const QVariantMap &extraValues)
{
    // An empty path gives no wizard, so callers have to expect null.
    ORB_ASSERT(!path.isEmpty(), return nullptr);

    WizardDialogParameters::DialogParameterFlags dialogParameterFlags;
    if (flags().testFlag(ForceCapitalLetterForFileName))
        dialogParameterFlags |= WizardDialogParameters::ForceCapitalLetterForFileName;

    BaseFileWizard *wizard = create(parent, WizardDialogParameters(path, platform,
                                                                   requiredFeatures(),
                                                                   dialogParameterFlags,
                                                                   extraValues));
    ORB_CHECK(wizard);
    return wizard;
}

bool BaseFileWizardFactory::writeFiles(const GeneratedFiles &files, QString *errorMessage) const
{
    const GeneratedFile::Attributes noWriteAttributes
        = GeneratedFile::CustomGeneratorAttribute | GeneratedFile::KeepExistingFileAttribute;
    for (const GeneratedFile &generatedFile : files) {
        // Files with either attribute are passed over and do not count as failures. The first
        // failed write ends the loop, and the files before it stay written.
        if (!(generatedFile.attributes() & noWriteAttributes) && !generatedFile.write(errorMessage))
            return false;
    }
    return true;
}

// Stops at the first file that does not open; editors opened before it remain. errorMessage may be
// null here, unlike in promptOverwrite().
bool BaseFileWizardFactory::postGenerateOpenEditors(const GeneratedFiles &files,
                                                    QString *errorMessage)
{
    for (const GeneratedFile &file : files) {
        if (!(file.attributes() & GeneratedFile::OpenEditorAttribute))
            continue;
        if (!EditorManager::openEditor(file.path(), file.editorId())) {
            if (errorMessage) {
                *errorMessage = tr("Failed to open an editor for \"%1\".")
                                    .arg(QDir::toNativeSeparators(file.path()));
            }
            return false;
        }
    }
    return true;
}

// What keeps an existing path from being overwritten, or empty.
static QString blockingMarker(const QFileInfo &info)
{
    static const QString folder = BaseFileWizardFactory::tr("[folder]");
    static const QString symLink = BaseFileWizardFactory::tr("[symbolic link]");
    static const QString readOnly = BaseFileWizardFactory::tr("[read only]");
    // The order decides the marker: isDir() follows links, so a link to a folder is reported as a
    // folder. isWritable() looks at a link's target too, so a link to a writable file is only
    // caught by the test before it.
    if (info.isDir())
        return folder;
    if (info.isSymLink())
        return symLink;
    if (!info.isWritable())
        return readOnly;
    return QString();
}

// errorMessage must not be null and is set only for OverwriteError. A cancellation leaves it
// untouched.
BaseFileWizardFactory::OverwriteResult
BaseFileWizardFactory::promptOverwrite(GeneratedFiles *files, QString *errorMessage) const
{
    QStringList existingFiles;
    for (const GeneratedFile &file : qAsConst(*files)) {
        if (QFileInfo::exists(file.path()))
            existingFiles.append(file.path());
    }
    if (existingFiles.isEmpty())
        return OverwriteOk;

    const QString commonExistingPath = Utils::commonPath(existingFiles);
    QString fileNamesMsgPart;
    bool oddStuffFound = false;
    for (const QString &fileName : qAsConst(existingFiles)) {
        const QFileInfo info(fileName);
        // The file may have disappeared since the list was collected.
        if (!info.exists())
            continue;
        if (!fileNamesMsgPart.isEmpty())
            fileNamesMsgPart += QLatin1String(", ");
        // The extra 1 drops the separator: with the common path "/work/app", 9 characters long,
        // "/work/app/src/main.cpp" is cut at 10 and becomes "src/main.cpp".
        fileNamesMsgPart += QDir::toNativeSeparators(fileName.mid(commonExistingPath.size() + 1));
        const QString marker = blockingMarker(info);
        if (!marker.isEmpty()) {
            fileNamesMsgPart += QLatin1Char(' ') + marker;
            oddStuffFound = true;
        }
    }
    // A single blocked file refuses the whole set. The message also lists the other existing
    // files, without a marker.
    if (oddStuffFound) {
        *errorMessage = tr("The project directory %1 contains files which cannot be "
                           "overwritten:\n%2.")
                            .arg(QDir::toNativeSeparators(commonExistingPath), fileNamesMsgPart);
        return OverwriteError;
    }

    PromptOverwriteDialog overwriteDialog;
    overwriteDialog.setFiles(existingFiles);
    for (const GeneratedFile &file : qAsConst(*files)) {
        if (file.attributes() & GeneratedFile::CustomGeneratorAttribute)
            overwriteDialog.setFileEnabled(file.path(), false);
    }
    if (overwriteDialog.exec() != QDialog::Accepted)
        return OverwriteCanceled;

    // Compared below with the number of all generated files, not just the existing ones. If 2 of 3
    // files exist and both are kept, the wizard goes on, because the third is new; keeping 3 of 3
    // cancels.
    const QStringList existingFilesToKeep = overwriteDialog.uncheckedFiles();
    // Keeping every generated file would write nothing.
    if (existingFilesToKeep.size() == files->size())
        return OverwriteCanceled;
    // The dialog was given the paths unchanged, so comparing strings finds the entry. A path
    // without an entry cancels rather than risk overwriting a file the user wanted to keep.
    for (const QString &keepFile : existingFilesToKeep) {
        int i = 0;
        while (i < files->size() && files->at(i).path() != keepFile)
            ++i;
        if (i == files->size())
            i = -1;
        ORB_ASSERT(i != -1, return OverwriteCanceled);
        GeneratedFile &file = (*files)[i];
        // Adds the flag to the existing ones, so a kept file with OpenEditorAttribute is still
        // opened although it is not written.
        file.setAttributes(file.attributes() | GeneratedFile::KeepExistingFileAttribute);
    }
    return OverwriteOk;
}

} // namespace Core
