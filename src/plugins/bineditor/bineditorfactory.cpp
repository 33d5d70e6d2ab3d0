/*
 * Offers the hex editor for application/octet-stream and builds each one in a fixed order: the
 * widget, the editor around it, then the plugin's share, which works on that same widget.
 */
#include "bineditorfactory.h"

#include "bineditor.h"
#include "bineditorplugin.h"
#include "bineditorwidget.h"

#include <QCoreApplication>

namespace BinEditor::Internal {

BinEditorFactory::BinEditorFactory(BinEditorPlugin *owner)
    : m_owner(owner)
{
    setId("Core.BinaryEditor");
    setDisplayName(QCoreApplication::translate("OpenWith::Editors", "Binary Editor"));
    addMimeType(QLatin1String("application/octet-stream"));
}

Core::IEditor *BinEditorFactory::createEditor()
{
    auto widget = new BinEditorWidget;
    auto editor = new BinEditor(widget);
    m_owner->initializeEditor(widget);
    return editor;
}

} // namespace BinEditor::Internal
