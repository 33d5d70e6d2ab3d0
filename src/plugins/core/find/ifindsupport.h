#pragma once

#include <core/find/findflags.h>

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// Find and replace inside one widget; joined with the widget in an aggregate,
// which owns it.
class IFindSupport : public QObject
{
    Q_OBJECT

public:
    enum Result { Found, NotFound, NotYetFound };

    IFindSupport() = default;

    virtual bool supportsReplace() const = 0;
    virtual FindFlags supportedFindFlags() const = 0;
    virtual void resetIncrementalSearch() = 0;
    virtual void clearHighlights() = 0;
    virtual QString currentFindString() const = 0;
    virtual QString completedFindString() const = 0;

    virtual void highlightAll(const QString &txt, FindFlags findFlags);
    virtual Result findIncremental(const QString &txt, FindFlags findFlags) = 0;
    virtual Result findStep(const QString &txt, FindFlags findFlags) = 0;
    virtual void replace(const QString &before, const QString &after, FindFlags findFlags);
    virtual bool replaceStep(const QString &before, const QString &after, FindFlags findFlags);
    virtual int replaceAll(const QString &before, const QString &after, FindFlags findFlags);

    virtual void defineFindScope() {}
    virtual void clearFindScope() {}

    // Tells the user that a search went round the end of its content.
    static void showWrapIndicator(QWidget *parent);

signals:
    void changed();
};

} // namespace Core
