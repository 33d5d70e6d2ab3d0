#pragma once

#include <texteditor/snippets/snippet.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QStringList>

#include <vector>

QT_BEGIN_NAMESPACE
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace TextEditor::Internal {

// The one store of snippets: the built-in files merged with the user's file,
// one sorted list per snippet provider's group. Changes happen on the GUI
// thread under the write lock; completion threads copy through
// activeSnippets(), which takes the read lock.
class SnippetsCollection : public QObject
{
    Q_OBJECT

public:
    // Where a snippet goes (or that it stays at its row when it has no position).
    class InsertionHint
    {
    public:
        int index() const { return m_index; }

    private:
        friend class SnippetsCollection;
        InsertionHint(int index, int position) : m_index(index), m_position(position) {}

        int m_index;
        int m_position; // -1: none
    };

    // The built-in files are the "*.xml" of builtInFolder; the user file is
    // userFolder + "snippets.xml". instance() passes the installation's and
    // the user's resource folders; tests pass folders of their own.
    SnippetsCollection(const QString &builtInFolder, const QString &userFolder,
                       QObject *parent = nullptr);
    ~SnippetsCollection() override;

    static SnippetsCollection *instance();

    // Safe on any thread: a copy of the group's active snippets, in order.
    QList<Snippet> activeSnippets(const QString &groupId) const;

    // The calls below belong to the GUI thread.
    int groupIndex(const QString &groupId) const;
    bool isGroupKnown(const QString &groupId) const;

    int activeSnippetCount(const QString &groupId) const;
    // Valid until the next change.
    const Snippet &snippet(int index, const QString &groupId) const;

    InsertionHint insertionHint(const Snippet &snippet) const;
    void insertSnippet(const Snippet &snippet, const InsertionHint &hint);
    InsertionHint replacementHint(int index, const Snippet &snippet) const;
    void replaceSnippet(int index, const Snippet &snippet, const InsertionHint &hint);
    void removeSnippet(int index, const QString &groupId);
    void setSnippetContent(int index, const QString &groupId, const QString &content);
    Snippet builtInOriginal(int index, const QString &groupId) const;
    void resetGroup(const QString &groupId);
    void restoreRemovedSnippets(const QString &groupId);

    void reload();
    bool saveUserSnippets(QString *errorString);

    QList<Snippet> readXML(const QString &fileName, const QString &snippetId = QString()) const;
    QList<Snippet> builtInSnippets() const;

    QStringList builtInSnippetFiles() const { return m_builtInSnippetFiles; }
    QString userSnippetsFile() const { return m_userSnippetsPath + m_userSnippetsFile; }

    static bool snippetLessThan(const Snippet &a, const Snippet &b);
    static QString boolText(bool value);

public slots:
    void identifyGroups();

private:
    struct Group
    {
        std::vector<Snippet> snippets; // active ones sorted, then the removed ones
        int activeEnd = 0;             // the first removed snippet, or the end
    };

    enum class GroupFilter { KnownOnly, Any };

    // readWhole: false when the file could not be read or an XML error cut
    // the reading short.
    QList<Snippet> readSnippetFile(const QString &fileName, const QString &snippetId,
                                   GroupFilter filter, bool *readWhole = nullptr) const;
    void writeSnippetElement(const Snippet &snippet, QXmlStreamWriter *writer) const;

    // Unlocked; the callers hold the write lock where they change something.
    Group *group(const QString &groupId);
    const Group *group(const QString &groupId) const;
    InsertionHint computeInsertionHint(const Group &group, const Snippet &snippet) const;
    void insertIntoGroup(Group *group, const Snippet &snippet, const InsertionHint &hint);
    // As insertIntoGroup of each at its insertion hint, in order.
    void insertAll(Group *group, const std::vector<Snippet> &snippets);
    void clearGroups();

    QString m_userSnippetsPath;
    QString m_userSnippetsFile;
    QStringList m_builtInSnippetFiles;

    QHash<QString, int> m_groupIndexById;
    std::vector<Group> m_groups;
    // User snippets of groups no provider registered this time: written back as read.
    QList<Snippet> m_unknownGroupSnippets;
    // The user file was there but not read whole: a save must not replace it.
    bool m_userFileUnread = false;

    mutable QReadWriteLock m_lock;
};

} // namespace TextEditor::Internal
