/*
 * Makes a new hex view on each call; the given parent owns it.
 */
#include "bineditorwidgetfactory.h"

#include "bineditorwidget.h"

namespace BinEditor {

BinEditorWidgetFactory::BinEditorWidgetFactory() = default;

QWidget *BinEditorWidgetFactory::createWidget(QWidget *parent)
{
    return new BinEditorWidget(parent);
}

} // namespace BinEditor
