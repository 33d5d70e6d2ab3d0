/*
 * Adds a page to file and project wizards and carries out what is chosen on it. extensionPages
 * creates the page and remembers the wizard, firstExtensionPageShown fills the page from the
 * generated files, and later applyCodeStyle and processFiles read the chosen node back from it.
 * All of them share one context, whose page pointer may have turned null, so it is tested before
 * use. Generated text is reformatted in memory, while the files join the project first and version
 * control second.
 */
#include "projectfilewizardextension.h"

#include "editorconfiguration.h"
#include "foldernode.h"
#include "project.h"
#include "projectnode.h"
#include "projectwizardpage.h"
#include "sessionmanager.h"

#include <core/icore.h>
#include <core/iwizardfactory.h>
#include <texteditor/icodestylepreferences.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/indenter.h>
#include <texteditor/normalindenter.h>
#include <texteditor/storagesettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ProjectExplorer::Internal {

// State of the wizard run in progress. It is reused for the next run, so nothing in it may be
// taken to outlast the page.
struct ProjectWizardContext
{
    // Forgets the pointers without deleting anything, as neither object belongs to the context.
    void clear()
    {
        page = nullptr;
        wizard = nullptr;
    }

    QPointer<ProjectWizardPage> page;  // the wizard owns and deletes it
    const Core::IWizardFactory *wizard = nullptr;
};

static QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::Internal::ProjectFileWizardExtension",
                                       text);
}

// Returns the first file marked to be opened as a project, or an empty string if none is marked.
static QString generatedProjectFilePath(const QList<Core::GeneratedFile> &files)
{
    for (const Core::GeneratedFile &file : files) {
        if (file.attributes() & Core::GeneratedFile::OpenProjectAttribute)
            return file.path();
    }
    return QString();
}

// Constructor and destructor are defined here because the header merely forward-declares
// ProjectWizardContext, and the unique_ptr needs the complete type to delete it.
ProjectFileWizardExtension::ProjectFileWizardExtension() = default;
ProjectFileWizardExtension::~ProjectFileWizardExtension() = default;

// Starts a new run: a context left from an earlier wizard is emptied first, so the old page and
// wizard cannot leak into this one. The new page has no parent yet; the caller passes it on to its
// wizard.
QList<QWizardPage *> ProjectFileWizardExtension::extensionPages(const Core::IWizardFactory *wizard)
{
    if (m_context)
        m_context->clear();
    else
        m_context.reset(new ProjectWizardContext);
    m_context->page = new ProjectWizardPage;
    m_context->wizard = wizard;
    return {m_context->page.data()};
}

void ProjectFileWizardExtension::firstExtensionPageShown(const QList<Core::GeneratedFile> &files,
                                                         const QVariantMap &extraValues)
{
    if (!m_context || !m_context->page || !m_context->wizard)
        return;
    QStringList fileNames;
    for (const Core::GeneratedFile &file : files)
        fileNames << file.path();
    m_context->page->setFiles(fileNames);

    // The wizard's kind decides what the tree is asked to take. A file wizard that makes a.h and
    // a.cpp offers both paths with AddNewFile. A project wizard that makes main.cpp and a marked
    // app.pro offers app.pro alone with AddSubProject, since the other files come in through their
    // project.
    const Core::IWizardFactory::WizardKind kind = m_context->wizard->kind();
    QStringList paths = fileNames;
    ProjectAction action = AddNewFile;
    if (kind == Core::IWizardFactory::ProjectWizard) {
        paths = QStringList(generatedProjectFilePath(files));
        action = AddSubProject;
    }
    // A value that is no node pointer reads as none.
    const QVariant contextValue = extraValues.value(
            QLatin1String("ProjectExplorer.PreferredProjectNode"));
    Node *contextNode = contextValue.canConvert<Node *>() ? contextValue.value<Node *>() : nullptr;
    m_context->page->buildProjectTree(contextNode, paths, kind, action);
    m_context->page->initializeVersionControls();
}

// Returns false when adding to the project fails, and then leaves version control untouched. A
// version control failure is not final: the user may accept it, and the result is then true.
bool ProjectFileWizardExtension::processFiles(const QList<Core::GeneratedFile> &files,
                                              bool *removeOpenProjectAttribute,
                                              QString *errorMessage)
{
    if (!processProject(files, removeOpenProjectAttribute, errorMessage))
        return false;
    if (!m_context || !m_context->page
            || m_context->page->applyVersionControl(files, errorMessage)) {
        return true;
    }
    QString message;
    // The error text moves into the question, so errorMessage is empty after either answer and the
    // same failure is not handed to the caller a second time.
    if (!errorMessage->isEmpty()) {
        message = *errorMessage + QLatin1String("\n\n");
        errorMessage->clear();
    }
    message += tr("Open project anyway?");
    return Utils::showPlainMessageBox(QMessageBox::Question,
                                      Core::ICore::mainWindow(), tr("Version Control Failure"),
                                      message, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
}

// Adds the files to the node chosen on the page. removeOpenProjectAttribute becomes true only when
// a generated project was added as a sub-project; it then belongs to its parent and need not be
// opened by itself.
bool ProjectFileWizardExtension::processProject(const QList<Core::GeneratedFile> &files,
                                                bool *removeOpenProjectAttribute,
                                                QString *errorMessage)
{
    *removeOpenProjectAttribute = false;
    // No context, no page or no chosen node all mean that there is nothing to add to, which counts
    // as success.
    FolderNode *node = m_context && m_context->page ? m_context->page->currentNode() : nullptr;
    if (!node)
        return true;
    const bool projectWizard = m_context->wizard
            && m_context->wizard->kind() == Core::IWizardFactory::ProjectWizard;
    if (projectWizard) {
        const QString generatedProject = generatedProjectFilePath(files);
        ProjectNode *projectNode = node->asProjectNode();
        // A sub-project needs a project node to hold it, so a node of another sort fails with the
        // same message as a project that refuses. ProjectNode itself refuses unless a subclass
        // overrides addSubProjects.
        if (!projectNode || !projectNode->addSubProjects(QStringList(generatedProject))) {
            *errorMessage = tr("Failed to add subproject \"%1\"\nto project \"%2\".")
                    .arg(generatedProject, node->path().toUserOutput());
            return false;
        }
        *removeOpenProjectAttribute = true;
        return true;
    }
    QStringList filePaths;
    for (const Core::GeneratedFile &file : files)
        filePaths << file.path();
    // One call covers all the files, so the message lists every path, including those that may
    // have been added.
    if (!node->addFiles(filePaths)) {
        *errorMessage = tr("Failed to add one or more files to project\n\"%1\" (%2).")
                .arg(node->path().toUserOutput(), filePaths.join(QLatin1Char(',')));
        return false;
    }
    return true;
}

// Rewrites the contents of the generated file in memory. Binary files, empty files and files whose
// type has no known language stay as they are.
void ProjectFileWizardExtension::applyCodeStyle(Core::GeneratedFile *file) const
{
    if (file->isBinary() || file->contents().isEmpty())
        return;
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(file->path());
    const Core::Id languageId = TextEditor::TextEditorSettings::languageId(mimeType.name());
    if (!languageId.isValid())
        return;

    // The file is not part of a project yet, so the project whose style applies is found through
    // the node chosen on the page.
    Node *chosen = m_context && m_context->page ? m_context->page->currentNode() : nullptr;
    Project *baseProject = SessionManager::projectForNode(chosen);

    TextEditor::ICodeStylePreferencesFactory *factory
            = TextEditor::TextEditorSettings::codeStyleFactory(languageId);
    // A language without a code style factory, or a factory that yields no indenter, falls back to
    // the plain indenter, so the pointer is set from here on.
    std::unique_ptr<TextEditor::Indenter> indenter(factory ? factory->createIndenter() : nullptr);
    if (!indenter)
        indenter.reset(new TextEditor::NormalIndenter);

    // The project's own style wins over the global one. Either may be null, in which case default
    // tab settings are used.
    TextEditor::ICodeStylePreferences *codeStyle = baseProject
            ? baseProject->editorConfiguration()->codeStyle(languageId)
            : TextEditor::TextEditorSettings::codeStyle(languageId);
    indenter->setCodeStylePreferences(codeStyle);
    const TextEditor::TabSettings tabSettings = codeStyle ? codeStyle->currentTabSettings()
                                                          : TextEditor::TabSettings();

    QTextDocument document(file->contents());
    QTextCursor cursor(&document);
    // A new cursor stands at the start; moving to the end while keeping the anchor selects the
    // whole text, so all of it gets indented.
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    indenter->indent(&document, cursor, QChar::Null, tabSettings);

    // Runs after indenting, so that spaces the indenter leaves at line ends, for instance on blank
    // lines, go too.
    if (TextEditor::TextEditorSettings::storageSettings().cleanWhitespace) {
        for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
            TextEditor::TabSettings::stripTrailingWhitespace(QTextCursor(&document), block);
    }
    // The plain text export would turn no-break spaces into spaces.
    file->setContents(TextEditor::TextDocument::fileText(&document));
}

} // namespace ProjectExplorer::Internal
