#pragma once

#include <texteditor/normalindenter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QFont>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>

#include <memory>

// Set-up shared by the editor widget tests. Tests using it depend on the
// text editor plugin.
namespace TestLib {

// The plugin manager with its settings in a temporary folder; a document
// reads its default codec from the settings.
class SettingsEnvironment
{
public:
    bool setUp()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!dir.isValid())
            return false;
        pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
        settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
        ExtensionSystem::PluginManager::setSettings(settings);
        return true;
    }

    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    QSettings *settings = nullptr;
};

// A new document on the widget: four-column indents, eight-column tabs,
// lines indented like the one before.
inline TextEditor::TextDocumentPtr setIndentedDocument(TextEditor::TextEditorWidget *widget)
{
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    document->setIndenter(new TextEditor::NormalIndenter);
    TextEditor::TabSettings tabSettings;
    tabSettings.tabPolicy = TextEditor::TabSettings::SpacesOnly;
    tabSettings.setTabSize(8);
    tabSettings.setIndentSize(4);
    widget->setTextDocument(document);
    document->setTabSettings(tabSettings);
    return document;
}

// A shown widget on a new document, unwrapped, in a fixed monospace font so
// that painted geometry is stable.
inline bool showUnwrappedEditor(TextEditor::TextEditorWidget *widget,
                                const TextEditor::TextDocumentPtr &document)
{
    widget->setTextDocument(document);
    widget->setLineWrapMode(QPlainTextEdit::NoWrap);
    widget->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    widget->resize(400, 300);
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

// The lines (from 1) that the margin marks as changed since the last save.
inline QList<int> changedLines(const QTextDocument *document)
{
    const auto layout = qobject_cast<TextEditor::TextDocumentLayout *>(
        document->documentLayout());
    QList<int> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.revision() != layout->lastSaveRevision)
            lines << block.blockNumber() + 1;
    }
    return lines;
}

} // namespace TestLib
