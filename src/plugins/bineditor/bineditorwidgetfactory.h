#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace BinEditor {

// Lives in the object pool so that other plugins can make hex views by name
// without linking against this one.
class BinEditorWidgetFactory : public QObject
{
    Q_OBJECT

public:
    BinEditorWidgetFactory();

    Q_INVOKABLE QWidget *createWidget(QWidget *parent);
};

} // namespace BinEditor
