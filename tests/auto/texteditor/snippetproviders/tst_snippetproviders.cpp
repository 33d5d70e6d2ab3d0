/*
 * Checks which completion proposals the snippet collector offers for a language, and that a chosen
 * one is inserted as a snippet. Setup redirects the settings to a temporary directory, writes a
 * user snippet file there, registers two providers and then lets the shared snippet collection
 * identify its groups. The tests only read that collection, so they depend on the setup but not on
 * each other. Proposal items are raw pointers, which the tests delete after use or hand to a
 * model.
 */
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/snippets/plaintextsnippetprovider.h>
#include <texteditor/snippets/snippetassistcollector.h>
#include <texteditor/snippets/snippetscollection.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>

#include <QSettings>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

namespace {

// A minimal language provider: registering it makes the C++ group known next to the Text group.
class CppSnippetProvider : public ISnippetProvider
{
public:
    QString groupId() const override { return QLatin1String("C++"); }
    QString displayName() const override { return QLatin1String("C++"); }
    void decorateEditor(TextEditorWidget *) const override {}
};

// The user's file: own snippets of both groups, one built-in text snippet
// removed and one of an unknown group.
const char userSnippets[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<snippets>
  <snippet group="C++" trigger="for" id="" complement="loop">for ($i$) {}</snippet>
  <snippet group="C++" trigger="zz" id="" complement="">zz $name$</snippet>
  <snippet group="Text" trigger="sig" id="" complement="">Regards</snippet>
  <snippet group="Text" trigger="todo" id="text_todo" complement="" removed="true">x</snippet>
  <snippet group="Tarn" trigger="target" id="" complement="">target</snippet>
</snippets>
)";

// Copies the strings out, so the result stays usable after the items are deleted.
QStringList texts(const QList<AssistProposalItem *> &items)
{
    QStringList result;
    for (const AssistProposalItem *item : items)
        result << item->text();
    return result;
}

// Builds the expected texts from the collection itself, so the tests need not list the built-in
// snippets. The blank between trigger and complement stays even when the complement is empty: "for
// loop", but "zz ".
QStringList expectedTexts(const QString &groupId)
{
    QStringList result;
    for (const Snippet &snippet : SnippetsCollection::instance()->activeSnippets(groupId))
        result << snippet.trigger() + QLatin1Char(' ') + snippet.complement();
    return result;
}

} // namespace

class tst_SnippetProviders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void plainTextProvider();
    void languageThenText();
    void itemFields();
    void appliedAsSnippet();
    void collectsOnWorkerThread();

private:
    // Declared first and so destroyed last, after the plugin manager whose settings file lies in
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    PlainTextSnippetProvider m_textProvider;
    CppSnippetProvider m_cppProvider;
};

void tst_SnippetProviders::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Has to come before userResourcePath is read below, so that the path falls inside the
    // temporary directory.
    PluginManager::setSettings(new QSettings(m_dir.filePath("config/user.ini"),
                                             QSettings::IniFormat));
    const QString userFolder = Core::ICore::userResourcePath() + "/snippets";
    // Guards the write below: setup stops if the path lies elsewhere, and no real snippet file is
    // overwritten.
    QVERIFY(userFolder.startsWith(m_dir.path()));
    QVERIFY(QDir().mkpath(userFolder));
    QFile file(userFolder + "/snippets.xml");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(userSnippets);
    file.close();

    PluginManager::addObject(&m_textProvider);
    PluginManager::addObject(&m_cppProvider);
    // Comes last, because the providers have to be registered and the user file written before the
    // collection looks for its groups.
    SnippetsCollection::instance()->identifyGroups();
}

void tst_SnippetProviders::cleanupTestCase()
{
    // The providers are members of this object, not heap objects the pool could delete, so they
    // are taken out of it before they are destroyed.
    PluginManager::removeObject(&m_cppProvider);
    PluginManager::removeObject(&m_textProvider);
}

void tst_SnippetProviders::plainTextProvider()
{
    QCOMPARE(m_textProvider.groupId(), QString("Text"));
    QCOMPARE(m_textProvider.displayName(), QString("Text"));
    // The Text group comes first, ahead of the language group.
    QCOMPARE(SnippetsCollection::instance()->groupIndex("Text"), 0);
    QCOMPARE(SnippetsCollection::instance()->groupIndex("C++"), 1);
}

void tst_SnippetProviders::languageThenText()
{
    const SnippetProposalCollector collector("C++", QIcon());
    const QList<AssistProposalItem *> items = collector.collect();
    const QStringList collected = texts(items);
    qDeleteAll(items);

    const QStringList cpp = expectedTexts("C++");
    const QStringList text = expectedTexts("Text");
    // These three checks make sure that both groups have content; two empty lists would pass the
    // comparison below as well.
    QVERIFY(cpp.contains("for loop"));
    QVERIFY(cpp.contains("zz "));
    QVERIFY(text.contains("sig "));
    // The language's own snippets come first, then the Text ones, each group in the collection's
    // order.
    QCOMPARE(collected, cpp + text);
    // The removed built-in and the unknown group's snippet are never offered.
    QVERIFY(!collected.contains("todo "));
    QVERIFY(!collected.contains("target "));
}

void tst_SnippetProviders::itemFields()
{
    // A real pixmap gives the icon a cache key of its own, so the comparison below cannot succeed
    // with an empty icon.
    const QIcon icon(QPixmap(4, 4));
    const SnippetProposalCollector collector("C++", icon, 7);
    const QList<AssistProposalItem *> items = collector.collect();
    // Looks the item up by its text, as its position depends on the other snippets of the group.
    const auto it = std::find_if(items.cbegin(), items.cend(), [](AssistProposalItem *item) {
        return item->text() == "zz ";
    });
    QVERIFY(it != items.cend());
    const AssistProposalItem *item = *it;
    // The data keeps the dollars, because the content is parsed only when the item is applied. The
    // detail is the same content as preview markup.
    QCOMPARE(item->data(), QVariant(QString("zz $name$")));
    QCOMPARE(item->detail(), QString("<nobr>zz&nbsp;<b>name</b>"));
    QCOMPARE(item->order(), 7);
    QCOMPARE(item->icon().cacheKey(), icon.cacheKey());
    QVERIFY(!item->implicitlyApplies());
    qDeleteAll(items);
}

void tst_SnippetProviders::appliedAsSnippet()
{
    TextEditorWidget editor;
    editor.setTextDocument(TextDocumentPtr(new TextDocument("Test.Editor")));
    editor.setPlainText("x = zz");
    editor.moveCursor(QTextCursor::End);

    GenericProposalModel model;
    model.loadContent(SnippetProposalCollector("C++", QIcon()).collect());
    model.filter("zz");
    // With exactly one match, item 0 below must be the zz snippet.
    QCOMPARE(model.size(), 1);
    // Position 4 is where the typed "zz" starts, after "x = ". The text from there to the cursor
    // is replaced, so "zz" is not doubled, and the dollars are gone because the content goes in as
    // a snippet.
    model.proposalItem(0)->apply(&editor, 4);
    QCOMPARE(editor.toPlainText(), QString("x = zz name"));
}

void tst_SnippetProviders::collectsOnWorkerThread()
{
    const SnippetProposalCollector collector("C++", QIcon());
    // Capturing the collector by reference works because result() below blocks until the worker
    // has finished. The items are created and deleted on the worker thread; only strings cross
    // over.
    QFuture<QStringList> future = QtConcurrent::run([&collector] {
        const QList<AssistProposalItem *> items = collector.collect();
        const QStringList result = texts(items);
        qDeleteAll(items);
        return result;
    });
    QCOMPARE(future.result(), expectedTexts("C++") + expectedTexts("Text"));
}

// Icons and the editor widget need a full QApplication.
QTEST_MAIN(tst_SnippetProviders)

#include "tst_snippetproviders.moc"
