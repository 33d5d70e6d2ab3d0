#pragma once

#include <core/editormanager/ieditor.h>
#include <texteditor/displaysettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorfactory.h>
#include <texteditor/texteditorwidget.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QVector>

#include <memory>

namespace TestLib {

// A shown editor made by a real factory with folding supported; each line's
// folding indent is its count of leading blanks, as a highlighter would
// store it for nested blocks. Tests using it depend on the text editor plugin.
class FoldingEditor
{
public:
    explicit FoldingEditor(const QStringList &lines, bool marksVisible = false)
    {
        m_factory.setDocumentBuilder([] {
            return new TextEditor::TextDocument(Core::Id("Test.FoldingEditor"));
        });
        m_factory.setCodeFoldingSupported(true);
        m_factory.setMarksVisible(marksVisible);
        m_editor.reset(m_factory.createEditor());
        widget = qobject_cast<TextEditor::TextEditorWidget *>(m_editor->widget());
        widget->document()->setPlainText(lines.join(QLatin1Char('\n')));
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            int blanks = 0;
            while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
                ++blanks;
            TextEditor::TextDocumentLayout::setFoldingIndent(block(i), blanks);
        }
        TextEditor::DisplaySettings display = widget->displaySettings();
        display.m_displayFoldingMarkers = true;
        display.m_highlightBlocks = false;
        display.m_textWrapping = false;
        widget->setDisplaySettings(display);
        widget->resize(400, 300);
        widget->show();
        setCursorBlock(0);
        widget->verticalScrollBar()->setValue(0);
    }

    QTextBlock block(int number) const
    {
        return widget->document()->findBlockByNumber(number);
    }

    // The numbers of the blocks that are shown, as a compact string.
    QString visibleBlocks() const
    {
        QString result;
        for (QTextBlock b = widget->document()->firstBlock(); b.isValid(); b = b.next()) {
            if (b.isVisible())
                result += QString::number(b.blockNumber());
        }
        return result;
    }

    void setCursorBlock(int number)
    {
        QTextCursor cursor(block(number));
        widget->setTextCursor(cursor);
    }

    TextEditor::TextEditorWidget *widget = nullptr;

private:
    TextEditor::TextEditorFactory m_factory;
    std::unique_ptr<Core::IEditor> m_editor;
};

} // namespace TestLib
