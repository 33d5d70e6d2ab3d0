/*
 * Gathers the files a text search over the open projects has to read, each paired with the codec
 * to decode it. files() hands the session's current projects to filesForProjects(), where their
 * lists are filtered by name, given codecs, sorted and freed of duplicates. Changes of the project
 * files arrive through fileListChanged and leave as enabledChanged, carrying a fresh isEnabled().
 * The settings methods and the config widget wrap the pattern handling of the base class.
 */
#include "allprojectsfind.h"

#include "editorconfiguration.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "sessionmanager.h"

#include <core/editormanager/editormanager.h>

#include <texteditor/textdocument.h>

#include <utils/filesearch.h>

#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QRegExp>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace ProjectExplorer::Internal {

AllProjectsFind::AllProjectsFind()
{
    setPatternOffered();
    connect(ProjectExplorerPlugin::instance(), &ProjectExplorerPlugin::fileListChanged,
            this, &AllProjectsFind::handleFileListChanged);
}

QString AllProjectsFind::id() const
{
    // Not translated, unlike the display name, so it stays the same in every language.
    return QLatin1String("All Projects");
}

QString AllProjectsFind::displayName() const
{
    return tr("All Projects");
}

bool AllProjectsFind::isEnabled() const
{
    return BaseFileFind::isEnabled() && SessionManager::hasProjects();
}

// The projects are read at the time of the call, so the list reflects what is open when the search
// begins.
Utils::FileIterator *AllProjectsFind::files(const QStringList &nameFilters,
                                            const QVariant &additionalParameters) const
{
    Q_UNUSED(additionalParameters)
    return filesForProjects(nameFilters, SessionManager::projects());
}

// With no name filters every file is taken. The iterator is newly allocated and no pointer to it
// is kept here.
Utils::FileIterator *AllProjectsFind::filesForProjects(const QStringList &nameFilters,
                                                       const QList<Project *> &projects) const
{
    QList<QRegExp> filterRegs;
    for (const QString &filter : nameFilters)
        filterRegs << QRegExp(filter, Qt::CaseInsensitive, QRegExp::Wildcard);
    const QMap<QString, const QTextCodec *> openEditorEncodings
        = TextEditor::TextDocument::openedTextDocumentEncodings();
    // Sorted once at the end rather than kept in a map: a project lists
    // thousands of files and the search waits for the list.
    struct Entry
    {
        QString path;
        QTextCodec *codec;
    };
    std::vector<Entry> entries;
    for (const Project *project : projects) {
        QStringList projectFiles = project->files(Project::AllFiles);
        if (!filterRegs.isEmpty()) {
            QStringList filteredFiles;
            for (const QString &file : qAsConst(projectFiles)) {
                const QString fileName = Utils::FileName::fromString(file).fileName();
                for (QRegExp &reg : filterRegs) {
                    if (reg.exactMatch(file) || reg.exactMatch(fileName)) {
                        filteredFiles.append(file);
                        // One matching filter is enough; going on would add the file once per
                        // matching filter.
                        break;
                    }
                }
            }
            projectFiles = filteredFiles;
        }
        const EditorConfiguration *config = project->editorConfiguration();
        QTextCodec *projectCodec = config->useGlobalSettings()
                                       ? Core::EditorManager::defaultTextCodec()
                                       : config->textCodec();
        entries.reserve(entries.size() + size_t(projectFiles.size()));
        for (const QString &fileName : qAsConst(projectFiles)) {
            // The lookup gives null for a file that is not open in an editor, and the project's
            // codec is used then. An open document's encoding wins over the project's.
            QTextCodec *codec = const_cast<QTextCodec *>(openEditorEncodings.value(fileName));
            entries.push_back({fileName, codec ? codec : projectCodec});
        }
    }
    // The sort must be stable: entries were appended in project order, and equal paths have to
    // keep it for the loop below to pick the last one. If projects A and B both list x.cpp, the
    // run is A's entry, then B's, and B's codec is kept.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.path < b.path;
    });
    QStringList files;
    QList<QTextCodec *> codecs;
    files.reserve(int(entries.size()));
    codecs.reserve(int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // A file listed again, by a later project, takes the later codec.
        if (i + 1 < entries.size() && entries[i + 1].path == entries[i].path)
            continue;
        files.append(entries[i].path);
        codecs.append(entries[i].codec);
    }
    // The two lists run in parallel: the codec at an index belongs to the file at that index.
    return new Utils::FileListIterator(files, codecs);
}

QVariant AllProjectsFind::additionalParameters() const
{
    return QVariant();
}

QString AllProjectsFind::label() const
{
    return tr("All Projects:");
}

QString AllProjectsFind::toolTip() const
{
    // Passing "%2" as the description leaves that marker in the returned text, where the find
    // flags can be filled in later.
    return searchToolTip(QLatin1String("%2"));
}

QString AllProjectsFind::searchToolTip(const QString &findFlagsDescription) const
{
    // Both arguments go into one arg() call, so a "%2" inside a file name filter is not taken for
    // a marker.
    return tr("Filter: %1\n%2").arg(fileNameFilters().join(QLatin1Char(',')),
                                    findFlagsDescription);
}

void AllProjectsFind::handleFileListChanged()
{
    emit enabledChanged(isEnabled());
}

QWidget *AllProjectsFind::createConfigWidget()
{
    // Built on first use and handed out again afterwards. If the widget has been deleted
    // meanwhile, the guarded pointer is null and a new one is made.
    if (!m_configWidget) {
        m_configWidget = new QWidget;
        auto gridLayout = new QGridLayout(m_configWidget);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        m_configWidget->setLayout(gridLayout);
        QWidget *patternWidget = createPatternWidget();
        gridLayout->addWidget(createPatternLabel(patternWidget), 0, 0, Qt::AlignRight);
        gridLayout->addWidget(patternWidget, 0, 1);
    }
    return m_configWidget;
}

void AllProjectsFind::writeSettings(QSettings *settings)
{
    // readSettings() must open the same group, or the stored values are not found again.
    settings->beginGroup(QLatin1String("AllProjectsFind"));
    writeCommonSettings(settings);
    settings->endGroup();
}

void AllProjectsFind::readSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("AllProjectsFind"));
    readCommonSettings(settings, QLatin1String("*"));
    settings->endGroup();
}

} // namespace ProjectExplorer::Internal
