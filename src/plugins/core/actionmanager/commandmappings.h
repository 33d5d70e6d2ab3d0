#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Core {

namespace Internal { class CommandMappingsPrivate; }

// Base of settings pages that map commands to something: a filter, a tree of
// commands and Reset All, Import... and Export... buttons whose work and the
// filter's column test are left to the subclass.
class CommandMappings : public QWidget
{
    Q_OBJECT

public:
    explicit CommandMappings(QWidget *parent = nullptr);
    ~CommandMappings() override;

signals:
    void currentCommandChanged(QTreeWidgetItem *current);

protected:
    virtual void resetAllMappings() = 0;
    virtual void exportMappings();
    virtual void importMappings();
    virtual bool columnFailsFilter(const QString &filterString, QTreeWidgetItem *item,
                                   int column) const;

    QTreeWidget *commandTree() const;
    QString currentFilterText() const;
    void setCurrentFilterText(const QString &text);
    void setGroupTitle(const QString &title);
    void setTargetColumnHeader(const QString &text);
    void markItemModified(QTreeWidgetItem *item, bool modified);

protected slots:
    void applyFilter(const QString &filterText);

private:
    // Returns whether the item ended up hidden.
    bool filterItem(const QString &filterString, QTreeWidgetItem *item);

    Internal::CommandMappingsPrivate *d;
};

} // namespace Core
