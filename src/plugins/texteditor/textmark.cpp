/*
 * Ties a mark to the registry, which files it under its file name, and to the text document that
 * shows it. The constructor enters the mark in the registry and the destructor takes it out of
 * both. A move or a change of visibility is passed on to the document, if there is one. A mark
 * with an empty file name stays out of the registry.
 */
#include "textmark.h"

#include "textdocument.h"
#include "texteditorplugin.h"
#include "textmarkregistry.h"

#include <utils/orbassert.h>

#include <QPainter>
#include <QTextBlock>

namespace TextEditor {

using Internal::TextEditorPlugin;
using Internal::TextMarkRegistry;

TextMark::TextMark(const QString &fileName, int lineNumber, Core::Id category)
    : m_fileName(fileName)
    , m_lineNumber(lineNumber)
    , m_category(category)
{
    if (m_fileName.isEmpty())
        return;
    // Without the plugin (in tests of other units) marks live outside any registry.
    if (TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry())
        registry->add(this);
}

TextMark::~TextMark()
{
    // Derived parts are already destroyed here, so a virtual hook called from now on runs the
    // version in TextMark.
    TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry();
    if (!m_fileName.isEmpty() && registry)
        registry->remove(this);
    if (m_baseTextDocument)
        m_baseTextDocument->removeMark(this);
    m_baseTextDocument = nullptr;
}

void TextMark::paint(QPainter *painter, const QRect &rect) const
{
    m_icon.paint(painter, rect, Qt::AlignCenter);
}

void TextMark::updateFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry();
    // The registry looks the mark up by its current file name, so it must be removed before the
    // name changes and added after.
    if (!m_fileName.isEmpty() && registry)
        registry->remove(this);
    m_fileName = fileName;
    if (!m_fileName.isEmpty() && registry)
        registry->add(this);
}

void TextMark::updateLineNumber(int lineNumber)
{
    // Only stores the number; move() is the call that also tells the document.
    m_lineNumber = lineNumber;
}

void TextMark::updateBlock(const QTextBlock &)
{}

void TextMark::move(int line)
{
    if (line == m_lineNumber)
        return;
    // The document gets the old line as an argument because lineNumber() already returns the new
    // one.
    const int previousLine = m_lineNumber;
    m_lineNumber = line;
    if (m_baseTextDocument)
        m_baseTextDocument->moveMark(this, previousLine);
}

void TextMark::removedFromEditor()
{}

bool TextMark::isClickable() const
{
    return false;
}

void TextMark::clicked()
{}

bool TextMark::isDraggable() const
{
    return false;
}

void TextMark::dragToLine(int)
{}

void TextMark::setVisible(bool visible)
{
    m_visible = visible;
    updateMarker();
}

void TextMark::updateMarker()
{
    if (m_baseTextDocument)
        m_baseTextDocument->updateMark(this);
}

Utils::Theme::Color TextMark::categoryColor(Core::Id category)
{
    if (const TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry())
        return registry->categoryColor(category);
    // The same default as the registry gives for a category without a colour.
    return Utils::Theme::ProjectExplorer_TaskWarn_TextMarkColor;
}

bool TextMark::categoryHasColor(Core::Id category)
{
    const TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry();
    return registry && registry->categoryHasColor(category);
}

void TextMark::setCategoryColor(Core::Id category, Utils::Theme::Color color)
{
    TextMarkRegistry *registry = TextEditorPlugin::textMarkRegistry();
    // Readers can fall back to a default, but a colour has nowhere to go without a registry.
    ORB_ASSERT(registry, return);
    registry->setCategoryColor(category, color);
}

} // namespace TextEditor
