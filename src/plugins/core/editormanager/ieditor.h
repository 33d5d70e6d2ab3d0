#pragma once

#include <core/context.h>

#include <QByteArray>

namespace Core {

class IDocument;

// One editor showing one document; its widget is the context widget, so the
// focus-driven command routing activates its actions.
class IEditor : public IContext
{
    Q_OBJECT

public:
    explicit IEditor(QObject *parent = nullptr);

    bool duplicateSupported() const { return m_duplicateSupported; }
    void setDuplicateSupported(bool duplicateSupported) { m_duplicateSupported = duplicateSupported; }

    virtual IDocument *document() = 0;
    virtual IEditor *duplicate();
    virtual QByteArray saveState() const;
    virtual bool restoreState(const QByteArray &state);
    virtual int currentLine() const;
    virtual int currentColumn() const;
    virtual void gotoLine(int line, int column = 0, bool centerLine = true);
    virtual QWidget *toolBar() = 0;
    virtual bool isDesignModePreferred() const;

private:
    bool m_duplicateSupported = false;
};

} // namespace Core
