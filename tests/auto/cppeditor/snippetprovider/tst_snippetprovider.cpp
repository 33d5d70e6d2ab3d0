/*
 * Checks that the C++ snippet provider turns a plain snippet editor into a C++ one, with
 * highlighter, indenter and auto-completer, and that the code style preview editors get the same
 * treatment. The fixture builds a plugin manager and the settings objects around it, and the tests
 * share them. The preview test works through the plugin manager's object pool: a provider has to
 * be registered there before the preferences widget is built.
 */
#include <cppeditor/cppautocompleter.h>
#include <cppeditor/cpphighlighter.h>
#include <cppeditor/cppsnippetprovider.h>

#include <cpptools/cppcodestylepreferenceswidget.h>
#include <cpptools/cppqtstyleindenter.h>
#include <cpptools/cpptoolssettings.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorsettings.h>

#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppSnippetProvider;
using ExtensionSystem::PluginManager;

namespace {

// Colours nothing and is not a CppHighlighter, so the tests can tell whether it was replaced.
class PlainHighlighter : public TextEditor::SyntaxHighlighter
{
protected:
    void highlightBlock(const QString &) override {}
};

} // namespace

class tst_SnippetProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesTheCppGroup();
    void decoratingMakesACppEditor();
    void codeStylePreviewsAreDecorated();

private:
    QTemporaryDir m_dir;
    // Created in initTestCase, in the order of declaration, and destroyed in the reverse order.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<TextEditor::TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppTools::CppToolsSettings> m_cppToolsSettings;
};

void tst_SnippetProvider::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<PluginManager>();
    // The settings go to a file in the temporary folder, so the run leaves the user's settings
    // alone. They are in place before the two settings objects are created.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_textEditorSettings = std::make_unique<TextEditor::TextEditorSettings>();
    m_cppToolsSettings = std::make_unique<CppTools::CppToolsSettings>();
}

void tst_SnippetProvider::cleanupTestCase()
{
    // The settings objects go before the plugin manager they were created under. A reset of a
    // pointer that was never filled does nothing, so this also works after a failed initTestCase.
    m_cppToolsSettings.reset();
    m_textEditorSettings.reset();
    m_pluginManager.reset();
}

void tst_SnippetProvider::namesTheCppGroup()
{
    const CppSnippetProvider provider;
    QCOMPARE(provider.groupId(), QString("C++"));
    QCOMPARE(provider.displayName(), QString("C++"));
}

void tst_SnippetProvider::decoratingMakesACppEditor()
{
    TextEditor::SnippetEditorWidget editor;
    TextEditor::TextDocument *document = editor.textDocument();
    auto previous = new PlainHighlighter;
    document->setSyntaxHighlighter(previous);
    // Becomes null when the highlighter is deleted, which shows that decorating destroys the old
    // one and does not merely detach it.
    QPointer<TextEditor::SyntaxHighlighter> watched(previous);

    CppSnippetProvider().decorateEditor(&editor);

    // No events run before this check, so the old highlighter must be gone by the time
    // decorateEditor returns.
    QVERIFY(watched.isNull());
    QVERIFY(qobject_cast<CppEditor::Internal::CppHighlighter *>(document->syntaxHighlighter()));
    QVERIFY(dynamic_cast<CppTools::CppQtStyleIndenter *>(document->indenter()));
    QVERIFY(dynamic_cast<CppEditor::Internal::CppAutoCompleter *>(editor.autoCompleter()));
    // Bound to the editor's text: typed code gets coloured.
    editor.setPlainText("int x; // note");
    // Polled, because highlighting may happen later through the event loop. The text is a single
    // line, so its first block is enough.
    QTRY_VERIFY(!TextEditor::TextDocumentLayout::formats(document->document()->firstBlock())
                     .isEmpty());

    // Decorating again swaps the C++ highlighter for a fresh one.
    QPointer<TextEditor::SyntaxHighlighter> first(document->syntaxHighlighter());
    CppSnippetProvider().decorateEditor(&editor);
    QVERIFY(first.isNull());
    QVERIFY(qobject_cast<CppEditor::Internal::CppHighlighter *>(document->syntaxHighlighter()));
}

void tst_SnippetProvider::codeStylePreviewsAreDecorated()
{
    CppSnippetProvider provider;
    // Registered before the widget below is created, as its previews are inspected right after
    // construction.
    PluginManager::addObject(&provider);
    // Compares addresses: the lookup must yield this very object, not just some provider of the
    // same type.
    QCOMPARE(CppTools::Internal::cppSnippetProvider(), &provider);

    CppTools::Internal::CppCodeStylePreferencesWidget widget;
    const QList<TextEditor::SnippetEditorWidget *> previews
            = widget.findChildren<TextEditor::SnippetEditorWidget *>();
    // Taken out before the checks below, since a failing QVERIFY returns at once and the provider
    // is a local object that would leave a dangling pointer in the pool.
    PluginManager::removeObject(&provider);

    // Without this check an empty list would let the loop pass with nothing tested.
    QVERIFY(!previews.isEmpty());
    for (TextEditor::SnippetEditorWidget *preview : previews) {
        QVERIFY(qobject_cast<CppEditor::Internal::CppHighlighter *>(
                    preview->textDocument()->syntaxHighlighter()));
        QVERIFY(dynamic_cast<CppTools::CppQtStyleIndenter *>(preview->textDocument()->indenter()));
    }
}

QTEST_MAIN(tst_SnippetProvider)

#include "tst_snippetprovider.moc"
