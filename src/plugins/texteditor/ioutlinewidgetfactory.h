#pragma once

#include <QObject>

namespace Core { class IEditor; }

namespace TextEditor {

class IOutlineWidget;

// What a language plugin puts into the object pool to give its editors an
// outline; the pane asks the factories in pool order and takes the first.
class IOutlineWidgetFactory : public QObject
{
    Q_OBJECT

public:
    virtual bool supportsEditor(Core::IEditor *editor) const = 0;
    // The caller takes ownership.
    virtual IOutlineWidget *createWidget(Core::IEditor *editor) = 0;
};

} // namespace TextEditor
