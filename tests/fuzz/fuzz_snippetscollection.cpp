// The user's snippet file, loaded by the collection, saved and loaded again:
// every active row sorted and unflagged, every later row flagged removed, and
// a save followed by a reload keeps every snippet it read; a file the load
// could not read whole is left as it was.

#include "fuzzapplication.h"

#include <extensionsystem/pluginmanager.h>
#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippetscollection.h>

#include <QDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace TextEditor;
using namespace TextEditor::Internal;

namespace {

class FuzzSnippetProvider : public ISnippetProvider
{
public:
    explicit FuzzSnippetProvider(const char *groupId) : m_groupId(QString::fromLatin1(groupId)) {}

    QString groupId() const override { return m_groupId; }
    QString displayName() const override { return m_groupId; }
    void decorateEditor(TextEditorWidget *) const override {}

private:
    QString m_groupId;
};

const char *const kGroups[] = {"Text", "C++"};

void fail(const char *what, const QString &group)
{
    std::fprintf(stderr, "%s in group \"%s\"\n", what, group.toUtf8().constData());
    std::abort();
}

void ensureProviders()
{
    static ExtensionSystem::PluginManager *manager = nullptr;
    if (manager)
        return;
    manager = new ExtensionSystem::PluginManager;
    for (const char *group : kGroups)
        ExtensionSystem::PluginManager::addObject(new FuzzSnippetProvider(group));
}

// Checks the rows of each group against the invariant of the lists.
void checkRows(const SnippetsCollection &collection, const QList<Snippet> &read)
{
    for (const char *name : kGroups) {
        const QString group = QString::fromLatin1(name);
        const int total = int(std::count_if(read.cbegin(), read.cend(), [&](const Snippet &s) {
            return s.groupId() == group;
        }));
        const int active = collection.activeSnippetCount(group);
        if (active > total)
            fail("more active snippets than were read", group);
        for (int row = 0; row < total; ++row) {
            const Snippet &snippet = collection.snippet(row, group);
            if (snippet.isRemoved() != (row >= active))
                fail("removed flag outside the removed section", group);
            if (row > 0 && row < active
                && SnippetsCollection::snippetLessThan(snippet, collection.snippet(row - 1, group))) {
                fail("active snippets out of order", group);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    ensureProviders();

    static QTemporaryDir dir;
    const QString userFolder = dir.filePath(QStringLiteral("user/snippets/"));
    QDir().mkpath(userFolder);
    const QString userFile = FuzzSupport::writeInputFile("snippets.xml", data, size);
    QFile::remove(userFolder + QLatin1String("snippets.xml"));
    QFile::copy(userFile, userFolder + QLatin1String("snippets.xml"));

    SnippetsCollection collection(dir.filePath(QStringLiteral("builtin")), userFolder);
    collection.identifyGroups();
    const QList<Snippet> read = collection.readXML(collection.userSnippetsFile());
    checkRows(collection, read);
    collection.readXML(collection.userSnippetsFile(), QStringLiteral("x"));

    // There are no built-in files, so no entry says the same as a built-in
    // snippet: every one is saved.
    const QList<Snippet> &kept = read;
    QString error;
    if (!collection.saveUserSnippets(&error)) {
        // Only a file the load could not read whole is refused, and kept as it was.
        QFile saved(collection.userSnippetsFile());
        if (!error.startsWith(QLatin1String("Cannot save snippets over "))
            || !saved.open(QIODevice::ReadOnly)
            || saved.readAll() != QByteArray(reinterpret_cast<const char *>(data), int(size))) {
            fail("saving failed", error);
        }
        return 0;
    }
    const QList<Snippet> reread = collection.readXML(collection.userSnippetsFile());
    if (reread.size() != kept.size())
        fail("a save and reload lost or added snippets", QString());
    checkRows(collection, reread);
    return 0;
}
