#pragma once

#include <core/id.h>

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QPushButton;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;

// A combo box of the kits a predicate accepts (the valid ones by default) with
// a "Manage..." button. Reading the current kit remembers its position for the
// next chooser that is filled.
class KitChooser : public QWidget
{
    Q_OBJECT

public:
    using KitPredicate = std::function<bool(const Kit *)>;

    explicit KitChooser(QWidget *parent = nullptr);

    void setCurrentKitId(Core::Id id);
    Core::Id currentKitId();

    void setKitPredicate(const KitPredicate &predicate);

    Kit *currentKit();

signals:
    void currentIndexChanged(int);
    void activated(int);

public slots:
    void populate();

protected:
    virtual QString kitText(const Kit *k) const;
    virtual QString kitToolTip(Kit *k) const;

private:
    Q_INVOKABLE void onCurrentIndexChanged(int index);
    Q_INVOKABLE void onManageButtonClicked();

    Kit *kitAt(int index) const;

    KitPredicate m_kitPredicate;
    QComboBox *m_chooser;
    QPushButton *m_manageButton;
};

} // namespace ProjectExplorer
