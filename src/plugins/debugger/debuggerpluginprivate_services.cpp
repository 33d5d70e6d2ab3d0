#include "debuggerpluginprivate.h"

#include "debuggerengine.h"
#include "debuggerservices.h"
#include "snapshothandler.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <utils/macroexpander.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QComboBox>
#include <QMessageBox>

namespace Debugger::Internal {

const CPlusPlus::Snapshot &DebuggerPluginPrivate::codeModelSnapshot()
{
    // Copied once per session: the engines want one consistent view of scopes.
    if (m_codeModelSnapshot.isEmpty() && boolSetting(UseCodeModel))
        m_codeModelSnapshot = CppTools::CppModelManager::instance()->snapshot();
    return m_codeModelSnapshot;
}

void DebuggerPluginPrivate::openTextEditor(const QString &titlePattern, const QString &contents)
{
    if (m_shuttingDown)
        return;
    QString title = titlePattern;
    Core::IEditor *editor = Core::EditorManager::openEditorWithContents(
        Core::Id("Core.PlainTextEditor"), &title, contents.toUtf8(), QString(),
        Core::EditorManager::SkipNavigationHistory);
    ORB_ASSERT(editor, return);
    if (auto textEditor = qobject_cast<TextEditor::BaseTextEditor *>(editor)) {
        QString suggestion = title;
        if (!title.contains(QLatin1Char('.')))
            suggestion.append(QLatin1String(".txt"));
        textEditor->textDocument()->setSuggestedFileName(suggestion);
    }
}

void DebuggerPluginPrivate::setThreadChoices(const QStringList &threads, int index)
{
    // The box exists with the window; sessions build it before their threads come.
    if (!m_threadBox)
        return;
    const bool wasBlocked = m_threadBox->blockSignals(true);
    m_threadBox->clear();
    m_threadBox->addItems(threads);
    m_threadBox->setCurrentIndex(index);
    m_threadBox->blockSignals(wasBlocked);
}

void DebuggerPluginPrivate::synchronizeBreakpoints()
{
    showMessage(QLatin1String("ATTEMPT SYNC"), 7);
    if (!m_snapshotHandler)
        return;
    for (int i = 0, n = m_snapshotHandler->size(); i != n; ++i) {
        if (DebuggerEngine *engine = m_snapshotHandler->at(i))
            engine->attemptBreakpointSynchronization();
    }
}

DebuggerEngine *currentEngine()
{
    if (!dd)
        return nullptr;
    if (!dd->m_currentEngine)
        return dd->dummyEngine();
    return dd->m_currentEngine;
}

BreakHandler *breakHandler()
{
    return dd ? dd->m_breakHandler : nullptr;
}

const CPlusPlus::Snapshot &codeModelSnapshot()
{
    static const CPlusPlus::Snapshot empty;
    return dd ? dd->codeModelSnapshot() : empty;
}

// Engines and their models also live where no session does (tools, tests).
QVariant sessionValue(const char *name)
{
    if (!ProjectExplorer::SessionManager::instance())
        return QVariant();
    return ProjectExplorer::SessionManager::value(QString::fromUtf8(name));
}

void setSessionValue(const char *name, const QVariant &value)
{
    if (ProjectExplorer::SessionManager::instance())
        ProjectExplorer::SessionManager::setValue(QString::fromUtf8(name), value);
}

QString expandedStringSetting(int code)
{
    Utils::SavedAction *action = settingAction(code);
    ORB_ASSERT(action, return QString());
    return Utils::globalMacroExpander()->expand(action->value().toString());
}

QStringList stringListSetting(int code)
{
    Utils::SavedAction *action = settingAction(code);
    ORB_ASSERT(action, return QStringList());
    return action->value().toStringList();
}

QSharedPointer<SourcePathMappingOptions> sourcePathMappingOptions()
{
    return dd ? dd->m_sourcePathMappingOptions : QSharedPointer<SourcePathMappingOptions>();
}

void openTextEditor(const QString &titlePattern, const QString &contents)
{
    if (dd)
        dd->openTextEditor(titlePattern, contents);
}

QMessageBox *showMessageBox(int icon, const QString &title, const QString &text, int buttons)
{
    auto box = new QMessageBox(Core::ICore::mainWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Icon(icon));
    box->setWindowTitle(title);
    // The text comes from debuggers and programs: never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::StandardButtons(buttons));
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setModal(false);
    box->show();
    return box;
}

void setThreadChoices(const QStringList &threads, int index)
{
    if (dd)
        dd->setThreadChoices(threads, index);
}

void synchronizeBreakpoints()
{
    if (dd)
        dd->synchronizeBreakpoints();
}

} // namespace Debugger::Internal
