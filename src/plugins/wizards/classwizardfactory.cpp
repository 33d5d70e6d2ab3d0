/*
 * Runs the class wizard from dialog to finished files. create() gives the dialog its target
 * directory and folder node, generateFiles() turns the page's input into header and source text,
 * and postGenerateFiles() passes the source path and both files on to be added and opened. The
 * dialog carries state between these steps, including the list of files that existed before.
 */
#include "classwizardfactory.h"

#include "classwizarddialog.h"
#include "classwizardpage.h"
#include "wizardfiles.h"

#include <core/icore.h>
#include <cpptools/cppfilesettings.h>

namespace Wizards {

using CppTools::Internal::CppFileSettings;

ClassWizardFactory::ClassWizardFactory()
{
    setId("ClassWizardFactory");
    setWizardKind(FileWizard);
    setDisplayName(QLatin1String("C++ Class"));
    setDescription(QLatin1String("Creates a C++ header and a source file for a new class "
                                 "that you can add to a C++ project."));
    setCategory(QLatin1String("O.C++"));
    setDisplayCategory(QLatin1String("C++"));
    setFlags(PlatformIndependent);
}

Core::BaseFileWizard *ClassWizardFactory::create(
        QWidget *parent, const Core::WizardDialogParameters &parameters) const
{
    auto wizard = new ClassWizardDialog(this, parent);
    wizard->setTargetDirectory(parameters.defaultPath());
    wizard->setPreferredFolderNode(Internal::preferredFolderNode(parameters.extraValues()));
    return wizard;
}

Core::GeneratedFiles ClassWizardFactory::generateFiles(const QWizard *w,
                                                       QString *errorMessage) const
{
    Q_UNUSED(errorMessage)
    auto wizard = qobject_cast<const ClassWizardDialog *>(w);
    // Read anew for each run, so changed suffixes or file name case apply to the next class.
    CppFileSettings settings;
    settings.fromSettings(Core::ICore::settings());

    const QString className = wizard->classWizardPage()->className();
    const QString nameSpace = wizard->classWizardPage()->namespaceName();
    // Only the file names follow this setting: MyClass may become myclass.h, while the class in
    // the code stays MyClass.
    const QString baseName = settings.lowerCaseFiles ? className.toLower() : className;
    // A guard starting with an underscore and a capital is a reserved name,
    // so the namespace part and its underscore come only with a namespace.
    const QString guard = nameSpace.isEmpty()
            ? QString::fromLatin1("%1_H").arg(className.toUpper())
            : QString::fromLatin1("%1_%2_H").arg(nameSpace.toUpper(), className.toUpper());
    // Put at the top of the source, but after the guard lines in the header.
    const QString license = Internal::licenseBlock();

    QString header = QLatin1String("#ifndef ") + guard + QLatin1String("\n#define ") + guard
            + QLatin1String("\n\n") + license;
    if (!nameSpace.isEmpty())
        header += QLatin1String("namespace ") + nameSpace + QLatin1String(" {\n\n");
    header += QLatin1String("class ") + className + QLatin1String(" {\npublic:\n    ")
            + className + QLatin1String("();\n     ~") + className + QLatin1String("();\n};\n\n");
    if (!nameSpace.isEmpty())
        header += QLatin1String("}\n\n");
    header += QLatin1String("#endif // ") + guard + QLatin1Char('\n');

    // Uses the same base name and suffix as the header's path below, so the include matches the
    // file generated beside it.
    QString source = license + QLatin1String("#include \"") + baseName + QLatin1Char('.')
            + settings.headerSuffix + QLatin1String("\"\n");
    // Lets the definitions below name the class without its namespace. It must follow the include,
    // which declares that namespace.
    if (!nameSpace.isEmpty())
        source += QLatin1String("using namespace ") + nameSpace + QLatin1String(";\n");
    source += QLatin1Char('\n') + className + QLatin1String("::") + className
            + QLatin1String("() {}\n\n") + className + QLatin1String("::~") + className
            + QLatin1String("() {}\n\n");

    // All three parts go into one arg() call, so a "%1" inside the directory or the name is not
    // taken for a placeholder. For /src, myclass and h the path is /src/myclass.h.
    const QString pathPattern = QLatin1String("%1/%2.%3");
    Core::GeneratedFile headerFile(
            pathPattern.arg(wizard->targetDirectory(), baseName, settings.headerSuffix));
    headerFile.setContents(header);
    headerFile.setAttributes(Core::GeneratedFile::OpenEditorAttribute);
    Core::GeneratedFile sourceFile(
            pathPattern.arg(wizard->targetDirectory(), baseName, settings.sourceSuffix));
    sourceFile.setContents(source);
    sourceFile.setAttributes(Core::GeneratedFile::OpenEditorAttribute);

    // The source must stay last, because postGenerateFiles() picks it by position.
    const Core::GeneratedFiles files = {headerFile, sourceFile};
    // Has to happen here: once the files are written, old and new ones can no longer be told
    // apart.
    wizard->setExistedBefore(Internal::existingPaths(files));
    return files;
}

bool ClassWizardFactory::postGenerateFiles(const QWizard *w, const Core::GeneratedFiles &files,
                                           QString *errorMessage) const
{
    auto wizard = qobject_cast<const ClassWizardDialog *>(w);
    // The header is the source's business, not the project's.
    const QStringList paths = files.isEmpty() ? QStringList() : QStringList(files.last().path());
    // The node is asked for only now, so one dropped while the dialog was open arrives as null.
    return Internal::addToNodeAndOpen(wizard->preferredFolderNode(), paths, files,
                                      wizard->existedBefore(),
                                      QLatin1String("cannot add files to project node"),
                                      errorMessage);
}

} // namespace Wizards
