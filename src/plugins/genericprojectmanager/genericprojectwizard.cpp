/*
 * Offers the import of an existing source tree as a wizard and turns the answers into four files.
 * create() builds the dialog, generateFiles() reads it back and composes the contents in memory,
 * and postGenerateFiles() opens the project and then the editors. The project file is recognised
 * in that last step by its OpenProjectAttribute, not by its name or its place in the list.
 */
#include "genericprojectwizard.h"

#include "genericprojectwizarddialog.h"

#include <projectexplorer/projectexplorerplugin.h>
#include <utils/fileutils.h>
#include <utils/imagecache.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace GenericProjectManager::Internal {

namespace {

// Initial contents of the .config file: comments alone, so no macro is defined until the user
// edits it.
const char CONFIG_TEMPLATE[] = "// Add predefined macros for your project here. For example:\n"
                               "// #define THE_ANSWER 42\n";

// The style's folder at 16 x 16 inside a transparent 22 x 22 square; drawn
// only when the new-item dialog first shows it, not at start-up.
QIcon wizardIcon()
{
    return Utils::ImageCache::deferredIcon([] {
        QPixmap pixmap(22, 22);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        // An offset of 3 centres a 16-pixel folder: 3 + 16 + 3 = 22.
        painter.drawPixmap(3, 3, folder.pixmap(16, 16));
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        return QIcon(pixmap);
    });
}

// With the base /src/app, /src/app/lib becomes "lib" and /src/lib becomes "../lib". The base
// itself is written as ".", since an empty string would leave a blank line in the list.
QString relativePath(const QDir &base, const QString &path)
{
    const QString relative = base.relativeFilePath(path);
    return relative.isEmpty() ? QString(QLatin1Char('.')) : relative;
}

} // namespace

GenericProjectWizard::GenericProjectWizard()
{
    setWizardKind(ProjectWizard);
    setId("Z.Makefile");
    setDisplayName(tr("Import Existing Project"));
    setDescription(tr("Imports existing projects that do not use qmake, CMake or Autotools. "
                      "This allows you to use Vortane as a code editor."));
    setCategory(QLatin1String("T.Import"));
    setDisplayCategory(QLatin1String("Import Project"));
    setFlags(PlatformIndependent);
    setIcon(wizardIcon());
}

Core::BaseFileWizard *GenericProjectWizard::create(
        QWidget *parent, const Core::WizardDialogParameters &parameters) const
{
    auto wizard = new GenericProjectWizardDialog(this, parent);
    wizard->setPath(parameters.defaultPath());
    // Pages from extensions come after the two that the dialog's constructor has already added.
    for (QWizardPage *page : wizard->extensionPages())
        wizard->addPage(page);
    return wizard;
}

// Expects the dialog that create() made. Nothing is written to disk here, and no failure is
// reported.
Core::GeneratedFiles GenericProjectWizard::generateFiles(const QWizard *w,
                                                         QString *errorMessage) const
{
    Q_UNUSED(errorMessage)
    auto wizard = qobject_cast<const GenericProjectWizardDialog *>(w);
    const QString projectPath = wizard->path();
    const QDir dir(projectPath);
    const QString projectName = wizard->projectName();

    // For the path /src/app and the name "demo" this gives /src/app/demo.orbelin; the three lists
    // sit beside it and differ only in their suffix.
    const QString creatorFileName = QFileInfo(dir, projectName + QLatin1String(".orbelin"))
                                            .absoluteFilePath();
    const QString filesFileName = QFileInfo(dir, projectName + QLatin1String(".files"))
                                          .absoluteFilePath();
    const QString includesFileName = QFileInfo(dir, projectName + QLatin1String(".includes"))
                                             .absoluteFilePath();
    const QString configFileName = QFileInfo(dir, projectName + QLatin1String(".config"))
                                           .absoluteFilePath();

    // The suffixes that count as headers come from the MIME database, not from a list kept here.
    const QStringList headerPatterns = Utils::MimeDatabase()
                                               .mimeTypeForName(QLatin1String("text/x-chdr"))
                                               .globPatterns();

    QStringList includePaths;
    for (const QString &path : wizard->selectedPaths()) {
        const QFileInfo info(path);
        const QDir subDir(info.absoluteFilePath());
        // entryList() does not descend, so a directory becomes an include path only if it holds a
        // header itself. With include/foo/a.h alone, include/foo is listed and include is not.
        if (!subDir.entryList(headerPatterns, QDir::Files).isEmpty())
            includePaths.append(relativePath(dir, info.absoluteFilePath()));
    }

    QStringList files;
    for (const QString &file : wizard->selectedFiles())
        files.append(relativePath(dir, QFileInfo(file).absoluteFilePath()));

    Core::GeneratedFile generatedCreatorFile(creatorFileName);
    generatedCreatorFile.setContents(QLatin1String("[General]\n"));
    // Only this file carries the attribute, so postGenerateFiles() opens one project and passes
    // over the lists.
    generatedCreatorFile.setAttributes(Core::GeneratedFile::OpenProjectAttribute);

    Core::GeneratedFile generatedFilesFile(filesFileName);
    // One path per line, with no newline after the last; an empty selection gives an empty file.
    generatedFilesFile.setContents(files.join(QLatin1Char('\n')));

    Core::GeneratedFile generatedIncludesFile(includesFileName);
    generatedIncludesFile.setContents(includePaths.join(QLatin1Char('\n')));

    Core::GeneratedFile generatedConfigFile(configFileName);
    generatedConfigFile.setContents(QLatin1String(CONFIG_TEMPLATE));

    return {generatedFilesFile, generatedIncludesFile, generatedConfigFile,
            generatedCreatorFile};
}

// Stops at the first project that fails to open and returns false, in which case the base class is
// not asked to open editors. errorMessage may be null.
bool GenericProjectWizard::postGenerateFiles(const QWizard *, const Core::GeneratedFiles &files,
                                             QString *errorMessage) const
{
    for (const Core::GeneratedFile &file : files) {
        if (!(file.attributes() & Core::GeneratedFile::OpenProjectAttribute))
            continue;
        const ProjectExplorer::ProjectExplorerPlugin::OpenProjectResult result
                = ProjectExplorer::ProjectExplorerPlugin::openProject(file.path());
        if (!result) {
            if (errorMessage)
                *errorMessage = result.errorMessage();
            return false;
        }
    }
    return BaseFileWizardFactory::postGenerateOpenEditors(files, errorMessage);
}

} // namespace GenericProjectManager::Internal
