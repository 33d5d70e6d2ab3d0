#pragma once

#include <core/id.h>

#include <utils/fileutils.h>

#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QIcon;
QT_END_NAMESPACE

namespace Core {

class IDocument;
class IEditor;

// The one list of open and suspended documents, sorted by name, with names
// that tell namesakes apart. Row 0 of the item model is "<no document>".
class DocumentModel
{
public:
    static void init();
    static void destroy();

    static QIcon lockedIcon();
    static QIcon unlockedIcon();

    static QAbstractItemModel *model();

    struct Entry
    {
        Entry() = default;
        ~Entry();
        Q_DISABLE_COPY(Entry)

        Utils::FileName fileName() const;
        QString displayName() const;
        QString baseDisplayName() const;
        Id id() const;

        IDocument *document = nullptr;
        // Suspended: the document is a placeholder owned by the entry.
        bool isRestored = false;
    };

    static Entry *entryAtRow(int row);
    static int rowOfDocument(IDocument *document);

    static int entryCount();
    static QList<Entry *> entries();
    static int indexOfDocument(IDocument *document);
    static Entry *entryForDocument(IDocument *document);
    static Entry *firstRestoredEntry();
    static QList<IDocument *> openedDocuments();

    static IDocument *documentForFilePath(const QString &filePath);
    static QList<IEditor *> editorsForFilePath(const QString &filePath);
    static QList<IEditor *> editorsForDocument(IDocument *document);
    static QList<IEditor *> editorsForDocuments(const QList<IDocument *> &documents);
    static QList<IEditor *> editorsForOpenedDocuments();

    // Changes, made by the editor manager.
    static void addEditor(IEditor *editor, bool *isNewDocument = nullptr);
    static void addRestoredDocument(const QString &fileName, const QString &displayName, Id id);
    static void removeEditor(IEditor *editor, bool *lastOneForDocument = nullptr);
    static void removeEntry(Entry *entry);
    static void removeDocument(const QString &filePath);
    static void removeAllRestoredEntries();
};

} // namespace Core
