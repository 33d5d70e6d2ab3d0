/*
 * Offers the editor for Qt resource files under one id, one MIME type and an icon overlay for the
 * qrc suffix. Every createEditor() call returns a new ResourceEditorW, which gets the plugin so
 * that it can report its undo state there.
 */
#include "resourceeditorfactory.h"

#include "resourceeditorplugin.h"
#include "resourceeditorw.h"

#include <core/fileiconprovider.h>

#include <QCoreApplication>

namespace ResourceEditor::Internal {

ResourceEditorFactory::ResourceEditorFactory(ResourceEditorPlugin *plugin)
    : Core::IEditorFactory(plugin), m_plugin(plugin)
{
    setId("Qt4.ResourceEditor");
    setMimeTypes({QLatin1String("application/vnd.qt.xml.resource")});
    setDisplayName(QCoreApplication::translate("OpenWith::Editors", "Resource Editor"));
    Core::FileIconProvider::registerIconOverlayForSuffix(":/resourceeditor/images/qt_qrc.png",
                                                         "qrc");
}

Core::IEditor *ResourceEditorFactory::createEditor()
{
    return new ResourceEditorW(Core::Context("Qt4.ResourceEditor"), m_plugin);
}

} // namespace ResourceEditor::Internal
