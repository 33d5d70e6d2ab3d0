#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

// A pool object that offers the target setup page a widget below the kit rows,
// for example to set up a kit that is still missing.
class IPotentialKit : public QObject
{
    Q_OBJECT

public:
    ~IPotentialKit() override = default;

    virtual QString displayName() const = 0;
    virtual void executeFromMenu() = 0;
    virtual QWidget *createWidget(QWidget *parent) const = 0;
    virtual bool isEnabled() const = 0;
};

} // namespace ProjectExplorer
