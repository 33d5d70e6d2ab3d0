/*
 * Makes a project folder with two files, a TARN file for one executable and the main source that
 * it names. create() makes the dialog, generateFiles() reads the name and path back from its page
 * and returns both files as text, and postGenerateFiles() opens them. The attributes set on each
 * file link the last two steps: one marks the TARN file as the project to open, the other marks
 * the main source for an editor.
 */
#include "tarnprowizardfactory.h"

#include "tarnprowizarddialog.h"
#include "wizardfiles.h"

#include <core/icore.h>
#include <cpptools/cppfilesettings.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <utils/filewizardpage.h>

namespace Wizards {

using CppTools::Internal::CppFileSettings;

namespace {

// Links C++ through gcc on the Unix hosts, so the runtime is named here.
const char configBlock[] =
        "let config : Config {\n"
        "    if (target_os == `linux) || (target_os == `macos) {\n"
        "        .lib_names += [ \"m\" \"stdc++\" ]\n"
        "        .ldflags += \"-shared-libgcc\"\n"
        "    }else if target_os == `win32 {\n"
        "        .lib_names = [ \"Gdi32\" \"User32\" \"Shell32\" \"Comdlg32\" ]\n"
        "    }else {\n"
        "        error(\"target os not supported\")\n"
        "    }\n"
        "}\n"
        "\n";

const char mainText[] = "#include <iostream>\n"
                        "\n"
                        "int main(int argc, char *argv[])\n"
                        "{\n"
                        "    std::cout << \"Hello World!\" << std::endl;\n"
                        "    return 0;\n"
                        "}\n";

} // namespace

TarnProWizardFactory::TarnProWizardFactory()
{
    setId("TarnProWizardFactory");
    setWizardKind(ProjectWizard);
    setDisplayName(QLatin1String("TARN Hello World"));
    setDescription(QLatin1String("Creates a project containing a single main.cpp file with "
                                 "a stub implementation."));
    setCategory(QLatin1String("R.TARN.A"));
    setDisplayCategory(QLatin1String("TARN Applications"));
    setFlags(PlatformIndependent);
}

Core::BaseFileWizard *TarnProWizardFactory::create(
        QWidget *parent, const Core::WizardDialogParameters &parameters) const
{
    auto wizard = new TarnProWizardDialog(this, parent);
    wizard->fileWizardPage()->setPath(parameters.defaultPath());
    return wizard;
}

Core::GeneratedFiles TarnProWizardFactory::generateFiles(const QWizard *w,
                                                         QString *errorMessage) const
{
    Q_UNUSED(errorMessage)
    auto wizard = qobject_cast<const TarnProWizardDialog *>(w);
    // Read again at each call, so a suffix changed in the C++ file settings counts for the next
    // project.
    CppFileSettings settings;
    settings.fromSettings(Core::ICore::settings());
    const Utils::FileWizardPage *page = wizard->fileWizardPage();
    // The project name becomes a folder of its own: path "/home/me" and name "demo" give
    // "/home/me/demo/TARN" and, with the suffix "cpp", "/home/me/demo/main.cpp".
    const QString directory = QString::fromLatin1("%1/%2").arg(page->path(), page->fileName());
    const QString mainName = QString::fromLatin1("main.%1").arg(settings.sourceSuffix);

    // The product lists the file the wizard writes, whatever the suffix.
    Core::GeneratedFile projectFile(directory + QLatin1String("/TARN"));
    // The product refers to the block before it by the name "config", so the two texts must be
    // changed together. For "main.cpp" the middle line reads ".sources += ./main.cpp".
    projectFile.setContents(QLatin1String(configBlock)
                            + QLatin1String("let hello ! : Executable {\n"
                                            "    .sources += ./") + mainName
                            + QLatin1String("\n    .configs += config\n}\n"));
    projectFile.setBinary(true);
    projectFile.setAttributes(Core::GeneratedFile::OpenProjectAttribute);

    Core::GeneratedFile mainFile(directory + QLatin1Char('/') + mainName);
    // The licence block is either empty or ends in line feeds, so the first #include starts on a
    // line of its own in both cases.
    mainFile.setContents(Internal::licenseBlock() + QLatin1String(mainText));
    mainFile.setAttributes(Core::GeneratedFile::OpenEditorAttribute);
    return {projectFile, mainFile};
}

// Finds the project file by its attribute and not by its place in the list, so the order chosen in
// generateFiles() does not matter. The project is opened first; the editors follow only when that
// worked.
bool TarnProWizardFactory::postGenerateFiles(const QWizard *wizard,
                                             const Core::GeneratedFiles &files,
                                             QString *errorMessage) const
{
    Q_UNUSED(wizard)
    for (const Core::GeneratedFile &file : files) {
        if (!(file.attributes() & Core::GeneratedFile::OpenProjectAttribute))
            continue;
        // Ends quietly: no box and no editor, also for a project open already.
        if (!ProjectExplorer::ProjectExplorerPlugin::openProject(file.path()))
            return false;
    }
    return postGenerateOpenEditors(files, errorMessage);
}

} // namespace Wizards
