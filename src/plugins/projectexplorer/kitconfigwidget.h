#pragma once

#include <core/id.h>

#include <QObject>

QT_BEGIN_NAMESPACE
class QPalette;
class QStyle;
class QWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;
class KitInformation;

// The editor row of one kit information: a label, a main control and an
// optional button that write the user's choice into the kit given. Not a
// widget itself; the kit editor places the controls it hands out.
class KitConfigWidget : public QObject
{
    Q_OBJECT

public:
    KitConfigWidget(Kit *kit, const KitInformation *ki);

    Core::Id kitInformationId() const;

    virtual QString displayName() const = 0;
    virtual QString toolTip() const { return QString(); }
    virtual void makeReadOnly() = 0;
    virtual void refresh() = 0;
    virtual bool visibleInKit() { return true; }

    virtual QWidget *mainWidget() const = 0;
    virtual QWidget *buttonWidget() const { return nullptr; }

    bool isSticky() const { return m_isSticky; }
    bool isMutable() const;
    void setMutable(bool b);

    static QString msgManage();

    virtual void setPalette(const QPalette &p);
    virtual void setStyle(QStyle *s);

signals:
    void dirty();

protected:
    Kit *m_kit;
    const KitInformation *m_kitInformation;
    bool m_isSticky;
};

} // namespace ProjectExplorer
