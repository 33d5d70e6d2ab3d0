#include "codestyleeditor.h"

#include "codestyleselectorwidget.h"
#include "displaysettings.h"
#include "icodestylepreferences.h"
#include "icodestylepreferencesfactory.h"
#include "indenter.h"
#include "snippets/isnippetprovider.h"
#include "snippets/snippeteditor.h"
#include "tabsettings.h"
#include "textdocument.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace TextEditor {

CodeStyleEditor::CodeStyleEditor(ICodeStylePreferencesFactory *factory,
                                 ICodeStylePreferences *codeStyle, QWidget *parent)
    : QWidget(parent)
    , m_factory(factory)
    , m_codeStyle(codeStyle)
    , m_layout(new QVBoxLayout(this))
{
    auto selector = new CodeStyleSelectorWidget(factory, this);
    selector->setCodeStyle(codeStyle);

    m_preview = new SnippetEditorWidget(this);
    DisplaySettings displaySettings = m_preview->displaySettings();
    displaySettings.m_visualizeWhitespace = true;
    m_preview->setDisplaySettings(displaySettings);
    if (ISnippetProvider *provider = factory->snippetProvider())
        provider->decorateEditor(m_preview);

    auto label = new QLabel(tr("Edit preview contents to see how the current settings are "
                               "applied to custom code snippets. Changes in the preview do not "
                               "affect the current settings."), this);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->setWordWrap(true);

    m_layout->addWidget(selector);
    m_layout->addWidget(m_preview);
    m_layout->addWidget(label);

    connect(codeStyle, &ICodeStylePreferences::currentTabSettingsChanged,
            this, &CodeStyleEditor::updatePreview);
    connect(codeStyle, &ICodeStylePreferences::currentValueChanged,
            this, &CodeStyleEditor::updatePreview);
    connect(codeStyle, &ICodeStylePreferences::currentPreferencesChanged,
            this, &CodeStyleEditor::updatePreview);

    m_preview->setCodeStyle(codeStyle);
    m_preview->setPlainText(factory->previewText());
    updatePreview();
}

void CodeStyleEditor::clearMargins()
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void CodeStyleEditor::updatePreview()
{
    QTextDocument *document = m_preview->document();
    Indenter *indenter = m_preview->textDocument()->indenter();
    indenter->invalidateCache(document);

    const TabSettings tabSettings = m_codeStyle->currentTabSettings();
    QTextCursor cursor = m_preview->textCursor();
    cursor.beginEditBlock();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        indenter->indentBlock(document, block, QChar::Null, tabSettings);
    cursor.endEditBlock();
}

} // namespace TextEditor
