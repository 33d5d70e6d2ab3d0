#pragma once

#include <QWidget>

namespace Debugger::Internal {

// A tool window around one hex editor widget; it deletes itself when closed.
class MemoryView : public QWidget
{
    Q_OBJECT

public:
    MemoryView(QWidget *binEditor, QWidget *parent);

    QWidget *binEditor() const { return m_binEditor; }

public slots:
    virtual void updateContents();

protected:
    QWidget *m_binEditor;
};

} // namespace Debugger::Internal
