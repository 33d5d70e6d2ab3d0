#pragma once

#include <QIcon>
#include <QList>
#include <QScrollArea>
#include <QString>

QT_BEGIN_NAMESPACE
class QGridLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {

// One panel of a Projects-mode page: a header (icon, name) above a widget.
// The entry owns its widget.
class PanelEntry
{
public:
    PanelEntry(const QString &displayName, const QIcon &icon, QWidget *widget);
    ~PanelEntry();

    QString displayName() const { return m_displayName; }
    QIcon icon() const { return m_icon; }
    QWidget *widget() const { return m_widget; }

private:
    Q_DISABLE_COPY(PanelEntry)

    QString m_displayName;
    QIcon m_icon;
    QWidget *m_widget;
};

// The scrolling page of settings panels; takes ownership of the entries.
class PanelsWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit PanelsWidget(QWidget *parent = nullptr);
    ~PanelsWidget() override;

    void addPanel(PanelEntry *entry);

    QGridLayout *gridLayout() const { return m_layout; }

private:
    void addPanelWidget(PanelEntry *entry, int row);

    QWidget *m_root;
    QGridLayout *m_layout;
    QList<PanelEntry *> m_entries;
};

} // namespace ProjectExplorer
