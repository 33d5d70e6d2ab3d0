// The editor manager's saved state and the auto-save of modified documents.
#include "editormanager.h"
#include "editormanager_p.h"
#include "editormanager_units_p.h"

#include "editorarea.h"
#include "editorview.h"

#include "ieditor.h"

#include <core/icore.h>
#include <core/idocument.h>

#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QDataStream>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace Core {
namespace Internal {

QString EditorManagerPrivate::autoSaveName(const QString &fileName)
{
    return fileName + QLatin1String(".autosave");
}

void EditorManagerPrivate::autoSave()
{
    QStringList errors;
    const QList<IDocument *> documents = DocumentModel::openedDocuments();
    for (IDocument *document : documents) {
        if (!document->isModified() || !document->shouldAutoSave())
            continue;
        const QString filePath = document->filePath().toString();
        if (filePath.isEmpty())
            continue;
        const QString copyName = autoSaveName(filePath);
        const QFileInfo copyInfo(copyName);
        if (!QFileInfo(copyInfo.absolutePath()).isWritable())
            continue;
        // Writing into another user's file would put the text where that
        // user wants it; the document refuses a planted link, with an error.
        if (!copyInfo.isSymLink() && copyInfo.exists() && !isOwnFile(copyInfo))
            continue;
        QString errorString;
        if (!document->autoSave(&errorString, copyName))
            errors << errorString;
    }
    if (!errors.isEmpty()) {
        Utils::showPlainMessageBox(QMessageBox::Critical, ICore::mainWindow(), fileErrorTitle(),
                                   errors.join(QLatin1Char('\n')));
    }
}

void EditorManagerPrivate::updateAutoSave()
{
    // The stored minutes may be damaged: a zero would write every modified
    // document on each turn of the event loop, a large count would overflow.
    const int minutes = qBound(1, m_autoSaveInterval, std::numeric_limits<int>::max() / 60000);
    if (m_autoSaveEnabled)
        m_autoSaveTimer->start(minutes * 60000);
    else
        m_autoSaveTimer->stop();
}

} // namespace Internal
} // namespace Core

namespace Core {

using namespace Internal;

// More than any screen shows. A damaged session may nest splits without end,
// and each split restored costs more the more views there are already.
static const int kMaxRestoredSplitDepth = 16;
static const int kMaxRestoredSplits = 63;

// The saved split layout with the splits past the bounds read as empty views.
static QByteArray boundedSplitLayout(const QByteArray &layout, int depth, int *splits)
{
    QDataStream stream(layout);
    QByteArray mode;
    stream >> mode;
    if (mode != "splitter")
        return layout;
    if (depth >= kMaxRestoredSplitDepth || *splits >= kMaxRestoredSplits) {
        QByteArray empty;
        QDataStream out(&empty, QIODevice::WriteOnly);
        out << QByteArray("empty");
        return empty;
    }
    ++*splits;
    qint32 orientation = 0;
    QByteArray splitterState;
    QByteArray first;
    QByteArray second;
    stream >> orientation >> splitterState >> first >> second;
    QByteArray bounded;
    QDataStream out(&bounded, QIODevice::WriteOnly);
    out << mode << orientation << splitterState;
    out << boundedSplitLayout(first, depth + 1, splits);
    out << boundedSplitLayout(second, depth + 1, splits);
    return bounded;
}

QByteArray EditorManager::saveState()
{
    for (IDocument *document : DocumentModel::openedDocuments()) {
        if (document->filePath().isEmpty() || document->isTemporary())
            continue;
        const QList<IEditor *> editors = DocumentModel::editorsForDocument(document);
        const QByteArray state = editors.isEmpty() ? QByteArray() : editors.first()->saveState();
        if (!state.isEmpty())
            d->m_editorStates.insert(document->filePath().toString(), QVariant(state));
    }

    QList<DocumentModel::Entry *> entries = DocumentModel::entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](DocumentModel::Entry *entry) {
                                     return !entry->document || entry->document->isTemporary();
                                 }),
                  entries.end());

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Sessions of earlier runs hold this layout; it must not follow Qt's default.
    stream.setVersion(QDataStream::Qt_5_6);
    stream << QByteArray(kEditorStateVersion);
    stream << d->m_editorStates;
    stream << qint32(entries.size());
    for (DocumentModel::Entry *entry : qAsConst(entries))
        stream << entry->fileName().toString() << entry->baseDisplayName() << entry->id();
    auto mainArea = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    stream << (mainArea ? mainArea->saveState() : QByteArray());
    return bytes;
}

bool EditorManager::restoreState(const QByteArray &state)
{
    closeAllEditors(true);
    const QList<EditorArea *> areas = EditorManagerPrivate::editorAreas();
    for (int i = areas.size() - 1; i > 0; --i)
        delete areas.at(i);
    auto mainArea = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    ORB_ASSERT(mainArea, return false);
    if (mainArea->isSplitter())
        mainArea->unsplitAll();

    QDataStream stream(state);
    stream.setVersion(QDataStream::Qt_5_6);
    QByteArray version;
    stream >> version;
    if (version != kEditorStateVersion)
        return false;

    WaitCursor waitCursor;
    QMap<QString, QVariant> editorStates;
    stream >> editorStates;
    d->m_editorStates = editorStates;

    qint32 count = 0;
    stream >> count;
    // A damaged state ends the loop when the stream runs dry.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString fileName;
        QString displayName;
        Id id;
        stream >> fileName >> displayName >> id;
        if (fileName.isEmpty() || displayName.isEmpty() || !QFileInfo::exists(fileName))
            continue;
        if (!hasNewerOwnAutoSaveCopy(fileName)) {
            DocumentModel::addRestoredDocument(fileName, displayName, id);
            continue;
        }
        if (!EditorManagerPrivate::skipOpeningBigTextFile(fileName)) {
            EditorManagerPrivate::openEditor(EditorManagerPrivate::currentEditorView(), fileName,
                                             id, KeepInvisible, nullptr);
        }
    }

    QByteArray splitterStates;
    stream >> splitterStates;
    int splits = 0;
    mainArea->restoreState(boundedSplitLayout(splitterStates, 0, &splits));

    QWidget *focus = nullptr;
    if (IEditor *editor = currentEditor()) {
        focus = editor->widget();
    } else if (EditorView *view = EditorManagerPrivate::currentEditorView()) {
        IEditor *shown = view->currentEditor();
        focus = shown ? shown->widget() : view;
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace Core
