/*
 * Gives completion popup tests an editor to work in and fixed words to offer. A test runs setUp()
 * first, then createEditor() and destroyEditor() around each popup, and tearDown() last.
 * WordsProvider passes its entries to a new WordsProcessor for each request, which builds the
 * proposal, and shownPopup() finds the widget on screen.
 */
#pragma once

#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/codeassistant.h>
#include <texteditor/codeassist/completionassistprovider.h>
#include <texteditor/codeassist/genericproposal.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace TestLib {

// What a proposal popup test needs: the plugin manager and the editor
// settings below a temporary folder, and per test a shown text editor with
// a code assistant bound to it. Tests using it depend on the text editor
// plugin.
class AssistEnvironment
{
public:
    // Returns false before anything is created when the temporary folder could not be made, so the
    // result has to be checked.
    bool setUp()
    {
        if (!dir.isValid())
            return false;
        pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
        settings = std::make_unique<TextEditor::TextEditorSettings>();
        return true;
    }

    // Takes setUp() apart in reverse, so the text editor settings go while the plugin manager
    // still exists.
    void tearDown()
    {
        settings.reset();
        ExtensionSystem::PluginManager::setSettings(nullptr);
        pluginManager.reset();
    }

    // On false the editor exists but no assistant was made for it; destroyEditor() can still be
    // called, as resetting an empty pointer does nothing.
    bool createEditor(const QPoint &position)
    {
        editor = std::make_unique<TextEditor::TextEditorWidget>();
        TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
        document->setId("Test.Editor");
        editor->setTextDocument(document);
        editor->resize(400, 300);
        editor->move(position);
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            return false;
        assistant = std::make_unique<TextEditor::CodeAssistant>();
        assistant->configure(editor.get());
        return true;
    }

    void destroyEditor()
    {
        // The assistant was configured with the raw editor pointer, so it goes first.
        assistant.reset();
        editor.reset();
        // Closed popups delete themselves later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the folder outlives whatever may keep files in
    // it.
    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    std::unique_ptr<TextEditor::TextEditorSettings> settings;
    std::unique_ptr<TextEditor::TextEditorWidget> editor;
    std::unique_ptr<TextEditor::CodeAssistant> assistant;
};

// Offers fixed entries at the word before the cursor, synchronously; an
// entry "text=snippet" carries a snippet as its data.
class WordsProcessor : public TextEditor::IAssistProcessor
{
public:
    explicit WordsProcessor(const QStringList &entries) : m_entries(entries) {}

    TextEditor::IAssistProposal *perform(const TextEditor::AssistInterface *interface) override
    {
        // Takes over the request, which is deleted on return.
        std::unique_ptr<const TextEditor::AssistInterface> owned(interface);
        // With the cursor at 6 in "foo bar", base steps back over "a" and "b" and stops at 4,
        // after the blank.
        int base = interface->position();
        while (base > 0 && interface->characterAt(base - 1).isLetterOrNumber())
            --base;
        QList<TextEditor::AssistProposalItem *> items;
        for (const QString &entry : m_entries) {
            auto item = new TextEditor::AssistProposalItem;
            item->setText(entry.section(QLatin1Char('='), 0, 0));
            // Only the first '=' splits: "a=b=c" gives the text "a" and the data "b=c".
            if (entry.contains(QLatin1Char('=')))
                item->setData(entry.section(QLatin1Char('='), 1));
            items.append(item);
        }
        return new TextEditor::GenericProposal(base, items);
    }

private:
    QStringList m_entries;
};

class WordsProvider : public TextEditor::CompletionAssistProvider
{
public:
    RunType runType() const override { return Synchronous; }
    bool supportsEditor(Core::Id) const override { return true; }
    TextEditor::IAssistProcessor *createProcessor() const override
    { return new WordsProcessor(entries); }

    // Read at each createProcessor(), so a test may change them between requests.
    QStringList entries;
};

// The shown top-level popup of type Popup, or null.
template <typename Popup>
QWidget *shownPopup()
{
    // Hidden popups that still wait for their deletion are passed over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Popup *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace TestLib
