#pragma once

#include "helpitem.h"

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QPoint;
QT_END_NAMESPACE

namespace TextEditor {

class TextEditorWidget;

// What an editor shows when the mouse rests over its text, and the help
// topic of a text position. A language derives from it and implements
// matchAt; one handler serves every editor of a factory.
class BaseHoverHandler : public QObject
{
    Q_OBJECT

public:
    explicit BaseHoverHandler(QObject *parent = nullptr);
    ~BaseHoverHandler() override;

    void showToolTip(TextEditorWidget *widget, const QPoint &point, int pos);
    QString contextHelpId(TextEditorWidget *widget, int pos);

protected:
    void clear();

    void setToolTip(const QString &tooltip);
    const QString &toolTip() const;

    void setLastHelpItem(const HelpItem &item);
    const HelpItem &lastHelpItem() const;

    // A diagnostic message gets no help text appended.
    void setDiagnosticToolTip(bool isDiagnostic);
    bool isDiagnosticToolTip() const;

    virtual void decorateToolTip();
    virtual void presentToolTip(TextEditorWidget *widget, const QPoint &point);

private:
    // Sets the tool tip, the help item and, for diagnostics, the flag.
    virtual void matchAt(TextEditorWidget *widget, int pos) = 0;

    void identifyMatch(TextEditorWidget *widget, int pos);

    bool m_diagnosticTooltip = false;
    QString m_toolTip;
    HelpItem m_lastHelpItem;
};

} // namespace TextEditor
