/*
 * Limits a file search to the document of the current editor. Each editor change goes through
 * handleFileChange, which tracks the document and signals that the scope's availability may have
 * changed. When a search starts, additionalParameters() records the path, and files() works from
 * that record instead of the tracked document.
 */
#include "findincurrentfile.h"

#include "basefilefind_p.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>

#include <QDir>
#include <QSettings>

namespace TextEditor::Internal {

FindInCurrentFile::FindInCurrentFile()
{
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            this, &FindInCurrentFile::handleFileChange);
    // The signal reports only later changes, so an editor that is already open is picked up here.
    handleFileChange(Core::EditorManager::currentEditor());
}

QString FindInCurrentFile::id() const
{
    return QLatin1String("Current File");
}

QString FindInCurrentFile::displayName() const
{
    return tr("Current File");
}

bool FindInCurrentFile::isEnabled() const
{
    return m_currentDocument && !m_currentDocument->filePath().isEmpty();
}

// Takes the path from the recorded parameters, so repeating a search covers the same file even
// after the user has switched editors. The name filters don't apply to a single, explicitly chosen
// file.
Utils::FileIterator *FindInCurrentFile::files(const QStringList &nameFilters,
                                              const QVariant &additionalParameters) const
{
    Q_UNUSED(nameFilters)
    return openedFilesIterator(QStringList(additionalParameters.toString()));
}

QVariant FindInCurrentFile::additionalParameters() const
{
    return QVariant(m_currentDocument ? m_currentDocument->filePath().toString() : QString());
}

QString FindInCurrentFile::label() const
{
    const Utils::FileName path = m_currentDocument ? m_currentDocument->filePath()
                                                   : Utils::FileName();
    return tr("File \"%1\":").arg(path.fileName());
}

QString FindInCurrentFile::toolTip() const
{
    // %2 is left for the find flags.
    return searchToolTip(QLatin1String("%2"));
}

QString FindInCurrentFile::searchToolTip(const QString &findFlagsDescription) const
{
    const QString path = m_currentDocument ? m_currentDocument->filePath().toString() : QString();
    // Both values go into one arg() call, which replaces them in a single pass: a "%2" within the
    // path isn't filled in, and a "%2" passed as the description survives for later.
    return tr("File path: %1\n%2").arg(QDir::toNativeSeparators(path), findFlagsDescription);
}

void FindInCurrentFile::handleFileChange(Core::IEditor *editor)
{
    if (!editor) {
        // The document may be gone already when the last editor closed.
        if (m_currentDocument || m_hadDocument) {
            m_currentDocument = nullptr;
            m_hadDocument = false;
            emit enabledChanged(isEnabled());
        }
        return;
    }
    Core::IDocument *document = editor->document();
    // Switching between two editors of the same document changes nothing and sends no signal.
    if (document != m_currentDocument) {
        m_currentDocument = document;
        m_hadDocument = document != nullptr;
        emit enabledChanged(isEnabled());
    }
}

void FindInCurrentFile::writeSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("FindInCurrentFile"));
    writeCommonSettings(settings);
    settings->endGroup();
}

void FindInCurrentFile::readSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String("FindInCurrentFile"));
    readCommonSettings(settings, QLatin1String("*"));
    settings->endGroup();
}

} // namespace TextEditor::Internal
